// Node states and the pipeline state message. Container fields hand out
// views that co-own their elements (a view stays valid after the container
// is assigned anew); record fields are views into their owner.
#include <pybind11/stl.h>

#include "core/JsonConversion.hpp"
#include "core/RegistrationUnits.hpp"
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/pipeline/PipelineState.hpp"

namespace vantrel {

namespace py = pybind11;

void PipelineStateBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::NodeState;
    using vnt::PipelineState;

    // Declarations.
    py::class_<NodeState> nodeState(m, "NodeState", "");
    py::class_<NodeState::DurationEvent> durationEvent(nodeState, "DurationEvent", "");
    py::class_<NodeState::DurationStats> durationStats(nodeState, "DurationStats", "");
    py::class_<NodeState::Timing> timing(nodeState, "Timing", "");
    py::class_<NodeState::QueueStats> queueStats(nodeState, "QueueStats", "");
    py::class_<NodeState::InputQueueState> inputQueueState(nodeState, "InputQueueState", "");
    py::class_<NodeState::OutputQueueState> outputQueueState(nodeState, "OutputQueueState", "");
    auto pipelineState = declareMessage<PipelineState, vnt::Buffer>(m, "PipelineState", vnt::DatatypeEnum::PipelineState, "Pipeline event message.");
    auto inputQueueStateState = declareEnum<NodeState::InputQueueState::State>(inputQueueState, "State");
    defineEnumMembers(inputQueueStateState, {{"IDLE", NodeState::InputQueueState::State::IDLE},
                                             {"WAITING", NodeState::InputQueueState::State::WAITING},
                                             {"BLOCKED", NodeState::InputQueueState::State::BLOCKED}});
    auto outputQueueStateState = declareEnum<NodeState::OutputQueueState::State>(outputQueueState, "State");
    defineEnumMembers(outputQueueStateState, {{"IDLE", NodeState::OutputQueueState::State::IDLE},
                                              {"SENDING", NodeState::OutputQueueState::State::SENDING}});
    auto nodeStateState = declareEnum<NodeState::State>(nodeState, "State");
    defineEnumMembers(nodeStateState, {{"IDLE", NodeState::State::IDLE},
                                       {"GETTING_INPUTS", NodeState::State::GETTING_INPUTS},
                                       {"PROCESSING", NodeState::State::PROCESSING},
                                       {"SENDING_OUTPUTS", NodeState::State::SENDING_OUTPUTS},
                                       {"FAILED", NodeState::State::FAILED}});

    passChainOn(m, callstack);

    // Definitions.
    durationEvent.def(py::init<>())
        .def("__repr__", &NodeState::DurationEvent::str)
        .def_readwrite("startEvent", &NodeState::DurationEvent::startEvent, "")
        .def_readwrite("durationUs", &NodeState::DurationEvent::durationUs, "");

    using Stats = NodeState::DurationStats;
    durationStats.def(py::init<>())
        .def("__repr__", &Stats::str)
        .def_readwrite("minMicros", &Stats::minMicros, "")
        .def_readwrite("maxMicros", &Stats::maxMicros, "")
        .def_readwrite("averageMicrosRecent", &Stats::averageMicrosRecent, "")
        .def_readwrite("stdDevMicrosRecent", &Stats::stdDevMicrosRecent, "")
        .def_readwrite("minMicrosRecent", &Stats::minMicrosRecent, "")
        .def_readwrite("maxMicrosRecent", &Stats::maxMicrosRecent, "")
        .def_readwrite("medianMicrosRecent", &Stats::medianMicrosRecent, "");

    timing.def(py::init<>())
        .def("__repr__", &NodeState::Timing::str)
        .def_readwrite("fps", &NodeState::Timing::fps, "")
        .def_readwrite("durationStats", &NodeState::Timing::durationStats, "")
        .def("isValid", &NodeState::Timing::isValid, "");

    queueStats.def(py::init<>())
        .def("__repr__", &NodeState::QueueStats::str)
        .def_readwrite("maxQueued", &NodeState::QueueStats::maxQueued, "")
        .def_readwrite("minQueuedRecent", &NodeState::QueueStats::minQueuedRecent, "")
        .def_readwrite("maxQueuedRecent", &NodeState::QueueStats::maxQueuedRecent, "")
        .def_readwrite("medianQueuedRecent", &NodeState::QueueStats::medianQueuedRecent, "");

    inputQueueState.def(py::init<>())
        .def("__repr__", &NodeState::InputQueueState::str)
        .def_readwrite("state", &NodeState::InputQueueState::state, "")
        .def_readwrite("numQueued", &NodeState::InputQueueState::numQueued, "")
        .def_readwrite("timing", &NodeState::InputQueueState::timing, "")
        .def_readwrite("queueStats", &NodeState::InputQueueState::queueStats, "")
        .def("isValid", &NodeState::InputQueueState::isValid, "");

    outputQueueState.def(py::init<>())
        .def("__repr__", &NodeState::OutputQueueState::str)
        .def_readwrite("state", &NodeState::OutputQueueState::state, "")
        .def_readwrite("timing", &NodeState::OutputQueueState::timing, "")
        .def("isValid", &NodeState::OutputQueueState::isValid, "");

    nodeState.def(py::init<>()).def("__repr__", &NodeState::str).def_readwrite("state", &NodeState::state, "");
    defineFields(nodeState,
                 Field{"events", &NodeState::events, ""},
                 Field{"inputStates", &NodeState::inputStates, ""},
                 Field{"outputStates", &NodeState::outputStates, ""});
    nodeState.def_readwrite("inputsGetTiming", &NodeState::inputsGetTiming, "")
        .def_readwrite("outputsSendTiming", &NodeState::outputsSendTiming, "")
        .def_readwrite("mainLoopTiming", &NodeState::mainLoopTiming, "");
    defineFields(nodeState, Field{"otherTimings", &NodeState::otherTimings, ""});

    pipelineState.def(py::init<>()).def("__repr__", &PipelineState::str);
    defineFields(pipelineState, Field{"nodeStates", &PipelineState::nodeStates, ""});
    pipelineState.def_readwrite("configSequenceNum", &PipelineState::configSequenceNum, "")
        .def(
            "toJson", [](const PipelineState& self) { return vantrel::fromJson(self.toJson(), "The pipeline state's JSON"); }, "");
}

}  // namespace vantrel
