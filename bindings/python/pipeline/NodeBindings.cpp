// The node graph: Node with its inputs, outputs and maps, the threaded,
// device and group layers, scoped block events, the XLink nodes and bridges,
// and the submodules node classes live in (with the redirection of names
// that moved out of the experimental ones).
#include <chrono>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <pybind11/chrono.h>
#include <pybind11/stl.h>
#include <spdlog/spdlog.h>

#include "core/EnumHelpers.hpp"
#include "core/RegistrationUnits.hpp"
#include "core/SlicedWait.hpp"
#include "pipeline/DeviceSlot.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/InputQueue.hpp"
#include "vantrel/pipeline/Pipeline.hpp"
#include "vantrel/pipeline/node/internal/XLinkBridges.hpp"

namespace vantrel {

namespace py = pybind11;

using vnt::Node;
using Input = vnt::Node::Input;
using Output = vnt::Node::Output;
using DatatypeHierarchy = vnt::Node::DatatypeHierarchy;
using BlockPipelineEvent = vnt::utility::PipelineEventDispatcherInterface::BlockPipelineEvent;
using Key = std::pair<std::string, std::string>;

namespace {

// Borrowed: the interpreter's module table and the parents' attributes keep them alive.
PyObject* nodeModuleHandle = nullptr;
PyObject* internalModuleHandle = nullptr;
PyObject* betaNodeModuleHandle = nullptr;

/// Stands for the node identifier type, which crosses to Python as int.
struct NodeIdType {};

// ---------------------------------------------------------------------------
// Moved names

struct MovedName {
    std::string name;
    py::handle target;
    std::string targetName;
};

void installMovedNameRedirects(py::module_ module, std::string moduleName, std::vector<MovedName> entries) {
    module.def(
        "__getattr__",
        [moduleName = std::move(moduleName), entries = std::move(entries)](const std::string& name) -> py::object {
            for(const auto& entry : entries) {
                if(entry.name != name) continue;
                const std::string text = moduleName + "." + name + " is deprecated, use " + entry.targetName + "." + name + " instead";
                if(PyErr_WarnEx(PyExc_DeprecationWarning, text.c_str(), 1) < 0) throw py::error_already_set();
                return entry.target.attr(name.c_str());
            }
            throw py::attribute_error("module '" + moduleName + "' has no attribute '" + name + "'");
        },
        py::arg("name"));
}

// ---------------------------------------------------------------------------
// Helpers

/// Issues a DeprecationWarning (stack level 1); raises when the filters make it an error.
void warnDeprecated(const char* text) {
    if(PyErr_WarnEx(PyExc_DeprecationWarning, text, 1) < 0) throw py::error_already_set();
}

std::vector<DatatypeHierarchy> fromPairs(const std::vector<std::tuple<vnt::DatatypeEnum, bool>>& pairs) {
    std::vector<DatatypeHierarchy> types;
    types.reserve(pairs.size());
    for(const auto& [datatype, descendants] : pairs) types.emplace_back(datatype, descendants);
    return types;
}

// A send first delivers wherever there is room with the lock held (no thread
// switch when nothing has to wait); only a wait for room releases the lock,
// in slices after which the main thread checks for signals (Ctrl-C ends the wait).
template <class Finish>
void waitForRoom(Finish&& finish) {
    const bool mainThread = ReleasedInterpreterLock::isMainThread();
    ReleasedInterpreterLock released;
    finish([mainThread] {
        if(!mainThread) return;
        py::gil_scoped_acquire gil;
        checkSignals();
    });
}

void sendFromPython(Output& output, const std::shared_ptr<vnt::ADatatype>& msg) {
    auto sending = output.beginSend(msg);
    if(sending.tryAll()) return;
    waitForRoom([&](const std::function<void()>& betweenSlices) { sending.finish(betweenSlices); });
}

void sendFromPython(vnt::InputQueue& queue, const std::shared_ptr<vnt::ADatatype>& msg) {
    if(queue.sendWithoutWaiting(msg)) return;
    waitForRoom([&](const std::function<void()>& betweenSlices) { queue.send(msg, betweenSlices); });
}

/// Copies that keep their node's Python object alive (they name the node).
template <class Endpoint>
py::list copiesKeepingNode(std::vector<Endpoint> copies, py::handle node) {
    py::list result;
    for(auto& copy : copies) {
        py::object item = py::cast(std::move(copy), py::return_value_policy::move);
        py::detail::keep_alive_impl(item, node);
        result.append(item);
    }
    return result;
}

void logText(vnt::ThreadedNode& node, spdlog::level::level_enum level, const std::string& text) {
    // The text is the message, not a format string: braces stay as they are.
    node.getLogger()->log(spdlog::source_loc{}, level, spdlog::string_view_t(text));
}

// Map entries are returned as objects that co-own the entry (a removed
// entry lives on while it is held); an entry held after its node is gone
// refuses to reach the node. Iteration runs over a snapshot of the map, so
// the map may change meanwhile; the iterator keeps the map object alive.
struct MapIterator {
    py::list items;
    std::size_t next = 0;
    py::object map;
};

template <class Map>
MapIterator mapKeys(py::object self) {
    MapIterator iterator{py::list(), 0, self};
    for(const auto& entry : self.cast<const Map&>().entries()) iterator.items.append(py::make_tuple(entry.first.first, entry.first.second));
    return iterator;
}

template <class Map>
MapIterator mapItems(py::object self) {
    MapIterator iterator{py::list(), 0, self};
    for(const auto& entry : self.cast<const Map&>().entries()) {
        iterator.items.append(py::make_tuple(py::make_tuple(entry.first.first, entry.first.second), py::cast(entry.second)));
    }
    return iterator;
}

template <class Map>
void eraseOrRaise(Map& map, const Key& key) {
    if(!map.erase(key)) {
        PyErr_SetNone(PyExc_KeyError);
        throw py::error_already_set();
    }
}

template <class Map, class Class>
void defineMapMethods(Class& cls) {
    using Entry = typename std::remove_reference_t<decltype(*std::declval<Map&>().share(Key{}))>;
    cls.def(
           "__bool__", [](const Map& map) { return !map.empty(); }, "Check whether the map is nonempty")
        .def("__iter__", &mapKeys<Map>)
        .def("items", &mapItems<Map>)
        .def(
            "__getitem__", [](Map& map, const std::string& name) { return map.share({map.getName(), name}); }, py::arg("name"))
        .def(
            "__getitem__", [](Map& map, const Key& key) { return map.share(key); }, py::arg("key"))
        .def(
            "__contains__", [](const Map& map, const std::string& name) { return map.has({map.getName(), name}); }, py::arg("name"))
        .def(
            "__contains__", [](const Map& map, const Key& key) { return map.has(key); }, py::arg("key"))
        .def(
            "__setitem__", [](Map& map, const Key& key, const Entry& value) { map.set(key, value); }, py::arg("key"), py::arg("value"))
        .def(
            "__delitem__", [](Map& map, const std::string& name) { eraseOrRaise(map, {map.getName(), name}); }, py::arg("name"))
        .def(
            "__delitem__", [](Map& map, const Key& key) { eraseOrRaise(map, key); }, py::arg("key"))
        .def("__len__", &Map::size);
}

constexpr const char* GET_SOURCE_DEVICES_DOC =
    "Resolves, at pipeline build, the device that produces the data of each input\n"
    "of the map; None for inputs fed from the host. Inputs created with a group\n"
    "are keyed \"<group>/<name>\".";

}  // namespace

py::module_ nodeSubmodule() {
    return py::reinterpret_borrow<py::module_>(nodeModuleHandle);
}

py::module_ betaNodeSubmodule() {
    return py::reinterpret_borrow<py::module_>(betaNodeModuleHandle);
}

void NodeBindings::bind(py::module_& m, BindingCallstack* callstack) {
    // Submodules, and the redirection of names that moved out of beta.
    py::module_ nodeModule = m.def_submodule("node");
    nodeModuleHandle = nodeModule.ptr();
    py::module_ internalModule = nodeModule.def_submodule("internal");
    internalModuleHandle = internalModule.ptr();
    py::module_ betaModule = m.def_submodule("beta", "Experimental APIs");
    py::module_ betaNodeModule = betaModule.def_submodule("node", "Experimental nodes");
    betaNodeModuleHandle = betaNodeModule.ptr();
    installMovedNameRedirects(betaNodeModule,
                              "vantrel.beta.node",
                              {{"Stitching", nodeModule, "vantrel.node"}, {"ImgDetectionsFilter", nodeModule, "vantrel.node"}});
    installMovedNameRedirects(betaModule,
                              "vantrel.beta",
                              {{"StitchingProperties", m, "vantrel"},
                               {"ImgDetectionsFilterProperties", m, "vantrel"},
                               {"ImgDetectionsFilterConfig", m, "vantrel"}});

    // Declarations.
    py::class_<vnt::node::internal::XLinkInBridge, std::shared_ptr<vnt::node::internal::XLinkInBridge>> xlinkInBridge(
        internalModule,
        "XLinkInBridge",
        "XLink bridge structure for host-to-device communication Contains pointers to\nXLinkOutHost and XLinkIn nodes");
    py::class_<vnt::node::internal::XLinkOutBridge, std::shared_ptr<vnt::node::internal::XLinkOutBridge>> xlinkOutBridge(
        internalModule,
        "XLinkOutBridge",
        "XLink bridge structure for device-to-host communication Contains pointers to\nXLinkOut and XLinkInHost nodes");
    py::classh<Node> node(m, "Node", "Abstract Node");
    py::classh<Input, vnt::MessageQueue> input(node, "Input", "");
    auto inputType = declareEnum<Input::Type>(input, "Type");
    py::classh<Output> output(node, "Output", "");
    auto outputType = declareEnum<Output::Type>(output, "Type");
    py::class_<vnt::Properties, std::shared_ptr<vnt::Properties>> properties(m, "Properties", "Base Properties structure");
    py::class_<DatatypeHierarchy> datatypeHierarchy(node, "DatatypeHierarchy", "");
    py::class_<vnt::InputQueue, std::shared_ptr<vnt::InputQueue>> inputQueue(m, "InputQueue", "");
    inputQueue
        .def(
            "send",
            [](vnt::InputQueue& queue, const std::shared_ptr<vnt::ADatatype>& msg) { sendFromPython(queue, msg); },
            py::arg("msg").none(false),
            "Send a message to the connected input\n\nParameter ``msg:``:\n    Message to send")
        .def("trySend",
             &vnt::InputQueue::trySend,
             py::arg("msg").none(false),
             "Try to send a message to the connected input\n\n"
             "Parameter ``msg:``:\n    Message to send\n\n"
             "Returns:\n    True when the message was queued, false when the queue was full");
    py::class_<NodeIdType>(node, "Id", "Node identificator. Unique for every node on a single Pipeline");
    py::class_<Node::Connection> connection(node, "Connection", "Connection between an Input and Output");
    py::class_<MapIterator>(node, "_MapIterator", py::module_local())
        .def("__iter__", [](py::object self) { return self; })
        .def("__next__", [](MapIterator& self) -> py::object {
            if(self.next >= self.items.size()) throw py::stop_iteration();
            return self.items[self.next++];
        });
    py::class_<Node::InputMap> inputMap(node, "InputMap");
    defineMapMethods<Node::InputMap>(inputMap);
    inputMap.def(
        "getSourceDevices",
        [](const Node::InputMap& map) {
            py::dict devices;
            for(const auto& [name, device] : map.getSourceDevices()) devices[py::str(name)] = deviceToPython(device);
            return devices;
        },
        GET_SOURCE_DEVICES_DOC);
    py::class_<Node::OutputMap> outputMap(node, "OutputMap");
    defineMapMethods<Node::OutputMap>(outputMap);
    py::classh<vnt::NodeGroup, Node> nodeGroup(m, "NodeGroup");
    py::classh<vnt::ThreadedNode, Node> threadedNode(m, "ThreadedNode");
    py::classh<vnt::DeviceNode, vnt::ThreadedNode> deviceNode(m, "DeviceNode");
    py::class_<BlockPipelineEvent, std::shared_ptr<BlockPipelineEvent>> blockPipelineEvent(m, "BlockPipelineEvent");
    py::classh<vnt::DeviceNodeGroup, vnt::DeviceNode> deviceNodeGroup(m, "DeviceNodeGroup");

    passChainOn(m, callstack);

    // Definitions.
    datatypeHierarchy.def(py::init<vnt::DatatypeEnum, bool>())
        .def_readwrite("datatype", &DatatypeHierarchy::datatype)
        .def_readwrite("descendants", &DatatypeHierarchy::descendants);

    // XLink nodes (declared only now: no other unit names them).
    using namespace vnt::node::internal;
    py::classh<XLinkIn, vnt::DeviceNode> xlinkIn(internalModule, "XLinkIn");
    py::classh<XLinkOut, vnt::DeviceNode> xlinkOut(internalModule, "XLinkOut");
    py::classh<XLinkInHost, Node> xlinkInHost(internalModule, "XLinkInHost");
    py::classh<XLinkOutHost, Node> xlinkOutHost(internalModule, "XLinkOutHost");
    xlinkInBridge.def_property_readonly("xLinkOutHost", [](const XLinkInBridge& b) { return b.xLinkOutHost; })
        .def_property_readonly("xLinkIn", [](const XLinkInBridge& b) { return b.xLinkIn; });
    xlinkOutBridge.def_property_readonly("xLinkOut", [](const XLinkOutBridge& b) { return b.xLinkOut; })
        .def_property_readonly("xLinkInHost", [](const XLinkOutBridge& b) { return b.xLinkInHost; });
    xlinkIn
        .def("setStreamName",
             &XLinkIn::setStreamName,
             py::arg("name"),
             "Specifies XLink stream name to use.\n\n"
             "The name should not start with double underscores '__', as those are reserved\nfor internal use.\n\n"
             "Parameter ``name``:\n    Stream name")
        .def("getStreamName", &XLinkIn::getStreamName, "Get stream name")
        .def("setMaxDataSize",
             &XLinkIn::setMaxDataSize,
             py::arg("maxDataSize"),
             "Set maximum message size it can receive\n\nParameter ``maxDataSize``:\n    Maximum size in bytes")
        .def("getMaxDataSize", &XLinkIn::getMaxDataSize, "Get maximum messages size in bytes")
        .def("setNumFrames",
             &XLinkIn::setNumFrames,
             py::arg("numFrames"),
             "Set number of frames in pool for sending messages forward\n\n"
             "Parameter ``numFrames``:\n    Maximum number of frames in pool")
        .def("getNumFrames", &XLinkIn::getNumFrames, "Get number of frames in pool");
    defEndpoint(xlinkIn, "out", &XLinkIn::out, "Outputs message of same type as send from host.");
    xlinkOut
        .def("setStreamName",
             &XLinkOut::setStreamName,
             py::arg("name"),
             "Specifies XLink stream name to use.\n\n"
             "The name should not start with double underscores '__', as those are reserved\nfor internal use.\n\n"
             "Parameter ``name``:\n    Stream name")
        .def("getStreamName", &XLinkOut::getStreamName, "Get stream name")
        .def("setFpsLimit",
             &XLinkOut::setFpsLimit,
             py::arg("fps"),
             "Specifies a message sending limit. It's approximated from specified rate.\n\n"
             "Parameter ``fps``:\n    Approximate rate limit in messages per second")
        .def("getFpsLimit", &XLinkOut::getFpsLimit, "Get rate limit in messages per second")
        .def("setPacketSize", &XLinkOut::setPacketSize, py::arg("packetSize"))
        .def("getPacketSize", &XLinkOut::getPacketSize)
        .def("setBytesPerSecondLimit", &XLinkOut::setBytesPerSecondLimit, py::arg("bytesPerSecondLimit"))
        .def("getBytesPerSecondLimit", &XLinkOut::getBytesPerSecondLimit)
        .def("setMetadataOnly",
             &XLinkOut::setMetadataOnly,
             py::arg("metadataOnly"),
             "Specify whether to transfer only messages attributes and not buffer data")
        .def("getMetadataOnly", &XLinkOut::getMetadataOnly, "Get whether to transfer only messages attributes and not buffer data");
    defEndpoint(xlinkOut,
                         "input",
                         &XLinkOut::input,
                         "Input for any type of messages to be transferred over XLink stream. Default\nqueue is blocking with size 8");
    xlinkInHost.def("setStreamName", &XLinkInHost::setStreamName, py::arg("name"));
    defEndpoint(xlinkInHost, "out", &XLinkInHost::out);
    xlinkOutHost.def("setStreamName", &XLinkOutHost::setStreamName, py::arg("name"));
    defEndpoint(xlinkOutHost, "in", &XLinkOutHost::in);

    // Node.Input
    inputType.value("SReceiver", Input::Type::SReceiver).value("MReceiver", Input::Type::MReceiver);
    const Node::InputDescription inputDefaults;
    input
        .def(
            "__init__",
            [](py::detail::value_and_holder& v_h,
               Node& parent,
               std::string name,
               std::string group,
               bool blocking,
               std::int32_t queueSize,
               std::vector<DatatypeHierarchy> types,
               bool waitForMessage) {
                warnDeprecated("Constructing Input explicitly is deprecated, use createInput method instead.");
                // Co-owned by the parent: dropping the Python object leaves the node a live input.
                auto made = parent.createInput({std::move(name), std::move(group), blocking, queueSize, std::move(types), waitForMessage});
                py::detail::initimpl::construct<decltype(input)>(v_h, std::move(made), false);
            },
            py::detail::is_new_style_constructor(),
            py::arg("parent"),
            py::arg("name") = inputDefaults.name,
            py::arg("group") = inputDefaults.group,
            py::arg("blocking") = inputDefaults.blocking,
            py::arg("queueSize") = inputDefaults.queueSize,
            py::arg("types") = inputDefaults.types,
            py::arg("waitForMessage") = inputDefaults.waitForMessage)
        .def("getGroup", &Input::getGroup, "Get group of the input")
        .def("setGroup", &Input::setGroup, py::arg("group"), "Set group name for this input")
        .def("getType", &Input::getType)
        .def("isConnected",
             &Input::isConnected,
             "Check if this input is connected\n\nReturns:\n    True if connected, false otherwise")
        .def_readwrite("possibleDatatypes", &Input::possibleDatatypes)
        .def(
            "getParent", [](Input& self) -> Node& { return self.getParent(); }, py::return_value_policy::reference_internal)
        .def(
            "getParent", [](const Input& self) -> const Node& { return self.getParent(); }, py::return_value_policy::reference_internal)
        .def("getPossibleDatatypes", &Input::getPossibleDatatypes, "Get possible datatypes that can be received")
        .def("setPossibleDatatypes",
             &Input::setPossibleDatatypes,
             py::arg("types"),
             "Set possible datatypes that can be received\n\nParameter ``types``:\n    Vector of possible datatypes")
        .def(
            "setPossibleDatatypes",
            [](Input& self, const std::vector<std::tuple<vnt::DatatypeEnum, bool>>& types) { self.setPossibleDatatypes(fromPairs(types)); },
            py::arg("types"),
            "Set possible datatypes that can be received\n\nParameter ``types``:\n    Vector of possible datatypes")
        .def("setWaitForMessage",
             &Input::setWaitForMessage,
             py::arg("waitForMessage"),
             "Overrides default wait for message behavior. Applicable for nodes with\nmultiple inputs. "
             "Specifies behavior whether to wait for this input when a\nNode processes certain data or not.\n\n"
             "Parameter ``waitForMessage``:\n    Whether to wait for message to arrive to this input or not")
        .def("getWaitForMessage",
             &Input::getWaitForMessage,
             "Get behavior whether to wait for this input when a Node processes certain data\nor not\n\n"
             "Returns:\n    Whether to wait for message to arrive to this input or not")
        .def("setReusePreviousMessage",
             &Input::setReusePreviousMessage,
             py::arg("reusePreviousMessage"),
             "Equivalent to setWaitForMessage but with inverted logic.")
        .def("getReusePreviousMessage", &Input::getReusePreviousMessage, "Equivalent to getWaitForMessage but with inverted logic.")
        .def("createInputQueue",
             &Input::createInputQueue,
             py::arg("maxSize") = 16,
             py::arg("blocking") = false,
             "Create an shared pointer to an input queue that can be used to send messages\nto this input from onhost\n\n"
             "Parameter ``maxSize:``:\n    Maximum size of the input queue\n\n"
             "Parameter ``blocking:``:\n    Whether the input queue should block when full\n\n"
             "Returns:\n    std::shared_ptr<InputQueue>: shared pointer to an input queue")
        .def("getXLinkBridge",
             &Input::getXLinkBridge,
             "Get the XLink bridge of this input (set when the pipeline is built)\n\n"
             "Returns:\n    The bridge, or None when the input is not bridged")
        .def(
            "getSourceDevice",
            [](const Input& self) { return deviceToPython(self.getSourceDevice()); },
            "The device that produces this input's data, resolved when the pipeline is\nbuilt.\n\n"
            "Returns:\n    The device, or None for an input fed from the host");

    // Node.Output
    outputType.value("MSender", Output::Type::MSender).value("SSender", Output::Type::SSender);
    const Node::OutputDescription outputDefaults;
    output
        .def(
            "__init__",
            [](py::detail::value_and_holder& v_h, Node& parent, std::string name, std::string group, std::vector<DatatypeHierarchy> types) {
                warnDeprecated("Constructing Output explicitly is deprecated, use createOutput method instead.");
                auto made = parent.createOutput({std::move(name), std::move(group), std::move(types)});
                py::detail::initimpl::construct<decltype(output)>(v_h, std::move(made), false);
            },
            py::detail::is_new_style_constructor(),
            py::arg("parent"),
            py::arg("name") = outputDefaults.name,
            py::arg("group") = outputDefaults.group,
            py::arg("possibleDatatypes") = outputDefaults.types)
        .def("getGroup", &Output::getGroup)
        .def("setGroup", &Output::setGroup, py::arg("group"))
        .def("getType", &Output::getType, "Get type of the output")
        .def("setName", &Output::setName, py::arg("name"))
        .def("getPossibleDatatypes", &Output::getPossibleDatatypes, "Get possible datatypes that can be sent")
        .def("setPossibleDatatypes",
             &Output::setPossibleDatatypes,
             py::arg("types"),
             "Set possible datatypes that can be sent\n\nParameter ``types``:\n    Vector of possible datatypes")
        .def(
            "setPossibleDatatypes",
            [](Output& self, const std::vector<std::tuple<vnt::DatatypeEnum, bool>>& types) { self.setPossibleDatatypes(fromPairs(types)); },
            py::arg("types"),
            "Set possible datatypes that can be sent\n\nParameter ``types``:\n    Vector of possible datatypes")
        .def(
            "getParent", [](Output& self) -> Node& { return self.getParent(); }, py::return_value_policy::reference_internal)
        .def(
            "getParent", [](const Output& self) -> const Node& { return self.getParent(); }, py::return_value_policy::reference_internal)
        .def("isSamePipeline",
             &Output::isSamePipeline,
             py::arg("input"),
             "Check if this output and given input are on the same pipeline.\n\n"
             "See also:\n    canConnect for checking if connection is possible\n\n"
             "Returns:\n    True if output and input are on the same pipeline")
        .def("canConnect",
             &Output::canConnect,
             py::arg("input"),
             "Check if connection is possible\n\nParameter ``in``:\n    Input to connect to\n\n"
             "Returns:\n    True if connection is possible, false otherwise")
        .def("createOutputQueue",
             &Output::createOutputQueue,
             py::arg("maxSize") = 16,
             py::arg("blocking") = false,
             "Construct and return a shared pointer to an output message queue\n\n"
             "Parameter ``maxSize:``:\n    Maximum size of the output queue\n\n"
             "Parameter ``blocking:``:\n    Whether the output queue should block when full\n\n"
             "Returns:\n    Shared pointer to an output queue")
        .def("link",
             &Output::link,
             py::arg("input"),
             "Link current output to input.\n\n"
             "Throws an error if this output cannot be linked to given input, or if they are\nalready linked\n\n"
             "Parameter ``in``:\n    Input to link to")
        .def("unlink",
             &Output::unlink,
             py::arg("input"),
             "Unlink a previously linked connection\n\nThrows an error if not linked.\n\n"
             "Parameter ``in``:\n    Input from which to unlink from")
        .def(
            "send",
            [](Output& self, const std::shared_ptr<vnt::ADatatype>& msg) { sendFromPython(self, msg); },
            py::arg("msg").none(false),
            "Sends a Message to all connected inputs\n\nParameter ``msg``:\n    Message to send to all connected inputs")
        .def("getName", &Output::getName)
        .def("trySend",
             &Output::trySend,
             py::arg("msg").none(false),
             "Try sending a message to all connected inputs\n\n"
             "Parameter ``msg``:\n    Message to send to all connected inputs\n\n"
             "Returns:\n    True if ALL connected inputs got the message, false otherwise")
        .def("getXLinkBridge",
             &Output::getXLinkBridge,
             "Get the XLink bridge of this output (set when the pipeline is built)\n\n"
             "Returns:\n    The bridge, or None when the output is not bridged");

    connection.def_readwrite("outputId", &Node::Connection::outputId)
        .def_readwrite("outputName", &Node::Connection::outputName)
        .def_readwrite("outputGroup", &Node::Connection::outputGroup)
        .def_readwrite("inputId", &Node::Connection::inputId)
        .def_readwrite("inputName", &Node::Connection::inputName)
        .def_readwrite("inputGroup", &Node::Connection::inputGroup);

    // Node
    constexpr auto refInternal = py::return_value_policy::reference_internal;
    node.def(
            "getAlias", [](const Node& self) { return self.alias; }, "Get alias")
        .def(
            "setAlias", [](Node& self, std::string alias) { self.alias = std::move(alias); }, py::arg("alias"), "Set alias")
        .def("getInputRef", py::overload_cast<const std::string&>(&Node::getInputRef), py::arg("name"), refInternal, "Retrieves reference to node inputs")
        .def("getInputRef",
             py::overload_cast<const std::string&, const std::string&>(&Node::getInputRef),
             py::arg("group"),
             py::arg("name"),
             refInternal,
             "Retrieves reference to node inputs")
        .def("getOutputRef", py::overload_cast<const std::string&>(&Node::getOutputRef), py::arg("name"), refInternal, "Retrieves reference to node outputs")
        .def("getOutputRef",
             py::overload_cast<const std::string&, const std::string&>(&Node::getOutputRef),
             py::arg("group"),
             py::arg("name"),
             refInternal,
             "Retrieves reference to node outputs")
        .def("getInputMapRef", &Node::getInputMapRef, py::arg("group"), refInternal, "Retrieves reference to specific input map")
        .def("getOutputMapRef", &Node::getOutputMapRef, py::arg("group"), refInternal, "Retrieves reference to specific output map")
        .def("isSourceNode", &Node::isSourceNode)
        .def("getAllNodes", &Node::getAllNodes, "Get the subnodes of this node")
        .def("runOnHost", &Node::runOnHost)
        .def("isBuiltInNode", &Node::isBuiltInNode)
        .def_readonly("id", &Node::id, "Id of node. Assigned after being placed on the pipeline")
        .def("getName", [](const Node& self) { return std::string(self.getName()); })
        .def(
            "getOutputs", [](py::object self) { return copiesKeepingNode(self.cast<Node&>().getOutputs(), self); }, "Retrieves all nodes outputs")
        .def(
            "getInputs", [](py::object self) { return copiesKeepingNode(self.cast<Node&>().getInputs(), self); }, "Retrieves all nodes inputs")
        .def("stopPipeline",
             &Node::stopPipeline,
             py::call_guard<ReleasedInterpreterLock>(),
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
        .def("getAssetManager", py::overload_cast<>(&Node::getAssetManager, py::const_), refInternal, "Get node AssetManager as a const reference")
        .def("getAssetManager", py::overload_cast<>(&Node::getAssetManager), refInternal, "Get node AssetManager as a reference")
        .def("add", &Node::add, py::arg("node"), "Add existing node to nodeMap");

    // ThreadedNode
    threadedNode
        .def(
            "trace", [](vnt::ThreadedNode& self, const std::string& text) { logText(self, spdlog::level::trace, text); })
        .def(
            "debug", [](vnt::ThreadedNode& self, const std::string& text) { logText(self, spdlog::level::debug, text); })
        .def(
            "info", [](vnt::ThreadedNode& self, const std::string& text) { logText(self, spdlog::level::info, text); })
        .def(
            "warn", [](vnt::ThreadedNode& self, const std::string& text) { logText(self, spdlog::level::warn, text); })
        .def(
            "error", [](vnt::ThreadedNode& self, const std::string& text) { logText(self, spdlog::level::err, text); })
        .def(
            "critical", [](vnt::ThreadedNode& self, const std::string& text) { logText(self, spdlog::level::critical, text); })
        .def("isRunning", &vnt::ThreadedNode::isRunning)
        .def("mainLoop", &vnt::ThreadedNode::mainLoop)
        .def("setLogLevel",
             &vnt::ThreadedNode::setLogLevel,
             "Sets the logging severity level for this node.\n\nParameter ``level``:\n    Logging severity level")
        .def("getLogLevel",
             &vnt::ThreadedNode::getLogLevel,
             "Gets the logging severity level for this node.\n\nReturns:\n    Logging severity level")
        .def_property_readonly(
            "pipelineEventOutput", [](vnt::ThreadedNode& self) -> Output& { return self.pipelineEventOutput; }, refInternal)
        .def("inputBlockEvent",
             [](vnt::ThreadedNode& self) { return std::make_shared<BlockPipelineEvent>(self.inputBlockEvent(false)); })
        .def("outputBlockEvent",
             [](vnt::ThreadedNode& self) { return std::make_shared<BlockPipelineEvent>(self.outputBlockEvent(false)); })
        .def(
            "blockEvent",
            [](vnt::ThreadedNode& self, vnt::PipelineEvent::Type type, const std::string& source) {
                return std::make_shared<BlockPipelineEvent>(self.blockEvent(type, source, false));
            },
            py::arg("type"),
            py::arg("source"));

    deviceNode.def(
        "getDevice", [](const vnt::DeviceNode& self) { return deviceToPython(self.getDevice()); }, "Get device for this node");

    blockPipelineEvent.def("cancel", &BlockPipelineEvent::cancel)
        .def("setQueueSize", &BlockPipelineEvent::setQueueSize, py::arg("size"))
        .def(
            "setEndTimestamp",
            [](BlockPipelineEvent& self, std::chrono::nanoseconds timestamp) {
                self.setEndTimestamp(vnt::utility::PipelineEventDispatcherInterface::TimePoint(timestamp));
            },
            py::arg("timestamp"))
        .def(
            "__enter__",
            [](py::object self) {
                self.cast<BlockPipelineEvent&>().start();
                return self;
            })
        .def("__exit__", [](BlockPipelineEvent& self, py::object, py::object, py::object) {
            ReleasedInterpreterLock released;
            self.end();
        });
}

}  // namespace vantrel
