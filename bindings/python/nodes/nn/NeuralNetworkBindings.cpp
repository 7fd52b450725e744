// The NeuralNetwork node unit: NeuralNetworkProperties with ModelSource, the
// node, and NeuralNetwork.Model (the model variant), which the detection unit
// shares.
#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include "core/DocText.hpp"
#include "core/EnumHelpers.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "core/TypedObject.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/camera/Camera.hpp"
#include "vantrel/nodes/media/Replay.hpp"
#include "vantrel/nodes/nn/NeuralNetwork.hpp"

namespace py = pybind11;

namespace vantrel {

namespace neuralnetwork_unit {

using vnt::NeuralNetworkProperties;
using vnt::node::NeuralNetwork;

/// One model: a zoo description, an archive or a model id string.
struct NeuralNetworkModel {
    // The wrapper gives the variant a Python type of its own. pybind11 converts a bare
    // std::variant straight to and from whichever alternative it holds, so without this struct
    // there would be no class to register as NeuralNetwork.Model.
    vnt::node::NNModel value;
};

constexpr const char* NODE_DOC = "NeuralNetwork node. Runs a neural inference on input data.";
const char* const LOAD_MODEL_DOC =
    parameterDoc("Load network model into assets and use once pipeline is started.",
                 {{"model:", "Network model (ONNX bytes for emulated devices)"}});
constexpr const char* LOAD_LAZY_DOC =
    "Register a network model file for lazy asset loading. The file must remain available and unchanged until the pipeline has\n"
    "been built.\n\nThrows:\n    Error if file doesn't exist or isn't a valid network model.";
const char* const BLOB_PATH_DOC =
    parameterDoc(
        "Load network blob into assets and use once pipeline is started.\n"
        "\n"
        "Throws:\n"
        "    Error if file doesn't exist or isn't a valid network blob.",
        {{"path:", "Path to network blob"}});
const char* const BUILD_OUTPUT_DOC =
    parameterDoc(
        "Build NeuralNetwork node. Connect output to this node's input and sets up the\n"
        "NNArchive.",
        {{"output:", "Output to link"},
         {"nnArchive:", "Neural network archive"}},
        "Returns:\n"
        "    Shared pointer to NeuralNetwork node");

// Shared by the four camera forms that take fps and resizeMode. Both arrive as empty optionals
// when omitted, so the fallback described here is picked inside NeuralNetwork::build, not in the
// binding. The keyword for the model differs between forms: a description is passed as modelDesc,
// the others as model.
const char* const BUILD_CAMERA_DOC =
    parameterDoc(
        "Build NeuralNetwork node. Connect Camera output to this node's input and\n"
        "configure the inference model.",
        {{"input:", "Camera node"},
         {"model:", "Neural network model description, NNArchive or Tarvik model id string"},
         {"fps:", "Desired frames per second"},
         {"resizeMode:", "Override the archive's resize mode. If omitted, CROP resize mode is used."}},
        "Returns:\n"
        "    Shared pointer to NeuralNetwork node");
// Used by a single overload, where the capability object takes the place of fps and resizeMode.
const char* const BUILD_CAPABILITY_DOC =
    parameterDoc(
        "Build NeuralNetwork node. Connect Camera output to this node's input and\n"
        "configure the inference model.",
        {{"input:", "Camera node"},
         {"model:", "Neural network model description, NNArchive or Tarvik model id string"},
         {"capability:", "Camera capabilities override"}},
        "Returns:\n"
        "    Shared pointer to NeuralNetwork node");

// Covers the four replay forms, none of which has a resizeMode. The model keyword varies here too:
// modelDesc for a description, nnArchive for an archive and model for the rest.
const char* const BUILD_REPLAY_DOC =
    parameterDoc(
        "Build NeuralNetwork node. Connect ReplayVideo output to this node's input and\n"
        "configure the inference model.",
        {{"input:", "ReplayVideo node"},
         {"model:", "Neural network model description, NNArchive or Tarvik model id string"},
         {"fps:", "Desired frames per second"}},
        "Returns:\n"
        "    Shared pointer to NeuralNetwork node");

using CameraPtr = std::shared_ptr<vnt::node::Camera>;
using ReplayPtr = std::shared_ptr<vnt::node::ReplayVideo>;

// The camera form of build for one kind of model argument; returns the node's own Python object.
template <class ModelArg>
auto buildFromCamera() {
    // ModelArg is fixed by the template, so each instantiation is a lambda with concrete parameter
    // types, which pybind11 needs to work out a signature. self is taken as py::object, not as
    // NeuralNetwork&, so that the very object the caller used can be handed back and calls can be
    // chained on it.
    return [](py::object self, const CameraPtr& input, ModelArg model, std::optional<float> fps, std::optional<vnt::ImgResizeMode> resizeMode) -> SelfObject {
        // Wrapping the argument in NNModel selects the variant alternative, so all the camera
        // forms end in the same C++ overload. With ModelArg as std::string, "yolo" becomes an
        // NNModel holding a string; with NNModel itself this is just a move. The model is a
        // by-value parameter, which is what makes moving from it harmless to the caller.
        self.cast<NeuralNetwork&>().build(input, vnt::node::NNModel(std::move(model)), fps, resizeMode);
        return self;
    };
}

// The replay form of build for one kind of model argument.
template <class ModelArg>
auto buildFromReplay() {
    // Same pattern as the camera form. pybind11 tells the two apart by the input: a Camera does
    // not load as a ReplayVideo pointer, so the overload is skipped and the next one is tried.
    return [](py::object self, const ReplayPtr& input, ModelArg model, std::optional<float> fps) -> SelfObject {
        self.cast<NeuralNetwork&>().build(input, vnt::node::NNModel(std::move(model)), fps);
        return self;
    };
}

// Copies the contents, so the vector stays valid after Python releases the bytes object. Empty
// input gives an empty vector.
std::vector<std::uint8_t> bytesOf(const py::bytes& data) {
    // Views the Python buffer without copying, and only while data is alive. The view carries its
    // length, so zero bytes inside a binary model do not cut it short.
    const std::string_view view = data;
    // Each char is converted to an unsigned byte, so a stored 0xFF arrives as 255 even where char
    // is signed.
    return {view.begin(), view.end()};
}

// The array flags make pybind11 hand over a contiguous, row-major array of bytes, converting the
// caller's array into a new one if its type or layout differs. The pointer range below relies on
// that: a strided slice read this way without conversion would pick up the wrong elements.
std::vector<std::uint8_t> bytesOfArray(const py::array_t<std::uint8_t, py::array::c_style | py::array::forcecast>& array) {
    // size() counts elements over all dimensions, which equals the byte count for this element
    // type. A 2 by 3 array gives 6 bytes, the first row followed by the second.
    return {array.data(), array.data() + array.size()};
}

}  // namespace neuralnetwork_unit

// Registration order matters throughout: the properties class comes before the enum nested in it
// and before the node that adopts it, and the node comes before the Model class placed inside it.
// Model is finished before the chain moves on, while the node's own methods wait until afterwards.
void NeuralNetworkBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace neuralnetwork_unit;
    using ModelSource = NeuralNetworkProperties::ModelSource;

