#include "vantrel/pipeline/ThreadedNode.hpp"

#include <cxxabi.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <stdexcept>

#include "core/ForkGeneration.hpp"
#include "vantrel/core/Logging.hpp"
#include "vantrel/pipeline/NodeError.hpp"
#include "vantrel/pipeline/PipelineControl.hpp"
#include "vantrel/pipeline/PipelineEventDispatcher.hpp"

namespace vnt {

namespace {

std::string escapePattern(const std::string& text) {
    std::string escaped;
    for(char c : text) {
        escaped += c;
        if(c == '%') escaped += '%';
    }
    return escaped;
}

}  // namespace

ThreadedNode::ThreadedNode() {
    // Events go out on the node's own event output (while they are switched
    // on), never waiting; once its queues are closed (a stop) they are dropped.
    getEventDispatcher().setSink([this](const std::shared_ptr<PipelineEvent>& event) {
        try {
            pipelineEventOutput.trySend(event);
        } catch(const MessageQueue::QueueException&) {
        }
    });
}

ThreadedNode::~ThreadedNode() {
    getEventDispatcher().setSink({});
    loopEvent.reset();
    if(releaseInheritedThread()) return;
    if(thread.joinable()) {
        running = false;
        closeQueues();
        if(thread.get_id() == std::this_thread::get_id()) {
            thread.detach();
        } else {
            thread.join();
        }
    }
}

std::shared_ptr<spdlog::logger> ThreadedNode::getLogger() {
    std::lock_guard lock(loggerMutex);
    if(!nodeLogger) {
        const std::string name = getName();
        // A sink of its own (its pattern names the node); console sinks share one console mutex.
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        nodeLogger = std::make_shared<spdlog::logger>(name, sink);
        nodeLogger->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [" + escapePattern(name) + "] [%l] %v");
        nodeLogger->set_level(requestedLevel ? static_cast<spdlog::level::level_enum>(*requestedLevel) : vnt::logger()->level());
    }
    return nodeLogger;
}

void ThreadedNode::setLogLevel(LogLevel level) {
    {
        std::lock_guard lock(loggerMutex);
        requestedLevel = level;
        if(!nodeLogger) return;
    }
    getLogger()->set_level(static_cast<spdlog::level::level_enum>(level));
}

LogLevel ThreadedNode::getLogLevel() const {
    {
        std::lock_guard lock(loggerMutex);
        if(requestedLevel) return *requestedLevel;
        if(nodeLogger) return static_cast<LogLevel>(nodeLogger->level());
    }
    return static_cast<LogLevel>(vnt::logger()->level());
}

void ThreadedNode::start() {
    if(thread.joinable()) throw std::runtime_error(std::string("Node '") + getName() + "' was already started");
    runControl = getPipelineControl();
    onStart();
    ended = false;
    running = true;
    if(runControl) runControl->threadStarted();
    try {
        threadGeneration = forkGeneration();
        thread = std::thread(&ThreadedNode::threadBody, this);
    } catch(...) {
        running = false;
        ended = true;
        keepAlive.reset();
        if(runControl) runControl->threadFinished();
        throw;
    }
    if(runControl) runControl->threadRegistered(thread.get_id());
}

void ThreadedNode::threadBody() {
    // Held until the body ends: the node outlives its own thread.
    std::shared_ptr<Node> self = std::move(keepAlive);
    // The queues this thread uses report into the node's record (read by the ordered stop).
    const QueueActivity::Report report(activity);
    // Reports the end also when the thread is torn down by a forced unwind
    // (a thread that wants an interpreter that is shutting down is ended so).
    struct Finish {
        ThreadedNode& node;
        std::shared_ptr<detail::PipelineControl> control;
        ~Finish() {
            node.running = false;
            try {
                node.loopEvent.reset();
            } catch(...) {
            }
            node.ended = true;
            if(control) control->threadFinished();
        }
    } finish{*this, runControl};
    try {
        run();
    } catch(abi::__forced_unwind&) {
        throw;
    } catch(...) {
        reportFailure(std::current_exception());
    }
}

void ThreadedNode::reportFailure(std::exception_ptr error) {
    // Once the node is asked to stop, an exception is how the stop reached
    // it (a closed queue, or whatever its work made of that): not a failure.
    bool stopReached = !running;
    if(!stopReached && runControl && runControl->stoppingInOrder) {
        try {
            std::rethrow_exception(error);
        } catch(const MessageQueue::QueueException&) {
            stopReached = true;
        } catch(...) {
        }
    }
    if(stopReached) {
        getLogger()->debug("Node stopped: {}", NodeError::summary(error));
        return;
    }
    std::string text = "unknown exception";
    try {
        std::rethrow_exception(error);
    } catch(const std::exception& e) {
        text = e.what();
    } catch(...) {
    }
    getLogger()->error("Node threw an exception and stopped: {}", text);
    if(runControl) runControl->nodeFailed(id, getName(), std::move(error));
}

void ThreadedNode::wait() {
    if(!thread.joinable() || thread.get_id() == std::this_thread::get_id()) return;
    if(releaseInheritedThread()) return;
    thread.join();
}

bool ThreadedNode::releaseInheritedThread() {
    if(!thread.joinable() || threadGeneration == forkGeneration()) return false;
    // Only its thread object was copied into this process: there is nothing to wait for or to stop.
    thread.detach();
    running = false;
    ended = true;
    return true;
}

void ThreadedNode::requestStop() {
    running = false;
    Node::requestStop();
}

void ThreadedNode::stop() {
    requestStop();
    wait();
}

bool ThreadedNode::isRunning() const {
    return running.load();
}

bool ThreadedNode::eventsEnabled() const {
    return pipelineEventDispatcher->sendEvents.load(std::memory_order_relaxed);
}

bool ThreadedNode::mainLoop() {
    // A new iteration: whatever the last one took is done with.
    QueueActivity::lookingForMessage();
    const bool keepGoing = isRunning();
    if(eventsEnabled()) {
        loopEvent.reset();  // ends the previous iteration
        if(keepGoing) loopEvent.emplace(blockEvent(PipelineEvent::Type::LOOP, "mainLoop", true));
    } else if(loopEvent) {
        loopEvent.reset();
    }
    return keepGoing;
}

ThreadedNode::BlockPipelineEvent ThreadedNode::inputBlockEvent(bool startNow) {
    return pipelineEventDispatcher->blockEvent(PipelineEvent::Type::INPUT_BLOCK, "inputs", 0, 0, startNow);
}

ThreadedNode::BlockPipelineEvent ThreadedNode::outputBlockEvent(bool startNow) {
    return pipelineEventDispatcher->blockEvent(PipelineEvent::Type::OUTPUT_BLOCK, "outputs", 0, 0, startNow);
}

ThreadedNode::BlockPipelineEvent ThreadedNode::blockEvent(PipelineEvent::Type type, const std::string& source, bool startNow) {
    return pipelineEventDispatcher->blockEvent(type, source, 0, 0, startNow);
}

}  // namespace vnt
