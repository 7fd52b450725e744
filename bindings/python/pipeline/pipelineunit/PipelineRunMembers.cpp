// The pipeline's construction (host-only or with a device), the implicit
// pipeline of `with` blocks, its nodes (`create` is in PipelineCreateMembers.cpp)
// and the run (start, run, wait, stop, tasks).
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
#include <utility>
#include <vector>

#include <pybind11/stl.h>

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

namespace vantrel {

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
        .def("add", &Pipeline::add, py::keep_alive<1, 2>());
    defineCreate(pipeline);
    pipeline.def("remove", &Pipeline::remove, py::arg("node"), "Removes a node from pipeline")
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
