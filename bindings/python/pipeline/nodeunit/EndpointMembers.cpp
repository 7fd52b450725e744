// Node inputs and outputs, their maps, the host-side input queue and the
// datatype descriptions and connections between them.
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <pybind11/stl.h>
#include <pybind11/typing.h>

#include "core/DeprecationWarning.hpp"
#include "core/DocText.hpp"
#include "core/EnumHelpers.hpp"
#include "core/FieldBindings.hpp"
#include "core/InterpreterLock.hpp"
#include "core/MapProtocol.hpp"
#include "core/PybindInternals.hpp"
#include "core/SlicedWait.hpp"
#include "pipeline/DeviceSlot.hpp"
#include "pipeline/nodeunit/NodeUnitTypes.hpp"

namespace vantrel {
namespace node_unit {

using Input = Node::Input;
using Output = Node::Output;
using Key = std::pair<std::string, std::string>;

// Lets Python pass plain (datatype, descendants) tuples where the core wants DatatypeHierarchy
// values. Both the Input and the Output binding of setPossibleDatatypes have an overload that goes
// through here. Order and duplicates are kept, and an empty list gives an empty result.
std::vector<DatatypeHierarchy> fromPairs(const std::vector<std::tuple<vnt::DatatypeEnum, bool>>& pairs) {
    std::vector<DatatypeHierarchy> types;
    types.reserve(pairs.size());
    // emplace_back builds each hierarchy in place from the two halves of the tuple; the reserve
    // above means the vector does not grow while the loop runs.
    for(const auto& [datatype, descendants] : pairs) types.emplace_back(datatype, descendants);
    return types;
}

// A send first delivers wherever there is room with the lock held (no thread
// switch when nothing has to wait); only a wait for room releases the lock,
// in slices after which the main thread checks for signals (Ctrl-C ends the wait).
template <class Finish>
void waitForRoom(Finish&& finish) {
    // Python runs signal handlers on its main thread only, so the thread is identified first, and
    // this decides which callback the wait gets.
    const bool mainThread = isMainThread();
    // The first branch is spelled out as a std::function because a function pointer and a lambda
    // have no common type for the conditional; the lambda then converts to it. On other threads
    // the callback does nothing, so the wait can call it after a slice without testing for an
    // empty function.
    const std::function<void()> betweenSlices = mainThread ? std::function<void()>(&checkSignalsTakingLock) : [] {};
    // finish runs with the interpreter lock released, so what it does must not touch Python
    // objects. The callback is the one place where the wait comes back to Python, and it has to
    // take the lock for that itself.
    callWithoutLock([&] { finish(betweenSlices); });
}

// The sending object carries the state of one send from tryAll to finish, so both must be called
// on the same object. For example, with three connected inputs of which one is full, tryAll serves
// the two with room and returns false, and finish then waits for the third. Starting a second send
// instead would deliver the message twice to the first two.
void sendFromPython(Output& output, const std::shared_ptr<vnt::ADatatype>& msg) {
    auto sending = output.beginSend(msg);
    if(sending.tryAll()) return;
    waitForRoom([&](const std::function<void()>& betweenSlices) { sending.finish(betweenSlices); });
}

// A queue is a single destination, so no state is carried between the two steps: when
// sendWithoutWaiting returns false, the same message is handed to send, which does the waiting. A
// true result must end the function here, or the message would be queued twice.
void sendFromPython(vnt::InputQueue& queue, const std::shared_ptr<vnt::ADatatype>& msg) {
    if(queue.sendWithoutWaiting(msg)) return;
    waitForRoom([&](const std::function<void()>& betweenSlices) { queue.send(msg, betweenSlices); });
}

/// How the map protocol reads and changes a node's input or output map:
/// entries co-own their endpoint; indexing provides a new entry for a key the
/// map does not hold; a plain name stands for (the map's name, name).
template <class Map>
struct EndpointMapAccess {
    using Key = std::pair<std::string, std::string>;
    using Value = typename std::remove_reference_t<decltype(*std::declval<Map&>().share(Key{}))>;

