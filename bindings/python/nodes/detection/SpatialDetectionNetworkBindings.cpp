// The SpatialDetectionNetwork node unit: a device node group of a NeuralNetwork,
// a DetectionParser and a SpatialLocationCalculator, exposing their endpoints.
#include <pybind11/stl.h>

#include "core/DocText.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "core/TypedObject.hpp"
#include "nodes/nn/DetectingNetworkMembers.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/camera/Camera.hpp"
#include "vantrel/nodes/depth/Depth.hpp"
#include "vantrel/nodes/depth/NeuralDepth.hpp"
#include "vantrel/nodes/depth/StereoDepth.hpp"
#include "vantrel/nodes/detection/SpatialDetectionNetwork.hpp"
#include "vantrel/nodes/sensors/ToF.hpp"

namespace py = pybind11;

namespace vantrel {

namespace spatialdetectionnetwork_unit {

using vnt::node::SpatialDetectionNetwork;
using CameraPtr = std::shared_ptr<vnt::node::Camera>;

// What both build forms share.
constexpr const char* BUILD_SUMMARY =
    "Build SpatialDetectionNetwork node. Connect Camera and depth source outputs to\n"
    "this node's inputs and configure the inference model.";
// Kept apart so that the rate and capability texts describe the depth source in the same words.
constexpr const char* DEPTH_SOURCE_TEXT = "Depth source node (Depth, StereoDepth, NeuralDepth or ToF)";
constexpr const char* MODEL_TEXT = "Neural network model description, NNArchive or Tarvik model id string";
constexpr const char* BUILD_RETURNS =
    "Returns:\n"
    "    Shared pointer to SpatialDetectionNetwork node";

// Built during static initialization, before bind() can run. The texts it uses are constexpr and
// thus ready by then, whatever the order of dynamic initialization across source files. Four build
// registrations share this result.
const char* const BUILD_DOC =
    parameterDoc(
        BUILD_SUMMARY,
        {{"input:", "Camera node"},
         {"depthSource:", DEPTH_SOURCE_TEXT},
         {"model:", MODEL_TEXT},
         {"fps:", "Desired frames per second"},
         {"resizeMode:", "Resize mode of the camera output fed to the network. If omitted, CROP"}},
        BUILD_RETURNS);
// Same layout as the rate text, but with one capability entry in place of fps and resizeMode. It
// serves both capability registrations.
const char* const BUILD_CAPABILITY_DOC =
    parameterDoc(
        BUILD_SUMMARY,
        {{"input:", "Camera node"},
         {"depthSource:", DEPTH_SOURCE_TEXT},
         {"model:", MODEL_TEXT},
         {"capability:", "Camera capabilities override"}},
        BUILD_RETURNS);

// None would reach the core as an empty handle of the first alternative; it is no depth source.
void requireDepthSource(const vnt::node::DepthSource& depthSource) {
    // The generic lambda is instantiated for each alternative of the variant, so a new depth
    // source type works here as long as it can be compared with nullptr. A StereoDepth node gives
    // a non-null handle and passes; a null handle is caught whichever alternative holds it.
    if(std::visit([](const auto& node) { return node == nullptr; }, depthSource)) {
        // Reaches Python as TypeError. Unlike a failed argument conversion, an exception thrown
        // from the body ends overload resolution, so pybind11 does not go on to try the remaining
        // build forms.
        throw py::type_error("build(): the depth source must be a Depth, StereoDepth, NeuralDepth or ToF node, not None");
    }
}

// The rate form of build for one kind of model argument; returns the node's own Python object.
template <class ModelArg>
auto buildWithRate() {
    // self is taken as a Python object instead of a C++ reference so that the very same object can
    // be returned. The optional parameters turn None into an empty std::optional, leaving the
    // choice of a default to the C++ build.
    return [](py::object self, const CameraPtr& input, const vnt::node::DepthSource& depthSource, ModelArg model, std::optional<float> fps,
              std::optional<vnt::ImgResizeMode> resizeMode) -> SelfObject {
        // Checked before build is called, so a None depth source leaves the node untouched.
        requireDepthSource(depthSource);
        // The cast yields a reference to the node inside the Python object, without a copy, and
        // throws if self is of another type. model was taken by value, so it can be moved into the
        // NNModel; when ModelArg is NNModel already, this is a plain move. The result of the C++
        // build is dropped.
        self.cast<SpatialDetectionNetwork&>().build(input, depthSource, vnt::node::NNModel(std::move(model)), fps, resizeMode);
        // Python gets back the object it called build on, so node.build(...) is node holds, and a
        // Python subclass instance keeps its type and attributes.
        return self;
    };
}

// The capability form needs no template, since it takes the NNModel variant directly. The same
// function is registered under two sets of keyword names.
SelfObject buildWithCapability(py::object self, const CameraPtr& input, const vnt::node::DepthSource& depthSource,
                               const vnt::node::NNModel& model, const vnt::ImgFrameCapability& capability) {
    requireDepthSource(depthSource);
    self.cast<SpatialDetectionNetwork&>().build(input, depthSource, model, capability);
    return self;
}

}  // namespace spatialdetectionnetwork_unit

// Registers the record and the node, then its build forms, its tuning methods and the endpoints of
// its inner nodes. The Model attribute is copied from the NeuralNetwork class under the module's
// node attribute, so that class must already be registered when this runs; otherwise the lookup
// throws the Python AttributeError.
void SpatialDetectionNetworkBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::SpatialDetectionNetworkProperties;
    using vnt::node::SpatialDetectionNetwork;
    using Group = SpatialDetectionNetwork;

