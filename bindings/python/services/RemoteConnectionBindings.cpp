// RemoteConnection: topics, services and key presses for a remote viewer.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pybind11/functional.h>
#include <pybind11/stl.h>

#include "core/DocText.hpp"
#include "core/InterpreterLock.hpp"
#include "core/JsonConversion.hpp"
#include "core/PythonCallable.hpp"
#include "core/RegistrationUnits.hpp"
#include "core/SlicedWait.hpp"
#include "vantrel/messages/MessageQueue.hpp"
#include "vantrel/pipeline/Pipeline.hpp"
#include "vantrel/services/RemoteConnection.hpp"

namespace vantrel {

namespace py = pybind11;

namespace remoteconnection_unit {

using vnt::RemoteConnection;

// Makes the native RemoteConnection usable from Python; the constants below are the docstrings its
// methods carry. Many methods go straight to the native object, while service callbacks and
// waitKey need work in between. A Python callback is wrapped by jsonService or binaryService into
// a native function that the connection keeps. On a request that function takes the interpreter
// lock, turns the request into a Python object, calls the callback and copies the answer into
// plain C++ data before the lock is given up. waitKey splits its wait into slices and remembers
// the key from the last one.
constexpr const char* INIT_DOC = R"doc(Endpoint of a remote viewer: a WebSocket server (topics, services, key presses) and,
with serveFrontend, an HTTP server with the viewer page. Listens on 127.0.0.1 unless another address is given;
any other address is logged as a warning, since every machine that reaches it can then connect.

Every request must carry the connection's random token (getViewerUrl() gives the address with it), and
name in its Host this machine (an address of it, its host name, localhost) or one of allowedHosts.)doc";
const char* const GET_WEB_SOCKET_PORT_DOC = "The WebSocket port actually bound (useful with port 0).";
const char* const GET_HTTP_PORT_DOC = "The HTTP port actually bound (useful with port 0); 0 without a front end.";
const char* const GET_TOKEN_DOC = "The random token every request must carry (as ?token=... or an 'Authorization: token ...' header).";
const char* const GET_VIEWER_URL_DOC = "The address to open, token included: the viewer page's, or the WebSocket's without a front end.";
// One text serves both addTopic overloads, so it lists output, which only the first takes, next to
// maxSize and blocking, which only the second takes. A change to either signature has to be
// reflected here.
const char* const ADD_TOPIC_DOC = parameterDoc("Adds a topic to the remote connection.",
                                               {{"topicName", "The name of the topic."},
                                                {"output", "The output to link to the topic (without it: the topic is fed through the returned queue)."},
                                                {"group", "The group to which the topic belongs."},
                                                {"maxSize", "The capacity of the returned queue."},
                                                {"blocking", "Whether sends into the returned queue wait for room."},
                                                {"useVisualizationIfAvailable", "Whether to use visualization if available."}});
const char* const REMOVE_TOPIC_DOC = parameterDoc("Removes a topic from the remote connection; its queue is closed.",
                                                  {{"topicName", "The name of the topic to remove."}},
                                                  "Returns:\n"
                                                  "    True if the topic was successfully removed, false otherwise.");
const char* const REGISTER_PIPELINE_DOC = parameterDoc("Registers a pipeline with the remote connection.", {{"pipeline", "The pipeline to register."}});
const char* const REGISTER_SERVICE_DOC = parameterDoc("Registers a service with the remote connection.",
                                                      {{"serviceName", "The name of the service."},
                                                       {"callback", "The callback function to handle requests (JSON in, JSON out)."}});
const char* const REGISTER_BINARY_SERVICE_DOC = parameterDoc("Registers a binary service with the remote connection.",
                                                             {{"serviceName", "The name of the service."},
                                                              {"callback", "The callback function to handle requests (bytes in, bytes out)."}});
const char* const WAIT_KEY_DOC = parameterDoc("Waits for a key event.",
                                              {{"delayMs", "The delay in milliseconds to wait for a key press (0 or less: until one comes)."}},
                                              "Returns:\n"
                                              "    The key code of the pressed key, or -1 when none came in time.");

/// A JSON service kept by the connection's service thread.
RemoteConnection::JsonService jsonService(const std::optional<py::function>& callback) {
    // None from Python arrives as an empty optional and becomes a null service, so no Python
    // object is held for it.
    if(!callback) return nullptr;
    // The callable is stored in the closure itself, so it lives as long as the native service
    // does, well past the registering call.
    return [held = PythonCallable(*callback)](const nlohmann::json& request) {
        nlohmann::json response;
        // Building the Python request, calling and reading the result all touch Python objects, so
        // they stay inside withLock. The result object also dies in there; only the native
        // response outlives the lock.
        held.withLock([&](const py::object& f) {
            py::object result = f(pyjson::from_json(request));
            // Checked before the cast, because the conversion has to walk the nested value: for a
            // list that contains itself, a check placed afterwards would come too late.
            checkJsonDepth(result, "Service response");
            response = result.cast<nlohmann::json>();
        });
        return response;
    };
}

/// A byte service: any object, called with the request as `bytes`, its result read through `bytes(...)`.
RemoteConnection::BinaryService binaryService(py::object callback) {
    return [held = PythonCallable(std::move(callback))](const std::vector<std::uint8_t>& request) {
        std::vector<std::uint8_t> response;
        held.withLock([&](const py::object& f) {
            // This copies the request, so the callback may keep its bytes object after the native
            // vector is gone. An empty request becomes an empty bytes object.
            PyObject* raw = PyBytes_FromStringAndSize(reinterpret_cast<const char*>(request.data()), static_cast<Py_ssize_t>(request.size()));
            if(!raw) {
                // The failure travels on as a C++ exception, so the Python error has to be
                // cleared; left set, it would surface in some later, unrelated Python call on this
                // thread.
                PyErr_Clear();
                throw std::runtime_error("Could not allocate bytes object!");
            }
            // PyBytes_FromStringAndSize returns a new reference, which is taken over here.
            // Borrowing it instead would leak one object per request.
            py::bytes body = py::reinterpret_steal<py::bytes>(raw);
            py::object result = f(body);
            // Python's bytes() conversions, but an int is refused rather than read as a length.
            py::object asBytes = py::hasattr(result, "__bytes__")
                                     ? py::reinterpret_borrow<py::object>(reinterpret_cast<PyObject*>(&PyBytes_Type))(result)
                                     : py::reinterpret_steal<py::object>(PyBytes_FromObject(result.ptr()));
            // PyBytes_FromObject reports failure by a null result with the Python error set, and
            // stealing null gives an empty object. A callback that returns 5 or None ends here
            // with a TypeError, while [1, 2, 3] passes as three bytes.
            if(!asBytes) throw py::error_already_set();
            char* data = nullptr;
            Py_ssize_t size = 0;
            // The pointer leads into the storage of asBytes and is valid only while that object
            // lives. Because the size is asked for too, zero bytes inside the answer are accepted.
            if(PyBytes_AsStringAndSize(asBytes.ptr(), &data, &size) != 0) throw py::error_already_set();
            // Copies the answer out while asBytes is alive and the lock is held, so the response
            // can be returned without either.
            response.assign(reinterpret_cast<std::uint8_t*>(data), reinterpret_cast<std::uint8_t*>(data) + size);
        });
        return response;
    };
}

}  // namespace remoteconnection_unit

