// The pipeline state API: queries over the state of a pipeline's nodes, run
// with the interpreter lock released (they wait for the nodes' answers).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pybind11/chrono.h>
#include <pybind11/stl.h>

#include "core/InterpreterLock.hpp"
#include "core/PythonCallable.hpp"
#include "pipeline/pipelineunit/PipelineUnitTypes.hpp"
#include "vantrel/pipeline/PipelineState.hpp"

namespace vantrel {

using vnt::Node;

// Binds the state queries at three levels: the pipeline, a group of nodes and a single node. The
// summary, detailed and similar calls get the lock released through a shared guard. stateAsync
// does not use that guard, because it handles a Python callable before it enters the core, so it
// releases the lock only around the core call.
void defineStateApi(PipelineUnitTypes& t) {
    auto& pipelineStateApi = t.pipelineStateApi;
    auto& nodesStateApi = t.nodesStateApi;
    auto& nodeStateApi = t.nodeStateApi;
    pipelineStateApi.def("nodes", py::overload_cast<>(&vnt::PipelineStateApi::nodes, py::const_))
        .def(
            "stateAsync",
            [](vnt::PipelineStateApi& self, std::optional<py::function> callback, py::none) {
                // Stays empty when the caller passes None, and the core then receives an empty
                // function. The callback argument has no default, so None must be written out.
                std::function<void(const vnt::PipelineState&)> wrapped;
                if(callback) {
                    // Copied and dropped by the core with the lock taken (PythonCallable).
                    PythonCallable holder(std::move(*callback));
                    wrapped = [holder = std::move(holder)](const vnt::PipelineState& state) {
                        // The state arrives as a reference, while the Python object made from it
                        // may be kept by the callback, so the callback gets its own copy.
                        holder(std::make_shared<vnt::PipelineState>(state));
                    };
                }
                callWithoutLock([&] { self.stateAsync(std::move(wrapped)); });
            },
            py::arg("callback"), py::arg("config") = py::none())
        .def("nodes", py::overload_cast<const std::vector<Node::Id>&>(&vnt::PipelineStateApi::nodes, py::const_), py::arg("nodeIds"))
        .def("nodes", py::overload_cast<Node::Id>(&vnt::PipelineStateApi::nodes, py::const_), py::arg("nodeId"));

    const ReleaseLock release;
    nodesStateApi.def("summary", &vnt::NodesStateApi::summary, release)
        .def("detailed", &vnt::NodesStateApi::detailed, release)
        .def("outputs", &vnt::NodesStateApi::outputs, release)
        .def("inputs", &vnt::NodesStateApi::inputs, release)
        .def("otherTimings", &vnt::NodesStateApi::otherTimings, release);

    using NSA = vnt::NodeStateApi;
    // pybind11 tries overloads in the order of definition. Its vector conversion refuses a str, so
    // outputs("x") passes over the list overload and reaches the single-name one instead of being
    // read as a list of characters.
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
}

}  // namespace vantrel
