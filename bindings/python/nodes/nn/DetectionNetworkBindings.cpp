// The DetectionNetwork node unit: a device node group of a NeuralNetwork and
// a DetectionParser, exposing their endpoints under its own names.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include "core/DocText.hpp"
#include "core/RegistrationUnits.hpp"
#include "core/TypedObject.hpp"
#include "nodes/nn/DetectingNetworkMembers.hpp"
#include "pipeline/ImplicitPipeline.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/camera/Camera.hpp"
#include "vantrel/nodes/media/Replay.hpp"
#include "vantrel/nodes/nn/DetectionNetwork.hpp"

namespace py = pybind11;

namespace vantrel {

namespace detectionnetwork_unit {

using vnt::node::DetectionNetwork;

// Built once while the module loads, before bind runs, and shared by the four camera overloads
// that take fps and resizeMode.
const char* const BUILD_CAMERA_DOC =
    parameterDoc(
        "Build DetectionNetwork node. Connect Camera output to this node's input and\n"
        "configure the inference model.",
        {{"input:", "Camera node"},
         {"model:", "Neural network model description, NNArchive or Tarvik model id string"},
         {"fps:", "Desired frames per second"},
         {"resizeMode:", "Resize mode of the camera output fed to the network"}},
        "Returns:\n"
        "    Shared pointer to DetectionNetwork node");
// Belongs to the one overload where a capability object takes the place of fps and resizeMode.
const char* const BUILD_CAPABILITY_DOC =
    parameterDoc(
        "Build DetectionNetwork node. Connect Camera output to this node's input and\n"
        "configure the inference model.",
        {{"input:", "Camera node"},
         {"model:", "Neural network model description, NNArchive or Tarvik model id string"},
         {"capability:", "Camera capabilities override"}},
        "Returns:\n"
        "    Shared pointer to DetectionNetwork node");

using CameraPtr = std::shared_ptr<vnt::node::Camera>;
using ReplayPtr = std::shared_ptr<vnt::node::ReplayVideo>;

// The camera form of build for one kind of model argument; returns the group's own Python object.
template <class ModelArg>
auto buildFromCamera() {
    // Taking self as a Python object lets the lambda return the very object the caller holds, so
    // identity survives a chained call. The model comes in by value because it is moved on below.
    // None for fps or resizeMode becomes an empty optional.
    return [](py::object self, const CameraPtr& input, ModelArg model, std::optional<float> fps, std::optional<vnt::ImgResizeMode> resizeMode) -> SelfObject {
        // Wrapping the argument in NNModel lets a description, an archive, a string or a ready
        // NNModel all reach the same C++ build overload.
        self.cast<DetectionNetwork&>().build(input, vnt::node::NNModel(std::move(model)), fps, resizeMode);
        return self;
    };
}

// The replay form of build for one kind of model argument.
template <class ModelArg>
auto buildFromReplay() {
    // A replay build has no resizeMode parameter, so passing one together with a replay input
    // matches no overload and raises TypeError.
    return [](py::object self, const ReplayPtr& input, ModelArg model, std::optional<float> fps) -> SelfObject {
        self.cast<DetectionNetwork&>().build(input, vnt::node::NNModel(std::move(model)), fps);
        return self;
    };
}

}  // namespace detectionnetwork_unit

// The node.NeuralNetwork class and its Model attribute must already exist when this runs, because
// the alias is read before passChainOn; if either is absent, the lookup raises and registration
// stops. Overloads are tried in the order they are defined below, so moving a def can change which
// C++ function a Python call reaches.
void DetectionNetworkBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace detectionnetwork_unit;
    using vnt::node::DetectionParser;
    using vnt::node::NeuralNetwork;

    // Declarations.
    NodeUnit<DetectionNetwork, vnt::DeviceNodeGroup> unit(m, "DetectionNetwork", NodeKind::Device,
                                                          "DetectionNetwork, base for different network specializations");
    // One class object for both network nodes' model variant.
    unit.cls().attr("Model") = m.attr("node").attr("NeuralNetwork").attr("Model");

    // pybind11 writes signature text and converts default values when def runs. A type that is not
    // registered by then appears under its C++ name, which is why the methods are defined after
    // this call and the class before it.
    passChainOn(m, callstack);