// Registers the class and its methods on the module. The helpers that wrap callbacks come from
// remoteconnection_unit, opened inside the function only, so their names do not spread through the
// vantrel namespace.
void RemoteConnectionBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace remoteconnection_unit;

    passChainOn(m, callstack);

    // Service callbacks and visualisations run on the connection's threads and
    // need the lock: it is released before the destructor joins them.
    py::class_<RemoteConnection> connection(m, "RemoteConnection", py::release_gil_before_calling_cpp_dtor());
    // pybind11 tries overloads in the order they are defined. addTopic("a", output) matches the
    // first; addTopic("a", "g") fails there, as a string is no Output, and falls through to the
    // second with "g" as the group. allowedHosts comes after kw_only, so a fifth positional
    // argument to the constructor is refused.
    connection
        .def(py::init([](const std::string& address, std::uint16_t webSocketPort, bool serveFrontend, std::uint16_t httpPort,
                         const std::vector<std::string>& allowedHosts) {
                 // The unique_ptr becomes the holder of the Python object, which thereby owns the
                 // connection.
                 return std::make_unique<RemoteConnection>(address, webSocketPort, serveFrontend, httpPort, allowedHosts);
             }),
             py::arg("address") = RemoteConnection::DEFAULT_ADDRESS, py::arg("webSocketPort") = RemoteConnection::DEFAULT_WEBSOCKET_PORT,
             py::arg("serveFrontend") = true, py::arg("httpPort") = RemoteConnection::DEFAULT_HTTP_PORT, py::kw_only(),
             py::arg("allowedHosts") = std::vector<std::string>{}, INIT_DOC)
        .def("addTopic", py::overload_cast<const std::string&, vnt::Node::Output&, const std::string&, bool>(&RemoteConnection::addTopic),
             py::arg("topicName"), py::arg("output"), py::arg("group") = "", py::arg("useVisualizationIfAvailable") = true, ADD_TOPIC_DOC)
        .def("addTopic",
             py::overload_cast<const std::string&, const std::string&, unsigned int, bool, bool>(&RemoteConnection::addTopic),
             py::arg("topicName"), py::arg("group") = "", py::arg("maxSize") = 16, py::arg("blocking") = false,
             py::arg("useVisualizationIfAvailable") = true, ADD_TOPIC_DOC)
        .def("removeTopic", &RemoteConnection::removeTopic, py::arg("topicName"), ReleaseLock(), REMOVE_TOPIC_DOC)
        .def("registerPipeline", &RemoteConnection::registerPipeline, py::arg("pipeline"), REGISTER_PIPELINE_DOC)
        .def(
            "registerService",
            [](RemoteConnection& self, const std::string& serviceName, const std::optional<py::function>& callback) {
                // The parameter type admits None or a callable; pybind11 refuses anything else
                // with a TypeError before this body runs.
                self.registerService(serviceName, jsonService(callback));
            },
            py::arg("serviceName"), py::arg("callback").none(true), REGISTER_SERVICE_DOC)
        .def(
            "registerBinaryService",
            [](RemoteConnection& self, const std::string& serviceName, py::object callback) {
                // Taken as a plain object, so pybind11 does not test whether it can be called. The
                // move hands this reference on to the wrapper.
                self.registerBinaryService(serviceName, binaryService(std::move(callback)));
            },
            py::arg("serviceName"), py::arg("callback").none(true), REGISTER_BINARY_SERVICE_DOC)
        .def(
            "waitKey",
            [](RemoteConnection& self, std::int32_t delay) {
                // In slices, so Ctrl-C ends a long wait.
                int key = -1;
                // 500 gives a limit of 500 ms; 0 and -1 both give no limit.
                const auto timeout = delay > 0 ? std::optional<std::chrono::milliseconds>(delay) : std::nullopt;
                waitInSlices(
                    timeout, [] { return false; },
                    [&](std::chrono::milliseconds slice) {
                        // At least 1 ms is passed, since a delay of 0 or less stands for an
                        // unlimited wait in this API and one such slice would defeat the slicing.
                        // A key code other than -1 ends the wait.
                        key = self.waitKey(std::max<int>(1, static_cast<int>(slice.count())));
                        return key != -1;
                    });
                // Still -1 if the time ran out, because each slice without a key stores -1.
                return key;
            },
            py::arg("delay"), WAIT_KEY_DOC)
        .def("getWebSocketPort", &RemoteConnection::getWebSocketPort, GET_WEB_SOCKET_PORT_DOC)
        .def("getHttpPort", &RemoteConnection::getHttpPort, GET_HTTP_PORT_DOC)
        .def("getToken", &RemoteConnection::getToken, GET_TOKEN_DOC)
        .def("getViewerUrl", &RemoteConnection::getViewerUrl, GET_VIEWER_URL_DOC);
}

}  // namespace vantrel