    // A key is shown to Python as a two-element tuple, for example ("cameras", "left"), with the
    // group first and the name second.
    static py::object keyObject(const Key& key) { return py::make_tuple(key.first, key.second); }
    // This is not a pure lookup, since share makes the entry for a key that is not there. Code
    // that only wants to know whether a key exists has to ask contains, which leaves the map as it
    // is.
    static ObjectOf<Value> get(Map& map, const Key& key) { return py::cast(map.share(key)); }
    // In a map named "cameras", the index "left" becomes the key ("cameras", "left"). An entry
    // under another group can therefore be reached only with the full tuple.
    static Key plainName(const Map& map, const std::string& name) { return {map.getName(), name}; }
    static bool contains(const Map& map, const Key& key) { return map.has(key); }
    static void set(Map& map, const Key& key, const Value& value) { map.set(key, value); }
    static bool erase(Map& map, const Key& key) { return map.erase(key); }
    [[noreturn]] static void missing(const Key&) {
        // The Python error has to be set before the throw: error_already_set picks up the pending
        // error when it is constructed. The KeyError carries no value, so the key is not part of
        // its text.
        PyErr_SetNone(PyExc_KeyError);
        throw py::error_already_set();
    }
};

// Gives an input or output map its Python behaviour: the shared map protocol, driven by
// EndpointMapAccess, plus an items method defined here. Both maps go through this one template, so
// a change here alters the two alike.
template <class Map, class Class>
void defineEndpointMap(Class& cls, py::handle iteratorScope) {
    defineMapProtocol<EndpointMapAccess<Map>>(cls, iteratorScope);
    // Takes self as a Python object and not as a Map reference, because the iterator needs a
    // handle on the object that owns the map.
    cls.def("items", [](py::object self) {
        // The iterator starts with an empty list, position 0 and the map's own Python object.
        // Holding that object keeps the map alive for as long as the iterator is in use, even if
        // the caller has dropped the map.
        MapSnapshotIterator iterator{py::list(), 0, self};
        // All entries are gathered up front, so adding or erasing endpoints while Python loops
        // over the result neither breaks the loop nor shows up in it.
        for(const auto& [key, entry] : self.cast<const Map&>().entries()) {
            // Each item is a nested pair: ((group, name), endpoint). The key goes through
            // keyObject, so it has the same shape here as elsewhere in the map protocol.
            iterator.items.append(py::make_tuple(EndpointMapAccess<Map>::keyObject(key), py::cast(entry)));
        }
        return iterator;
    });
}

constexpr const char* GET_SOURCE_DEVICES_DOC =
    "Resolves, at pipeline build, the device that produces the data of each input\n"
    "of the map; None for inputs fed from the host. Inputs created with a group\n"
    "are keyed \"<group>/<name>\".";

}  // namespace node_unit

// The two ways to put a message into a queue. send goes through sendFromPython, which may wait for
// room, while trySend is bound directly and reports a full queue by its result. none(false) on
// both makes pybind11 refuse None with a TypeError, so no null message gets to the queue from
// here.
void defineInputQueueSends(NodeUnitTypes& t) {
    using namespace node_unit;
    auto& inputQueue = t.inputQueue;
    inputQueue
        .def(
            "send", [](vnt::InputQueue& queue, const std::shared_ptr<vnt::ADatatype>& msg) { sendFromPython(queue, msg); },
            py::arg("msg").none(false), parameterDoc("Send a message to the connected input", {{"msg:", "Message to send"}}))
        .def("trySend", &vnt::InputQueue::trySend, py::arg("msg").none(false),
             parameterDoc("Try to send a message to the connected input",
                          {{"msg:", "Message to send"}},
                          "Returns:\n"
                          "    True when the message was queued, false when the queue was full"));
}

void defineMaps(NodeUnitTypes& t) {
    using namespace node_unit;
    auto& inputMap = t.inputMap;
    auto& outputMap = t.outputMap;
    // The node class is passed as the scope for the iterator type of both maps.
    defineEndpointMap<Node::InputMap>(inputMap, t.node);
    // Only the input map gets this method: a source device is a property of the receiving side.
    inputMap.def(
        "getSourceDevices",
        [](const Node::InputMap& map) {
            // The typed dict is an ordinary dict at run time; its template arguments only make the
            // generated signature read as a mapping from str to an optional Device.
            py::typing::Dict<py::str, py::typing::Optional<vnt::Device>> devices;
            // deviceToPython turns the stored device into the object Python sees, or None where
            // the host feeds the input, so such an input still has its key in the result.
            for(const auto& [name, device] : map.getSourceDevices()) devices[py::str(name)] = deviceToPython(device);
            return devices;
        },
        GET_SOURCE_DEVICES_DOC);
    defineEndpointMap<Node::OutputMap>(outputMap, t.node);
}

void defineDatatypeHierarchy(NodeUnitTypes& t) {
    auto& datatypeHierarchy = t.datatypeHierarchy;
    // The constructor names no arguments, so Python has to pass both by position, and neither has
    // a default.
    datatypeHierarchy.def(py::init<vnt::DatatypeEnum, bool>());
    defineFields(datatypeHierarchy,
                 Field{"datatype", &DatatypeHierarchy::datatype},
                 Field{"descendants", &DatatypeHierarchy::descendants});
}

// Binds Input: its receiver types, the deprecated constructor, its settings, and its links to the
// parent node, the host queue and the source device.
void defineInput(NodeUnitTypes& t) {
    using namespace node_unit;
    auto& input = t.input;
    auto& inputType = t.inputType;
    defineEnumMembers(inputType, {{"SReceiver", Input::Type::SReceiver}, {"MReceiver", Input::Type::MReceiver}});
    // The defaults of the Python constructor are read from a default-constructed description, so
    // they follow the C++ ones without being written twice. A local object is enough because
    // pybind11 converts each default to a Python object while the method is being defined. That
    // conversion needs the DatatypeHierarchy class to be registered already, and
    // BUFFER_TYPES_DEFAULT is the text shown for it in the signature.
    const Node::InputDescription inputDefaults;
    input
        .def(
            "__init__",
            [](pybind_internals::ValueAndHolder& v_h, Node& parent, std::string name, std::string group, bool blocking, std::int32_t queueSize,
               std::vector<DatatypeHierarchy> types, bool waitForMessage) {
                // The warning comes before createInput, so if it is turned into an exception the
                // parent has not gained an input.
                warnDeprecated("Constructing Input explicitly is deprecated, use createInput method instead.");
                // Co-owned by the parent: dropping the Python object leaves the node a live input.
                auto made = parent.createInput({std::move(name), std::move(group), blocking, queueSize, std::move(types), waitForMessage});
                // Stores the shared pointer as the holder of the Python object under construction,
                // so Python and the parent share one Input. input is a reference, hence the decay
                // to get the plain class type; it is used only as a type, which is why the lambda
                // needs no capture. The final false asks for no trampoline instance.
                pybind_internals::construct<std::decay_t<decltype(input)>>(v_h, std::move(made), false);
            },
            pybind_internals::NewStyleConstructor(), py::arg("parent"), py::arg("name") = inputDefaults.name,
            py::arg("group") = inputDefaults.group, py::arg("blocking") = inputDefaults.blocking,
            py::arg("queueSize") = inputDefaults.queueSize, py::arg_v("types", inputDefaults.types, BUFFER_TYPES_DEFAULT),
            py::arg("waitForMessage") = inputDefaults.waitForMessage)
        .def("getGroup", &Input::getGroup, "Get group of the input")
        .def("setGroup", &Input::setGroup, py::arg("group"), "Set group name for this input")
        .def("getType", &Input::getType)
        .def("isConnected", &Input::isConnected, "Check if this input is connected\n\nReturns:\n    True if connected, false otherwise");
    // The attribute reaches the member itself, whereas getPossibleDatatypes and
    // setPossibleDatatypes below go through the functions of Input.
    defineFields(input,
                 Field{"possibleDatatypes", &Input::possibleDatatypes});
    // pybind11 tries overloads in the order they are defined. setPossibleDatatypes therefore tries
    // a list of DatatypeHierarchy first and falls back to (datatype, descendants) tuples; an empty
    // list fits both and is taken by the first. getParent returns a reference that Python does not
    // own, and reference_internal keeps the input alive while that reference is in use.
    input
        .def(
            "getParent", [](Input& self) -> Node& { return self.getParent(); }, py::return_value_policy::reference_internal)
        .def(
            "getParent", [](const Input& self) -> const Node& { return self.getParent(); }, py::return_value_policy::reference_internal)
        .def("getPossibleDatatypes", &Input::getPossibleDatatypes, "Get possible datatypes that can be received")
        .def("setPossibleDatatypes", &Input::setPossibleDatatypes, py::arg("types"),
             parameterDoc("Set possible datatypes that can be received",
                          {{"types", "Vector of possible datatypes"}}))
        .def(
            "setPossibleDatatypes",
            [](Input& self, const std::vector<std::tuple<vnt::DatatypeEnum, bool>>& types) { self.setPossibleDatatypes(fromPairs(types)); },
            py::arg("types"), parameterDoc("Set possible datatypes that can be received", {{"types", "Vector of possible datatypes"}}))
        .def("setWaitForMessage", &Input::setWaitForMessage, py::arg("waitForMessage"),
             parameterDoc("Overrides default wait for message behavior. Applicable for nodes with\n"
                          "multiple inputs. Specifies behavior whether to wait for this input when a\n"
                          "Node processes certain data or not.",
                          {{"waitForMessage", "Whether to wait for message to arrive to this input or not"}}))
        .def("getWaitForMessage", &Input::getWaitForMessage,
             "Get behavior whether to wait for this input when a Node processes certain data\nor not\n\n"
             "Returns:\n    Whether to wait for message to arrive to this input or not")
        .def("setReusePreviousMessage", &Input::setReusePreviousMessage, py::arg("reusePreviousMessage"),
             "Equivalent to setWaitForMessage but with inverted logic.")
        .def("getReusePreviousMessage", &Input::getReusePreviousMessage, "Equivalent to getWaitForMessage but with inverted logic.")
        .def("createInputQueue", &Input::createInputQueue, py::arg("maxSize") = 16, py::arg("blocking") = false,
             parameterDoc("Create an shared pointer to an input queue that can be used to send messages\n"
                          "to this input from onhost",
                          {{"maxSize:", "Maximum size of the input queue"},
                           {"blocking:", "Whether the input queue should block when full"}},
                          "Returns:\n"
                          "    std::shared_ptr<InputQueue>: shared pointer to an input queue"))
        .def("getXLinkBridge", &Input::getXLinkBridge,
             "Get the XLink bridge of this input (set when the pipeline is built)\n\n"
             "Returns:\n    The bridge, or None when the input is not bridged")
        .def(
            "getSourceDevice", [](const Input& self) { return deviceToPython(self.getSourceDevice()); },
            "The device that produces this input's data, resolved when the pipeline is\nbuilt.\n\n"
            "Returns:\n    The device, or None for an input fed from the host");
}

// Binds Output along the same lines as Input, and adds linking and sending.
void defineOutput(NodeUnitTypes& t) {
    using namespace node_unit;
    auto& output = t.output;
    auto& outputType = t.outputType;
    // The members are given by name, so their order here need not match the C++ enum.
    defineEnumMembers(outputType, {{"MSender", Output::Type::MSender}, {"SSender", Output::Type::SSender}});
    // Serves the constructor's defaults in the same way as inputDefaults does for Input. Note that
    // Python calls the argument possibleDatatypes here, but types in the constructor of Input.
    const Node::OutputDescription outputDefaults;
    output
        .def(
            "__init__",
            [](pybind_internals::ValueAndHolder& v_h, Node& parent, std::string name, std::string group, std::vector<DatatypeHierarchy> types) {
                warnDeprecated("Constructing Output explicitly is deprecated, use createOutput method instead.");
                // The parent creates the output and keeps its share of it, so links made through
                // it outlast the Python object.
                auto made = parent.createOutput({std::move(name), std::move(group), std::move(types)});
                // Both owners hold the same Output: the holder takes the shared pointer that
                // createOutput returned, not a copy of the endpoint.
                pybind_internals::construct<std::decay_t<decltype(output)>>(v_h, std::move(made), false);
            },
            pybind_internals::NewStyleConstructor(), py::arg("parent"), py::arg("name") = outputDefaults.name,
            py::arg("group") = outputDefaults.group, py::arg_v("possibleDatatypes", outputDefaults.types, BUFFER_TYPES_DEFAULT))
        .def("getGroup", &Output::getGroup)
        .def("setGroup", &Output::setGroup, py::arg("group"))
        .def("getType", &Output::getType, "Get type of the output")
        .def("setName", &Output::setName, py::arg("name"))
        .def("getPossibleDatatypes", &Output::getPossibleDatatypes, "Get possible datatypes that can be sent")
        .def("setPossibleDatatypes", &Output::setPossibleDatatypes, py::arg("types"),
             parameterDoc("Set possible datatypes that can be sent",
                          {{"types", "Vector of possible datatypes"}}))
        .def(
            "setPossibleDatatypes",
            [](Output& self, const std::vector<std::tuple<vnt::DatatypeEnum, bool>>& types) {
                // This overload is reached when the argument is not a list of DatatypeHierarchy,
                // for example [(datatype, True)].
                self.setPossibleDatatypes(fromPairs(types));
            },
            py::arg("types"), parameterDoc("Set possible datatypes that can be sent", {{"types", "Vector of possible datatypes"}}))
        .def(
            "getParent", [](Output& self) -> Node& { return self.getParent(); }, py::return_value_policy::reference_internal)
        .def(
            "getParent", [](const Output& self) -> const Node& { return self.getParent(); }, py::return_value_policy::reference_internal)
        .def("isSamePipeline", &Output::isSamePipeline, py::arg("input"),
             "Check if this output and given input are on the same pipeline.\n\n"
             "See also:\n    canConnect for checking if connection is possible\n\n"
             "Returns:\n    True if output and input are on the same pipeline")
        .def("canConnect", &Output::canConnect, py::arg("input"),
             parameterDoc("Check if connection is possible",
                          {{"in", "Input to connect to"}},
                          "Returns:\n"
                          "    True if connection is possible, false otherwise"))
        .def("createOutputQueue", &Output::createOutputQueue, py::arg("maxSize") = 16, py::arg("blocking") = false,
             parameterDoc("Construct and return a shared pointer to an output message queue",
                          {{"maxSize:", "Maximum size of the output queue"},
                           {"blocking:", "Whether the output queue should block when full"}},
                          "Returns:\n"
                          "    Shared pointer to an output queue"))
        .def("link", &Output::link, py::arg("input"),
             parameterDoc("Link current output to input.\n"
                          "\n"
                          "Throws an error if this output cannot be linked to given input, or if they are\n"
                          "already linked",
                          {{"in", "Input to link to"}}))
        .def("unlink", &Output::unlink, py::arg("input"),
             parameterDoc("Unlink a previously linked connection\n"
                          "\n"
                          "Throws an error if not linked.",
                          {{"in", "Input from which to unlink from"}}))
        .def(
            "send", [](Output& self, const std::shared_ptr<vnt::ADatatype>& msg) { sendFromPython(self, msg); }, py::arg("msg").none(false),
            parameterDoc("Sends a Message to all connected inputs",
                         {{"msg", "Message to send to all connected inputs"}}))
        .def("getName", &Output::getName)
        .def("trySend", &Output::trySend, py::arg("msg").none(false),
             parameterDoc("Try sending a message to all connected inputs",
                          {{"msg", "Message to send to all connected inputs"}},
                          "Returns:\n"
                          "    True if ALL connected inputs got the message, false otherwise"))
        .def("getXLinkBridge", &Output::getXLinkBridge,
             "Get the XLink bridge of this output (set when the pipeline is built)\n\n"
             "Returns:\n    The bridge, or None when the output is not bridged");
}

void defineConnection(NodeUnitTypes& t) {
    auto& connection = t.connection;
    // Each end of a connection is described by three values: the id of the node, the group and the
    // name of the endpoint. The name alone is not enough, since the same name can occur in several
    // groups or nodes.
    defineFields(connection,
                 Field{"outputId", &Node::Connection::outputId},
                 Field{"outputName", &Node::Connection::outputName},
                 Field{"outputGroup", &Node::Connection::outputGroup},
                 Field{"inputId", &Node::Connection::inputId},
                 Field{"inputName", &Node::Connection::inputName},
                 Field{"inputGroup", &Node::Connection::inputGroup});
}

}  // namespace vantrel