    // Declarations.
    auto properties = declareProperties<NeuralNetworkProperties>(m, "NeuralNetworkProperties",
                                                                 "Specify properties for NeuralNetwork such as blob path, ...");
    // Nested under the properties class, so Python sees NeuralNetworkProperties.ModelSource. Only
    // the type exists at this point; its values are added after the chain call.
    auto modelSource = declareEnum<ModelSource>(properties, "ModelSource", "Specify where the node should source the model");
    NodeUnit<NeuralNetwork> unit(m, "NeuralNetwork", NodeKind::Device, NODE_DOC);
    unit.adoptProperties(properties);
    // The detection unit reads this class while it declares its own.
    py::class_<NeuralNetworkModel> model(unit.cls(), "Model");
    // One constructor per kind of model. A plain string ends up as a model id even though strings
    // also convert implicitly to NNModelDescription: pybind11 first tries the overloads without
    // implicit conversions, and in that pass only the string constructor accepts Model("yolo"). To
    // get a description, the caller has to build one explicitly.
    model.def(py::init([](const vnt::NNModelDescription& modelDesc) { return NeuralNetworkModel{modelDesc}; }), py::arg("modelDesc"))
        .def(py::init([](const vnt::NNArchive& nnArchive) { return NeuralNetworkModel{nnArchive}; }), py::arg("nnArchive"))
        .def(py::init([](std::string modelId) { return NeuralNetworkModel{std::move(modelId)}; }), py::arg("model_id"));

