#pragma once

#include <atomic>
#include <cstdint>

namespace vnt {

/**
 * What one thread does with message queues, for a watcher on another thread
 * (a pipeline's stop) that tells a consumer at work on a message it took from
 * one that waits, for a message or for room. A thread names its record with
 * Report; the queues it uses mark that record, and watchers only read it.
 */
class QueueActivity {
   public:
    /// Whether the thread works on a message: it took one and has neither looked for the next nor begun to wait since.
    bool working() const { return holding.load() && waits.load() == 0; }
    /// Messages the thread took so far.
    std::uint64_t taken() const { return takenCount.load(); }

    /// Makes `activity` the calling thread's record for the scope.
    class Report {
       public:
        explicit Report(QueueActivity& activity);
        ~Report();
        Report(const Report&) = delete;
        Report& operator=(const Report&) = delete;

       private:
        QueueActivity* previous;
    };

    /// Marks the calling thread's record (if any) as waiting for the scope.
    class Waiting {
       public:
        Waiting();
        ~Waiting();
        Waiting(const Waiting&) = delete;
        Waiting& operator=(const Waiting&) = delete;

       private:
        QueueActivity* activity;
    };

    /// Marks of a receive on the calling thread: it looks for a message, then took one.
    static void lookingForMessage();
    static void tookMessage();

   private:
    std::atomic<bool> holding{false};
    std::atomic<int> waits{0};
    std::atomic<std::uint64_t> takenCount{0};
};

}  // namespace vnt
