// The DynamicCalibration node unit: DynamicCalibrationProperties and the host-capable node.
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/camera/DynamicCalibration.hpp"

namespace py = pybind11;

namespace vantrel {

// Follows the same two phases as the camera nodes, declaring first, then calling passChainOn() and
// then defining. No enums or nested types are involved, so the unit can declare its own properties
// class.
void DynamicCalibrationBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::node::DynamicCalibration;
    using vnt::node::Sync;

    // Declarations.
    vantrel::NodeUnit<DynamicCalibration> unit(m, "DynamicCalibration", vantrel::NodeKind::HostCapable);
    // The class is created by the unit itself, with no separate handle kept. No fields are
    // attached to it in this method.
    unit.properties<vnt::DynamicCalibrationProperties>("DynamicCalibrationProperties", "Specify properties for Dynamic calibration.");

    // The node and its properties class are both declared by this point, while the signatures
    // below are still to be written.
    passChainOn(m, callstack);

    // Definitions.
    unit.endpoint("qualityOutput", &DynamicCalibration::qualityOutput)
        .endpoint("coverageOutput", &DynamicCalibration::coverageOutput)
        .endpoint("metricsOutput", &DynamicCalibration::metricsOutput)
        .endpoint("calibrationOutput", &DynamicCalibration::calibrationOutput)
        .endpoint("inputControl", &DynamicCalibration::inputControl);
    // The explicit reference return types matter: without them each lambda would return by value,
    // and Python would get a copy instead of the node's own input or map. reference_internal also
    // keeps the node alive for as long as Python holds one of these references, so they cannot
    // outlive their owner.
    unit.cls()
        .def_property_readonly("sync", [](DynamicCalibration& node) { return node.sync.get(); })
        .def_property_readonly(
            "inputs", [](DynamicCalibration& node) -> vnt::Node::InputMap& { return node.inputs; }, py::return_value_policy::reference_internal)
        .def_property_readonly(
            "left", [](DynamicCalibration& node) -> vnt::Node::Input& { return node.left; }, py::return_value_policy::reference_internal)
        .def_property_readonly(
            "right", [](DynamicCalibration& node) -> vnt::Node::Input& { return node.right; }, py::return_value_policy::reference_internal)
        .def_property_readonly(
            "rgb", [](DynamicCalibration& node) -> vnt::Node::Input& { return node.rgb; }, py::return_value_policy::reference_internal);
    // The three setters take the constraints as an object, as JSON or from a file. The filesystem
    // header included above is what lets pybind11 turn a Python str or path object into a
    // std::filesystem::path. Likewise, stl.h lets an empty std::optional reach Python as None.
    unit.setRunOnHost("Specify whether to run on host or device By default, the node will run on host\non ZQV2 and on device on ZQV4.")
        .runOnHost()
        .def("setWorldConstraints",
             &DynamicCalibration::setWorldConstraints,
             py::arg("constraints"),
             "Give the calibration a metric reference through fiducial markers in the scene.\n\n"
             "The constraints refine the camera orientations from measured marker distances\n"
             "and printed marker sizes while keeping the camera centres and baseline lengths.\n"
             "A frame set enters the calibration only when every marker the constraints refer\n"
             "to is seen by at least two cameras; otherwise the CoverageData message on\n"
             "coverageOutput names the missing markers in its markers block. Set before the\n"
             "pipeline is built.")
        .def("setWorldConstraintsFromJson",
             &DynamicCalibration::setWorldConstraintsFromJson,
             py::arg("json"),
             "Same as setWorldConstraints() with the JSON form described in WorldConstraints.")
        .def("setWorldConstraintsFromFile",
             &DynamicCalibration::setWorldConstraintsFromFile,
             py::arg("path"),
             "Same as setWorldConstraints() with the JSON form described in WorldConstraints\nread from a file.")
        .def("clearWorldConstraints",
             &DynamicCalibration::clearWorldConstraints,
             "Remove the marker constraints again. Takes effect before the pipeline is built.")
        .def("getWorldConstraints", &DynamicCalibration::getWorldConstraints, "The marker constraints set with setWorldConstraints(), or none.");
    // Closes the unit once the properties, host switches and constraint methods are all in place.
    unit.finish();
}

}  // namespace vantrel