    // The methods below mention types that this unit does not declare, such as NNArchive,
    // ImgResizeMode and ImgFrameCapability. Defining them after the chain call gives other units
    // the chance to register those types first, so that signatures show Python names.
    passChainOn(m, callstack);

    // Definitions.
    defineEnumMembers(modelSource, {{"BLOB", ModelSource::BLOB}, {"CUSTOM_MODEL", ModelSource::CUSTOM_MODEL}});
    properties.def(py::init<>());
    // The modelSource attribute is converted through the enum registered above, so it takes
    // ModelSource values. Zero in numShavesPerThread and an empty backend text are documented as
    // meaning automatic choice.
    defineFields(properties, Field{"modelSource", &NeuralNetworkProperties::modelSource},
                 Field{"backend", &NeuralNetworkProperties::backend, "Specify which backend is used. \"\" = auto"},
                 Field{"backendProperties", &NeuralNetworkProperties::backendProperties, "Specify backend properties"},
                 Field{"deviceModel", &NeuralNetworkProperties::deviceModel, "Device model from device model zoo"},
                 Field{"modelUri", &NeuralNetworkProperties::modelUri, "Uri which points to the model description"},
                 Field{"numShavesPerThread", &NeuralNetworkProperties::numShavesPerThread, "Number of Shaves per inference thread. 0 = auto"},
                 Field{"blobSize", &NeuralNetworkProperties::blobSize}, Field{"blobUri", &NeuralNetworkProperties::blobUri},
                 Field{"numFrames", &NeuralNetworkProperties::numFrames}, Field{"numThreads", &NeuralNetworkProperties::numThreads},
                 Field{"numNCEPerThread", &NeuralNetworkProperties::numNCEPerThread});

