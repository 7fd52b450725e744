/*
 * Answers questions about a pipeline's nodes by asking the running pipeline for a PipelineState
 * and cutting out the part wanted. The handles keep just node ids and a shared source, and no
 * answers: each query runs a new collection through the source's collect, so two calls in a row
 * may differ. The single-node handle goes through a many-node handle holding its one id, then
 * looks that id up in the answer. Results are returned by value and stay usable after the pipeline
 * is gone, while a query made then throws.
 */
#include "vantrel/pipeline/PipelineStateApi.hpp"

#include <stdexcept>

#include "vantrel/pipeline/Pipeline.hpp"

namespace vnt {

namespace {

// Copies what each entry points to into an ordinary map, so the result shares no items with the
// state it came from. Every entry must hold a value, as the pointers are dereferenced unchecked.
template <class T>
std::unordered_map<std::string, T> plain(const SharedItemMap<std::string, T>& map) {
    std::unordered_map<std::string, T> result;
    for(const auto& [key, value] : map.entries()) result.emplace(key, *value);
    return result;
}

// Names the map lacks are left out without an error, so the result can be smaller than the
// request. A repeated name gives one entry: asking for a, b, a where b is missing returns just a.
template <class T>
std::unordered_map<std::string, T> pick(const SharedItemMap<std::string, T>& map, const std::vector<std::string>& names) {
    std::unordered_map<std::string, T> result;
    for(const auto& name : names) {
        if(auto value = map.share(name)) result.emplace(name, *value);
    }
    return result;
}

// Unlike pick, a missing name is an error here: a single value has no way to show that nothing was
// found. The word in what only serves the message.
template <class T>
T pickOne(const SharedItemMap<std::string, T>& map, const std::string& name, const char* what) {
    auto value = map.share(name);
    if(!value) throw std::invalid_argument(std::string("The node reports no ") + what + " named '" + name + "'");
    return *value;
}

}  // namespace

// The source holds the pipeline weakly, so a state handle does not keep it alive. The locked
// pointer does so until the collection returns.
PipelineState detail::PipelineStateSource::collect(const std::vector<Node::Id>& nodeIds, bool withEvents) const {
    auto impl = pipeline.lock();
    if(!impl) throw std::runtime_error("The pipeline of this state handle no longer exists");
    return impl->collectState(nodeIds, withEvents);
}

// In the initialisers the name in parentheses is the parameter and the one before it the member.
NodesStateApi::NodesStateApi(std::vector<Node::Id> nodeIds, std::shared_ptr<detail::PipelineStateSource> source)
    : nodeIds(std::move(nodeIds)), source(std::move(source)) {}

PipelineState NodesStateApi::summary() {
    return source->collect(nodeIds, false);
}

PipelineState NodesStateApi::detailed() {
    return source->collect(nodeIds, true);
}

// One collection serves all the nodes, so their queue states come from the same answer. An id
// absent from that answer has no entry in the result. inputs and otherTimings work the same way.
std::unordered_map<Node::Id, std::unordered_map<std::string, NodeState::OutputQueueState>> NodesStateApi::outputs() {
    std::unordered_map<Node::Id, std::unordered_map<std::string, NodeState::OutputQueueState>> result;
    const PipelineState state = summary();
    for(const auto& [id, node] : state.nodeStates.entries()) result.emplace(id, plain(node->outputStates));
    return result;
}

std::unordered_map<Node::Id, std::unordered_map<std::string, NodeState::InputQueueState>> NodesStateApi::inputs() {
    std::unordered_map<Node::Id, std::unordered_map<std::string, NodeState::InputQueueState>> result;
    const PipelineState state = summary();
    for(const auto& [id, node] : state.nodeStates.entries()) result.emplace(id, plain(node->inputStates));
    return result;
}

std::unordered_map<Node::Id, std::unordered_map<std::string, NodeState::Timing>> NodesStateApi::otherTimings() {
    std::unordered_map<Node::Id, std::unordered_map<std::string, NodeState::Timing>> result;
    const PipelineState state = summary();
    for(const auto& [id, node] : state.nodeStates.entries()) result.emplace(id, plain(node->otherTimings));
    return result;
}

NodeStateApi::NodeStateApi(Node::Id nodeId, std::shared_ptr<detail::PipelineStateSource> source) : nodeId(nodeId), source(std::move(source)) {}

// Shares the source, so the temporary handle costs no more than a copied pointer and a one-element
// list.
NodesStateApi NodeStateApi::single() const {
    return NodesStateApi({nodeId}, source);
}

// A node the answer does not contain gives default values (the lookups insert them).
NodeState NodeStateApi::summary() {
    auto state = single().summary();
    return state.nodeStates[nodeId];
}

NodeState NodeStateApi::detailed() {
    auto state = single().detailed();
    return state.nodeStates[nodeId];
}

// Goes through detailed because summary asks the pipeline to leave events out.
std::vector<NodeState::DurationEvent> NodeStateApi::events() {
    return detailed().events.toVector();
}

// For a node missing from the answer the lookup on the temporary map inserts an empty map, which
// is returned.
std::unordered_map<std::string, NodeState::OutputQueueState> NodeStateApi::outputs() {
    return single().outputs()[nodeId];
}

std::unordered_map<std::string, NodeState::OutputQueueState> NodeStateApi::outputs(const std::vector<std::string>& outputNames) {
    return pick(summary().outputStates, outputNames);
}

// A node missing from the answer ends in the same invalid_argument as an unknown output name,
// since its default state lists no outputs.
NodeState::OutputQueueState NodeStateApi::outputs(const std::string& outputName) {
    return pickOne(summary().outputStates, outputName, "output");
}

std::unordered_map<std::string, NodeState::InputQueueState> NodeStateApi::inputs() {
    return single().inputs()[nodeId];
}

std::unordered_map<std::string, NodeState::InputQueueState> NodeStateApi::inputs(const std::vector<std::string>& inputNames) {
    return pick(summary().inputStates, inputNames);
}

NodeState::InputQueueState NodeStateApi::inputs(const std::string& inputName) {
    return pickOne(summary().inputStates, inputName, "input");
}

std::unordered_map<std::string, NodeState::Timing> NodeStateApi::otherTimings() {
    return single().otherTimings()[nodeId];
}

std::unordered_map<std::string, NodeState::Timing> NodeStateApi::otherTimings(const std::vector<std::string>& timingNames) {
    return pick(summary().otherTimings, timingNames);
}

NodeState::Timing NodeStateApi::otherTimings(const std::string& timingName) {
    return pickOne(summary().otherTimings, timingName, "timing");
}

PipelineStateApi::PipelineStateApi(std::shared_ptr<detail::PipelineStateSource> source, std::vector<Node::Id> nodeIds)
    : source(std::move(source)), nodeIds(std::move(nodeIds)) {}

// The callback runs on the calling thread before this returns, and what it or the collection
// throws reaches the caller. The state is a local, so a callback that needs it later must copy it.
// With an empty callback nothing is collected.
void PipelineStateApi::stateAsync(std::function<void(const PipelineState&)> callback, std::optional<PipelineEventAggregationConfig>) {
    if(!callback) return;
    const PipelineState state = source->collect(nodeIds, true);
    callback(state);
}

}  // namespace vnt
