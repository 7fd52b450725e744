// The MessageDemux node unit: MessageDemuxProperties and the host-capable node MessageDemux.
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/media/MessageDemux.hpp"

namespace py = pybind11;

namespace vantrel {

namespace messagedemux_unit {

using vnt::node::MessageDemux;

constexpr const char* SET_PROCESSOR_DOC =
    "Set on which processor the node should run (ZQV2 only)\n\n"
    "Parameter ``type``:\n    Processor type - Leon CSS or Leon MSS";
constexpr const char* GET_PROCESSOR_DOC = "Get on which processor the node should run\n\nReturns:\n    Processor type - Leon CSS or Leon MSS";
constexpr const char* SET_RUN_ON_HOST_DOC = "Specify whether to run on host or device By default, the node will run on\ndevice.";

}  // namespace messagedemux_unit

void MessageDemuxBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace messagedemux_unit;
    // Declarations.
    vantrel::NodeUnit<MessageDemux> unit(m, "MessageDemux", vantrel::NodeKind::HostCapable);
    auto properties = unit.properties<vnt::MessageDemuxProperties>("MessageDemuxProperties", "Specify properties for MessageDemux.");

    passChainOn(m, callstack);

    // Definitions.
    properties.def_readwrite("processor", &vnt::MessageDemuxProperties::processor, "Which processor should execute the node.");
    unit.endpoint("outputs", &MessageDemux::outputs, "A map of outputs, where keys are same as in the input MessageGroup")
        .endpoint("input", &MessageDemux::input, "Input message of type MessageGroup")
        .def("setProcessor", &MessageDemux::setProcessor, SET_PROCESSOR_DOC)
        .def("getProcessor", &MessageDemux::getProcessor, GET_PROCESSOR_DOC)
        .setRunOnHost(SET_RUN_ON_HOST_DOC)
        .runOnHost("Check if the node is set to run on host");
    unit.finish();
}

}  // namespace vantrel
