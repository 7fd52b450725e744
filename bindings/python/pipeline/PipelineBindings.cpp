// The pipeline: construction (host-only or with a device), the implicit
// pipeline of `with` blocks, node creation, the run (start, run, wait, stop,
// tasks), the configuration and device accessors, global and device
// properties and the record configuration, and the pipeline state API.
//
// Interpreter lock: waits, stops and task waits run with it released and in
// slices that check for signals (Ctrl-C ends them); a pipeline's last handle
// is dropped with it released, since dropping it stops and joins the node
// threads, which may need it to finish.
#include <chrono>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <pybind11/chrono.h>
#include <pybind11/functional.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>
#include <pybind11_json/pybind11_json.hpp>

#include "core/ModuleStatics.hpp"
#include "core/PythonCallable.hpp"
#include "core/EnumHelpers.hpp"
#include "core/RegistrationUnits.hpp"
#include "core/SlicedWait.hpp"
#include "core/FieldBindings.hpp"
#include "pipeline/DeviceSlot.hpp"
#include "pipeline/ImplicitPipeline.hpp"
#include "vantrel/pipeline/DeviceProperties.hpp"
#include "vantrel/pipeline/GlobalProperties.hpp"
#include "vantrel/pipeline/InputQueue.hpp"
#include "vantrel/pipeline/Pipeline.hpp"
#include "vantrel/pipeline/PipelineState.hpp"
#include "vantrel/pipeline/PipelineStateApi.hpp"
#include "vantrel/pipeline/RecordReplay.hpp"
#include "vantrel/pipeline/node/ThreadedHostNode.hpp"