    // Declarations.
    auto properties = declareProperties<SpatialDetectionNetworkProperties, std::shared_ptr<SpatialDetectionNetworkProperties>>(
        m, "SpatialDetectionNetworkProperties", "Specify properties for SpatialDetectionNetwork");
    // Unlike the host-capable units, this one is declared with NodeKind::Device and names
    // vnt::DeviceNode as its second template argument.
    NodeUnit<SpatialDetectionNetwork, vnt::DeviceNode> unit(
        m, "SpatialDetectionNetwork", NodeKind::Device,
        "SpatialDetectionNetwork node. Runs a neural inference on input image and\ncalculates spatial location data.");
    unit.adoptProperties(properties);
    // One class object for every network node's model variant.
    unit.cls().attr("Model") = m.attr("node").attr("NeuralNetwork").attr("Model");

    // The Model attribute is set before this call, so code reached through the chain can already
    // find it on the node class.
    passChainOn(m, callstack);

    // Definitions.
    defineFields(properties, Field{"detectedBBScaleFactor", &SpatialDetectionNetworkProperties::detectedBBScaleFactor},
                 Field{"depthThresholds", &SpatialDetectionNetworkProperties::depthThresholds},
                 Field{"calculationAlgorithm", &SpatialDetectionNetworkProperties::calculationAlgorithm},
                 Field{"stepSize", &SpatialDetectionNetworkProperties::stepSize});
    // A reference to the unit's own class, used because the build forms, the shared member helper
    // and the read-only properties are registered on the pybind11 class and not through the unit's
    // own endpoint calls.
    auto& cls = unit.cls();
    {
        using namespace spatialdetectionnetwork_unit;
        using vnt::NNArchive;
        using vnt::NNModelDescription;
        using vnt::node::NNModel;
        // Six overloads are tried in this order. The first two use the keyword depthSource and the
        // other four the keyword stereo, so either name works. For build(cam, depth, model, 30.0)
        // the first form matches with fps 30 and no resize mode. With an ImgFrameCapability in
        // fourth place, that form fails to convert it to a float and the second takes over.
        // build(cam, stereo=s, nnArchive=a) matches the fourth, the one form with a parameter of
        // that name.
        cls.def("build", buildWithRate<NNModel>(), py::arg("input"), py::arg("depthSource"), py::arg("model"), py::arg("fps") = py::none(),
                py::arg("resizeMode") = py::none(), BUILD_DOC)
            .def("build", &buildWithCapability, py::arg("input"), py::arg("depthSource"), py::arg("model"), py::arg("capability"),
                 BUILD_CAPABILITY_DOC)
            .def("build", buildWithRate<NNModelDescription>(), py::arg("input"), py::arg("stereo"), py::arg("model"),
                 py::arg("fps") = py::none(), py::arg("resizeMode") = py::none(), BUILD_DOC)
            .def("build", buildWithRate<NNArchive>(), py::arg("input"), py::arg("stereo"), py::arg("nnArchive"), py::arg("fps") = py::none(),
                 py::arg("resizeMode") = py::none(), BUILD_DOC)
            .def("build", buildWithRate<std::string>(), py::arg("input"), py::arg("stereo"), py::arg("model"), py::arg("fps") = py::none(),
                 py::arg("resizeMode") = py::none(), BUILD_DOC)
            .def("build", &buildWithCapability, py::arg("input"), py::arg("stereo"), py::arg("model"), py::arg("capability"),
                 BUILD_CAPABILITY_DOC);
    }
    cls.def("setSpatialCalculationStepSize", &Group::setSpatialCalculationStepSize, py::arg("stepSize"),
            "Sets the step size of the depth sampling: 1 takes every pixel, 2 every second\npixel, and so on.");
    // Instantiated with this node's type, so the members it binds must exist on Group or the build
    // fails. A later def with a name it already registered would be added as another overload
    // rather than replace the first.
    defineDetectingNetworkMembers<Group>(cls);
    // These endpoints belong to inner nodes, not to the group itself: input, outNetwork and
    // passthrough come from neuralNetwork, while out, inputDepth and passthroughDepth come from
    // spatialLocationCalculator. Detections read from out are thus the calculator's
    // outputDetections, not the direct output of detectionParser. The lambdas spell out reference
    // return types because a deduced type would copy the endpoint. The three inner nodes are also
    // readable as properties, for settings that the group does not forward.
    cls.def_property_readonly("input", groupPart<Group>([](Group& g) -> vnt::Node::Input& { return g.neuralNetwork->input; }),
                              "Input message with data to be inferred upon")
        .def_property_readonly("out", groupPart<Group>([](Group& g) -> vnt::Node::Output& { return g.spatialLocationCalculator->outputDetections; }),
                               "Outputs ImgDetections message that carries parsed detection results.")
        .def_property_readonly("outNetwork", groupPart<Group>([](Group& g) -> vnt::Node::Output& { return g.neuralNetwork->out; }),
                               "Outputs unparsed inference results.")
        .def_property_readonly("passthrough", groupPart<Group>([](Group& g) -> vnt::Node::Output& { return g.neuralNetwork->passthrough; }),
                               "Passthrough message on which the inference was performed.\n\n"
                               "Suitable for when input queue is set to non-blocking behavior.")
        .def_property_readonly(
            "detectionParser", [](Group& g) { return g.detectionParser; }, "")
        .def_property_readonly(
            "spatialLocationCalculator", [](Group& g) { return g.spatialLocationCalculator; }, "")
        .def_property_readonly(
            "neuralNetwork", [](Group& g) { return g.neuralNetwork; }, "")
        .def_property_readonly("inputDepth",
                               groupPart<Group>([](Group& g) -> vnt::Node::Input& { return g.spatialLocationCalculator->inputDepth; }),
                               "Input message with depth data used to retrieve spatial information about\n"
                               "detected object Default queue is non-blocking with size 4")
        .def_property_readonly("passthroughDepth",
                               groupPart<Group>([](Group& g) -> vnt::Node::Output& { return g.spatialLocationCalculator->passthroughDepth; }),
                               "Passthrough message for depth frame on which the spatial location calculation\n"
                               "was performed. Suitable for when input queue is set to non-blocking behavior.")
        .def("setDepthLowerThreshold", &Group::setDepthLowerThreshold, py::arg("lowerThreshold"),
             parameterDoc("Specifies lower threshold in depth units (millimeter by default) for depth values\n"
                          "which will used to calculate spatial data",
                          {{"lowerThreshold",
                            "LowerThreshold must be in the interval [0,upperThreshold] and less than\n"
                            "upperThreshold."}}))
        .def("setBoundingBoxScaleFactor", &Group::setBoundingBoxScaleFactor, py::arg("scaleFactor"),
             parameterDoc("Specifies scale factor for detected bounding boxes.",
                          {{"scaleFactor", "Scale factor must be in the interval (0,1]."}}))
        .def("setDepthUpperThreshold", &Group::setDepthUpperThreshold, py::arg("upperThreshold"),
             parameterDoc("Specifies upper threshold in depth units (millimeter by default) for depth values\n"
                          "which will used to calculate spatial data",
                          {{"upperThreshold", "UpperThreshold must be in the interval (lowerThreshold,65535]."}}))
        .def("setSpatialCalculationAlgorithm", &Group::setSpatialCalculationAlgorithm, py::arg("calculationAlgorithm"),
             parameterDoc("Specifies spatial location calculator algorithm: Average/Min/Max",
                          {{"calculationAlgorithm", "Calculation algorithm."}}));
    // The class is complete at this point, including the members added directly through cls, so
    // additions to either belong above.
    unit.finish();
}

}  // namespace vantrel
