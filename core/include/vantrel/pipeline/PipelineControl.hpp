#pragma once

// The part of a pipeline that its nodes share while it runs: the stop request,
// the count of running node threads, and the task queue. Nodes hold it by a
// shared pointer, never the pipeline itself, so a node thread never becomes
// the last owner of its pipeline (which would have to join that very thread).

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace vnt {

class Node;
class NodeError;

namespace detail {

struct PipelineControl {
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    bool stopRequested = false;
    /// Set while an explicit stop stops the nodes in order: a closed queue that ends a node still running is
    /// then that stop reaching it (a queue it shares with a node stopped before it), not a failure.
    std::atomic<bool> stoppingInOrder{false};
    int runningThreads = 0;
    std::set<std::thread::id> nodeThreads;
    /// Nodes to signal on a stop request; valid while the pipeline runs (cleared under `mutex` before they go).
    std::vector<Node*> runningNodes;
    /// Guards `failure` alone: a stop reads it while it holds `mutex` (nodes closing their queues).
    std::mutex failureMutex;
    /// The first node failure of the run (under `failureMutex`); empty while none failed.
    std::shared_ptr<const NodeError> failure;
    /// Why the pipeline was stopped, as whoever stopped it said (under `failureMutex`); empty when no one said.
    std::string stopReason;

    std::mutex taskMutex;
    std::condition_variable taskArrival;
    std::condition_variable taskTaken;
    std::deque<std::function<void()>> tasks;
    bool taskStop = false;
    std::uint64_t tasksQueued = 0;
    std::uint64_t tasksTaken = 0;

    /// Signals every running node to stop (flags and closed queues); does not wait. Idempotent.
    void requestStop();
    /// Records a node's failure, when it is the first one, and requests the stop.
    void nodeFailed(std::int64_t nodeId, std::string nodeName, std::exception_ptr error);
    /// The recorded failure; empty while none failed.
    std::shared_ptr<const NodeError> getFailure();
    /// Throws (a copy of) the recorded failure; returns when none failed.
    void rethrowFailure();
    /// Records why the pipeline is being stopped (the first reason given stays), for the notes of its closed queues.
    void setStopReason(std::string reason);
    /// The note a queue named `queueName` is closed with by a stop: the failure that stopped the pipeline, else the
    /// stop's reason naming the queue; empty when neither is known.
    std::string closeNote(const std::string& queueName);
    /// Whether the pipeline was started (it may have ended since).
    bool wasStarted();
    /// A node thread began (called before the thread starts) / ended.
    void threadStarted();
    void threadRegistered(std::thread::id id);
    void threadFinished();
    /// Whether the calling thread is one of the pipeline's node threads.
    bool isNodeThread();

    /// Queues a task for the thread that runs the pipeline's tasks; returns its ticket.
    std::uint64_t addTask(std::function<void()> task);
    /// Waits until the task with this ticket has been taken; false when tasks stopped first.
    bool waitUntilTaken(std::uint64_t ticket);
    /// Ends every wait for tasks (the task stop flag).
    void stopTasks();
};

}  // namespace detail
}  // namespace vnt