namespace vantrel {

namespace py = pybind11;

using vnt::Node;
using vnt::Pipeline;
using Millis = std::chrono::milliseconds;

namespace {

/// Drops a pipeline handle with the interpreter lock released (see the top of
/// this file). Once the interpreter is finalising, a pipeline still held is
/// left as it is: the process is ending, and its threads could not finish.
struct PipelineHandleDeleter {
    void operator()(Pipeline* pipeline) const {
        if(Py_IsFinalizing()) return;
        if(PyGILState_Check() != 0) {
            ReleasedInterpreterLock released;
            delete pipeline;
        } else {
            delete pipeline;
        }
    }
};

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

void waitReleased(vnt::PipelineImpl& impl);

/// At interpreter exit (an atexit function): stops every pipeline still running.
void stopLivePipelines() {
    std::vector<std::shared_ptr<vnt::PipelineImpl>> running;
    {
        std::lock_guard lock(livePipelinesMutex);
        for(const auto& weak : livePipelines) {
            if(auto impl = weak.lock()) running.push_back(std::move(impl));
        }
        livePipelines.clear();
    }
    for(const auto& impl : running) {
        {
            ReleasedInterpreterLock released;
            impl->requestStop();
        }
        waitReleased(*impl);
    }
    // Dropped with the lock released: a last owner joins the node threads.
    ReleasedInterpreterLock released;
    running.clear();
}

using PipelineClass = py::class_<Pipeline, std::unique_ptr<Pipeline, PipelineHandleDeleter>>;

// ---------------------------------------------------------------------------
// Run

/// Waits until the pipeline has ended and its stop is complete; interruptible.
void waitReleased(vnt::PipelineImpl& impl) {
    waitInSlices(
        std::nullopt, [] { return false; }, [&](Millis slice) { return impl.wait(slice); });
}

void stopReleased(vnt::PipelineImpl& impl) {
    {
        ReleasedInterpreterLock released;
        impl.requestStop();
    }
    waitReleased(impl);
}

void run(Pipeline& pipeline) {
    auto& impl = *pipeline.impl();
    {
        ReleasedInterpreterLock released;
        impl.start();
    }
    while(true) {
        if(!impl.isRunning()) {
            // Released: node threads may need the lock to finish.
            stopReleased(impl);
            return;
        }
        {
            ReleasedInterpreterLock released;
            impl.processTasks(true, 0.1);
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
        ReleasedInterpreterLock released;
        impl.processTasks(false, timeoutSeconds);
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
    std::string qualname = py::hasattr(object, "__qualname__") ? py::str(object.attr("__qualname__")).cast<std::string>() : std::string("?");
    if(module.empty() || module == "builtins") return qualname;
    return module + "." + qualname;
}

void warnDeprecatedCamera(py::handle nodeClass) {
    py::module_ nodeModule = py::module_::import("vantrel").attr("node");
    for(const char* name : {"ColorCamera", "MonoCamera"}) {
        py::object camera = py::getattr(nodeModule, name, py::none());
        if(!camera.is_none() && camera.is(nodeClass)) {
            const std::string text = std::string(name) + " node is deprecated. Use Camera node instead.";
            if(PyErr_WarnEx(PyExc_DeprecationWarning, text.c_str(), 1) < 0) throw py::error_already_set();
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
                       + ": the 'device' argument must be a vantrel.Device (as returned by pipeline.addDevice(...), or a vantrel.Device "
                         "instance) or None, but got '"
                       + qualifiedName(py::type::handle_of(device)) + "'.";
    py::object deviceInfoClass = pythonDeviceInfoClass();
    if(!deviceInfoClass.is_none() && py::isinstance(device, deviceInfoClass)) {
        text += " A vantrel.DeviceInfo only identifies a device: connect it first with 'device = pipeline.addDevice(deviceInfo)' and "
                "pass the returned vantrel.Device instead.";
    } else if(py::isinstance<py::str>(device)) {
        text += " A string only identifies a device (by id, IP or name): connect it first with 'device = pipeline.addDevice(\"...\")' "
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
        throw py::type_error(displayName + " got multiple values for argument 'device' (passed both positionally and as a keyword argument)");
    }
    py::object deviceObject = args.size() == 1 ? py::object(args[0]) : (deviceKeyword ? py::object(kwargs["device"]) : py::object());
    const std::shared_ptr<vnt::Device> device = deviceArgument(displayName, deviceObject);

    const NodeCreator* creator = nodeCreatorRegistry.find(nodeClass);
    std::shared_ptr<Node> node;
    if(creator != nullptr) node = (*creator)(pipeline, nodeClass, device);
    if(!node) throw std::invalid_argument(py::str(nodeClass).cast<std::string>() + " is not a subclass of vantrel.node");
    return py::cast(node);
}

py::object create(py::object self, py::object nodeClass, const py::args& args, const py::kwargs& kwargs) {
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

// ---------------------------------------------------------------------------
// Devices

py::list devicesToPython(const std::vector<std::shared_ptr<vnt::Device>>& devices) {
    py::list result;
    for(const auto& device : devices) result.append(deviceToPython(device));
    return result;
}

template <class R>
R released(const std::function<R()>& call) {
    ReleasedInterpreterLock released;
    return call();
}

constexpr const char* NODES_STATE_API_DOC =
    "pipeline.getState().nodes({nodeId1}).summary() -> std::unordered_map<Node::Id, NodeState>;\n"
    "pipeline.getState().nodes({nodeId1}).detailed() -> std::unordered_map<Node::Id, NodeState>;\n"
    "pipeline.getState().nodes(nodeId1).detailed() -> NodeState;\n"
    "pipeline.getState().nodes({nodeId1}).outputs() -> std::unordered_map<Node::Id, std::unordered_map<std::string, OutputQueueState>>;\n"
    "pipeline.getState().nodes({nodeId1}).outputs({outputName1}) -> std::unordered_map<Node::Id, std::unordered_map<std::string, OutputQueueState>>;\n"
    "pipeline.getState().nodes(nodeId1).outputs(outputName) -> OutputQueueState;\n"
    "pipeline.getState().nodes({nodeId1}).events();\n"
    "pipeline.getState().nodes(nodeId1).inputs() -> std::unordered_map<std::string, InputQueueState>;\n"
    "pipeline.getState().nodes(nodeId1).otherTimings() -> std::unordered_map<std::string, Timing>;";

constexpr const char* XLINK_CHUNK_DOC =
    "Set chunk size for splitting device-sent XLink packets, in bytes. A larger value\n"
    "could increase performance, with 0 disabling chunking. A negative value won't\n"
    "modify the device defaults - configured per protocol, currently 64*1024 for both\n"
    "USB and Ethernet.";

}  // namespace

void PipelineBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::DeviceProperties;
    using vnt::GlobalProperties;
    using vnt::RecordConfig;

    // Declarations.
    py::class_<GlobalProperties> globalProperties(m, "GlobalProperties", "Specify properties which apply for whole pipeline");
    py::class_<DeviceProperties> deviceProperties(m, "DeviceProperties", "Specify properties which apply for a device");
    py::class_<RecordConfig> recordConfig(m, "RecordConfig", "Configuration for recording and replaying messages");
    py::class_<RecordConfig::VideoEncoding> videoEncoding(recordConfig, "VideoEncoding");
    auto recordReplayState = declareEnum<RecordConfig::RecordReplayState>(recordConfig, "RecordReplayState");
    auto compressionLevel = declareEnum<RecordConfig::CompressionLevel>(recordConfig, "CompressionLevel");
    py::class_<vnt::PipelineStateApi> pipelineStateApi(m, "PipelineStateApi", "");
    declareEnum<vnt::DeviceState>(m, "DeviceState", "State of a device that is part of a running pipeline.")
        .value("RUNNING", vnt::DeviceState::RUNNING)
        .value("DISCONNECTED", vnt::DeviceState::DISCONNECTED)
        .value("RECONNECTING", vnt::DeviceState::RECONNECTING)
        .value("FAILED", vnt::DeviceState::FAILED);
    py::class_<vnt::NodesStateApi> nodesStateApi(m, "NodesStateApi", NODES_STATE_API_DOC);
    py::class_<vnt::NodeStateApi> nodeStateApi(m, "NodeStateApi", "");
    PipelineClass pipeline(m, "Pipeline");
    auto autoCalibrationMode = declareEnum<vnt::PipelineAutoCalibrationMode>(pipeline, "AutoCalibrationMode");

    passChainOn(m, callstack);

    // Definitions.
    autoCalibrationMode.value("OFF", vnt::PipelineAutoCalibrationMode::OFF)
        .value("ON_START", vnt::PipelineAutoCalibrationMode::ON_START)
        .value("CONTINUOUS", vnt::PipelineAutoCalibrationMode::CONTINUOUS);

    // Records (each crossing copies them).
    globalProperties.def(py::init<>())
        .def_readwrite("pipelineName", &GlobalProperties::pipelineName)
        .def_readwrite("pipelineVersion", &GlobalProperties::pipelineVersion)
        .def_property(
            "multiDeviceCalibration",
            // Elements are views that co-own their entry: they stay valid when the list is replaced.
            [](const GlobalProperties& self) -> py::object {
                if(!self.multiDeviceCalibration) return py::none();
                return sharedItemViews(*self.multiDeviceCalibration);
            },
            [](GlobalProperties& self, const std::optional<std::vector<vnt::MultiDeviceExtrinsics>>& graph) {
                if(graph) {
                    self.multiDeviceCalibration = vnt::SharedItemVector<vnt::MultiDeviceExtrinsics>(*graph);
                } else {
                    self.multiDeviceCalibration.reset();
                }
            });

    deviceProperties.def(py::init<>())
        .def_readwrite("leonCssFrequencyHz", &DeviceProperties::leonCssFrequencyHz)
        .def_readwrite("leonMssFrequencyHz", &DeviceProperties::leonMssFrequencyHz);
    defineFields(deviceProperties, Field{"calibData", &DeviceProperties::calibData, "Calibration data sent through pipeline"});
    deviceProperties
        .def_readwrite("eepromId", &DeviceProperties::eepromId, "Unique identifier for the eeprom data in the pipeline.")
        .def_readwrite("cameraTuningBlobSize", &DeviceProperties::cameraTuningBlobSize, "Camera tuning blob size in bytes")
        .def_readwrite("cameraTuningBlobUri", &DeviceProperties::cameraTuningBlobUri, "Uri which points to camera tuning blob")
        .def_readwrite("cameraSocketTuningBlobSize",
                       &DeviceProperties::cameraSocketTuningBlobSize,
                       "Socket specific camera tuning blob size in bytes")
        .def_readwrite("cameraSocketTuningBlobUri",
                       &DeviceProperties::cameraSocketTuningBlobUri,
                       "Socket specific camera tuning blob uri")
        .def_readwrite("xlinkChunkSize",
                       &DeviceProperties::xlinkChunkSize,
                       "Chunk size for splitting device-sent XLink packets, in bytes. A larger value\n"
                       "could increase performance, with 0 disabling chunking. A negative value won't\n"
                       "modify the device defaults - configured per protocol, currently 64*1024 for both\n"
                       "USB and Ethernet.")
        .def_readwrite("sippBufferSize",
                       &DeviceProperties::sippBufferSize,
                       "SIPP (Signal Image Processing Pipeline) internal memory pool. SIPP is a\n"
                       "framework used to schedule HW filters, e.g. ISP, Warp, Median filter etc.\n"
                       "Changing the size of this pool is meant for advanced use cases, pushing the\n"
                       "limits of the HW. By default memory is allocated in high speed CMX memory.\n"
                       "Setting to 0 will allocate in DDR 256 kilobytes. Units are bytes.")
        .def_readwrite("sippDmaBufferSize",
                       &DeviceProperties::sippDmaBufferSize,
                       "SIPP (Signal Image Processing Pipeline) internal DMA memory pool. SIPP is a\n"
                       "framework used to schedule HW filters, e.g. ISP, Warp, Median filter etc.\n"
                       "Changing the size of this pool is meant for advanced use cases, pushing the\n"
                       "limits of the HW. Memory is allocated in high speed CMX memory Units are bytes.")
        .def(
            "setFrom",
            // The merged record comes back as a new object holding a copy.
            [](DeviceProperties& self, const DeviceProperties& other) { return DeviceProperties(self.setFrom(other)); },
            py::arg("other"));

    videoEncoding.def(py::init<>())
        .def_readwrite("enabled", &RecordConfig::VideoEncoding::enabled)
        .def_readwrite("bitrate", &RecordConfig::VideoEncoding::bitrate)
        .def_readwrite("profile", &RecordConfig::VideoEncoding::profile)
        .def_readwrite("lossless", &RecordConfig::VideoEncoding::lossless)
        .def_readwrite("quality", &RecordConfig::VideoEncoding::quality);
    recordReplayState.value("NONE", RecordConfig::RecordReplayState::NONE)
        .value("RECORD", RecordConfig::RecordReplayState::RECORD)
        .value("REPLAY", RecordConfig::RecordReplayState::REPLAY);
    compressionLevel.value("NONE", RecordConfig::CompressionLevel::NONE)
        .value("FASTEST", RecordConfig::CompressionLevel::FASTEST)
        .value("FAST", RecordConfig::CompressionLevel::FAST)
        .value("DEFAULT", RecordConfig::CompressionLevel::DEFAULT)
        .value("SLOW", RecordConfig::CompressionLevel::SLOW)
        .value("SLOWEST", RecordConfig::CompressionLevel::SLOWEST);
    recordConfig.def(py::init<>())
        .def_readwrite("state", &RecordConfig::state)
        .def_readwrite("outputDir", &RecordConfig::outputDir)
        .def_readwrite("videoEncoding", &RecordConfig::videoEncoding)
        .def_readwrite("compressionLevel", &RecordConfig::compressionLevel)
        .def_readwrite("syncCameraOutputs", &RecordConfig::syncCameraOutputs);

    // State API (queries run with the lock released).
    pipelineStateApi.def("nodes", py::overload_cast<>(&vnt::PipelineStateApi::nodes, py::const_))
        .def(
            "stateAsync",
            [](vnt::PipelineStateApi& self, std::optional<py::function> callback, py::none) {
                std::function<void(const vnt::PipelineState&)> wrapped;
                if(callback) {
                    // Copied and dropped by the core with the lock taken (PythonCallable).
                    PythonCallable holder(std::move(*callback));
                    wrapped = [holder = std::move(holder)](const vnt::PipelineState& state) {
                        holder(std::make_shared<vnt::PipelineState>(state));
                    };
                }
                ReleasedInterpreterLock released;
                self.stateAsync(std::move(wrapped));
            },
            py::arg("callback"),
            py::arg("config") = py::none())
        .def("nodes", py::overload_cast<const std::vector<Node::Id>&>(&vnt::PipelineStateApi::nodes, py::const_), py::arg("nodeIds"))
        .def("nodes", py::overload_cast<Node::Id>(&vnt::PipelineStateApi::nodes, py::const_), py::arg("nodeId"));

    const auto release = py::call_guard<ReleasedInterpreterLock>();
    nodesStateApi.def("summary", &vnt::NodesStateApi::summary, release)
        .def("detailed", &vnt::NodesStateApi::detailed, release)
        .def("outputs", &vnt::NodesStateApi::outputs, release)
        .def("inputs", &vnt::NodesStateApi::inputs, release)
        .def("otherTimings", &vnt::NodesStateApi::otherTimings, release);

    using NSA = vnt::NodeStateApi;
    nodeStateApi.def("summary", &NSA::summary, release)
        .def("events", &NSA::events, release)
        .def("detailed", &NSA::detailed, release)
        .def("outputs", py::overload_cast<>(&NSA::outputs), release)
        .def("outputs", py::overload_cast<const std::vector<std::string>&>(&NSA::outputs), py::arg("outputNames"), release)
        .def("outputs", py::overload_cast<const std::string&>(&NSA::outputs), py::arg("outputName"), release)
        .def("inputs", py::overload_cast<>(&NSA::inputs), release)
        .def("inputs", py::overload_cast<const std::vector<std::string>&>(&NSA::inputs), py::arg("inputNames"), release)
        .def("inputs", py::overload_cast<const std::string&>(&NSA::inputs), py::arg("inputName"), release)
        .def("otherTimings", py::overload_cast<>(&NSA::otherTimings), release)
        .def("otherTimings", py::overload_cast<const std::vector<std::string>&>(&NSA::otherTimings), py::arg("timingNames"), release)
        .def("otherTimings", py::overload_cast<const std::string&>(&NSA::otherTimings), py::arg("timingName"), release);

    // Pipeline: constructors, lifecycle and nodes.
    pipeline
        .def(py::init([](bool createImplicitDevice) {
                 if(!createImplicitDevice) return registered(new Pipeline(false));
                 // The search runs with the lock released; the device is opened with it held.
                 const vnt::DeviceInfo info = deviceSearchHelper<vnt::Device>();
                 return registered(new Pipeline(openDevice(info)));
             }),
             py::arg("createImplicitDevice") = true,
             "Creates a pipeline\n\n"
             "Parameter ``createImplicitDevice``:\n    If true, creates a default device; false makes a host-only pipeline")
        .def(py::init([](const DeviceArg& device) { return registered(new Pipeline(device.device)); }), py::arg("defaultDevice"))
        .def("__enter__",
             [](py::object self) {
                 pushImplicitPipeline(self.cast<Pipeline&>());
                 return self;
             })
        .def("__exit__",
             [](Pipeline& self, py::object, py::object, py::object) {
                 {
                     ReleasedInterpreterLock released;
                     popImplicitPipeline();
                     self.impl()->requestStop();
                 }
                 waitReleased(*self.impl());
             })
        .def("add", &Pipeline::add, py::keep_alive<1, 2>())
        .def("create", &create, py::keep_alive<1, 0>())
        .def("remove", &Pipeline::remove, py::arg("node"), "Removes a node from pipeline")
        .def("getAllNodes", &Pipeline::getAllNodes, "Get a vector of all nodes")
        .def("getNode", &Pipeline::getNode, "Get node with id if it exists, nullptr otherwise")
        .def("getSourceNodes", &Pipeline::getSourceNodes)
        .def("getConnections", &Pipeline::getConnections, "Get all connections")
        .def("serializeToJson", &Pipeline::serializeToJson, py::arg("includeAssets") = true, "Returns whole pipeline represented as JSON")
        .def("getAssetManager",
             py::overload_cast<>(&Pipeline::getAssetManager),
             py::return_value_policy::reference_internal,
             "Get pipelines AssetManager as reference")
        .def("getAssetManager",
             py::overload_cast<>(&Pipeline::getAssetManager, py::const_),
             py::return_value_policy::reference_internal,
             "Get pipelines AssetManager as reference")
        .def("start", &Pipeline::start)
        .def("wait", [](Pipeline& self) { waitReleased(*self.impl()); })
        .def("stop", [](Pipeline& self) { stopReleased(*self.impl()); })
        .def("run", &run)
        .def("build", &Pipeline::build)
        .def("isBuilt", &Pipeline::isBuilt)
        .def("isRunning", &Pipeline::isRunning)
        .def("processTasks", &processTasks, py::arg("waitForTasks") = false, py::arg("timeoutSeconds") = -1.0);

    // Global and device properties (the device accessors release the lock around the core).
    pipeline
        .def(
            "setGlobalProperties",
            [](Pipeline& self, const GlobalProperties& properties) { self.setGlobalProperties(properties); },
            py::arg("globalProperties"),
            "Sets global properties of pipeline")
        .def("getGlobalProperties", &Pipeline::getGlobalProperties, "Returns:\n    Global properties of current pipeline")
        .def(
            "setDefaultDeviceProperties",
            [](Pipeline& self, const DeviceProperties& properties) {
                DeviceProperties copy = properties;
                ReleasedInterpreterLock released;
                self.impl()->setDefaultDeviceProperties(std::move(copy));
            },
            py::arg("deviceProperties"),
            "Sets default device properties")
        .def(
            "getDefaultDeviceProperties",
            [](Pipeline& self) {
                std::optional<DeviceProperties> properties;
                {
                    ReleasedInterpreterLock released;
                    properties = self.impl()->getDefaultDeviceProperties();
                }
                return properties;
            },
            "Gets a copy of default device properties. If pipeline is in host only mode,\n"
            "returns host properties, otherwise returns device properties")
        .def(
            "setDeviceProperties",
            [](Pipeline& self, const DeviceArg& device, const DeviceProperties& properties) {
                DeviceProperties copy = properties;
                ReleasedInterpreterLock released;
                self.impl()->setDeviceProperties(device.device, std::move(copy));
            },
            py::arg("device"),
            py::arg("deviceProperties"),
            "Sets device properties of the given pipeline device")
        .def(
            "getDeviceProperties",
            [](Pipeline& self, const DeviceArg& device) {
                DeviceProperties properties;
                {
                    ReleasedInterpreterLock released;
                    properties = self.impl()->getDeviceProperties(device.device);
                }
                return properties;
            },
            py::arg("device"),
            "Gets device properties of the given pipeline device");

    // Device settings.
    pipeline
        .def(
            "setCameraTuningBlobPath",
            [](Pipeline& self, const std::filesystem::path& path) { self.impl()->setCameraTuningBlobPath(path); },
            py::arg("path"),
            "Set a camera IQ (Image Quality) tuning blob, used for all cameras")
        .def(
            "setCameraTuningBlobPath",
            [](Pipeline& self, vnt::CameraBoardSocket socket, const std::filesystem::path& path) { self.impl()->setCameraTuningBlobPath(socket, path); },
            py::arg("socket"),
            py::arg("path"),
            "Set a camera IQ (Image Quality) tuning blob, used for the camera on the given socket")
        .def(
            "setCameraTuningBlobPath",
            [](Pipeline& self, const DeviceArg& device, const std::filesystem::path& path) {
                self.impl()->setCameraTuningBlobPath(device.device, path);
            },
            py::arg("device"),
            py::arg("path"),
            "Set a camera IQ (Image Quality) tuning blob for the cameras of the given device")
        .def(
            "setCameraTuningBlobPath",
            [](Pipeline& self, const DeviceArg& device, vnt::CameraBoardSocket socket, const std::filesystem::path& path) {
                self.impl()->setCameraTuningBlobPath(device.device, socket, path);
            },
            py::arg("device"),
            py::arg("socket"),
            py::arg("path"),
            "Set a camera IQ (Image Quality) tuning blob for the camera on the given socket of the given device")
        .def(
            "setXLinkChunkSize", [](Pipeline& self, int size) { self.impl()->setXLinkChunkSize(size); }, py::arg("sizeBytes"), XLINK_CHUNK_DOC)
        .def(
            "setXLinkChunkSize",
            [](Pipeline& self, const DeviceArg& device, int size) { self.impl()->setXLinkChunkSize(device.device, size); },
            py::arg("device"),
            py::arg("sizeBytes"),
            XLINK_CHUNK_DOC)
        .def(
            "setSippBufferSize",
            [](Pipeline& self, int size) { self.impl()->setSippBufferSize(size); },
            py::arg("sizeBytes"),
            "SIPP (Signal Image Processing Pipeline) internal memory pool.")
        .def(
            "setSippBufferSize",
            [](Pipeline& self, const DeviceArg& device, int size) { self.impl()->setSippBufferSize(device.device, size); },
            py::arg("device"),
            py::arg("sizeBytes"),
            "SIPP (Signal Image Processing Pipeline) internal memory pool.")
        .def(
            "setSippDmaBufferSize",
            [](Pipeline& self, int size) { self.impl()->setSippDmaBufferSize(size); },
            py::arg("sizeBytes"),
            "SIPP (Signal Image Processing Pipeline) internal DMA memory pool.")
        .def(
            "setSippDmaBufferSize",
            [](Pipeline& self, const DeviceArg& device, int size) { self.impl()->setSippDmaBufferSize(device.device, size); },
            py::arg("device"),
            py::arg("sizeBytes"),
            "SIPP (Signal Image Processing Pipeline) internal DMA memory pool.")
        .def(
            "setAutoCalibrationMode",
            [](Pipeline& self, vnt::PipelineAutoCalibrationMode mode) { self.impl()->setAutoCalibrationMode(mode); },
            py::arg("mode"),
            "Set the automatic calibration mode")
        .def(
            "getAutoCalibrationMode", [](Pipeline& self) { return self.impl()->getAutoCalibrationMode(); }, "Get the automatic calibration mode");

    // Calibration and EEPROM data (the device forms release the lock around the core).
    pipeline
        .def(
            "isCalibrationDataAvailable",
            [](Pipeline& self) { return self.impl()->isCalibrationDataAvailable(); },
            "Whether calibration data is set for the pipeline")
        .def(
            "isCalibrationDataAvailable",
            [](Pipeline& self, const DeviceArg& device) {
                ReleasedInterpreterLock released;
                return self.impl()->isCalibrationDataAvailable(device.device);
            },
            py::arg("device"),
            "Whether calibration data is set for the given device")
        .def(
            "setEepromData",
            [](Pipeline& self, std::optional<vnt::EepromData> eepromData) { self.impl()->setEepromData(std::move(eepromData)); },
            py::arg("eepromData"),
            "Sets the EEPROM data sent with the pipeline; None clears it")
        .def(
            "setEepromData",
            [](Pipeline& self, const DeviceArg& device, std::optional<vnt::EepromData> eepromData) {
                ReleasedInterpreterLock released;
                self.impl()->setEepromData(device.device, std::move(eepromData));
            },
            py::arg("device"),
            py::arg("eepromData"),
            "Sets the EEPROM data of the given device; None clears it")
        .def(
            "getEepromData", [](Pipeline& self) { return self.impl()->getEepromData(); }, "The EEPROM data, or None when none is set")
        .def(
            "getEepromData",
            [](Pipeline& self, const DeviceArg& device) {
                std::optional<vnt::EepromData> data;
                {
                    ReleasedInterpreterLock released;
                    data = self.impl()->getEepromData(device.device);
                }
                return data;
            },
            py::arg("device"),
            "The EEPROM data of the given device, or None when none is set")
        .def(
            "getEepromId", [](Pipeline& self) { return self.impl()->getEepromId(); }, "Unique identifier of the EEPROM data in the pipeline")
        .def(
            "getEepromId",
            [](Pipeline& self, const DeviceArg& device) {
                ReleasedInterpreterLock released;
                return self.impl()->getEepromId(device.device);
            },
            py::arg("device"),
            "Unique identifier of the EEPROM data of the given device");

    // Automatic calibration and the cross-device calibration graph.
    pipeline
        .def(
            "setAutoCalibrationWorldConstraints",
            [](Pipeline& self, const vnt::WorldConstraints& constraints) { self.impl()->setAutoCalibrationWorldConstraints(constraints); },
            py::arg("constraints"),
            "Set the world constraints of automatic calibration")
        .def(
            "setAutoCalibrationWorldConstraintsFromJson",
            [](Pipeline& self, const std::string& json) {
                // Parsed first: a bad text leaves the previous constraints in place.
                auto constraints = vnt::WorldConstraints::fromJsonString(json);
                self.impl()->setAutoCalibrationWorldConstraints(std::move(constraints));
            },
            py::arg("json"),
            "Set the world constraints of automatic calibration from a JSON text")
        .def(
            "setAutoCalibrationWorldConstraintsFromFile",
            [](Pipeline& self, const std::filesystem::path& path) {
                auto constraints = vnt::WorldConstraints::fromFile(path);
                self.impl()->setAutoCalibrationWorldConstraints(std::move(constraints));
            },
            py::arg("path"),
            "Set the world constraints of automatic calibration from a JSON file")
        .def(
            "clearAutoCalibrationWorldConstraints",
            [](Pipeline& self) { self.impl()->clearAutoCalibrationWorldConstraints(); },
            "Clear the world constraints of automatic calibration")
        .def(
            "getAutoCalibrationWorldConstraints",
            [](Pipeline& self) { return self.impl()->getAutoCalibrationWorldConstraints(); },
            "The world constraints of automatic calibration, or None when none are set")
        .def(
            "setMultiDeviceCalibration",
            [](Pipeline& self, std::vector<vnt::MultiDeviceExtrinsics> graph) {
                ReleasedInterpreterLock released;
                self.impl()->setMultiDeviceCalibration(std::move(graph));
            },
            py::arg("graph"),
            "Set the cross-device calibration graph.\n\n"
            "Raises ValueError for an invalid graph structure (an edge without a source or\n"
            "target device id, an edge from a camera to itself, the same edge twice)")
        .def(
            "getMultiDeviceCalibration",
            [](Pipeline& self) { return self.impl()->getMultiDeviceCalibration(); },
            "The cross-device calibration graph, or None when none is set")
        .def(
            "clearMultiDeviceCalibration",
            [](Pipeline& self) {
                ReleasedInterpreterLock released;
                self.impl()->clearMultiDeviceCalibration();
            },
            "Clear the cross-device calibration graph");

    // Devices of the pipeline.
    pipeline
        .def(
            "getDefaultDevice", [](Pipeline& self) { return deviceToPython(self.getDefaultDevice()); }, "Get the default device")
        .def(
            "addDevice",
            [](Pipeline& self, const DeviceArg& device) { return deviceToPython(self.impl()->addDevice(device.device)); },
            py::arg("device"),
            "Add a device to the pipeline")
        .def(
            "addDevice",
            [](Pipeline& self, const std::string& idOrIpOrName) {
                std::shared_ptr<vnt::Device> device;
                {
                    ReleasedInterpreterLock released;
                    device = openDevice(vnt::DeviceInfo(idOrIpOrName));
                    self.impl()->addDevice(device);
                }
                return deviceToPython(device);
            },
            py::arg("idOrIpOrName"),
            "Connect to a device by id, IP or name and add it to the pipeline")
        .def(
            "getDevices", [](Pipeline& self) { return devicesToPython(self.getDevices()); }, "Get all devices of the pipeline")
        .def(
            "getDeviceState",
            [](Pipeline& self, const DeviceArg& device) { return self.impl()->getDeviceState(device.device); },
            py::arg("device"),
            "Get the state of a device of the pipeline")
        .def(
            "setDeviceStateCallback",
            [](Pipeline& self, py::function callback) {
                PythonCallable holder(std::move(callback));
                self.impl()->setDeviceStateCallback(
                    [holder = std::move(holder)](std::shared_ptr<vnt::Device> device, vnt::DeviceState state) {
                        if(!Py_IsInitialized() || Py_IsFinalizing()) return;
                        py::gil_scoped_acquire gil;
                        holder(deviceToPython(device), state);
                    });
            },
            py::arg("callback"),
            "Set a callback called with the device and its new state when a device changes state")
        .def(
            "setStopOnDeviceLoss",
            [](Pipeline& self, bool stop) { self.impl()->setStopOnDeviceLoss(stop); },
            py::arg("stop"),
            "Whether the pipeline stops when one of its devices is lost. Can be changed while\nthe pipeline runs")
        .def(
            "getStopOnDeviceLoss", [](Pipeline& self) { return self.impl()->getStopOnDeviceLoss(); }, "Whether the pipeline stops when one of its devices is lost");

    // Record, replay, debugging and state.
    pipeline
        .def(
            "isHolisticRecordEnabled", [](Pipeline& self) { return self.impl()->isHolisticRecordEnabled(); }, "Whether holistic record is enabled")
        .def(
            "isHolisticReplayEnabled", [](Pipeline& self) { return self.impl()->isHolisticReplayEnabled(); }, "Whether holistic replay is enabled")
        .def("isPipelineDebuggingEnabled", &Pipeline::isPipelineDebuggingEnabled, "Whether pipeline debugging is enabled")
        .def(
            "getPipelineStateOut", [](Pipeline& self) { return self.impl()->getPipelineStateOut(); }, "Queue on which pipeline states arrive")
        .def(
            "getPipelineStateRequest",
            [](Pipeline& self) { return self.impl()->getPipelineStateRequest(); },
            "Queue that takes pipeline state requests")
        .def(
            "enableHolisticRecord",
            [](Pipeline& self, const RecordConfig& config) { self.impl()->enableHolisticRecord(config); },
            py::arg("recordConfig"),
            "Record all messages of the pipeline")
        .def(
            "enableHolisticReplay",
            [](Pipeline& self, const std::string& path) { self.impl()->enableHolisticReplay(path); },
            py::arg("recordingPath"),
            "Replay the messages of a recording")
        .def("enablePipelineDebugging",
             &Pipeline::enablePipelineDebugging,
             py::arg("enable") = true,
             "Switches pipeline events and state tracking of every node on or off")
        .def("getPipelineState", &Pipeline::getPipelineState, "Query interface over the state of the pipeline's nodes");

    py::module_::import("atexit").attr("register")(py::cpp_function(&stopLivePipelines));
}

}  // namespace vantrel
