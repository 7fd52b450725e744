// Node itself, the threaded and device layers, and scoped block events.
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <pybind11/chrono.h>
#include <pybind11/stl.h>
#include <spdlog/spdlog.h>

#include "core/DocText.hpp"
#include "core/FieldBindings.hpp"
#include "core/InterpreterLock.hpp"
#include "core/PybindInternals.hpp"
#include "core/TypedObject.hpp"
#include "pipeline/DeviceSlot.hpp"
#include "pipeline/nodeunit/NodeUnitTypes.hpp"
#include "vantrel/pipeline/Pipeline.hpp"

namespace vantrel {
namespace node_unit {

using Output = Node::Output;

/// Copies that keep their node's Python object alive (they name the node).
template <class Endpoint>
py::list copiesKeepingNode(std::vector<Endpoint> copies, py::handle node) {
    // The vector is taken by value, so the endpoints in it belong to this function and can be
    // moved out one by one. An empty vector gives an empty list.
    py::list result;
    for(auto& copy : copies) {
        // The move policy makes the new Python object own its endpoint. A reference into the
        // vector would dangle as soon as this function returns.
        py::object item = py::cast(std::move(copy), py::return_value_policy::move);
        // Ties the node's lifetime to each item separately, so a caller may keep a single
        // endpoint, drop the list and the node, and still have a valid parent behind it.
        pybind_internals::keepAlive(item, node);
        result.append(item);
    }
    return result;
}

// Common path of the six logging methods of a threaded node. It writes to the node's own logger,
// so that logger's level decides whether the text appears. The empty source_loc means that no C++
// file or line is attached to the message.
void logText(vnt::ThreadedNode& node, spdlog::level::level_enum level, const std::string& text) {
    // The text is the message, not a format string: braces stay as they are.
    node.getLogger()->log(spdlog::source_loc{}, level, spdlog::string_view_t(text));
}

}  // namespace node_unit

void defineNode(NodeUnitTypes& t) {
    using namespace node_unit;
    auto& node = t.node;
    // For methods that return a reference into the node: Python gets the object itself without
    // owning it, and the node stays alive while that reference is held.
    constexpr auto refInternal = py::return_value_policy::reference_internal;
    // The getInputRef and getOutputRef overloads differ in their number of arguments: one string
    // is the name, while two are the group and then the name. Keep that order, since both are
    // strings and a swap would go unnoticed by the type check.
    node.def(
            "getAlias", [](const Node& self) { return self.alias; }, "Get alias")
        .def(
            "setAlias", [](Node& self, std::string alias) { self.alias = std::move(alias); }, py::arg("alias"), "Set alias")
        .def("getInputRef", py::overload_cast<const std::string&>(&Node::getInputRef), py::arg("name"), refInternal,
             "Retrieves reference to node inputs")
        .def("getInputRef", py::overload_cast<const std::string&, const std::string&>(&Node::getInputRef), py::arg("group"),
             py::arg("name"), refInternal, "Retrieves reference to node inputs")
        .def("getOutputRef", py::overload_cast<const std::string&>(&Node::getOutputRef), py::arg("name"), refInternal,
             "Retrieves reference to node outputs")
        .def("getOutputRef", py::overload_cast<const std::string&, const std::string&>(&Node::getOutputRef), py::arg("group"),
             py::arg("name"), refInternal, "Retrieves reference to node outputs")
        .def("getInputMapRef", &Node::getInputMapRef, py::arg("group"), refInternal, "Retrieves reference to specific input map")
        .def("getOutputMapRef", &Node::getOutputMapRef, py::arg("group"), refInternal, "Retrieves reference to specific output map")
        .def("isSourceNode", &Node::isSourceNode)
        .def("getAllNodes", &Node::getAllNodes, "Get the subnodes of this node")
        .def("runOnHost", &Node::runOnHost)
        .def("isBuiltInNode", &Node::isBuiltInNode);
    // Read-only in Python, because connections refer to nodes by this id and a changed one would
    // no longer match them.
    defineFields(node, ReadOnlyField{"id", &Node::id, "Id of node. Assigned after being placed on the pipeline"});
    // getOutputs and getInputs hand out copies, so a change to an item does not reach the node's
    // endpoint; getOutputRefs and getInputRefs give the endpoints themselves. The copying pair
    // takes self as a Python object because copiesKeepingNode needs it to tie the lifetimes.
    // stopPipeline gives up the interpreter lock during the call, which lets threads running
    // Python nodes carry on meanwhile.
    node.def("getName", [](const Node& self) { return std::string(self.getName()); })
        .def(
            "getOutputs", [](py::object self) { return copiesKeepingNode(self.cast<Node&>().getOutputs(), self); },
            "Retrieves all nodes outputs")
        .def(
            "getInputs", [](py::object self) { return copiesKeepingNode(self.cast<Node&>().getInputs(), self); },
            "Retrieves all nodes inputs")
        .def("stopPipeline", &Node::stopPipeline, ReleaseLock(),
             "Stops the pipeline the node belongs to. Returns at once; safe to call from\n"
             "node threads and pipeline tasks. The pipeline's run and wait return only after\nthe stop has completed.")
        .def("getOutputRefs", py::overload_cast<>(&Node::getOutputRefs), refInternal, "Retrieves reference to node outputs")
        .def("getOutputRefs", py::overload_cast<>(&Node::getOutputRefs, py::const_), refInternal, "Retrieves reference to node outputs")
        .def("getInputRefs", py::overload_cast<>(&Node::getInputRefs), refInternal, "Retrieves reference to node inputs")
        .def("getInputRefs", py::overload_cast<>(&Node::getInputRefs, py::const_), refInternal, "Retrieves reference to node inputs")
        .def("getInputMapRefs", &Node::getInputMapRefs, refInternal, "Retrieves reference to node input maps")
        .def("getOutputMapRefs", &Node::getOutputMapRefs, refInternal, "Retrieves reference to node output maps")
        .def("getParentPipeline", py::overload_cast<>(&Node::getParentPipeline), "The pipeline this node belongs to")
        .def("getParentPipeline", py::overload_cast<>(&Node::getParentPipeline, py::const_), "The pipeline this node belongs to")
        .def("getAssetManager", py::overload_cast<>(&Node::getAssetManager, py::const_), refInternal,
             "Get node AssetManager as a const reference")
        .def("getAssetManager", py::overload_cast<>(&Node::getAssetManager), refInternal, "Get node AssetManager as a reference")
        .def("add", &Node::add, py::arg("node"), "Add existing node to nodeMap");
}

// Binds what a node with its own thread offers to Python: logging, its run state, its event output
// and events that time a block of work. The device layer adds only access to its device.
void defineThreadedNode(NodeUnitTypes& t) {
    using namespace node_unit;
    auto& threadedNode = t.threadedNode;
    auto& deviceNode = t.deviceNode;
    constexpr auto refInternal = py::return_value_policy::reference_internal;
    // The log methods differ only in the level they pass to logText. The event methods move the
    // event they get from the node into a shared pointer, so Python owns it and can use it in a
    // with statement, where __enter__ starts it and __exit__ ends it.
    threadedNode.def("trace", [](vnt::ThreadedNode& self, const std::string& text) { logText(self, spdlog::level::trace, text); })
        .def("debug", [](vnt::ThreadedNode& self, const std::string& text) { logText(self, spdlog::level::debug, text); })
        .def("info", [](vnt::ThreadedNode& self, const std::string& text) { logText(self, spdlog::level::info, text); })
        .def("warn", [](vnt::ThreadedNode& self, const std::string& text) { logText(self, spdlog::level::warn, text); })
        .def("error", [](vnt::ThreadedNode& self, const std::string& text) { logText(self, spdlog::level::err, text); })
        .def("critical", [](vnt::ThreadedNode& self, const std::string& text) { logText(self, spdlog::level::critical, text); })
        .def("isRunning", &vnt::ThreadedNode::isRunning)
        .def("mainLoop", &vnt::ThreadedNode::mainLoop)
        .def("setLogLevel", &vnt::ThreadedNode::setLogLevel,
             parameterDoc("Sets the logging severity level for this node.",
                          {{"level", "Logging severity level"}}))
        .def("getLogLevel", &vnt::ThreadedNode::getLogLevel,
             "Gets the logging severity level for this node.\n\nReturns:\n    Logging severity level")
        .def_property_readonly(
            "pipelineEventOutput", [](vnt::ThreadedNode& self) -> Output& { return self.pipelineEventOutput; }, refInternal)
        .def("inputBlockEvent", [](vnt::ThreadedNode& self) { return std::make_shared<BlockPipelineEvent>(self.inputBlockEvent(false)); })
        .def("outputBlockEvent", [](vnt::ThreadedNode& self) { return std::make_shared<BlockPipelineEvent>(self.outputBlockEvent(false)); })
        .def(
            "blockEvent",
            [](vnt::ThreadedNode& self, vnt::PipelineEvent::Type type, const std::string& source) {
                // Works like inputBlockEvent and outputBlockEvent above, except that the caller
                // picks the event type and names the source.
                return std::make_shared<BlockPipelineEvent>(self.blockEvent(type, source, false));
            },
            py::arg("type"), py::arg("source"));

    // Goes through deviceToPython, as the source devices of inputs do, so a device looks the same
    // to Python wherever it comes from.
    deviceNode.def(
        "getDevice", [](const vnt::DeviceNode& self) { return deviceToPython(self.getDevice()); }, "Get device for this node");
}

void defineBlockPipelineEvent(NodeUnitTypes& t) {
    auto& blockPipelineEvent = t.blockPipelineEvent;
    // __exit__ ignores its three exception arguments and returns None, so the event is ended even
    // when the block raises, and the exception goes on to the caller. end runs without the
    // interpreter lock, so it must not touch Python objects.
    blockPipelineEvent.def("cancel", &BlockPipelineEvent::cancel)
        .def("setQueueSize", &BlockPipelineEvent::setQueueSize, py::arg("size"))
        .def(
            "setEndTimestamp",
            [](BlockPipelineEvent& self, std::chrono::nanoseconds timestamp) {
                // The value counts from the epoch of the dispatcher's clock; it is not an offset
                // from now. A timedelta of 2 seconds arrives as 2000000000 ns and means the point
                // 2 s after that epoch. A timedelta holds whole microseconds, so finer steps are
                // lost.
                self.setEndTimestamp(vnt::utility::PipelineEventDispatcherInterface::TimePoint(timestamp));
            },
            py::arg("timestamp"))
        .def("__enter__",
             [](ObjectOf<BlockPipelineEvent> self) -> SelfObject {
                 // If start throws, Python neither runs the body of the with statement nor calls
                 // __exit__, so end is not called for an event that failed to start.
                 self.cast<BlockPipelineEvent&>().start();
                 // Returns the object it was called on, so the name after "as" is the same event
                 // and can be used for cancel or setQueueSize inside the block.
                 return self;
             })
        .def("__exit__", [](BlockPipelineEvent& self, py::object, py::object, py::object) { callWithoutLock([&] { self.end(); }); });
}

}  // namespace vantrel
