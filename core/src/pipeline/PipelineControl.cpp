#include "vantrel/pipeline/PipelineControl.hpp"

#include <fmt/format.h>

#include "vantrel/pipeline/Node.hpp"
#include "vantrel/pipeline/NodeError.hpp"

namespace vnt {
namespace detail {

void PipelineControl::requestStop() {
    {
        std::lock_guard lock(mutex);
        if(stopRequested) return;
        stopRequested = true;
        // Under the mutex: the pipeline clears the list under it before its nodes can go.
        for(Node* node : runningNodes) node->requestStop();
    }
    changed.notify_all();
    stopTasks();
}

void PipelineControl::nodeFailed(std::int64_t nodeId, std::string nodeName, std::exception_ptr error) {
    // Built outside the mutex: the error's text may need other locks (an interpreter's).
    auto recorded = std::make_shared<const NodeError>(nodeId, std::move(nodeName), std::move(error));
    {
        std::lock_guard lock(failureMutex);
        if(failure) return;
        failure = std::move(recorded);
    }
    requestStop();
}

std::shared_ptr<const NodeError> PipelineControl::getFailure() {
    std::lock_guard lock(failureMutex);
    return failure;
}

void PipelineControl::rethrowFailure() {
    if(auto recorded = getFailure()) throw NodeError(*recorded);
}

void PipelineControl::setStopReason(std::string reason) {
    std::lock_guard lock(failureMutex);
    if(stopReason.empty()) stopReason = std::move(reason);
}

std::string PipelineControl::closeNote(const std::string& queueName) {
    std::shared_ptr<const NodeError> failed;
    std::string reason;
    {
        std::lock_guard lock(failureMutex);
        failed = failure;
        reason = stopReason;
    }
    // Whoever waits on a queue closed by a failure's stop learns which node failed, not only that the queue closed.
    if(failed) return std::string(failed->what()) + "; the pipeline stopped and closed its queues";
    if(reason.empty()) return {};
    return fmt::format("Queue '{}' was closed when the pipeline stopped: {}", queueName, reason);
}

bool PipelineControl::wasStarted() {
    std::lock_guard lock(mutex);
    return started;
}

void PipelineControl::threadStarted() {
    std::lock_guard lock(mutex);
    ++runningThreads;
}

void PipelineControl::threadRegistered(std::thread::id id) {
    std::lock_guard lock(mutex);
    nodeThreads.insert(id);
}

void PipelineControl::threadFinished() {
    bool last = false;
    {
        std::lock_guard lock(mutex);
        --runningThreads;
        last = runningThreads == 0;
    }
    changed.notify_all();
    // Nothing will queue tasks any more: waits for tasks end.
    if(last) stopTasks();
}

bool PipelineControl::isNodeThread() {
    std::lock_guard lock(mutex);
    return nodeThreads.count(std::this_thread::get_id()) != 0;
}

std::uint64_t PipelineControl::addTask(std::function<void()> task) {
    std::uint64_t ticket = 0;
    {
        std::lock_guard lock(taskMutex);
        tasks.push_back(std::move(task));
        ticket = ++tasksQueued;
    }
    taskArrival.notify_all();
    return ticket;
}

bool PipelineControl::waitUntilTaken(std::uint64_t ticket) {
    std::unique_lock lock(taskMutex);
    taskTaken.wait(lock, [&] { return tasksTaken >= ticket || taskStop; });
    return tasksTaken >= ticket;
}

void PipelineControl::stopTasks() {
    {
        std::lock_guard lock(taskMutex);
        taskStop = true;
    }
    taskArrival.notify_all();
    taskTaken.notify_all();
}

}  // namespace detail
}  // namespace vnt
