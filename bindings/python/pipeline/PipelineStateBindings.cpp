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

// Works in two phases around passChainOn: first every class and enum is registered, then
// constructors, fields and methods are added. Because all the record classes exist before the
// first field is defined, the definitions can refer to one another in any order.
void PipelineStateBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::NodeState;
    using vnt::PipelineState;

    // Declarations.
    py::class_<NodeState> nodeState(m, "NodeState", "");
    // This and the next five classes take nodeState as their scope, so it has to be constructed
    // before them; in Python they read as NodeState.Timing, NodeState.QueueStats and so on.
    py::class_<NodeState::DurationEvent> durationEvent(nodeState, "DurationEvent", "");
    py::class_<NodeState::DurationStats> durationStats(nodeState, "DurationStats", "");
    py::class_<NodeState::Timing> timing(nodeState, "Timing", "");
    py::class_<NodeState::QueueStats> queueStats(nodeState, "QueueStats", "");
    py::class_<NodeState::InputQueueState> inputQueueState(nodeState, "InputQueueState", "");
    py::class_<NodeState::OutputQueueState> outputQueueState(nodeState, "OutputQueueState", "");
    auto pipelineState = declareMessage<PipelineState, vnt::Buffer>(m, "PipelineState", vnt::DatatypeEnum::PipelineState, "Pipeline event message.");
    // Three enums share the Python name State without clashing, since each has its own scope:
    // NodeState.InputQueueState.State, NodeState.OutputQueueState.State and NodeState.State.
    auto inputQueueStateState = declareEnum<NodeState::InputQueueState::State>(inputQueueState, "State");
    // Members are filled in before the chain is passed on, so units further along it can already
    // use the values and not just the type.
    defineEnumMembers(inputQueueStateState, {{"IDLE", NodeState::InputQueueState::State::IDLE},
                                             {"WAITING", NodeState::InputQueueState::State::WAITING},
                                             {"BLOCKED", NodeState::InputQueueState::State::BLOCKED}});
    // Shares only IDLE with the input queue's enum. Values of the two are separate types, so code
    // handling both kinds of queue has to pick the enum by the queue's direction.
    auto outputQueueStateState = declareEnum<NodeState::OutputQueueState::State>(outputQueueState, "State");
    defineEnumMembers(outputQueueStateState, {{"IDLE", NodeState::OutputQueueState::State::IDLE},
                                              {"SENDING", NodeState::OutputQueueState::State::SENDING}});
    // FAILED exists only at node level; neither queue enum has a counterpart.
    auto nodeStateState = declareEnum<NodeState::State>(nodeState, "State");
    defineEnumMembers(nodeStateState, {{"IDLE", NodeState::State::IDLE},
                                       {"GETTING_INPUTS", NodeState::State::GETTING_INPUTS},
                                       {"PROCESSING", NodeState::State::PROCESSING},
                                       {"SENDING_OUTPUTS", NodeState::State::SENDING_OUTPUTS},
                                       {"FAILED", NodeState::State::FAILED}});

    // From here on the remaining units register their types, which lets the signatures written
    // below show Python names for them.
    passChainOn(m, callstack);

    // Definitions.
    durationEvent.def(py::init<>())
        .def("__repr__", &NodeState::DurationEvent::str);
    defineFields(durationEvent,
                 Field{"startEvent", &NodeState::DurationEvent::startEvent, ""},
                 Field{"durationUs", &NodeState::DurationEvent::durationUs, ""});

    using Stats = NodeState::DurationStats;
    durationStats.def(py::init<>())
        .def("__repr__", &Stats::str);
    // Minimum and maximum come in two forms, with and without the Recent suffix, while average,
    // standard deviation and median exist only as Recent figures.
    defineFields(durationStats,
                 Field{"minMicros", &Stats::minMicros, ""},
                 Field{"maxMicros", &Stats::maxMicros, ""},
                 Field{"averageMicrosRecent", &Stats::averageMicrosRecent, ""},
                 Field{"stdDevMicrosRecent", &Stats::stdDevMicrosRecent, ""},
                 Field{"minMicrosRecent", &Stats::minMicrosRecent, ""},
                 Field{"maxMicrosRecent", &Stats::maxMicrosRecent, ""},
                 Field{"medianMicrosRecent", &Stats::medianMicrosRecent, ""});

    timing.def(py::init<>())
        .def("__repr__", &NodeState::Timing::str);
    // durationStats is a record inside a record: reading it gives a view, so setting
    // timing.durationStats.minMicros changes the timing itself and not a copy.
    defineFields(timing,
                 Field{"fps", &NodeState::Timing::fps, ""},
                 Field{"durationStats", &NodeState::Timing::durationStats, ""});
    // Bound as a method, not a property. Python code has to call it, because the bare attribute
    // timing.isValid is a bound method and so true in any condition.
    timing.def("isValid", &NodeState::Timing::isValid, "");

    queueStats.def(py::init<>())
        .def("__repr__", &NodeState::QueueStats::str);
    // maxQueued is the one figure here without the Recent suffix.
    defineFields(queueStats,
                 Field{"maxQueued", &NodeState::QueueStats::maxQueued, ""},
                 Field{"minQueuedRecent", &NodeState::QueueStats::minQueuedRecent, ""},
                 Field{"maxQueuedRecent", &NodeState::QueueStats::maxQueuedRecent, ""},
                 Field{"medianQueuedRecent", &NodeState::QueueStats::medianQueuedRecent, ""});

    inputQueueState.def(py::init<>())
        .def("__repr__", &NodeState::InputQueueState::str);
    // The state field and the State enum differ only in case: on an instance, state is the current
    // value and State is the enum type.
    defineFields(inputQueueState,
                 Field{"state", &NodeState::InputQueueState::state, ""},
                 Field{"numQueued", &NodeState::InputQueueState::numQueued, ""},
                 Field{"timing", &NodeState::InputQueueState::timing, ""},
                 Field{"queueStats", &NodeState::InputQueueState::queueStats, ""});
    inputQueueState.def("isValid", &NodeState::InputQueueState::isValid, "");

    outputQueueState.def(py::init<>())
        .def("__repr__", &NodeState::OutputQueueState::str);
    // An output queue has neither numQueued nor queueStats, so code that walks inputs and outputs
    // alike can rely only on state, timing and isValid.
    defineFields(outputQueueState,
                 Field{"state", &NodeState::OutputQueueState::state, ""},
                 Field{"timing", &NodeState::OutputQueueState::timing, ""});
    outputQueueState.def("isValid", &NodeState::OutputQueueState::isValid, "");

    nodeState.def(py::init<>()).def("__repr__", &NodeState::str);
    // With pybind11's stock STL casters, each read of a container field would build a fresh Python
    // copy and edits to it would be lost. The views avoid that, but one taken before the field is
    // assigned anew goes on showing the old elements.
    defineFields(nodeState,
                 Field{"state", &NodeState::state, ""},
                 Field{"events", &NodeState::events, ""},
                 Field{"inputStates", &NodeState::inputStates, ""},
                 Field{"outputStates", &NodeState::outputStates, ""},
                 Field{"inputsGetTiming", &NodeState::inputsGetTiming, ""},
                 Field{"outputsSendTiming", &NodeState::outputsSendTiming, ""},
                 Field{"mainLoopTiming", &NodeState::mainLoopTiming, ""},
                 Field{"otherTimings", &NodeState::otherTimings, ""});

    pipelineState.def(py::init<>()).def("__repr__", &PipelineState::str);
    defineFields(pipelineState,
                 Field{"nodeStates", &PipelineState::nodeStates, ""},
                 Field{"configSequenceNum", &PipelineState::configSequenceNum, ""});
    // The lambda is there for the conversion: the native toJson result goes through fromJsonObject
    // to become a Python object, with the text naming the source of the JSON. Binding the member
    // function directly would skip that step. It captures nothing, so each call converts again.
    pipelineState
        .def(
            "toJson", [](const PipelineState& self) { return vantrel::fromJsonObject(self.toJson(), "The pipeline state's JSON"); }, "");
}

}  // namespace vantrel
