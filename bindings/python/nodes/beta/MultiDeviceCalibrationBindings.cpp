// The MultiDeviceCalibration host node of vantrel.beta.node.
#include <pybind11/stl.h>

#include "core/EnumHelpers.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/beta/MultiDeviceCalibration.hpp"

namespace py = pybind11;

namespace vantrel {

// Exposes the MultiDeviceCalibration host node to Python, using NodeUnit directly instead of the
// ParserUnit wrapper of the parser nodes. The class is declared with ThreadedHostNode as its base,
// the binding chain is passed on, and then the inputs, outputs and configuration methods are
// added. The board described in the docstring has 9 x 6 inner corners, which means 10 x 7 squares,
// or 40 x 28 cm at 4 cm each.
void MultiDeviceCalibrationBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::CameraBoardSocket;
    using vnt::Node;
    using vnt::beta::node::MultiDeviceCalibration;

    // Declarations.
    vantrel::NodeUnitOptions<MultiDeviceCalibration> options;
    // Has to be set before the unit is constructed, since the constructor receives the options. It
    // places the class in the beta node submodule; ParserUnit does the same for parsers in its
    // private options().
    options.scope = betaNodeSubmodule();
    vantrel::NodeUnit<MultiDeviceCalibration, vnt::node::ThreadedHostNode> unit(
        m,
        "MultiDeviceCalibration",
        vantrel::NodeKind::Host,
        "Estimates a metric calibration across several devices from synchronised camera\n"
        "images: the directed cross-device edges from a camera of one device to a camera\n"
        "of another. Configure it before the start command (cameras, sample count, known\n"
        "distances, initial guesses, stereo pairs, device calibrations); it runs once per\n"
        "cycle, sends a pure-data MultiDeviceCalibrationResult and a reset command permits\n"
        "another run. The calibration board is a chessboard of 9 x 6 inner corners with\n"
        "4 cm squares, its top-left square dark, seen whole by cameras of at least two\n"
        "devices at once.",
        options);

    // The methods below mention types such as sockets, extrinsics and the calibration handler.
    // Passing the chain on first gives their units the chance to register them before pybind11
    // renders signatures.
    passChainOn(m, callstack);

    // Definitions.
    unit.cls().def_property_readonly("sync", [](MultiDeviceCalibration& node) { return node.sync.get(); });
    // The explicit reference return type matters: without it the lambda would deduce a value and
    // refer to a copy of the map. reference_internal keeps the node alive while Python holds the
    // map.
    unit.cls().def_property_readonly(
        "inputs", [](MultiDeviceCalibration& node) -> Node::InputMap& { return node.inputs; }, py::return_value_policy::reference_internal);
    // The overload_casts pick one C++ overload each. pybind11 tries overloads in registration
    // order: the addCamera forms differ in argument count, the setInitialGuesses forms in argument
    // type and keyword (guesses or previous). A distance given without a unit is in centimetres,
    // so 30 means 30 cm and 0.3 means 3 mm.
    unit.endpoint("inputControl", &MultiDeviceCalibration::inputControl)
        .endpoint("syncInput", &MultiDeviceCalibration::syncInput)
        .endpoint("calibrationOutput", &MultiDeviceCalibration::calibrationOutput)
        .def("addCamera", py::overload_cast<Node::Output&>(&MultiDeviceCalibration::addCamera), py::arg("cameraOutput"))
        .def("addCamera",
             py::overload_cast<const std::string&, CameraBoardSocket, Node::Output&>(&MultiDeviceCalibration::addCamera),
             py::arg("deviceId"),
             py::arg("socket"),
             py::arg("cameraOutput"))
        .def("setSampleCount", &MultiDeviceCalibration::setSampleCount, py::arg("sampleCount"))
        .def("getSampleCount", &MultiDeviceCalibration::getSampleCount)
        .def("setKnownDistance",
             &MultiDeviceCalibration::setKnownDistance,
             py::arg("fromDeviceId"),
             py::arg("fromSocket"),
             py::arg("toDeviceId"),
             py::arg("toSocket"),
             py::arg("distance"),
             enumDefault("unit", vnt::LengthUnit::CENTIMETER))
        .def("setInitialGuess", &MultiDeviceCalibration::setInitialGuess, py::arg("guess"))
        .def("setInitialGuesses",
             py::overload_cast<const std::vector<vnt::MultiDeviceExtrinsics>&>(&MultiDeviceCalibration::setInitialGuesses),
             py::arg("guesses"))
        .def("setInitialGuesses",
             py::overload_cast<const vnt::beta::MultiDeviceCalibrationHandler&>(&MultiDeviceCalibration::setInitialGuesses),
             py::arg("previous"))
        .def("setStereoPair", &MultiDeviceCalibration::setStereoPair, py::arg("deviceId"), py::arg("leftSocket"), py::arg("rightSocket"))
        .def("setDeviceCalibration", &MultiDeviceCalibration::setDeviceCalibration, py::arg("deviceId"), py::arg("calibration"));
    // Called on NodeUnit itself, so the run-on-host pair that ParserUnit::finish binds first is
    // not added in this function.
    unit.finish();
}

}  // namespace vantrel
