/*
 * Renders snapshots of node and pipeline state in two forms: JSON, which serialize turns into
 * metadata bytes, and text from the str methods. Both are built from the inside out, as the form
 * of a pipeline calls that of its nodes, which calls those of their queues, timings and
 * statistics. Map members go through `sorted` first, so their order does not depend on how the map
 * iterates. JSON carries enums as integers, while the text form prints states by name through
 * toString.
 */
#include "vantrel/pipeline/PipelineState.hpp"

#include <algorithm>
#include <map>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace vnt {

namespace {

nlohmann::json toJson(const NodeState::DurationStats& s) {
    return {{"minMicros", s.minMicros},
            {"maxMicros", s.maxMicros},
            {"averageMicrosRecent", s.averageMicrosRecent},
            {"stdDevMicrosRecent", s.stdDevMicrosRecent},
            {"minMicrosRecent", s.minMicrosRecent},
            {"maxMicrosRecent", s.maxMicrosRecent},
            {"medianMicrosRecent", s.medianMicrosRecent}};
}

nlohmann::json toJson(const NodeState::Timing& t) {
    return {{"fps", t.fps}, {"durationStats", toJson(t.durationStats)}};
}

nlohmann::json toJson(const NodeState::QueueStats& q) {
    return {{"maxQueued", q.maxQueued},
            {"minQueuedRecent", q.minQueuedRecent},
            {"maxQueuedRecent", q.maxQueuedRecent},
            {"medianQueuedRecent", q.medianQueuedRecent}};
}

// A missing queue size becomes null, which keeps it distinct from a size of 0. Enums are written
// as their integer values, so renumbering them changes the output. The timestamp is the raw tick
// count since its clock's epoch.
nlohmann::json toJson(const PipelineEvent& e) {
    return {{"nodeId", e.nodeId},
            {"status", static_cast<std::int32_t>(e.status)},
            {"queueSize", e.queueSize ? nlohmann::json(*e.queueSize) : nlohmann::json(nullptr)},
            {"interval", static_cast<std::int32_t>(e.interval)},
            {"type", static_cast<std::int32_t>(e.type)},
            {"source", e.source},
            {"sequenceNum", e.sequenceNum},
            {"ts", e.ts.time_since_epoch().count()}};
}

// Map entries sorted by key, so the text and JSON forms are stable.
template <class Map>
auto sorted(const Map& map) {
    // The entries hold shared pointers, so sorting moves pointers and does not copy the states.
    // The pointers also keep the states alive while a caller loops over the result.
    std::vector<std::pair<typename Map::key_type, std::shared_ptr<typename Map::mapped_type>>> entries(map.entries().begin(),
                                                                                                       map.entries().end());
    // Keys compare by their own type: node ids sort as numbers, while names sort as strings, which
    // puts "in10" before "in2".
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return entries;
}

nlohmann::json toJson(const NodeState& n) {
    // Starting from an explicit array or object makes an empty collection come out as [] or {}; a
    // default json value would be null.
    nlohmann::json events = nlohmann::json::array();
    for(const auto& event : n.events) events.push_back({{"startEvent", toJson(event.startEvent)}, {"durationUs", event.durationUs}});
    nlohmann::json inputs = nlohmann::json::object();
    for(const auto& [name, state] : sorted(n.inputStates)) {
        inputs[name] = {{"state", static_cast<std::int32_t>(state->state)},
                        {"numQueued", state->numQueued},
                        {"timing", toJson(state->timing)},
                        {"queueStats", toJson(state->queueStats)}};
    }
    nlohmann::json outputs = nlohmann::json::object();
    for(const auto& [name, state] : sorted(n.outputStates)) {
        outputs[name] = {{"state", static_cast<std::int32_t>(state->state)}, {"timing", toJson(state->timing)}};
    }
    nlohmann::json others = nlohmann::json::object();
    for(const auto& [name, timing] : sorted(n.otherTimings)) others[name] = toJson(*timing);
    return {{"state", static_cast<std::int32_t>(n.state)},
            {"events", events},
            {"inputStates", inputs},
            {"outputStates", outputs},
            {"inputsGetTiming", toJson(n.inputsGetTiming)},
            {"outputsSendTiming", toJson(n.outputsSendTiming)},
            {"mainLoopTiming", toJson(n.mainLoopTiming)},
            {"otherTimings", others}};
}

}  // namespace

// The switch has no default label, so compilers can warn when an enumerator is added but not
// handled. The final return covers values outside the enumerators, such as one cast from an
// integer.
const char* toString(NodeState::State state) {
    switch(state) {
        case NodeState::State::IDLE:
            return "IDLE";
        case NodeState::State::GETTING_INPUTS:
            return "GETTING_INPUTS";
        case NodeState::State::PROCESSING:
            return "PROCESSING";
        case NodeState::State::SENDING_OUTPUTS:
            return "SENDING_OUTPUTS";
        case NodeState::State::FAILED:
            return "FAILED";
    }
    return "UNKNOWN";
}

