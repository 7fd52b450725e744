// The NeuralAssistedStereo node unit: the composite device node, its subnodes and their endpoints.
#include "core/EnumHelpers.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/depth/NeuralDepth.hpp"

namespace py = pybind11;

namespace vantrel {

namespace neuralassistedstereo_unit {

using vnt::node::NeuralAssistedStereo;

// Gives access to a subnode through its holder, or raises an error that names it. pybind11
// translates std::runtime_error into Python's RuntimeError, so with an empty vpp holder, reading
// node.vppLeft raises "NeuralAssistedStereo was built without its vpp subnode". The name argument
// serves only this message and has to be kept in step with the member passed beside it.
template <class T>
T& present(const vnt::Node::Subnode<T>& holder, const char* name) {
    // Must come before the dereference below, since dereferencing an empty holder could bring down
    // the interpreter instead of raising an exception.
    if(!holder) throw std::runtime_error(std::string("NeuralAssistedStereo was built without its ") + name + " subnode");
    return *holder;
}

constexpr const char* DOC =
    "NeuralAssistedStereo node. Combines Neural Depth with VPP and traditional Stereo\nDepth.\n\n"
    "This composite node internally creates and connects: - Rectification node (full\n"
    "resolution) - NeuralDepth node (low resolution depth estimation) - VPP node\n"
    "(applies virtual projection pattern) - StereoDepth node (final depth computation\n"
    "on VPP-enhanced images)\n\n"
    "Pipeline structure: Left/Right Cameras \u2192 Rectification \u2192 [Full res to VPP] \u2193\n"
    "NeuralDepth (low res) \u2192 [disparity + confidence to VPP] \u2193 VPP (combines neural\n"
    "depth with full res images) \u2193 StereoDepth \u2192 Final Depth Output";

}  // namespace neuralassistedstereo_unit

// Exposes the composite as if it were one node: most properties reach into a subnode and return
// one of its endpoints, so Python code can link to them without knowing the inner graph. The
// subnodes themselves are also exposed, for settings that the composite does not forward.
void NeuralAssistedStereoBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace neuralassistedstereo_unit;
    using Input = vnt::Node::Input;
    using Output = vnt::Node::Output;

    // Declarations.
    NodeUnit<NeuralAssistedStereo> unit(m, "NeuralAssistedStereo", NodeKind::Device, DOC);

    // The composite's class is registered at this point, but no signature naming the subnode
    // classes has been generated yet; those follow below.
    passChainOn(m, callstack);

    // Definitions.
    const auto ref = py::return_value_policy::reference_internal;
    // Left and right are fixed by number here: left maps to input1 and output1 of the
    // rectification subnode, right to input2 and output2, and mixing them up would swap the stereo
    // pair. Endpoints read from a subnode's member go through present(); the config inputs, depth
    // and disparity call the composite's own functions. reference_internal ties each returned
    // endpoint or subnode to the composite's Python object, which therefore stays alive as long as
    // they do. The default model of build is NEURAL_DEPTH_384X240, not the one NeuralDepth.build
    // defaults to.
    unit.cls()
        .def_property_readonly(
            "left", [](NeuralAssistedStereo& n) -> Input& { return present(n.rectification, "rectification").input1; }, ref, "")
        .def_property_readonly(
            "right", [](NeuralAssistedStereo& n) -> Input& { return present(n.rectification, "rectification").input2; }, ref, "")
        .def_property_readonly(
            "rectifiedLeft", [](NeuralAssistedStereo& n) -> Output& { return present(n.rectification, "rectification").output1; }, ref, "")
        .def_property_readonly(
            "rectifiedRight", [](NeuralAssistedStereo& n) -> Output& { return present(n.rectification, "rectification").output2; }, ref, "")
        .def_property_readonly(
            "vppLeft", [](NeuralAssistedStereo& n) -> Output& { return present(n.vpp, "vpp").leftOut; }, ref, "")
        .def_property_readonly(
            "vppRight", [](NeuralAssistedStereo& n) -> Output& { return present(n.vpp, "vpp").rightOut; }, ref, "")
        .def_property_readonly(
            "neuralDisparity", [](NeuralAssistedStereo& n) -> Output& { return present(n.neuralDepth, "neuralDepth").disparity; }, ref, "")
        .def_property_readonly(
            "neuralConfidence", [](NeuralAssistedStereo& n) -> Output& { return present(n.neuralDepth, "neuralDepth").confidence; }, ref, "")
        .def_property_readonly(
            "inputVppConfig", [](NeuralAssistedStereo& n) -> Input& { return n.inputVppConfig(); }, ref, "")
        .def_property_readonly(
            "inputStereoConfig", [](NeuralAssistedStereo& n) -> Input& { return n.inputStereoConfig(); }, ref, "")
        .def_property_readonly(
            "inputNeuralConfig", [](NeuralAssistedStereo& n) -> Input& { return n.inputNeuralConfig(); }, ref, "")
        .def_property_readonly(
            "depth", [](NeuralAssistedStereo& n) -> Output& { return n.depth(); }, ref, "")
        .def_property_readonly(
            "disparity", [](NeuralAssistedStereo& n) -> Output& { return n.disparity(); }, ref, "")
        .def("build", &NeuralAssistedStereo::build, py::arg("leftInput"), py::arg("rightInput"),
             enumDefault("neuralModel", vnt::DeviceModelZoo::NEURAL_DEPTH_384X240), py::arg("rectifyImages") = true, py::return_value_policy::reference_internal, "")
        .def_property_readonly(
            "rectification", [](NeuralAssistedStereo& n) -> vnt::node::Rectification& { return present(n.rectification, "rectification"); }, ref, "")
        .def_property_readonly(
            "neuralDepth", [](NeuralAssistedStereo& n) -> vnt::node::NeuralDepth& { return present(n.neuralDepth, "neuralDepth"); }, ref, "")
        .def_property_readonly(
            "vpp", [](NeuralAssistedStereo& n) -> vnt::node::Vpp& { return present(n.vpp, "vpp"); }, ref, "")
        .def_property_readonly(
            "stereoDepth", [](NeuralAssistedStereo& n) -> vnt::node::StereoDepth& { return present(n.stereoDepth, "stereoDepth"); }, ref, "");
    // Ends the registration once all forwarded endpoints and subnodes are on the class.
    unit.finish();
}

}  // namespace vantrel
