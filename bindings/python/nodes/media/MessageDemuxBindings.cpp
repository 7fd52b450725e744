// The MessageDemux node unit: MessageDemuxProperties and the host-capable node MessageDemux.
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/media/MessageDemux.hpp"

namespace py = pybind11;

namespace vantrel {

// Declares the node and its record, passes the chain on, then attaches the record's one field and
// the node's outputs map, input, and processor and host settings.
void MessageDemuxBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::node::MessageDemux;
    // Declarations.
    vantrel::NodeUnit<MessageDemux> unit(m, "MessageDemux", vantrel::NodeKind::HostCapable);
    // Here the node's unit creates the record itself, so the node must be declared first and no
    // separate adoptProperties call is needed.
    auto properties = unit.properties<vnt::MessageDemuxProperties>("MessageDemuxProperties", "Specify properties for MessageDemux.");

    passChainOn(m, callstack);

    // Definitions.
    defineFields(properties,
                 Field{"processor", &vnt::MessageDemuxProperties::processor, "Which processor should execute the node."});
    // These pointers to members tie each Python name to a C++ member, so a renamed member fails to
    // compile.
    unit.endpoint("outputs", &MessageDemux::outputs, "A map of outputs, where keys are same as in the input MessageGroup")
        .endpoint("input", &MessageDemux::input, "Input message of type MessageGroup")
        .def("setProcessor", &MessageDemux::setProcessor, node_doc::SET_PROCESSOR)
        .def("getProcessor", &MessageDemux::getProcessor, node_doc::GET_PROCESSOR)
        .setRunOnHost(node_doc::SET_RUN_ON_HOST)
        .runOnHost("Check if the node is set to run on host");
    unit.finish();
}

}  // namespace vantrel
