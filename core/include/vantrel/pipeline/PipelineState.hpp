#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "vantrel/core/SharedItemMap.hpp"
#include "vantrel/core/SharedItems.hpp"
#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/PipelineEvent.hpp"

namespace vnt {

/// How a node of a running pipeline is doing: its current activity, its
/// recent timed events, the state of its inputs and outputs, and timing
/// statistics. Durations are in microseconds. The containers keep every
/// element in an allocation of its own, so a view of an element stays valid
/// when the container is replaced.
struct NodeState {
    /// One timed event of a node.
    struct DurationEvent {
        PipelineEvent startEvent;
        std::uint64_t durationUs = 0;
        std::string str() const;
    };

    /// Statistics of a series of durations.
    struct DurationStats {
        std::uint64_t minMicros = std::numeric_limits<std::uint64_t>::max();
        std::uint64_t maxMicros = 0;
        std::uint64_t averageMicrosRecent = 0;
        std::uint64_t stdDevMicrosRecent = 0;
        std::uint64_t minMicrosRecent = std::numeric_limits<std::uint64_t>::max();
        std::uint64_t maxMicrosRecent = 0;
        std::uint64_t medianMicrosRecent = 0;
        std::string str() const;
    };

    struct Timing {
        float fps = 0.0f;
        DurationStats durationStats;
        /// True once at least one duration was recorded.
        bool isValid() const { return durationStats.minMicros <= durationStats.maxMicros; }
        std::string str() const;
    };

    /// Queue occupancy, in messages.
    struct QueueStats {
        std::uint32_t maxQueued = 0;
        std::uint32_t minQueuedRecent = 0;
        std::uint32_t maxQueuedRecent = 0;
        std::uint32_t medianQueuedRecent = 0;
        std::string str() const;
    };

    struct InputQueueState {
        enum class State : std::int32_t { IDLE = 0,
                                          WAITING = 1,
                                          BLOCKED = 2 };
        State state = State::IDLE;
        std::uint32_t numQueued = 0;
        Timing timing;
        QueueStats queueStats;
        bool isValid() const { return timing.isValid(); }
        std::string str() const;
    };

    struct OutputQueueState {
        enum class State : std::int32_t { IDLE = 0,
                                          SENDING = 1 };
        State state = State::IDLE;
        Timing timing;
        bool isValid() const { return timing.isValid(); }
        std::string str() const;
    };

    /// FAILED: the node's failure stopped the pipeline (NodeError).
    enum class State : std::int32_t { IDLE = 0,
                                      GETTING_INPUTS = 1,
                                      PROCESSING = 2,
                                      SENDING_OUTPUTS = 3,
                                      FAILED = 4 };

    State state = State::IDLE;
    SharedItemVector<DurationEvent> events;
    SharedItemMap<std::string, OutputQueueState> outputStates;
    SharedItemMap<std::string, InputQueueState> inputStates;
    Timing inputsGetTiming;
    Timing outputsSendTiming;
    Timing mainLoopTiming;
    SharedItemMap<std::string, Timing> otherTimings;

    std::string str() const;
};

/// Pipeline event message: the state of every node of a pipeline, by node id.
class PipelineState : public Buffer {
   public:
    PipelineState() = default;
    ~PipelineState() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::PipelineState; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    std::string str() const;
    nlohmann::json toJson() const;

    SharedItemMap<std::int64_t, NodeState> nodeStates;
    std::uint32_t configSequenceNum = 0;
};

const char* toString(NodeState::State state);
const char* toString(NodeState::InputQueueState::State state);
const char* toString(NodeState::OutputQueueState::State state);

}  // namespace vnt
