// The Vpp node unit: VppProperties and the device node.
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/depth/NeuralDepth.hpp"

namespace py = pybind11;

namespace vantrel {

// Registers VppProperties and the device node Vpp: both classes are declared and tied together
// before passChainOn, and their members are defined after it. Images enter through the input
// properties or through build, and leave through leftOut and rightOut.
void VppBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::VppProperties;
    using vnt::node::Vpp;

    // Declarations.
    auto properties = declareProperties<VppProperties>(m, "VppProperties", "Specify properties for Vpp node");
    NodeUnit<Vpp> unit(m, "Vpp", NodeKind::Device, "Vpp node. Apply Virtual Projection Pattern algorithm to stereo images based on\ndisparity or depth.");
    unit.adoptProperties(properties);

    passChainOn(m, callstack);

    // Definitions.
    defMessageField(properties, "initialConfig", &VppProperties::initialConfig, "Initial VPP configuration");
    defineFields(properties, Field{"numFramesPool", &VppProperties::numFramesPool, "Number of frames in pool for output frames"});
    auto& cls = unit.cls();
    const auto ref = py::return_value_policy::reference_internal;
    unit.endpoint("inputConfig", &Vpp::inputConfig);
    // These inputs are methods in C++. The explicit Input& return type makes Python work on the
    // node's own input, and ref keeps the node alive for as long as that input is held.
    cls.def_property_readonly(
           "left", [](Vpp& n) -> vnt::Node::Input& { return n.left(); }, ref)
        .def_property_readonly(
            "right", [](Vpp& n) -> vnt::Node::Input& { return n.right(); }, ref)
        .def_property_readonly(
            "disparity", [](Vpp& n) -> vnt::Node::Input& { return n.disparity(); }, ref)
        .def_property_readonly(
            "depth", [](Vpp& n) -> vnt::Node::Input& { return n.depth(); }, ref,
            "Depth input, used instead of disparity. Expects RAW16 millimetres aligned to the\n"
            "full rectified left image, with stereo intrinsics and extrinsics on the image\n"
            "frames. Requires ZQV4 firmware with VPP depth-input support.")
        .def_property_readonly(
            "confidence", [](Vpp& n) -> vnt::Node::Input& { return n.confidence(); }, ref);
    // None of the four arguments has a default, so a call must supply them all. Depth is not among
    // them; it is reached through the depth property instead.
    unit.def("build", &Vpp::build, py::arg("leftInput"), py::arg("rightInput"), py::arg("disparity"), py::arg("confidence"), py::return_value_policy::reference_internal, "")
        .endpoint("syncedInputs", &Vpp::syncedInputs, "Synchronised left and right images with either disparity or depth, and optional\nconfidence.")
        .endpoint("leftOut", &Vpp::leftOut, "Output ImgFrame message that carries the processed left image with virtual\nprojection pattern applied.")
        .endpoint("rightOut", &Vpp::rightOut, "Output ImgFrame message that carries the processed right image with virtual\nprojection pattern applied.")
        .property(
            "initialConfig", [](Vpp& n) { return n.initialConfig; },
            // The node holds the given object itself, so later changes reach it.
            [](Vpp& n, std::shared_ptr<vnt::VppConfig> config) {
                // pybind11 turns None into an empty shared_ptr, so without this check an
                // assignment of None would leave the node with a null config. The old config stays
                // in place when the error is raised.
                if(!config) throw py::type_error("Vpp.initialConfig must be a VppConfig, not None");
                // Moving hands over this setter's reference. The node lets go of its earlier
                // config, which lives on if Python still holds it.
                n.initialConfig = std::move(config);
            },
            "Initial config of the node.");
    unit.finish();
}

}  // namespace vantrel
