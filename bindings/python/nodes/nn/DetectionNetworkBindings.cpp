// The DetectionNetwork node unit: a device node group of a NeuralNetwork and
// a DetectionParser, exposing their endpoints under its own names.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include "core/RegistrationUnits.hpp"
#include "pipeline/ImplicitPipeline.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/nn/DetectionNetwork.hpp"

namespace py = pybind11;

namespace vantrel {

namespace detection_network_unit {

using vnt::node::DetectionNetwork;

// An endpoint or subnode of the group, kept alive by the group.
template <class Get>
auto subnodePart(Get get) {
    return [get](py::object self) {
        auto& group = self.cast<DetectionNetwork&>();
        return py::cast(get(group), py::return_value_policy::reference_internal, self);
    };
}

}  // namespace detection_network_unit

void DetectionNetworkBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace detection_network_unit;
    using vnt::node::DetectionParser;
    using vnt::node::NeuralNetwork;

    // Declarations.
    NodeUnit<DetectionNetwork, vnt::DeviceNodeGroup> unit(m, "DetectionNetwork", NodeKind::Device,
                                                          "DetectionNetwork, base for different network specializations");
    // One class object for both network nodes' model variant.
    unit.cls().attr("Model") = m.attr("node").attr("NeuralNetwork").attr("Model");

    passChainOn(m, callstack);

    // Definitions.
    auto& cls = unit.cls();
    cls.def(
        "build",
        [](py::object self, vnt::Node::Output& input, const vnt::NNArchive& nnArchive, std::optional<float> confidenceThreshold) {
            // Without an explicit threshold the archive's stays.
            self.cast<DetectionNetwork&>().build(input, nnArchive, confidenceThreshold);
            return self;
        },
        py::arg("input"), py::arg("nnArchive"), py::arg("confidenceThreshold") = py::none());
    cls.def(py::init([](vnt::Node::Output& input, const vnt::NNArchive& nnArchive, std::optional<float> confidenceThreshold) {
                vnt::Pipeline* pipeline = getImplicitPipeline();
                if(pipeline == nullptr) throw std::runtime_error("No implicit pipeline was found. Use `with Pipeline()` to use one");
                auto device = pipeline->getDefaultDevice();
                if(!device) throw std::runtime_error("Pipeline is host only, cannot create device node");
                auto node = std::make_shared<DetectionNetwork>(device);
                node->postCreateStage();
                pipeline->add(node);
                try {
                    node->build(input, nnArchive, confidenceThreshold);
                } catch(...) {
                    pipeline->remove(node);  // a failed construction leaves no node behind
                    throw;
                }
                return node;
            }),
            py::arg("input"), py::arg("nnArchive"), py::arg("confidenceThreshold") = py::none());
    cls.def("setBlobPath", &DetectionNetwork::setBlobPath, py::arg("path"), "Load network blob into assets and use once pipeline is started.")
        .def("setNumPoolFrames", &DetectionNetwork::setNumPoolFrames, py::arg("numFrames"),
             "Specifies how many frames will be available in the pool")
        .def("setNumInferenceThreads", &DetectionNetwork::setNumInferenceThreads, py::arg("numThreads"),
             "How many threads should the node use to run the network.")
        .def("setNumNCEPerInferenceThread", &DetectionNetwork::setNumNCEPerInferenceThread, py::arg("numNCEPerThread"),
             "How many Neural Compute Engines should a single thread use for inference")
        .def("getNumInferenceThreads", &DetectionNetwork::getNumInferenceThreads,
             "How many inference threads will be used to run the network\n\nReturns:\n    Number of threads, 0, 1 or 2. Zero means AUTO")
        .def("setNNArchive", py::overload_cast<const vnt::NNArchive&>(&DetectionNetwork::setNNArchive), py::arg("archive"),
             "Set NNArchive for this Node. If the archive's type is SUPERBLOB, use default\nnumber of shaves.")
        .def("setNNArchive", py::overload_cast<const vnt::NNArchive&, int>(&DetectionNetwork::setNNArchive), py::arg("archive"),
             py::arg("numShaves"), "Set NNArchive for this Node, throws if the archive's type is not SUPERBLOB")
        .def("setFromModelZoo", py::overload_cast<vnt::NNModelDescription, bool>(&DetectionNetwork::setFromModelZoo),
             py::arg("description"), py::arg("useCached") = true, "Download model from zoo and set it for this Node")
        .def("setFromModelZoo", py::overload_cast<vnt::NNModelDescription, int, bool>(&DetectionNetwork::setFromModelZoo),
             py::arg("description"), py::arg("numShaves"), py::arg("useCached") = true, "Download model from zoo and set it for this node.")
        .def("setBlob", py::overload_cast<vnt::OpenVINO::Blob>(&DetectionNetwork::setBlob), py::arg("blob"),
             "Load network blob into assets and use once pipeline is started.")
        .def("setBlob", py::overload_cast<const std::filesystem::path&>(&DetectionNetwork::setBlob), py::arg("path"),
             "Same functionality as the setBlobPath().")
        .def("setModelPath", &DetectionNetwork::setModelPath, py::arg("modelPath"), "Load network model into assets.")
        .def("setNumShavesPerInferenceThread", &DetectionNetwork::setNumShavesPerInferenceThread, py::arg("numShavesPerInferenceThread"),
             "How many Shaves should a single thread use for inference")
        .def("setBackend", &DetectionNetwork::setBackend, py::arg("setBackend"), "Specifies backend to use")
        .def("setBackendProperties", &DetectionNetwork::setBackendProperties, py::arg("setBackendProperties"), "Set backend properties")
        .def_property_readonly("input", subnodePart([](DetectionNetwork& g) -> vnt::Node::Input& { return g.neuralNetwork->input; }),
                               "Input message with data to be inferred upon")
        .def_property_readonly("out", subnodePart([](DetectionNetwork& g) -> vnt::Node::Output& { return g.detectionParser->out; }),
                               "Outputs ImgDetections message that carries parsed detection results. Overrides\nNeuralNetwork::out with "
                               "ImgDetections output message type.")
        .def_property_readonly("outNetwork", subnodePart([](DetectionNetwork& g) -> vnt::Node::Output& { return g.neuralNetwork->out; }),
                               "Outputs unparsed inference results.")
        .def_property_readonly("passthrough",
                               subnodePart([](DetectionNetwork& g) -> vnt::Node::Output& { return g.neuralNetwork->passthrough; }),
                               "Passthrough message on which the inference was performed.\n\nSuitable for when input queue is set to "
                               "non-blocking behavior.")
        .def_property_readonly("detectionParser", [](DetectionNetwork& g) { return g.detectionParser; })
        .def_property_readonly("neuralNetwork", [](DetectionNetwork& g) { return g.neuralNetwork; })
        .def("setConfidenceThreshold", &DetectionNetwork::setConfidenceThreshold, py::arg("thresh"),
             "Specifies confidence threshold at which to filter the rest of the detections.\n\nParameter ``thresh:``:\n    Detection "
             "confidence must be greater than specified threshold to be added to the list")
        .def("getClasses", &DetectionNetwork::getClasses)
        .def("getConfidenceThreshold", &DetectionNetwork::getConfidenceThreshold,
             "Retrieves threshold at which to filter the rest of the detections.\n\nReturns:\n    Detection confidence");
    unit.finish();
}

}  // namespace vantrel
