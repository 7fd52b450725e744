#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "vantrel/messages/PipelineEventDispatcherInterface.hpp"
#include "vantrel/pipeline/PipelineState.hpp"

namespace vnt {
namespace utility {

/**
 * The dispatcher every node owns. While `sendEvents` is on it pairs the start
 * and end reports of each block (by type and source), keeps the node's
 * state and timing statistics up to date, and hands every report, marked
 * START or END and stamped with the node id and its time, to the sink (the
 * node's pipeline-event output). While it is off, reports are dropped.
 */
class PipelineEventDispatcher : public PipelineEventDispatcherInterface {
   public:
    using Sink = std::function<void(const std::shared_ptr<PipelineEvent>&)>;

    /// Number of recent durations the statistics and the event list keep.
    static constexpr std::size_t RECENT_WINDOW = 100;

    PipelineEventDispatcher() = default;
    ~PipelineEventDispatcher() override;

    void setNodeId(std::int64_t id) override;
    std::int64_t getNodeId() const;
    void startEvent(PipelineEvent event, std::optional<TimePoint> timestamp) override;
    void endEvent(PipelineEvent event, std::optional<TimePoint> timestamp) override;
    BlockPipelineEvent blockEvent(PipelineEvent::Type type,
                                  const std::string& source,
                                  std::int64_t sequenceNum = 0,
                                  std::uint32_t queueSize = 0,
                                  bool startNow = true) override;

    /// Where reports go besides the statistics (set once by the owning node).
    void setSink(Sink sink);

    /// The node's state now; the event list only when `withEvents`.
    NodeState getState(bool withEvents) const;
    /// Forgets all statistics (a new run).
    void reset();

   private:
    struct Tracker {
        std::deque<std::uint64_t> recent;
        std::deque<TimePoint> ends;
        std::uint64_t minMicros = std::numeric_limits<std::uint64_t>::max();
        std::uint64_t maxMicros = 0;
        void add(std::uint64_t micros, TimePoint end);
        NodeState::Timing timing() const;
    };
    struct QueueTracker {
        std::deque<std::uint32_t> recent;
        std::uint32_t maxQueued = 0;
        void add(std::uint32_t queued);
        NodeState::QueueStats stats() const;
    };
    using Key = std::pair<PipelineEvent::Type, std::string>;

    void deliver(PipelineEvent event, PipelineEvent::Interval interval, TimePoint at);

    mutable std::mutex mutex;
    std::int64_t nodeId = -1;
    std::int64_t nextSequenceNum = 1;
    Sink sink;
    std::map<Key, std::pair<TimePoint, PipelineEvent>> open;
    std::map<Key, Tracker> trackers;
    std::map<std::string, QueueTracker> queueTrackers;
    std::map<std::string, std::uint32_t> lastQueued;
    std::deque<NodeState::DurationEvent> events;
    NodeState::State state = NodeState::State::IDLE;
    std::map<std::string, NodeState::InputQueueState::State> inputActivity;
    std::map<std::string, NodeState::OutputQueueState::State> outputActivity;
};

}  // namespace utility
}  // namespace vnt
