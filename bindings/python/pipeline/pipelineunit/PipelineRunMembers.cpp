// The pipeline's construction (host-only or with a device), the implicit
// pipeline of `with` blocks, node creation and the run (start, run, wait,
// stop, tasks).
//
// Interpreter lock: waits, stops and task waits run with it released and in
// slices that check for signals (Ctrl-C ends them); a pipeline's last handle
// is dropped with it released, since dropping it stops and joins the node
// threads, which may need it to finish.
#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <pybind11/stl.h>

#include "core/DeprecationWarning.hpp"
#include "core/DocText.hpp"
#include "core/InterpreterLock.hpp"
#include "core/JsonConversion.hpp"
#include "core/ModuleStatics.hpp"
#include "core/SlicedWait.hpp"
#include "core/TypedObject.hpp"
#include "pipeline/DeviceSlot.hpp"
#include "pipeline/ImplicitPipeline.hpp"
#include "pipeline/pipelineunit/PipelineUnitTypes.hpp"
#include "vantrel/core/Logging.hpp"
#include "vantrel/pipeline/node/ThreadedHostNode.hpp"

namespace vantrel {

using vnt::Node;
using Millis = std::chrono::milliseconds;

void PipelineHandleDeleter::operator()(Pipeline* pipeline) const {
    if(Py_IsFinalizing()) return;
    if(PyGILState_Check() != 0) {
        callWithoutLock([&] { delete pipeline; });
    } else {
        delete pipeline;
    }
}

namespace pipeline_unit {

// Pipelines made from Python, so that the ones still running when the
// interpreter exits are stopped while it can still run their nodes: a node
// thread that needs the interpreter once it is finalising cannot finish.
std::mutex livePipelinesMutex;
std::vector<std::weak_ptr<vnt::PipelineImpl>> livePipelines;

Pipeline* registered(Pipeline* pipeline) {
    std::lock_guard lock(livePipelinesMutex);
    livePipelines.erase(std::remove_if(livePipelines.begin(), livePipelines.end(), [](const auto& p) { return p.expired(); }),
                        livePipelines.end());
    livePipelines.push_back(pipeline->getImpl());
    return pipeline;
}

void stopReleased(vnt::PipelineImpl& impl);

// The first, uninterrupted slice of a stop: the core stops the nodes in order in half of it.
constexpr std::chrono::milliseconds ORDERED_STOP_SLICE{6000};

// Said by the queues a `with` block's end closes, to whoever takes from them afterwards.
constexpr const char* WITH_BLOCK_STOP_REASON = "leaving the pipeline's `with` block stops it; take the messages inside the block";

/**
 * Keeps pipelines for the rest of the process: ones whose nodes did not end
 * at exit. Dropping the last owner would join threads that never end, and
 * their thread objects must not be destroyed while the threads run.
 */
void keepForGood(std::vector<std::shared_ptr<vnt::PipelineImpl>>& pipelines) {
    static auto* const kept = new std::vector<std::shared_ptr<vnt::PipelineImpl>>();
    std::lock_guard lock(livePipelinesMutex);
    for(auto& impl : pipelines) kept->push_back(std::move(impl));
    pipelines.clear();
}

/// The exit's stop of one pipeline, bounded like the first slice of stop(); true when it ended.
bool stopAtExit(vnt::PipelineImpl& impl) {
    // The ordered part names each node that does not end; the exit then goes on without them.
    if(callWithoutLock([&] { return impl.stop(ORDERED_STOP_SLICE); })) return true;
    checkSignals();
    vnt::logger()->warn("The pipeline did not stop within {} ms at exit; the interpreter exits with its nodes still running",
                        ORDERED_STOP_SLICE.count());
    return false;
}

/// At interpreter exit (an atexit function): stops every pipeline still running, each within a bound.
void stopLivePipelines() {
    std::vector<std::shared_ptr<vnt::PipelineImpl>> running;
    {
        std::lock_guard lock(livePipelinesMutex);
        for(const auto& weak : livePipelines) {
            if(auto impl = weak.lock()) running.push_back(std::move(impl));
        }
        livePipelines.clear();
    }
    std::vector<std::shared_ptr<vnt::PipelineImpl>> unfinished;
    try {
        for(const auto& impl : running) {
            if(!stopAtExit(*impl)) unfinished.push_back(impl);
        }
    } catch(...) {
        // Interrupted (Ctrl-C): nothing is joined any more, the exit goes on.
        keepForGood(running);
        throw;
    }
    keepForGood(unfinished);
    // Dropped with the lock released: a last owner joins the node threads.
    callWithoutLock([&] { running.clear(); });
}

// ---------------------------------------------------------------------------
// Run

/// Waits until the pipeline has ended and its stop is complete; interruptible.
void waitReleased(vnt::PipelineImpl& impl) {
    waitInSlices(
        std::nullopt, [] { return false; }, [&](Millis slice) { return impl.wait(slice); });
}

/// Stops the pipeline and waits for the end; interruptible after the core's bounded ordered part. A node's failure is not raised.
void stopReleased(vnt::PipelineImpl& impl) {
    callWithoutLock([&] { impl.stop(ORDERED_STOP_SLICE); });
    waitInSlices(
        std::nullopt, [] { return false; }, [&](Millis slice) { return impl.stop(slice); });
}

void run(Pipeline& pipeline) {
    auto& impl = *pipeline.impl();
    callWithoutLock([&] { impl.start(); });
    while(true) {
        if(!impl.isRunning()) {
            // Released: node threads may need the lock to finish.
            stopReleased(impl);
            if(auto failure = impl.getNodeFailure()) throw vnt::NodeError(*failure);
            return;
        }
        try {
            callWithoutLock([&] { impl.processTasks(true, 0.1); });
        } catch(const vnt::NodeError&) {
            stopReleased(impl);
            throw;
        }
        // A raising handler ends run(); the pipeline keeps running.
        checkSignals();
    }
}

void processTasks(Pipeline& pipeline, bool waitForTasks, double timeoutSeconds) {
    auto& impl = *pipeline.impl();
    if(!waitForTasks) {
        // Tasks take the lock themselves where they call Python; one that waits
        // (a send to a full queue) must not hold it meanwhile.
        callWithoutLock([&] { impl.processTasks(false, timeoutSeconds); });
        return;
    }
    // Waits in slices with the lock released, so Ctrl-C ends the wait.
    std::optional<Millis> timeout;
    if(timeoutSeconds >= 0) timeout = std::chrono::duration_cast<Millis>(std::chrono::duration<double>(timeoutSeconds));
    waitInSlices(
        timeout, [] { return false; }, [&](Millis slice) { return impl.processTasks(true, static_cast<double>(slice.count()) / 1000.0); });
}

// ---------------------------------------------------------------------------
// create

std::string qualifiedName(py::handle object) {
    std::string module = py::hasattr(object, "__module__") ? py::str(object.attr("__module__")).cast<std::string>() : std::string();
    std::string qualname =
        py::hasattr(object, "__qualname__") ? py::str(object.attr("__qualname__")).cast<std::string>() : std::string("?");
    if(module.empty() || module == "builtins") return qualname;
    return module + "." + qualname;
}

void warnDeprecatedCamera(py::handle nodeClass) {
    py::module_ nodeModule = py::module_::import("vantrel").attr("node");
    for(const char* name : {"ColorCamera", "MonoCamera"}) {
        py::object camera = py::getattr(nodeModule, name, py::none());
        if(!camera.is_none() && camera.is(nodeClass)) {
            warnDeprecated(std::string(name) + " node is deprecated. Use Camera node instead.");
        }
    }
}

/// A node class written in Python: constructed with this pipeline as the
/// thread's implicit pipeline, named after its class, and checked to have joined.
py::object createPythonNode(py::object self, py::object nodeClass, const py::args& args, const py::kwargs& kwargs) {
    Pipeline& pipeline = self.cast<Pipeline&>();
    pushImplicitPipeline(pipeline);
    pushCreateInProgress();
    py::object node;
    std::shared_ptr<vnt::node::ThreadedHostNode> shared;
    try {
        node = nodeClass(*args, **kwargs);
        node.attr("_setPythonNodeName")(py::str(nodeClass.attr("__name__")));
        shared = node.cast<std::shared_ptr<vnt::node::ThreadedHostNode>>();
    } catch(...) {
        popCreateInProgress();
        popImplicitPipeline();
        throw;
    }
    popCreateInProgress();
    popImplicitPipeline();
    bool added = false;
    for(const auto& existing : pipeline.getAllNodes()) added = added || existing.get() == shared.get();
    if(!added) throw std::invalid_argument("Internal error: Node wasn't added to the pipeline");
    return node;
}

std::shared_ptr<vnt::Device> deviceArgument(const std::string& displayName, py::handle device) {
    if(!device || device.is_none()) return nullptr;
    py::object deviceClass = pythonDeviceClass();
    if(!deviceClass.is_none() && py::isinstance(device, deviceClass)) return deviceFromPython(device);
    std::string text = displayName
                       +
                       ": the 'device' argument must be a vantrel.Device (as returned by pipeline.addDevice(...), or a vantrel.Device "
                       "instance) or None, but got '"
                       + qualifiedName(py::type::handle_of(device)) + "'.";
    py::object deviceInfoClass = pythonDeviceInfoClass();
    if(!deviceInfoClass.is_none() && py::isinstance(device, deviceInfoClass)) {
        text +=
            " A vantrel.DeviceInfo only identifies a device: connect it first with 'device = pipeline.addDevice(deviceInfo)' and "
            "pass the returned vantrel.Device instead.";
    } else if(py::isinstance<py::str>(device)) {
        text +=
            " A string only identifies a device (by id, IP or name): connect it first with 'device = pipeline.addDevice(\"...\")' "
            "and pass the returned vantrel.Device instead.";
    }
    throw py::type_error(text);
}

/// A class of the registry, built by its creator, optionally for a device.
py::object createRegisteredNode(Pipeline& pipeline, py::object nodeClass, const py::args& args, const py::kwargs& kwargs) {
    const std::string displayName = "pipeline.create(" + qualifiedName(nodeClass) + ", ...)";
    if(args.size() >= 2) {
        throw py::type_error(displayName + " takes at most one positional argument after the node class (an optional vantrel.Device), but "
                             + std::to_string(args.size()) + " were given");
    }
    for(const auto& item : kwargs) {
        const std::string name = py::str(item.first).cast<std::string>();
        if(name != "device") {
            throw py::type_error(displayName + " got an unexpected keyword argument '" + name
                                 + "'; the only keyword argument it accepts is 'device' (an optional vantrel.Device)");
        }
    }
    const bool deviceKeyword = kwargs.contains("device");
    if(args.size() == 1 && deviceKeyword) {
        throw py::type_error(displayName
                             + " got multiple values for argument 'device' (passed both positionally and as a keyword argument)");
    }
    py::object deviceObject = args.size() == 1 ? py::object(args[0]) : (deviceKeyword ? py::object(kwargs["device"]) : py::object());
    const std::shared_ptr<vnt::Device> device = deviceArgument(displayName, deviceObject);

    const NodeCreator* creator = nodeCreatorRegistry.find(nodeClass);
    std::shared_ptr<Node> node;
    if(creator != nullptr) node = (*creator)(pipeline, nodeClass, device);
    if(!node) throw std::invalid_argument(py::str(nodeClass).cast<std::string>() + " is not a subclass of vantrel.node");
    return py::cast(node);
}

// Typed for checkers as "the class given, made": `create(vantrel.node.Camera)` is a Camera.
Annotated<"T"> create(py::object self, Annotated<"type[T]"> nodeClass, const py::args& args, const py::kwargs& kwargs) {
    py::object issubclass = py::module_::import("builtins").attr("issubclass");
    py::object threadedHostNode = py::module_::import("vantrel").attr("node").attr("ThreadedHostNode");
    const bool hostNodeClass = py::bool_(issubclass(nodeClass, threadedHostNode));
    const std::string module = py::str(nodeClass.attr("__module__")).cast<std::string>();
    warnDeprecatedCamera(nodeClass);
    if(hostNodeClass && module != "vantrel.node" && module != "vantrel.beta.node") {
        return createPythonNode(std::move(self), std::move(nodeClass), args, kwargs);
    }
    return createRegisteredNode(self.cast<Pipeline&>(), std::move(nodeClass), args, kwargs);
}

}  // namespace pipeline_unit

void defineConstructionAndRun(PipelineUnitTypes& t) {
    using namespace pipeline_unit;
    auto& pipeline = t.pipeline;
    pipeline
        .def(py::init([](bool createImplicitDevice) {
                 if(!createImplicitDevice) return registered(new Pipeline(false));
                 // The search runs with the lock released; the device is opened with it held.
                 return registered(new Pipeline(openAvailable<vnt::Device>(openDevice)));
             }),
             py::arg("createImplicitDevice") = true,
             parameterDoc("Creates a pipeline",
                          {{"createImplicitDevice", "If true, creates a default device; false makes a host-only pipeline"}}))
        .def(py::init([](const DeviceArg& device) { return registered(new Pipeline(device.device)); }), py::arg("defaultDevice"))
        .def("__enter__",
             [](ObjectOf<Pipeline> self) -> SelfObject {
                 pushImplicitPipeline(self.cast<Pipeline&>());
                 return self;
             })
        .def("__exit__",
             [](Pipeline& self, py::object, py::object, py::object) {
                 callWithoutLock([&] {
                     popImplicitPipeline();
                     self.impl()->stop(ORDERED_STOP_SLICE, WITH_BLOCK_STOP_REASON);
                 });
                 waitReleased(*self.impl());
             })
        .def("add", &Pipeline::add, py::keep_alive<1, 2>())
        .def("create", &create, py::keep_alive<1, 0>())
        .def("remove", &Pipeline::remove, py::arg("node"), "Removes a node from pipeline")
        .def("getAllNodes", &Pipeline::getAllNodes, "Get a vector of all nodes")
        .def("getNode", &Pipeline::getNode, "Get node with id if it exists, nullptr otherwise")
        .def("getSourceNodes", &Pipeline::getSourceNodes)
        .def("getConnections", &Pipeline::getConnections, "Get all connections")
        .def(
            "serializeToJson",
            [](const Pipeline& self, bool includeAssets) { return fromJsonObject(self.serializeToJson(includeAssets), "The pipeline's JSON"); },
            py::arg("includeAssets") = true, "Returns whole pipeline represented as JSON")
        .def("getAssetManager", py::overload_cast<>(&Pipeline::getAssetManager), py::return_value_policy::reference_internal,
             "Get pipelines AssetManager as reference")
        .def("getAssetManager", py::overload_cast<>(&Pipeline::getAssetManager, py::const_), py::return_value_policy::reference_internal,
             "Get pipelines AssetManager as reference")
        .def("start", &Pipeline::start)
        .def("wait", [](Pipeline& self) { waitReleased(*self.impl()); })
        .def("stop", [](Pipeline& self) { stopReleased(*self.impl()); })
        .def("run", &run)
        .def("build", &Pipeline::build)
        .def("isBuilt", &Pipeline::isBuilt)
        .def("isRunning", &Pipeline::isRunning)
        .def("processTasks", &processTasks, py::arg("waitForTasks") = false, py::arg("timeoutSeconds") = -1.0);
}

void defineExitHook() {
    using namespace pipeline_unit;
    py::module_::import("atexit").attr("register")(py::cpp_function(&stopLivePipelines));
}

}  // namespace vantrel
