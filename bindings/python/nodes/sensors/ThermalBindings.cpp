// The Thermal node unit: ThermalProperties and the device-only node Thermal.
#include "core/EnumHelpers.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/sensors/Thermal.hpp"

namespace py = pybind11;

namespace vantrel {

// Registers the thermal camera node, which runs on the device, together with its properties class.
// Both are declared and tied together before the chain is passed on, and their fields, endpoints
// and methods follow afterwards.
void ThermalBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::ThermalProperties;
    using vnt::node::Thermal;

    // Declarations.
    auto properties = declareProperties<ThermalProperties>(m, "ThermalProperties", "Specify properties for Thermal");
    NodeUnit<Thermal> unit(m, "Thermal", NodeKind::Device, "Thermal node.");
    // Ties ThermalProperties to this node's unit, so the properties class has to be declared
    // first.
    unit.adoptProperties(properties);

    // Splits declaration from definition: units further down can already refer to both classes.
    passChainOn(m, callstack);

    // Definitions. No constructor: properties come with their node.
    defineFields(properties,
                 Field{"initialConfig", &ThermalProperties::initialConfig, "Initial Thermal config"},
                 Field{"numFramesPool", &ThermalProperties::numFramesPool, "Num frames in output pool"},
                 Field{"boardSocket", &ThermalProperties::boardSocket, "Which socket will color camera use"},
                 Field{"fps", &ThermalProperties::fps, "Camera sensor FPS"});
    // cls() leaves the unit for the plain pybind11 class, so the endpoints below need a new
    // statement that starts from unit.
    unit.def("setFps", &Thermal::setFps, py::arg("fps"))
        .cls()
        .def_property_readonly(
            "initialConfig", [](Thermal& thermal) { return thermal.initialConfig; }, "Initial config to use for thermal sensor.");
    // Called without arguments from Python, build uses the AUTO socket and 25 fps. It returns a
    // reference, so further calls can be chained on the result.
    unit.endpoint("inputConfig", &Thermal::inputConfig)
        .endpoint("temperature", &Thermal::temperature, "Outputs FP16 (degC) thermal image.")
        .endpoint("color", &Thermal::color, "Outputs YUV422i grayscale thermal image.")
        .def("build",
             &Thermal::build,
             enumDefault("boardSocket", vnt::CameraBoardSocket::AUTO),
             py::arg("fps") = 25.0f,
             py::return_value_policy::reference_internal,
             "Build with a specific board socket and fps.")
        .def("getBoardSocket", &Thermal::getBoardSocket, "Retrieves which board socket to use\n\nReturns:\n    Board socket to use");
    // Closes the unit after its last member is registered.
    unit.finish();
}

}  // namespace vantrel
