// The GPUStereo node unit: GPUStereoProperties and the device node.
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/depth/NeuralDepth.hpp"

namespace py = pybind11;

namespace vantrel {

// Declares the properties class and the node, passes the chain on, then fills both classes. The
// properties class comes first because the unit adopts it right after the node is declared, and
// both exist before any method signature that mentions them is generated.
void GPUStereoBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::GPUStereoProperties;
    using vnt::node::GPUStereo;

    // Declarations.
    auto properties = declareProperties<GPUStereoProperties>(m, "GPUStereoProperties", "");
    NodeUnit<GPUStereo> unit(m, "GPUStereo", NodeKind::Device,
                             "GPU-accelerated stereo depth node for ZQV4.\n\n"
                             "Computes disparity and depth maps from a synchronized stereo camera pair using\n"
                             "OpenCL on the Adreno GPU. Supports both rectified and unrectified inputs\n(controlled via setRectification).");
    // Ties the properties class to this node's unit. It needs both objects, so it can only follow
    // the two declarations.
    unit.adoptProperties(properties);

    passChainOn(m, callstack);

    // Definitions.
    defMessageField(properties, "initialConfig", &GPUStereoProperties::initialConfig);
    // A reference to the unit's own class object, used for properties that need a lambda; methods
    // and plain members go through the unit itself.
    auto& cls = unit.cls();
    const auto ref = py::return_value_policy::reference_internal;
    // The explicit Input& return type on the lambdas is needed: a deduced return type would drop
    // the reference and try to copy the input, and links made on a copy would not reach the node.
    // initialConfig leaves its type deduced, so the member is handed over by value. It has no
    // setter, so assigning to node.initialConfig raises AttributeError in Python.
    cls.def_property_readonly(
           "left", [](GPUStereo& n) -> vnt::Node::Input& { return n.left(); }, ref, "")
        .def_property_readonly(
            "right", [](GPUStereo& n) -> vnt::Node::Input& { return n.right(); }, ref, "")
        .def_property_readonly(
            "initialConfig", [](GPUStereo& n) { return n.initialConfig; },
            "Initial config to use for GPUStereo.\n\nUse this to configure startup parameters before the pipeline starts. Note: Only\n"
            "`confidenceThreshold` is supported/exposed for this node.");
    // setRectification uses reference_internal so that chained calls keep working on the same
    // node. The endpoint() calls take pointers to members, unlike left and right above, which are
    // functions and so need lambdas.
    unit.def("setRectification", &GPUStereo::setRectification, py::arg("enable"), ref,
             "Enable or disable built-in stereo rectification.\n\nWhen enabled, the node rectifies the input images internally using calibration\n"
             "data. When disabled, inputs are expected to be already rectified.")
        .endpoint("disparity", &GPUStereo::disparity, "Outputs ImgFrame message that carries RAW16 encoded disparity data.")
        .endpoint("depth", &GPUStereo::depth,
                  "Outputs ImgFrame message that carries RAW16 encoded (0..65535) depth data in\ndepth units (millimeter by default).\n\n"
                  "Non-determined / invalid depth values are set to 0")
        .endpoint("confidenceMap", &GPUStereo::confidenceMap,
                  "Outputs ImgFrame message that carries RAW8 confidence map. Lower values mean\nlower confidence of the calculated disparity value. Note: postprocessing steps\n"
                  "like LR-check/median filter are not applied to confidence map.")
        .def("build", &GPUStereo::build, py::arg("leftInput"), py::arg("rightInput"), py::return_value_policy::reference_internal, "Build the node by linking left and right camera outputs.");
    // Closes the unit after the last definition on either class.
    unit.finish();
}

}  // namespace vantrel
