#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "vantrel/messages/PipelineEvent.hpp"

namespace vnt {
namespace utility {

/**
 * Receives the pipeline events of one node (and of the queues of its inputs):
 * start and end reports of timed blocks. Sending is switched on and off with
 * `sendEvents`; reports made while it is off are dropped by the dispatcher.
 */
class PipelineEventDispatcherInterface {
   public:
    using TimePoint = Buffer::SteadyTimePoint;

    /**
     * A scoped block event: a stretch of work that reports a start and an end
     * to its dispatcher. Ending it (explicitly, or by its destruction) sends
     * the end report and marks it cancelled, so a later end reports CANCELLED.
     * No end report is sent while a native exception propagates. A copy
     * reports to the same dispatcher.
     */
    class BlockPipelineEvent {
       public:
        BlockPipelineEvent(PipelineEventDispatcherInterface& dispatcher, PipelineEvent::Type type, std::string source, std::int64_t sequenceNum);
        BlockPipelineEvent(const BlockPipelineEvent&) = default;
        BlockPipelineEvent& operator=(const BlockPipelineEvent&) = default;
        /// Takes the event over; the moved-from object reports nothing any more.
        BlockPipelineEvent(BlockPipelineEvent&& other) noexcept;
        /// Sends the end report (see above); a failing dispatcher is not allowed to escape.
        ~BlockPipelineEvent();

        /// Sends the start report.
        void start();
        /// Sends the end report: CANCELLED when cancelled, else SUCCESS, with the
        /// queue size and the end timestamp when set; then marks the event cancelled.
        void end();

        /// Makes the end report carry CANCELLED.
        void cancel() { cancelled = true; }
        void setQueueSize(std::uint32_t size) { queueSize = size; }
        void setEndTimestamp(TimePoint timestamp) { endTimestamp = timestamp; }

        PipelineEvent::Type getType() const { return type; }
        const std::string& getSource() const { return source; }
        std::int64_t getSequenceNum() const { return sequenceNum; }
        bool isCancelled() const { return cancelled; }
        std::optional<std::uint32_t> getQueueSize() const { return queueSize; }
        std::optional<TimePoint> getEndTimestamp() const { return endTimestamp; }

       private:
        PipelineEvent makeReport(bool forEnd) const;

        PipelineEventDispatcherInterface* dispatcher;
        PipelineEvent::Type type;
        std::string source;
        std::int64_t sequenceNum;
        bool cancelled = false;
        std::optional<std::uint32_t> queueSize;
        std::optional<TimePoint> endTimestamp;
    };

    virtual ~PipelineEventDispatcherInterface();

    /// The node the reports belong to.
    virtual void setNodeId(std::int64_t id) = 0;
    /// Start report of a block (no time point: the dispatcher uses the time of arrival).
    virtual void startEvent(PipelineEvent event, std::optional<TimePoint> timestamp) = 0;
    /// End report of a block; `timestamp` is the block's end when the block set one.
    virtual void endEvent(PipelineEvent event, std::optional<TimePoint> timestamp) = 0;
    /**
     * A new block event of this dispatcher.
     *
     * @param type event type of both reports
     * @param source source name of both reports (a queue's or an output's name, or a custom name)
     * @param sequenceNum sequence number of both reports; 0 lets the dispatcher number the event
     * @param queueSize queue size known when the event is made; 0 leaves it unset
     * @param startNow sends the start report at once
     */
    virtual BlockPipelineEvent blockEvent(PipelineEvent::Type type,
                                          const std::string& source,
                                          std::int64_t sequenceNum = 0,
                                          std::uint32_t queueSize = 0,
                                          bool startNow = true) = 0;

    /// Whether reports are sent; off by default.
    std::atomic<bool> sendEvents{false};
};

}  // namespace utility
}  // namespace vnt