    // Definitions.
    auto& cls = unit.cls();
    // The type of input separates this form from the camera and replay ones, and the third
    // positional argument changes meaning with it: build(output, archive, 0.5) sets a confidence
    // threshold of 0.5, while build(camera, archive, 30) asks for 30 frames per second.
    cls.def(
        "build",
        [](py::object self, vnt::Node::Output& input, const vnt::NNArchive& nnArchive, std::optional<float> confidenceThreshold) -> SelfObject {
            // Without an explicit threshold the archive's stays.
            self.cast<DetectionNetwork&>().build(input, nnArchive, confidenceThreshold);
            return self;
        },
        py::arg("input"), py::arg("nnArchive"), py::arg("confidenceThreshold") = py::none());
    // A capability as third argument cannot convert to fps, so such a call passes over the first
    // overload and reaches the capability one. Keyword names also select: nnArchive= matches the
    // archive forms and model= the others.
    cls.def("build", buildFromCamera<vnt::node::NNModel>(), py::arg("input"), py::arg("model"), py::arg("fps") = py::none(),
            py::arg("resizeMode") = py::none(), BUILD_CAMERA_DOC)
        .def(
            "build",
            [](py::object self, const CameraPtr& input, const vnt::node::NNModel& model, const vnt::ImgFrameCapability& capability) -> SelfObject {
                // The model is already an NNModel here, so it is passed on without wrapping.
                self.cast<DetectionNetwork&>().build(input, model, capability);
                return self;
            },
            py::arg("input"), py::arg("model"), py::arg("capability"), BUILD_CAPABILITY_DOC)
        .def("build", buildFromCamera<vnt::NNModelDescription>(), py::arg("input"), py::arg("model"), py::arg("fps") = py::none(),
             py::arg("resizeMode") = py::none(), BUILD_CAMERA_DOC)
        .def("build", buildFromCamera<vnt::NNArchive>(), py::arg("input"), py::arg("nnArchive"), py::arg("fps") = py::none(),
             py::arg("resizeMode") = py::none(), BUILD_CAMERA_DOC)
        .def("build", buildFromCamera<std::string>(), py::arg("input"), py::arg("model"), py::arg("fps") = py::none(),
             py::arg("resizeMode") = py::none(), BUILD_CAMERA_DOC)
        .def("build", buildFromReplay<vnt::node::NNModel>(), py::arg("input"), py::arg("model"), py::arg("fps") = py::none())
        .def("build", buildFromReplay<vnt::NNModelDescription>(), py::arg("input"), py::arg("model"), py::arg("fps") = py::none())
        .def("build", buildFromReplay<std::string>(), py::arg("input"), py::arg("model"), py::arg("fps") = py::none())
        .def("build", buildFromReplay<vnt::NNArchive>(), py::arg("input"), py::arg("nnArchive"), py::arg("fps") = py::none());
    // Constructing the node directly in Python does in one step what creating it on a pipeline and
    // then calling build would do. The pipeline comes from the surrounding with block. Both checks
    // run before a node exists, so their RuntimeError leaves nothing to undo.
    cls.def(py::init([](vnt::Node::Output& input, const vnt::NNArchive& nnArchive, std::optional<float> confidenceThreshold) {
                vnt::Pipeline* pipeline = getImplicitPipeline();
                if(pipeline == nullptr) throw std::runtime_error("No implicit pipeline was found. Use `with Pipeline()` to use one");
                auto device = pipeline->getDefaultDevice();
                if(!device) throw std::runtime_error("Pipeline is host only, cannot create device node");
                auto node = std::make_shared<DetectionNetwork>(device);
                // This runs before the node joins the pipeline, so an exception here needs no
                // removal.
                node->postCreateStage();
                pipeline->add(node);
                try {
                    // The node is already in the pipeline at this point, so any exception from
                    // build has to pass through the catch block below.
                    node->build(input, nnArchive, confidenceThreshold);
                } catch(...) {
                    pipeline->remove(node);  // a failed construction leaves no node behind
                    // A bare throw passes on the original exception, so Python sees the cause from
                    // build and not a new error.
                    throw;
                }
                // pybind11 stores the returned shared_ptr as the new Python object's holder.
                return node;
            }),
            py::arg("input"), py::arg("nnArchive"), py::arg("confidenceThreshold") = py::none());
    // This form is registered ahead of the shared one, so a number in second place is the shave
    // count: (description, 6) means numShaves 6 with useCached true. With numShaves left out, as
    // in (description, useCached=False), the call falls through to the shared form.
    cls.def("setFromModelZoo", py::overload_cast<vnt::NNModelDescription, int, bool>(&DetectionNetwork::setFromModelZoo),
            py::arg("description"), py::arg("numShaves"), py::arg("useCached") = true, "Download model from zoo and set it for this node.");
    defineDetectingNetworkMembers<DetectionNetwork>(cls);
    // The group's input is the neural network's, while out is the parser's; outNetwork gives the
    // network's own result before parsing. These four go through groupPart because they are
    // references into subnodes and need the group alive. The last two properties return the
    // subnode handles by value.
    cls.def_property_readonly("input", groupPart<DetectionNetwork>([](DetectionNetwork& g) -> vnt::Node::Input& { return g.neuralNetwork->input; }),
                              "Input message with data to be inferred upon")
        .def_property_readonly("out", groupPart<DetectionNetwork>([](DetectionNetwork& g) -> vnt::Node::Output& { return g.detectionParser->out; }),
                               "Outputs ImgDetections message that carries parsed detection results. Overrides\nNeuralNetwork::out with "
                               "ImgDetections output message type.")
        .def_property_readonly("outNetwork",
                               groupPart<DetectionNetwork>([](DetectionNetwork& g) -> vnt::Node::Output& { return g.neuralNetwork->out; }),
                               "Outputs unparsed inference results.")
        .def_property_readonly("passthrough",
                               groupPart<DetectionNetwork>([](DetectionNetwork& g) -> vnt::Node::Output& { return g.neuralNetwork->passthrough; }),
                               "Passthrough message on which the inference was performed.\n\nSuitable for when input queue is set to "
                               "non-blocking behavior.")
        .def_property_readonly("detectionParser", [](DetectionNetwork& g) { return g.detectionParser; })
        .def_property_readonly("neuralNetwork", [](DetectionNetwork& g) { return g.neuralNetwork; });
    // Comes last, when the class has all its members; put new definitions above it.
    unit.finish();
}

}  // namespace vantrel
