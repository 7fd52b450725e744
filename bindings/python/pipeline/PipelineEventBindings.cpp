#include <optional>

#include <pybind11/stl.h>

#include "core/RegistrationUnits.hpp"
#include "messages/PyMessage.hpp"
#include "vantrel/pipeline/PipelineEvent.hpp"

namespace vantrel {

namespace py = pybind11;

void PipelineEventBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::PipelineEvent;

    // Declarations.
    py::classh<PipelineEvent, vnt::Buffer, vnt::Py<PipelineEvent>> pipelineEvent(m, "PipelineEvent", "Pipeline event message.");
    py::enum_<PipelineEvent::Type> type(pipelineEvent, "Type");
    py::enum_<PipelineEvent::Interval> interval(pipelineEvent, "Interval");
    py::enum_<PipelineEvent::Status> status(pipelineEvent, "Status");

    passChainOn(m, callstack);

    // Definitions.
    type.value("CUSTOM", PipelineEvent::Type::CUSTOM)
        .value("LOOP", PipelineEvent::Type::LOOP)
        .value("INPUT", PipelineEvent::Type::INPUT)
        .value("OUTPUT", PipelineEvent::Type::OUTPUT)
        .value("INPUT_BLOCK", PipelineEvent::Type::INPUT_BLOCK)
        .value("OUTPUT_BLOCK", PipelineEvent::Type::OUTPUT_BLOCK);
    interval.value("NONE", PipelineEvent::Interval::NONE)
        .value("START", PipelineEvent::Interval::START)
        .value("END", PipelineEvent::Interval::END);
    status.value("SUCCESS", PipelineEvent::Status::SUCCESS)
        .value("BLOCKED", PipelineEvent::Status::BLOCKED)
        .value("CANCELLED", PipelineEvent::Status::CANCELLED);

    pipelineEvent.def(py::init<>())
        .def("__repr__", &PipelineEvent::str)
        .def_readwrite("nodeId", &PipelineEvent::nodeId, "")
        .def_readwrite("status", &PipelineEvent::status, "")
        .def_readwrite("queueSize", &PipelineEvent::queueSize, "")
        .def_readwrite("interval", &PipelineEvent::interval, "")
        .def_readwrite("type", &PipelineEvent::type, "")
        .def_readwrite("source", &PipelineEvent::source, "");
}

}  // namespace vantrel
