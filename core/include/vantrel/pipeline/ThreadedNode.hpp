#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <spdlog/logger.h>

#include "vantrel/messages/LogLevel.hpp"
#include "vantrel/messages/PipelineEventDispatcherInterface.hpp"
#include "vantrel/messages/QueueActivity.hpp"
#include "vantrel/pipeline/Node.hpp"

namespace vnt {

/**
 * A node with a thread of its own, whose body is run(). The pipeline starts
 * the thread; stopping the node clears its running flag and closes its
 * inputs, so a run() blocked on one of them ends. Every exception that leaves
 * run() is caught in the thread, and the thread ends: while the node was
 * running it is the node's failure (logged, and reported to the pipeline,
 * which stops and throws it from wait(), run() and processTasks() as a
 * NodeError); once the node was asked to stop it is logged at debug level.
 */
class ThreadedNode : public Node {
   public:
    using BlockPipelineEvent = utility::PipelineEventDispatcherInterface::BlockPipelineEvent;

    ThreadedNode();
    ~ThreadedNode() override;

    /// The node's work; runs on the node's thread.
    virtual void run() = 0;

    void start() override;
    void wait() override;
    void stop() override;
    void requestStop() override;

    /// Whether the node's thread is to keep running.
    bool isRunning() const;
    /// Whether the node's thread was started and its work has ended (by a stop or by itself).
    bool hasEnded() const { return ended.load(); }
    /// What the node's thread does with queues: whether it works on a message it took, how many it took.
    const QueueActivity& queueActivity() const { return activity; }
    /// Call at the top of each iteration of run(): whether to go on. Marks the
    /// iteration as a LOOP event when pipeline events are on.
    bool mainLoop();

    /**
     * Sets the logging severity level for this node.
     *
     * @param level Logging severity level
     */
    virtual void setLogLevel(LogLevel level);
    /**
     * Gets the logging severity level for this node.
     *
     * @returns Logging severity level
     */
    virtual LogLevel getLogLevel() const;

    /// A block event of getting inputs (INPUT_BLOCK); `startNow` reports its start at once.
    BlockPipelineEvent inputBlockEvent(bool startNow = true);
    /// A block event of sending outputs (OUTPUT_BLOCK); `startNow` reports its start at once.
    BlockPipelineEvent outputBlockEvent(bool startNow = true);
    /// A block event of the given type and source; `startNow` reports its start at once.
    BlockPipelineEvent blockEvent(PipelineEvent::Type type, const std::string& source, bool startNow = true);
    /// Whether pipeline events are on for this node.
    bool eventsEnabled() const;

    /// The node's logger, named after the node (made on first use).
    std::shared_ptr<spdlog::logger> getLogger();
    /// The node's logger; same as getLogger().
    std::shared_ptr<spdlog::logger> logger() { return getLogger(); }

    /// Makes the node's thread hold `self` (this node) until it ends, so the
    /// node outlives its own thread. Set by the pipeline before start().
    void holdWhileRunning(std::shared_ptr<Node> self) { keepAlive = std::move(self); }

    /// Output of the node's pipeline events (while pipeline debugging is on).
    Output pipelineEventOutput{*this, {"pipelineEventOutput", "", {{DatatypeEnum::PipelineEvent, false}}}};

   protected:
    /// Reports an exception that ended the node's work (see the class comment).
    void reportFailure(std::exception_ptr error);

   private:
    void threadBody();
    /// Lets go of a thread another process started (this one is its fork() child): true when there was one.
    bool releaseInheritedThread();

    std::thread thread;
    /// The fork generation the thread was started in (see core/ForkGeneration.hpp).
    std::uint64_t threadGeneration = 0;
    std::atomic<bool> running{false};
    std::atomic<bool> ended{false};
    QueueActivity activity;
    std::shared_ptr<detail::PipelineControl> runControl;
    std::optional<BlockPipelineEvent> loopEvent;
    std::shared_ptr<Node> keepAlive;

    mutable std::mutex loggerMutex;
    std::shared_ptr<spdlog::logger> nodeLogger;
    std::optional<LogLevel> requestedLevel;
};

}  // namespace vnt
