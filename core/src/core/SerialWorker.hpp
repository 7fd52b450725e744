#pragma once

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace vnt {

/**
 * A thread kept for the owner's lifetime that runs the jobs handed to it, one
 * at a time, in the order given: the owner hands a job over, goes on with its
 * own work, and later collects the job's end (and its failure). A thread
 * started per job pays its start and end every time, and for each one a
 * library it calls may keep a record for the rest of the process (OpenCV does
 * for every thread that ever entered one of its parallel loops).
 */
class SerialWorker {
   public:
    SerialWorker();
    /// Waits for the job in hand (its failure is dropped), then ends the thread.
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    /// Hands `job` to the thread. The job handed before must have been collected with finish().
    void post(std::function<void()> job);
    /// Whether a job was handed over and not collected yet.
    bool pending() const;
    /// Whether the job handed over has run (finish() then returns at once).
    bool done() const;
    /// Waits up to `timeout` for the job handed over to have run; true when it has, or when there is none.
    bool waitFor(std::chrono::milliseconds timeout);
    /// Waits for the job handed over (if any) and rethrows its failure; afterwards none is pending.
    void finish();

   private:
    void loop();

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::function<void()> job;
    bool posted = false;
    bool ran = false;
    bool stopping = false;
    std::exception_ptr failure;
    std::thread thread;  // last: started once the rest exists
};

}  // namespace vnt
