// The AutoCalibration node unit: AutoCalibrationProperties and the host-capable node.
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include "core/FieldAccess.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/camera/AutoCalibration.hpp"

namespace py = pybind11;

namespace vantrel {

// Registers the AutoCalibrationProperties record and the AutoCalibration node with a Python
// module. Both classes are created before the callstack is passed on, and their members follow
// once the chain has run. The two expose initialConfig with different ownership: the record copies
// an assigned configuration, while the node shares the object with Python. The lambdas turn None
// into a type error that names the member, and the remaining methods are bound directly to the C++
// node.
void AutoCalibrationBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::AutoCalibrationConfig;
    using vnt::AutoCalibrationProperties;
    using vnt::node::AutoCalibration;

    // Declarations. The node has no Properties attribute.
    auto properties = vantrel::declareProperties<AutoCalibrationProperties>(m, "AutoCalibrationProperties");
    // HostCapable goes together with the setRunOnHost() and runOnHost() members added to this unit
    // below; the Camera unit is declared as Device and has neither.
    vantrel::NodeUnit<AutoCalibration> unit(m, "AutoCalibration", vantrel::NodeKind::HostCapable);

    // build() takes Camera nodes, and pybind11 shows their Python name in its signature only if
    // that class is registered before the def below runs.
    passChainOn(m, callstack);

    // Definitions.
    properties.def(py::init<>())
        .def_property(
            "initialConfig",
            [](AutoCalibrationProperties& self) -> AutoCalibrationConfig& { return self.initialConfig; },
            // A copy goes in: later changes to the assigned object stay out of the record.
            [](AutoCalibrationProperties& self, const AutoCalibrationConfig* config) {
                // pybind11 passes None to a pointer parameter as a null pointer, so the check has
                // to come before the dereference on the next line.
                if(config == nullptr) throw py::type_error("AutoCalibrationProperties.initialConfig must be an AutoCalibrationConfig, not None");
                // Writes into the existing member instead of replacing it. The getter hands out a
                // reference to that same member, so a configuration object read earlier from the
                // record shows the new values too.
                vantrel::assignMessage(self.initialConfig, *config);
            },
            py::return_value_policy::reference_internal);
    unit.def(
            "build",
            [](AutoCalibration& node, const std::shared_ptr<vnt::node::Camera>& cameraLeft, const std::shared_ptr<vnt::node::Camera>& cameraRight)
                -> AutoCalibration& {
                // None arrives as an empty shared_ptr. Either one being empty raises here, before
                // the node has been touched.
                if(!cameraLeft || !cameraRight) throw py::type_error("AutoCalibration.build needs two Camera nodes, not None");
                return node.build(cameraLeft, cameraRight);
            },
            py::arg("cameraLeft"),
            py::arg("cameraRight"),
            py::return_value_policy::reference)
        .setRunOnHost()
        .endpoint("output", &AutoCalibration::output)
        .property(
            "initialConfig",
            [](const AutoCalibration& node) { return node.getInitialConfig(); },
            // The node holds the given object itself (shared with Python), so later changes reach it.
            [](AutoCalibration& node, std::shared_ptr<AutoCalibrationConfig> config) {
                // An empty pointer is refused here, so this setter cannot leave the node without a
                // configuration.
                if(!config) throw py::type_error("AutoCalibration.initialConfig must be an AutoCalibrationConfig, not None");
                // The shared_ptr is moved, not the configuration: node and Python now own one
                // object. After node.initialConfig = cfg, a later change to cfg is seen by the
                // node, unlike the same assignment on the properties record.
                node.setInitialConfig(std::move(config));
            })
        .runOnHost()
        .def("setWorldConstraints",
             &AutoCalibration::setWorldConstraints,
             py::arg("constraints"),
             "Give the calibration a metric reference through fiducial markers in the scene,\nsee DynamicCalibration::setWorldConstraints(). Forwarded to the\n"
             "DynamicCalibration subnode; set before the pipeline is built.")
        .def("setWorldConstraintsFromJson",
             &AutoCalibration::setWorldConstraintsFromJson,
             py::arg("json"),
             "Same as setWorldConstraints() with the JSON form described in WorldConstraints.")
        .def("setWorldConstraintsFromFile",
             &AutoCalibration::setWorldConstraintsFromFile,
             py::arg("path"),
             "Same as setWorldConstraints() with the JSON form described in WorldConstraints\nread from a file.")
        .def("clearWorldConstraints",
             &AutoCalibration::clearWorldConstraints,
             "Remove the marker constraints again. Takes effect before the pipeline is built.")
        .def("getWorldConstraints", &AutoCalibration::getWorldConstraints, "The marker constraints set with setWorldConstraints(), or none.");
    unit.finish();
}

}  // namespace vantrel
