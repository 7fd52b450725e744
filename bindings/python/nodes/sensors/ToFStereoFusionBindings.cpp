// The ToF/stereo fusion unit: its configuration record, also published in `vantrel.beta`, and the
// experimental node of `vantrel.beta.node`.
#include <memory>

#include "core/DocText.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/device/Device.hpp"
#include "vantrel/nodes/sensors/ToFStereoFusion.hpp"

namespace py = pybind11;

namespace vantrel {

namespace tofstereofusion_unit {

constexpr const char* CROP_DOC =
    "Crop depth and confidence to the largest rectangle inside their geometric overlap, computed with\n"
    "projection at infinity, independently of the measured depth. The outputs keep their native pixel\n"
    "resolution with updated intrinsics and unchanged camera extrinsics. Disabled by default; set it on\n"
    "initialConfig before the pipeline starts. The crop is computed from the first synchronised input pair\n"
    "and reused until the input transformation or dimensions change; an empty overlap makes the node\n"
    "throw an error while processing that pair.";

constexpr const char* NODE_DOC =
    "Experimental node that fuses aligned time-of-flight depth with neural stereo depth.\n\n"
    "Built from a left and a right camera, it configures its internal ToF, neural-depth,\n"
    "alignment, synchronisation and fusion-network stages. Supported on ZQV4 devices\n"
    "only: creating it for a ZQV2 device raises an exception.";
const char* const BUILD_DOC =
    parameterDoc(
        "Configure the fusion from a synchronised left and right camera pair. Supported on\n"
        "ZQV4 devices only.",
        {{"left", "Left camera node"},
         {"right", "Right camera node"},
         {"fps",
          "Frame rate of the neural-depth camera inputs and of the time-of-flight\n"
          "subnode; must be finite and positive. Defaults to 30."}},
        "Returns:\n"
        "    The node itself");

}  // namespace tofstereofusion_unit

// Both classes are registered before the chain is passed on and the node's members are defined
// after it, so units further along can use the two types, and the members' signatures can use
// types those units declare. The node-graph unit must have run already, because betaNodeSubmodule
// is valid only from then on.
void ToFStereoFusionBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace tofstereofusion_unit;
    using vnt::beta::ToFStereoFusionConfig;
    using vnt::beta::node::ToFStereoFusion;

    // Declared and defined before the chain goes on.
    py::class_<ToFStereoFusionConfig, std::shared_ptr<ToFStereoFusionConfig>> config(m, "ToFStereoFusionConfig");
    config.def(py::init<>());
    defineFields(config, Field{"cropToOverlap", &ToFStereoFusionConfig::cropToOverlap});
    // The setters return a new object holding a copy of the record after the change.
    config.def(
        "setCropToOverlap", [](ToFStereoFusionConfig& self, bool enabled) { return self.setCropToOverlap(enabled); }, py::arg("enabled"), CROP_DOC);
    defineFields(config, Field{"confidenceThreshold", &ToFStereoFusionConfig::confidenceThreshold});
    // The setter changes the record it is called on, but the lambda has no trailing return type,
    // so the result is returned by value. In
    // config.setConfidenceThreshold(0.5).setCropToOverlap(True), config gets the threshold, while
    // the crop flag lands only on the returned copy. To set both on one record, call each setter
    // on it separately.
    config.def(
        "setConfidenceThreshold",
        [](ToFStereoFusionConfig& self, float threshold) { return self.setConfidenceThreshold(threshold); },
        py::arg("threshold"),
        "Set the confidence threshold of the fusion, between 0 and 1 (inclusive).");
    // def_submodule returns the existing submodule if another unit has already created it, so the
    // order of units that add to `beta` does not matter here.
    py::module_ beta = m.def_submodule("beta", "Experimental APIs");
    // The same class object under a second name: isinstance checks agree whichever name the caller
    // used.
    beta.attr("ToFStereoFusionConfig") = config;

    NodeUnitOptions<ToFStereoFusion> options;
    // Without a scope, declareNode would put the class in `vantrel.node`.
    options.scope = betaNodeSubmodule();
    // NodeKind::Device makes create use the given device, else the pipeline's default one, and
    // fail on a host-only pipeline. The node therefore needs a constructor taking a device;
    // declareNode checks this at import.
    NodeUnit<ToFStereoFusion> unit(m, "ToFStereoFusion", NodeKind::Device, NODE_DOC, options);

    passChainOn(m, callstack);

    // Definitions.
    using vnt::node::Camera;
    // The getters below return references into the node. This policy copies nothing and keeps the
    // node alive as long as Python holds the subnode or input obtained from it.
    const auto ref = py::return_value_policy::reference_internal;
    unit.endpoint("depth", &ToFStereoFusion::depth,
                  "Fused depth output, aligned to the ToF sensor. Optional cropping updates\nintrinsics and preserves the ToF camera pose.");
    unit.cls().def_property_readonly("initialConfig", [](ToFStereoFusion& node) { return node.initialConfig; });
    unit.endpoint("confidence", &ToFStereoFusion::confidence,
                  "Confidence output produced by the ToF-neural fusion network, with the same\noptional crop and transformation as depth.");
    // Members added through cls() run under the node's settings lock, so a build on one thread
    // finishes before another thread's call on the same node begins.
    unit.cls()
        .def_property_readonly(
            "tof", [](ToFStereoFusion& node) -> vnt::node::ToF& { return *node.tof; }, ref)
        .def_property_readonly(
            "neuralDepth", [](ToFStereoFusion& node) -> vnt::node::NeuralDepth& { return *node.neuralDepth; }, ref)
        .def_property_readonly(
            "neuralNetwork", [](ToFStereoFusion& node) -> vnt::node::NeuralNetwork& { return *node.neuralNetwork; }, ref)
        .def(
            "build",
            [](ToFStereoFusion& node, const std::shared_ptr<Camera>& left, const std::shared_ptr<Camera>& right, float fps) -> ToFStereoFusion& {
                // None converts to an empty pointer: refuse it here, never hand it on.
                if(!left || !right) throw py::type_error("ToFStereoFusion.build needs two Camera nodes, not None");
                // The core returns the node by reference, and pybind11 maps that address back to
                // the existing Python object, so `node = pipeline.create(...).build(left, right)`
                // keeps the created object.
                return node.build(left, right, fps);
            },
            py::arg("left"),
            py::arg("right"),
            py::arg("fps") = ToFStereoFusion::DEFAULT_FPS,
            ref,
            BUILD_DOC)
        .def_property_readonly(
            "inputLeft", [](ToFStereoFusion& node) -> vnt::Node::Input& { return node.inputLeft; }, ref,
            "Left camera input used when the node runs outside the ZQV4 device build.")
        .def_property_readonly(
            "inputRight", [](ToFStereoFusion& node) -> vnt::Node::Input& { return node.inputRight; }, ref,
            "Right camera input used when the node runs outside the ZQV4 device build.");
    // No properties class was declared or adopted, so this returns without setting `Properties`.
    unit.finish();
}

}  // namespace vantrel
