#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "vantrel/pipeline/Node.hpp"
#include "vantrel/pipeline/PipelineState.hpp"

namespace vnt {

class PipelineImpl;

/// How pipeline events are aggregated into states (no settings yet).
struct PipelineEventAggregationConfig {};

namespace detail {
/// What the state handles query: the pipeline, without keeping it alive.
struct PipelineStateSource {
    std::weak_ptr<PipelineImpl> pipeline;
    /// The state of the given nodes (all when empty); throws when the pipeline is gone.
    PipelineState collect(const std::vector<Node::Id>& nodeIds, bool withEvents) const;
};
}  // namespace detail

class NodeStateApi;

/**
 * pipeline.getState().nodes({nodeId1}).summary() -> std::unordered_map<Node::Id, NodeState>;
 * pipeline.getState().nodes({nodeId1}).detailed() -> std::unordered_map<Node::Id, NodeState>;
 * pipeline.getState().nodes(nodeId1).detailed() -> NodeState;
 * pipeline.getState().nodes({nodeId1}).outputs() -> std::unordered_map<Node::Id, std::unordered_map<std::string, OutputQueueState>>;
 * pipeline.getState().nodes({nodeId1}).outputs({outputName1}) -> std::unordered_map<Node::Id, std::unordered_map<std::string, OutputQueueState>>;
 * pipeline.getState().nodes(nodeId1).outputs(outputName) -> OutputQueueState;
 * pipeline.getState().nodes({nodeId1}).events();
 * pipeline.getState().nodes(nodeId1).inputs() -> std::unordered_map<std::string, InputQueueState>;
 * pipeline.getState().nodes(nodeId1).otherTimings() -> std::unordered_map<std::string, Timing>;
 */
class NodesStateApi {
   public:
    NodesStateApi(std::vector<Node::Id> nodeIds, std::shared_ptr<detail::PipelineStateSource> source);

    PipelineState summary();
    PipelineState detailed();
    std::unordered_map<Node::Id, std::unordered_map<std::string, NodeState::OutputQueueState>> outputs();
    std::unordered_map<Node::Id, std::unordered_map<std::string, NodeState::InputQueueState>> inputs();
    std::unordered_map<Node::Id, std::unordered_map<std::string, NodeState::Timing>> otherTimings();

    const std::vector<Node::Id>& getNodeIds() const { return nodeIds; }

   private:
    std::vector<Node::Id> nodeIds;
    std::shared_ptr<detail::PipelineStateSource> source;
};

/// State queries for one node.
class NodeStateApi {
   public:
    NodeStateApi(Node::Id nodeId, std::shared_ptr<detail::PipelineStateSource> source);

    NodeState summary();
    NodeState detailed();
    std::vector<NodeState::DurationEvent> events();
    std::unordered_map<std::string, NodeState::OutputQueueState> outputs();
    std::unordered_map<std::string, NodeState::OutputQueueState> outputs(const std::vector<std::string>& outputNames);
    NodeState::OutputQueueState outputs(const std::string& outputName);
    std::unordered_map<std::string, NodeState::InputQueueState> inputs();
    std::unordered_map<std::string, NodeState::InputQueueState> inputs(const std::vector<std::string>& inputNames);
    NodeState::InputQueueState inputs(const std::string& inputName);
    std::unordered_map<std::string, NodeState::Timing> otherTimings();
    std::unordered_map<std::string, NodeState::Timing> otherTimings(const std::vector<std::string>& timingNames);
    NodeState::Timing otherTimings(const std::string& timingName);

    Node::Id getNodeId() const { return nodeId; }

   private:
    NodesStateApi single() const;

    Node::Id nodeId;
    std::shared_ptr<detail::PipelineStateSource> source;
};

/// State queries over the whole pipeline.
class PipelineStateApi {
   public:
    PipelineStateApi(std::shared_ptr<detail::PipelineStateSource> source, std::vector<Node::Id> nodeIds);

    /// All node ids of this handle, in their order.
    NodesStateApi nodes() const { return NodesStateApi(nodeIds, source); }
    /// Exactly the given ids (duplicates kept, not checked against the pipeline).
    NodesStateApi nodes(const std::vector<Node::Id>& ids) const { return NodesStateApi(ids, source); }
    /// One node (not checked against the pipeline).
    NodeStateApi nodes(Node::Id id) const { return NodeStateApi(id, source); }

    /**
     * Collects the state of the pipeline and calls `callback` with it (on the calling thread).
     * An empty callback does nothing.
     */
    void stateAsync(std::function<void(const PipelineState&)> callback, std::optional<PipelineEventAggregationConfig> config = std::nullopt);

    const std::vector<Node::Id>& getNodeIds() const { return nodeIds; }

   private:
    std::shared_ptr<detail::PipelineStateSource> source;
    std::vector<Node::Id> nodeIds;
};

}  // namespace vnt
