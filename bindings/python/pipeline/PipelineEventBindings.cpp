/*
 * Exposes the pipeline event message to Python, with its three enums nested inside the message
 * class. The class and enums are declared first, the chain is passed on, and only then are enum
 * members, constructor and fields added.
 */
#include <optional>

#include <pybind11/stl.h>

#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/PipelineEvent.hpp"

namespace vantrel {

namespace py = pybind11;

void PipelineEventBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::PipelineEvent;

    // Declarations.
    auto pipelineEvent = declareMessage<PipelineEvent, vnt::Buffer>(m, "PipelineEvent", vnt::DatatypeEnum::PipelineEvent, "Pipeline event message.");
    // The message class is the scope here, so Python sees PipelineEvent.Type and not a
    // module-level Type.
    auto type = declareEnum<PipelineEvent::Type>(pipelineEvent, "Type");
    auto interval = declareEnum<PipelineEvent::Interval>(pipelineEvent, "Interval");
    auto status = declareEnum<PipelineEvent::Status>(pipelineEvent, "Status");

    // Units run by this call can already name the four types in their signatures, but the enums
    // have no members until it returns.
    passChainOn(m, callstack);

    // Definitions.
    defineEnumMembers(type, {{"CUSTOM", PipelineEvent::Type::CUSTOM},
                             {"LOOP", PipelineEvent::Type::LOOP},
                             {"INPUT", PipelineEvent::Type::INPUT},
                             {"OUTPUT", PipelineEvent::Type::OUTPUT},
                             {"INPUT_BLOCK", PipelineEvent::Type::INPUT_BLOCK},
                             {"OUTPUT_BLOCK", PipelineEvent::Type::OUTPUT_BLOCK}});
    // START and END mark the two ends of an interval; NONE is the value for an event that is
    // neither.
    defineEnumMembers(interval, {{"NONE", PipelineEvent::Interval::NONE},
                                 {"START", PipelineEvent::Interval::START},
                                 {"END", PipelineEvent::Interval::END}});
    defineEnumMembers(status, {{"SUCCESS", PipelineEvent::Status::SUCCESS},
                               {"BLOCKED", PipelineEvent::Status::BLOCKED},
                               {"CANCELLED", PipelineEvent::Status::CANCELLED}});

    pipelineEvent.def(py::init<>())
        .def("__repr__", &PipelineEvent::str);
    // The status, interval and type fields hold the enums declared above and rely on those
    // registrations to be converted when Python reads or assigns them.
    defineFields(pipelineEvent,
                 Field{"nodeId", &PipelineEvent::nodeId, ""},
                 Field{"status", &PipelineEvent::status, ""},
                 Field{"queueSize", &PipelineEvent::queueSize, ""},
                 Field{"interval", &PipelineEvent::interval, ""},
                 Field{"type", &PipelineEvent::type, ""},
                 Field{"source", &PipelineEvent::source, ""});
}

}  // namespace vantrel
