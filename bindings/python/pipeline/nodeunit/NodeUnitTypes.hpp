// The Python types that NodeBindings::bind declares before it passes the
// chain on, and the functions (one per family, in the sources of this folder)
// that define their members.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include <pybind11/pybind11.h>

#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/InputQueue.hpp"
#include "vantrel/pipeline/Node.hpp"
#include "vantrel/pipeline/node/internal/XLinkBridges.hpp"

namespace vantrel {

namespace py = pybind11;

using vnt::Node;
using DatatypeHierarchy = vnt::Node::DatatypeHierarchy;
using BlockPipelineEvent = vnt::utility::PipelineEventDispatcherInterface::BlockPipelineEvent;

/// How signatures show the default datatypes of an input or output (any message), as Python.
inline constexpr const char* BUFFER_TYPES_DEFAULT = "[Node.DatatypeHierarchy(DatatypeEnum.Buffer, True)]";

/// Stands for the node identifier type, which crosses to Python as int.
struct NodeIdType {};

// Map entries are returned as objects that co-own the entry (a removed
// entry lives on while it is held); an entry held after its node is gone
// refuses to reach the node. The maps follow the one map protocol
// (core/MapProtocol.hpp).

struct NodeUnitTypes {
    explicit NodeUnitTypes(py::module_& m);

    py::module_ nodeModule;
    py::module_ internalModule;
    py::module_ betaModule;
    py::module_ betaNodeModule;
    py::class_<vnt::node::internal::XLinkInBridge, std::shared_ptr<vnt::node::internal::XLinkInBridge>> xlinkInBridge;
    py::class_<vnt::node::internal::XLinkOutBridge, std::shared_ptr<vnt::node::internal::XLinkOutBridge>> xlinkOutBridge;
    py::classh<Node> node;
    py::classh<Node::Input, vnt::MessageQueue> input;
    py::enum_<Node::Input::Type> inputType;
    py::classh<Node::Output> output;
    py::enum_<Node::Output::Type> outputType;
    py::class_<vnt::Properties, std::shared_ptr<vnt::Properties>> properties;
    py::class_<DatatypeHierarchy> datatypeHierarchy;
    py::class_<vnt::InputQueue, std::shared_ptr<vnt::InputQueue>> inputQueue;
    py::class_<NodeIdType> nodeId;
    py::class_<Node::Connection> connection;
    py::class_<Node::InputMap> inputMap;
    py::class_<Node::OutputMap> outputMap;
    py::classh<vnt::NodeGroup, Node> nodeGroup;
    py::classh<vnt::ThreadedNode, Node> threadedNode;
    py::classh<vnt::DeviceNode, vnt::ThreadedNode> deviceNode;
    py::class_<BlockPipelineEvent, std::shared_ptr<BlockPipelineEvent>> blockPipelineEvent;
    py::classh<vnt::DeviceNodeGroup, vnt::DeviceNode> deviceNodeGroup;
};

// Member groups in the declare phase (before the chain is passed on).
void defineInputQueueSends(NodeUnitTypes& t);
void defineMaps(NodeUnitTypes& t);  // the map iterator, InputMap, OutputMap

// Member groups, in the order NodeBindings::bind defines them.
void defineDatatypeHierarchy(NodeUnitTypes& t);
void defineXLinkNodes(NodeUnitTypes& t);  // XLinkIn, XLinkOut, their host sides and bridges
void defineInput(NodeUnitTypes& t);
void defineOutput(NodeUnitTypes& t);
void defineConnection(NodeUnitTypes& t);
void defineNode(NodeUnitTypes& t);
void defineThreadedNode(NodeUnitTypes& t);  // ThreadedNode, DeviceNode
void defineBlockPipelineEvent(NodeUnitTypes& t);

}  // namespace vantrel
