// The Gate node unit: GateProperties and the device-only node Gate with its
// shared initial configuration.
#include "core/FieldAccess.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/media/Gate.hpp"

namespace py = pybind11;

namespace vantrel {

namespace gate_unit {

using vnt::GateControl;
using vnt::node::Gate;

constexpr const char* GATE_DOC =
    "Gate node: forwards or drops the messages of its input. The gate can stay open\n"
    "indefinitely, stay closed, or open for a specific number of messages; GateControl\n"
    "messages on inputControl change it at run time.";
// The queue size and blocking mode quoted here are plain text with no link to the node's real
// settings. If the defaults of the input change in Gate, this text has to be changed by hand; the
// same goes for the control input below.
constexpr const char* INPUT_DOC =
    "Main data input. Any Buffer-derived message (such as ImgFrame or NNData) is\n"
    "forwarded to output while the gate is open and dropped while it is closed. Default queue\nsize: 1 Blocking: False";
constexpr const char* INPUT_CONTROL_DOC =
    "GateControl messages that open or close the gate, or let a given number of\nframes pass, at run time. Default queue size: 4";
constexpr const char* OUTPUT_DOC = "The messages the gate lets through, of the type they arrived with.";
constexpr const char* RUN_ON_HOST_DOC =
    "Check if the node is configured to run on the host.\n\nReturns:\n    True if running on host, false otherwise";

}  // namespace gate_unit

// Registers the record and the node, then gives both an initialConfig property with different
// ownership. The record returns a reference into itself and copies on assignment; the node hands
// out and accepts its own configuration object.
void GateBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace gate_unit;
    // Declarations.
    auto properties = vantrel::declareProperties<vnt::GateProperties>(m, "GateProperties", "Specify properties for Gate.");
    vantrel::NodeUnit<Gate> unit(m, "Gate", vantrel::NodeKind::Device, GATE_DOC);
    unit.adoptProperties(properties);

    // The record and the node are both registered before the chain continues; their properties and
    // endpoints follow once it returns.
    passChainOn(m, callstack);

    // Definitions.
    properties.def(py::init<>())
        .def_property(
            "initialConfig",
            [](vnt::GateProperties& self) -> GateControl& { return self.initialConfig; },
            // A copy goes in: later changes to the assigned object stay out of the record.
            [](vnt::GateProperties& self, const GateControl* config) {
                // Taking a pointer lets None arrive as nullptr, so it can be refused with a
                // TypeError that names the property. The check comes before the assignment, so a
                // refused value leaves the record unchanged.
                if(config == nullptr) throw py::type_error("GateProperties.initialConfig must be a GateControl, not None");
                // Writes into the existing member instead of replacing it, so a reference Python
                // obtained earlier from the getter shows the new contents. The reference_internal
                // policy keeps the record alive for as long as such a reference exists.
                vantrel::assignMessage(self.initialConfig, *config);
            },
            py::return_value_policy::reference_internal);
    unit.endpoint("input", &Gate::input, INPUT_DOC)
        .property(
            "initialConfig",
            [](Gate& gate) { return gate.initialConfig; },
            // The node holds the given object itself (shared with Python), so later changes reach it.
            [](Gate& gate, std::shared_ptr<GateControl> config) {
                // For a shared_ptr parameter, None arrives as an empty pointer. Refusing it here
                // means the node keeps its previous configuration and an assignment can't leave it
                // without one.
                if(!config) throw py::type_error("Gate.initialConfig must be a GateControl, not None");
                // Moving hands over this parameter's share of the ownership. The previous
                // configuration object is released by the node, and lives on only if Python or
                // another owner still holds it.
                gate.initialConfig = std::move(config);
            },
            "Initial config of the node.")
        .endpoint("inputControl", &Gate::inputControl, INPUT_CONTROL_DOC)
        .runOnHost(RUN_ON_HOST_DOC)
        .setRunOnHost(node_doc::SET_RUN_ON_HOST)
        .endpoint("output", &Gate::output, OUTPUT_DOC);
    unit.finish();
}

}  // namespace vantrel
