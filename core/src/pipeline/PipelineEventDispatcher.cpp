/*
 * Turns paired start and end events of one node into durations, rates, queue fill statistics and a
 * coarse node state, and hands the events on to an optional sink. startEvent stores the start time
 * in `open` under its type and source; endEvent takes that entry out, feeds the matching tracker
 * and the recent event list, and getState builds a NodeState from what has gathered. One mutex
 * guards this shared data and is released before the sink runs. While sendEvents is false, starts
 * and ends are neither recorded nor delivered.
 */
#include "vantrel/pipeline/PipelineEventDispatcher.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numeric>
#include <vector>

#include "vantrel/core/Logging.hpp"

namespace vnt {
namespace utility {

namespace {

using TimePoint = PipelineEventDispatcherInterface::TimePoint;

TimePoint now() {
    return std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now());
}

// Takes its values by copy because nth_element reorders them. An even count gives the upper of the
// two middle values, not their average: {4, 1, 3, 2} picks index 2 of the sorted order, which is
// 3.
template <class T>
T median(std::vector<T> values) {
    if(values.empty()) return T{};
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

}  // namespace

// ---------------------------------------------------------------------------
// Statistics

void PipelineEventDispatcher::Tracker::add(std::uint64_t micros, TimePoint end) {
    // Both lists grow and shrink together, so they describe the same last RECENT_WINDOW samples.
    // The minimum and maximum below are not windowed and cover the tracker's whole life.
    recent.push_back(micros);
    ends.push_back(end);
    while(recent.size() > RECENT_WINDOW) recent.pop_front();
    while(ends.size() > RECENT_WINDOW) ends.pop_front();
    minMicros = std::min(minMicros, micros);
    maxMicros = std::max(maxMicros, micros);
}

NodeState::Timing PipelineEventDispatcher::Tracker::timing() const {
    NodeState::Timing timing;
    auto& stats = timing.durationStats;
    stats.minMicros = minMicros;
    stats.maxMicros = maxMicros;
    if(recent.empty()) return timing;
    std::vector<std::uint64_t> values(recent.begin(), recent.end());
    // The 0.0 seed makes accumulate add in double. The variance divides by the full count, not
    // count minus one: 10, 20 and 30 give a mean of 20, a variance of about 66.7 and a reported
    // deviation of 8.
    const double mean = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
    double variance = 0.0;
    for(const auto v : values) variance += (static_cast<double>(v) - mean) * (static_cast<double>(v) - mean);
    variance /= static_cast<double>(values.size());
    stats.averageMicrosRecent = static_cast<std::uint64_t>(std::llround(mean));
    stats.stdDevMicrosRecent = static_cast<std::uint64_t>(std::llround(std::sqrt(variance)));
    stats.minMicrosRecent = *std::min_element(values.begin(), values.end());
    stats.maxMicrosRecent = *std::max_element(values.begin(), values.end());
    stats.medianMicrosRecent = median(values);
    // n end times enclose n - 1 intervals: ends at 0, 100 and 200 ms give 2 / 0.2 s = 10 fps. With
    // one end, or no positive span between first and last, fps keeps its default and nothing is
    // divided by zero.
    if(ends.size() >= 2) {
        const double seconds = std::chrono::duration<double>(ends.back() - ends.front()).count();
        if(seconds > 0.0) timing.fps = static_cast<float>(static_cast<double>(ends.size() - 1) / seconds);
    }
    return timing;
}

void PipelineEventDispatcher::QueueTracker::add(std::uint32_t queued) {
    recent.push_back(queued);
    while(recent.size() > RECENT_WINDOW) recent.pop_front();
    maxQueued = std::max(maxQueued, queued);
}

NodeState::QueueStats PipelineEventDispatcher::QueueTracker::stats() const {
    NodeState::QueueStats stats;
    stats.maxQueued = maxQueued;
    // Without samples the recent fields keep their defaults; min_element on an empty range would
    // return an iterator that must not be dereferenced.
    if(recent.empty()) return stats;
    std::vector<std::uint32_t> values(recent.begin(), recent.end());
    stats.minQueuedRecent = *std::min_element(values.begin(), values.end());
    stats.maxQueuedRecent = *std::max_element(values.begin(), values.end());
    stats.medianQueuedRecent = median(values);
    return stats;
}

// ---------------------------------------------------------------------------
// Dispatcher

PipelineEventDispatcher::~PipelineEventDispatcher() = default;

// The id is stamped when an event is delivered or its duration is stored, so a new id also applies
// to events that are already open.
void PipelineEventDispatcher::setNodeId(std::int64_t id) {
    std::lock_guard lock(mutex);
    nodeId = id;
}

std::int64_t PipelineEventDispatcher::getNodeId() const {
    std::lock_guard lock(mutex);
    return nodeId;
}

// deliver copies the sink before calling it, so a delivery already under way may still reach the
// old sink after this returns.
void PipelineEventDispatcher::setSink(Sink newSink) {
    std::lock_guard lock(mutex);
    sink = std::move(newSink);
}

PipelineEventDispatcher::BlockPipelineEvent PipelineEventDispatcher::blockEvent(PipelineEvent::Type type,
                                                                                const std::string& source,
                                                                                std::int64_t sequenceNum,
                                                                                std::uint32_t queueSize,
                                                                                bool startNow) {
    // Zero asks for the next number from the shared counter; another value is used as given and
    // leaves the counter alone. A queueSize of 0 likewise means that no size is set here.
    if(sequenceNum == 0) {
        std::lock_guard lock(mutex);
        sequenceNum = nextSequenceNum++;
    }
    BlockPipelineEvent event(*this, type, source, sequenceNum);
    if(queueSize != 0) event.setQueueSize(queueSize);
    if(startNow) event.start();
    return event;
}

void PipelineEventDispatcher::startEvent(PipelineEvent event, std::optional<TimePoint> timestamp) {
    // Relaxed order is enough for a plain on/off switch that publishes no other data. If a start
    // is skipped here, its later end finds no open entry and adds no duration.
    if(!sendEvents.load(std::memory_order_relaxed)) return;
    const TimePoint at = timestamp.value_or(now());
    {
        std::lock_guard lock(mutex);
        const Key key{event.type, event.source};
        // A repeated start with the same type and source replaces the earlier one: starts at 0 and
        // 5 ms with an end at 12 ms measure 7 ms.
        open[key] = {at, event};
        // Block and loop events move the state of the node as a whole; INPUT and OUTPUT change
        // just the activity of the queue they name.
        switch(event.type) {
            case PipelineEvent::Type::INPUT_BLOCK:
                state = NodeState::State::GETTING_INPUTS;
                break;
            case PipelineEvent::Type::OUTPUT_BLOCK:
                state = NodeState::State::SENDING_OUTPUTS;
                break;
            case PipelineEvent::Type::LOOP:
                state = NodeState::State::PROCESSING;
                break;
            case PipelineEvent::Type::INPUT:
                inputActivity[event.source] = NodeState::InputQueueState::State::WAITING;
                break;
            case PipelineEvent::Type::OUTPUT:
                outputActivity[event.source] = NodeState::OutputQueueState::State::SENDING;
                break;
            case PipelineEvent::Type::CUSTOM:
                break;
        }
    }
    deliver(std::move(event), PipelineEvent::Interval::START, at);
}

void PipelineEventDispatcher::endEvent(PipelineEvent event, std::optional<TimePoint> timestamp) {
    if(!sendEvents.load(std::memory_order_relaxed)) return;
    const TimePoint at = timestamp.value_or(now());
    {
        std::lock_guard lock(mutex);
        const Key key{event.type, event.source};
        // An end without a start yields no duration, yet its queue size and state change below
        // still count.
        auto it = open.find(key);
        if(it != open.end()) {
            // Copied, not bound by reference, because the erase destroys the entry.
            const auto [startedAt, startEvent] = it->second;
            open.erase(it);
            // Clamped at zero since a caller's timestamp may lie before the start, and a negative
            // count would turn into a huge unsigned value.
            const auto micros = static_cast<std::uint64_t>(
                std::max<std::int64_t>(0, std::chrono::duration_cast<std::chrono::microseconds>(at - startedAt).count()));
            // Durations that did not end in success stay out of the statistics but still enter the
            // event list.
            if(event.status == PipelineEvent::Status::SUCCESS) trackers[key].add(micros, at);
            NodeState::DurationEvent duration;
            duration.startEvent = startEvent;
            duration.startEvent.nodeId = nodeId;
            duration.startEvent.interval = PipelineEvent::Interval::START;
            duration.startEvent.ts = startedAt;
            duration.durationUs = micros;
            events.push_back(std::move(duration));
            while(events.size() > RECENT_WINDOW) events.pop_front();
        }
        if(event.queueSize) {
            queueTrackers[event.source].add(*event.queueSize);
            lastQueued[event.source] = *event.queueSize;
        }
        // Finishing an input or output block falls back to PROCESSING because the enclosing loop
        // goes on; the end of the loop itself makes the node IDLE.
        switch(event.type) {
            case PipelineEvent::Type::INPUT_BLOCK:
            case PipelineEvent::Type::OUTPUT_BLOCK:
                state = NodeState::State::PROCESSING;
                break;
            case PipelineEvent::Type::LOOP:
                state = NodeState::State::IDLE;
                break;
            case PipelineEvent::Type::INPUT:
                inputActivity[event.source] = NodeState::InputQueueState::State::IDLE;
                break;
            case PipelineEvent::Type::OUTPUT:
                outputActivity[event.source] = NodeState::OutputQueueState::State::IDLE;
                break;
            case PipelineEvent::Type::CUSTOM:
                break;
        }
    }
    deliver(std::move(event), PipelineEvent::Interval::END, at);
}

// Copies the sink and id under the mutex, then calls the sink without it, so a slow sink does not
// hold up other threads and a sink may call getState.
void PipelineEventDispatcher::deliver(PipelineEvent event, PipelineEvent::Interval interval, TimePoint at) {
    Sink target;
    {
        std::lock_guard lock(mutex);
        target = sink;
        event.nodeId = nodeId;
    }
    if(!target) return;
    event.interval = interval;
    event.ts = at;
    target(std::make_shared<PipelineEvent>(std::move(event)));
}

NodeState PipelineEventDispatcher::getState(bool withEvents) const {
    std::lock_guard lock(mutex);
    NodeState result;
    result.state = state;
    if(withEvents) {
        for(const auto& event : events) result.events.push_back(event);
    }
    for(const auto& [key, tracker] : trackers) {
        const auto& [type, source] = key;
        switch(type) {
            case PipelineEvent::Type::INPUT_BLOCK:
                result.inputsGetTiming = tracker.timing();
                break;
            case PipelineEvent::Type::OUTPUT_BLOCK:
                result.outputsSendTiming = tracker.timing();
                break;
            case PipelineEvent::Type::LOOP:
                result.mainLoopTiming = tracker.timing();
                break;
            case PipelineEvent::Type::INPUT:
                result.inputStates[source].timing = tracker.timing();
                break;
            case PipelineEvent::Type::OUTPUT:
                result.outputStates[source].timing = tracker.timing();
                break;
            case PipelineEvent::Type::CUSTOM:
                result.otherTimings[source] = tracker.timing();
                break;
        }
    }
    // Applied apart from the trackers so that a queue still waiting or sending for the first time
    // shows up before it has a completed timing.
    for(const auto& [source, activity] : inputActivity) result.inputStates[source].state = activity;
    for(const auto& [source, activity] : outputActivity) result.outputStates[source].state = activity;
    for(const auto& [source, queueTracker] : queueTrackers) {
        // Queue sizes are recorded for whatever source reported them. This check keeps operator[]
        // from inventing an input entry for a source that is not an input.
        if(!result.inputStates.contains(source)) continue;
        auto& input = result.inputStates[source];
        input.queueStats = queueTracker.stats();
        auto last = lastQueued.find(source);
        if(last != lastQueued.end()) input.numQueued = last->second;
    }
    return result;
}

// Node id, sink and sequence counter survive, so numbering continues. An event open across a reset
// adds no duration when it ends.
void PipelineEventDispatcher::reset() {
    std::lock_guard lock(mutex);
    open.clear();
    trackers.clear();
    queueTrackers.clear();
    lastQueued.clear();
    events.clear();
    inputActivity.clear();
    outputActivity.clear();
    state = NodeState::State::IDLE;
}

}  // namespace utility
}  // namespace vnt