const char* toString(NodeState::InputQueueState::State state) {
    switch(state) {
        case NodeState::InputQueueState::State::IDLE:
            return "IDLE";
        case NodeState::InputQueueState::State::WAITING:
            return "WAITING";
        case NodeState::InputQueueState::State::BLOCKED:
            return "BLOCKED";
    }
    return "UNKNOWN";
}

const char* toString(NodeState::OutputQueueState::State state) {
    switch(state) {
        case NodeState::OutputQueueState::State::IDLE:
            return "IDLE";
        case NodeState::OutputQueueState::State::SENDING:
            return "SENDING";
    }
    return "UNKNOWN";
}

std::string NodeState::DurationEvent::str() const {
    return fmt::format("DurationEvent(startEvent={}, durationUs={})", startEvent.str(), durationUs);
}

std::string NodeState::DurationStats::str() const {
    return fmt::format(
        "DurationStats(minMicros={}, maxMicros={}, averageMicrosRecent={}, stdDevMicrosRecent={}, minMicrosRecent={}, "
        "maxMicrosRecent={}, medianMicrosRecent={})",
        minMicros,
        maxMicros,
        averageMicrosRecent,
        stdDevMicrosRecent,
        minMicrosRecent,
        maxMicrosRecent,
        medianMicrosRecent);
}

std::string NodeState::Timing::str() const {
    return fmt::format("Timing(fps={}, durationStats={})", fps, durationStats.str());
}

std::string NodeState::QueueStats::str() const {
    return fmt::format("QueueStats(maxQueued={}, minQueuedRecent={}, maxQueuedRecent={}, medianQueuedRecent={})",
                       maxQueued,
                       minQueuedRecent,
                       maxQueuedRecent,
                       medianQueuedRecent);
}

std::string NodeState::InputQueueState::str() const {
    return fmt::format("InputQueueState(state={}, numQueued={}, timing={}, queueStats={})",
                       toString(state),
                       numQueued,
                       timing.str(),
                       queueStats.str());
}

std::string NodeState::OutputQueueState::str() const {
    return fmt::format("OutputQueueState(state={}, timing={})", toString(state), timing.str());
}

// Events appear here as a count only; their contents are in the JSON form.
std::string NodeState::str() const {
    std::string inputs;
    // The separator depends on whether text has been added yet, so the first entry gets none: two
    // inputs a and b give 'a': ..., 'b': ... with a single comma between them.
    for(const auto& [name, state] : sorted(inputStates)) inputs += fmt::format("{}'{}': {}", inputs.empty() ? "" : ", ", name, state->str());
    std::string outputs;
    for(const auto& [name, state] : sorted(outputStates)) outputs += fmt::format("{}'{}': {}", outputs.empty() ? "" : ", ", name, state->str());
    std::string others;
    for(const auto& [name, timing] : sorted(otherTimings)) others += fmt::format("{}'{}': {}", others.empty() ? "" : ", ", name, timing->str());
    // Doubled braces are fmt's escape for a literal one, so {{{}}} prints its argument inside
    // braces: x becomes {x}.
    return fmt::format(
        "NodeState(state={}, events={}, inputStates={{{}}}, outputStates={{{}}}, inputsGetTiming={}, outputsSendTiming={}, "
        "mainLoopTiming={}, otherTimings={{{}}})",
        toString(state),
        events.size(),
        inputs,
        outputs,
        inputsGetTiming.str(),
        outputsSendTiming.str(),
        mainLoopTiming.str(),
        others);
}

PipelineState::~PipelineState() = default;

nlohmann::json PipelineState::toJson() const {
    nlohmann::json nodes = nlohmann::json::object();
    // The vnt:: prefix is needed because the member toJson hides the free overloads. Ids become
    // strings as JSON keys, and the default json object orders keys as strings: nodes 2 and 10 are
    // dumped as "10", "2", while str() lists 2 first.
    for(const auto& [id, state] : sorted(nodeStates)) nodes[std::to_string(id)] = vnt::toJson(*state);
    return {{"nodeStates", nodes}, {"configSequenceNum", configSequenceNum}};
}

void PipelineState::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    nlohmann::json j = toJson();
    // Must come before dump(), since only what j holds at that moment reaches the bytes.
    writeMetadata(j);
    // dump() throws on a string that is not valid UTF-8; metadata and datatype have not been
    // assigned by then.
    const std::string text = j.dump();
    // Replaces earlier contents of the buffer and adds no terminating zero, so the vector's size
    // is the length of the text.
    metadata.assign(text.begin(), text.end());
    datatype = getDatatype();
}

// Uses the same separator scheme as NodeState::str, with node ids left unquoted; without nodes the
// braces are empty.
std::string PipelineState::str() const {
    std::string nodes;
    for(const auto& [id, state] : sorted(nodeStates)) nodes += fmt::format("{}{}: {}", nodes.empty() ? "" : ", ", id, state->str());
    return fmt::format("PipelineState(configSequenceNum={}, nodeStates={{{}}})", configSequenceNum, nodes);
}

}  // namespace vnt