    using PathSetter = void (NeuralNetwork::*)(const std::filesystem::path&);
    // The bytes overload has to stay ahead of the path overload. pybind11's filesystem path
    // conversion also accepts bytes, so with the order reversed the contents of a model would be
    // taken for a file name. The cast to PathSetter is needed because setOtherModelFormat is
    // overloaded in C++ and its bare address would be ambiguous.
    unit.def(
            "setOtherModelFormat", [](NeuralNetwork& self, const py::bytes& model) { self.setOtherModelFormat(bytesOf(model)); },
            py::arg("model"), LOAD_MODEL_DOC)
        .def(
            "setOtherModelFormat", [](NeuralNetwork& self, std::vector<std::uint8_t> model) { self.setOtherModelFormat(std::move(model)); },
            py::arg("model"), LOAD_MODEL_DOC)
        .def("setOtherModelFormat", static_cast<PathSetter>(&NeuralNetwork::setOtherModelFormat), py::arg("path"), LOAD_MODEL_DOC)
        .endpoint("input", &NeuralNetwork::input, "Input message with data to be inferred upon")
        .endpoint("out", &NeuralNetwork::out, "Outputs NNData message that carries inference results")
        .endpoint("passthrough", &NeuralNetwork::passthrough,
                  "Passthrough message on which the inference was performed.\n\nSuitable for when input queue is set to non-blocking "
                  "behavior.")
        .def("setBlobPath", &NeuralNetwork::setBlobPath, py::arg("path"), BLOB_PATH_DOC)
        .def("setNumPoolFrames", &NeuralNetwork::setNumPoolFrames, py::arg("numFrames"),
             parameterDoc("Specifies how many frames will be available in the pool",
                          {{"numFrames:", "How many frames will pool have"}}))
        .def("setNumInferenceThreads", &NeuralNetwork::setNumInferenceThreads, py::arg("numThreads"),
             parameterDoc("How many threads should the node use to run the network.",
                          {{"numThreads:", "Number of threads to dedicate to this node"}}))
        .def("setNumNCEPerInferenceThread", &NeuralNetwork::setNumNCEPerInferenceThread, py::arg("numNCEPerThread"),
             parameterDoc("How many Neural Compute Engines should a single thread use for inference",
                          {{"numNCEPerThread:", "Number of NCE per thread"}}))
        .def("getNumInferenceThreads", &NeuralNetwork::getNumInferenceThreads,
             "How many inference threads will be used to run the network\n\nReturns:\n    Number of threads, 0, 1 or 2. Zero means AUTO")
        .def("setNNArchive", py::overload_cast<const vnt::NNArchive&>(&NeuralNetwork::setNNArchive), py::arg("nnArchive"),
             parameterDoc("Set NNArchive for this Node. If the archive's type is SUPERBLOB, use default\n"
                          "number of shaves.",
                          {{"nnArchive:", "NNArchive to set"}}))
        .def("setNNArchive", py::overload_cast<const vnt::NNArchive&, int>(&NeuralNetwork::setNNArchive), py::arg("nnArchive"),
             py::arg("numShaves"),
             parameterDoc("Set NNArchive for this Node, throws if the archive's type is not SUPERBLOB",
                          {{"nnArchive:", "NNArchive to set"},
                           {"numShaves:", "Number of shaves to use"}}))
        .def("setFromModelZoo", &NeuralNetwork::setFromModelZoo, py::arg("description"), py::arg("useCached") = true,
             parameterDoc("Download model from zoo and set it for this Node",
                          {{"description:", "Model description to download"},
                           {"useCached:", "Use cached model if available"}}))
        .def(
            "build",
            [](py::object self, vnt::Node::Output& input, const vnt::NNArchive& nnArchive) -> SelfObject {
                // The output is taken by reference because build links that very output to this
                // node's input; a copy would not be the one in the pipeline. What build returns is
                // ignored in favor of self.
                self.cast<NeuralNetwork&>().build(input, nnArchive);
                return self;
            },
            py::arg("input"), py::arg("nnArchive"), BUILD_OUTPUT_DOC)
        .def("build", buildFromCamera<vnt::node::NNModel>(), py::arg("input"), py::arg("model"), py::arg("fps") = py::none(),
             py::arg("resizeMode") = py::none(), BUILD_CAMERA_DOC)
        .def(
            "build",
            [](py::object self, const CameraPtr& input, const vnt::node::NNModel& model, const vnt::ImgFrameCapability& capability) -> SelfObject {
                // capability has no default, so this form is chosen only when one is given:
                // build(cam, model, 30.0) goes to the fps form, while build(cam, model, cap) lands
                // here. The model is a const reference and is passed on without a move.
                self.cast<NeuralNetwork&>().build(input, model, capability);
                return self;
            },
            py::arg("input"), py::arg("model"), py::arg("capability"), BUILD_CAPABILITY_DOC)
        .def("build", buildFromCamera<vnt::NNModelDescription>(), py::arg("input"), py::arg("modelDesc"), py::arg("fps") = py::none(),
             py::arg("resizeMode") = py::none(), BUILD_CAMERA_DOC)
        .def("build", buildFromCamera<vnt::NNArchive>(), py::arg("input"), py::arg("model"), py::arg("fps") = py::none(),
             py::arg("resizeMode") = py::none(), BUILD_CAMERA_DOC)
        .def("build", buildFromCamera<std::string>(), py::arg("input"), py::arg("model"), py::arg("fps") = py::none(),
             py::arg("resizeMode") = py::none(), BUILD_CAMERA_DOC)
        .def("build", buildFromReplay<vnt::node::NNModel>(), py::arg("input"), py::arg("model"), py::arg("fps") = py::none(), BUILD_REPLAY_DOC)
        .def("build", buildFromReplay<vnt::NNModelDescription>(), py::arg("input"), py::arg("modelDesc"), py::arg("fps") = py::none(),
             BUILD_REPLAY_DOC)
        .def("build", buildFromReplay<std::string>(), py::arg("input"), py::arg("model"), py::arg("fps") = py::none(), BUILD_REPLAY_DOC)
        .def("build", buildFromReplay<vnt::NNArchive>(), py::arg("input"), py::arg("nnArchive"), py::arg("fps") = py::none(),
             BUILD_REPLAY_DOC)
        .def("setBlob", py::overload_cast<vnt::OpenVINO::Blob>(&NeuralNetwork::setBlob), py::arg("blob"),
             parameterDoc("Load network blob into assets and use once pipeline is started.",
                          {{"blob:", "Network blob"}}))
        .def("setBlob", py::overload_cast<const std::filesystem::path&>(&NeuralNetwork::setBlob), py::arg("path"),
             parameterDoc("Same functionality as the setBlobPath(). Load network blob into assets and use\n"
                          "once pipeline is started.\n"
                          "\n"
                          "Throws:\n"
                          "    Error if file doesn't exist or isn't a valid network blob.",
                          {{"path:", "Path to network blob"}}))
        .def(
            "setOtherModelFormat", [](NeuralNetwork& self, const py::bytes& model) { self.setOtherModelFormat(bytesOf(model)); },
            py::arg("model"), LOAD_MODEL_DOC)
        .def(
            "setOtherModelFormat",
            [](NeuralNetwork& self, const py::array_t<std::uint8_t, py::array::c_style | py::array::forcecast>& model) {
                // The node receives its own vector, so later changes to the numpy array do not
                // reach the model already set.
                self.setOtherModelFormat(bytesOfArray(model));
            },
            py::arg("model"), LOAD_MODEL_DOC)
        .def("setOtherModelFormat", static_cast<PathSetter>(&NeuralNetwork::setOtherModelFormat), py::arg("path"), LOAD_LAZY_DOC)
        .def("setModelPath", &NeuralNetwork::setModelPath, py::arg("modelPath"),
             parameterDoc("Load network model into assets.",
                          {{.name = "modelPath:",
                            .text = "Path to the model file. DLC and other custom model files are loaded\n"
                                    "lazily and must remain available and unchanged until the pipeline has been\nbuilt.",
                            .flushContinuation = true}}))
        .def("setNumShavesPerInferenceThread", &NeuralNetwork::setNumShavesPerInferenceThread, py::arg("numShavesPerInferenceThread"),
             parameterDoc("How many Shaves should a single thread use for inference",
                          {{"numShavesPerThread:", "Number of shaves per thread"}}))
        .def("setBackend", &NeuralNetwork::setBackend, py::arg("setBackend"),
             parameterDoc("Specifies backend to use", {{"backend:", "String specifying backend to use"}}))
        .def("setBackendProperties", &NeuralNetwork::setBackendProperties, py::arg("setBackendProperties"),
             parameterDoc("Set backend properties", {{"backendProperties:", "backend properties map"}}))
        .def(
            "getNNArchive",
            // A copy (it shares the archive's contents): a view into the node would dangle once the node's archive is replaced.
            [](const NeuralNetwork& self) -> std::optional<vnt::NNArchive> {
                // Yields an optional reference wrapper to the archive, not an archive, which is
                // why two steps follow: a test for presence, then unwrapping.
                const auto archive = self.getNNArchive();
                // A node without an archive gives None in Python instead of raising an error.
                if(!archive) return std::nullopt;
                // get() still refers to the node's archive; the copy is made here, by the
                // conversion to the declared return type. Changing that return type to a reference
                // would bring back the lifetime problem.
                return archive->get();
            },
            "Get the archive owned by this Node.\n\nReturns:\n    constant reference to this Nodes archive")
        .def("setModelFromDeviceZoo", &NeuralNetwork::setModelFromDeviceZoo, py::arg("model"),
             parameterDoc("Set the model from the device model zoo. Only applicable for ZQV4 devices with OS\n"
                          "    1.20.5 or higher",
                          {{"model:", "Model to use"}}))
        .endpoint("inputs", &NeuralNetwork::inputs,
                  "Inputs mapped to network inputs. Useful for inferring from separate data sources\nDefault input is non-blocking with "
                  "queue size 1 and waits for messages")
        .endpoint("passthroughs", &NeuralNetwork::passthroughs, "Passthroughs which correspond to specified input");
    // Last call on the unit, after every method and endpoint has been added, including the input
    // and output maps just above. New bindings for this node belong before it.
    unit.finish();
}

}  // namespace vantrel
