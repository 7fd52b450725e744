#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <pybind11/critical_section.h>
#include <pybind11/functional.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include "core/DocText.hpp"
#include "core/EnumHelpers.hpp"
#include "core/FieldBindings.hpp"
#include "core/InterpreterLock.hpp"
#include "core/JsonConversion.hpp"
#include "core/RegistrationUnits.hpp"
#include "vantrel/nodes/nn/NNArchive.hpp"

namespace vantrel {

namespace py = pybind11;

namespace nnarchive_unit {

using Compression = vnt::NNArchiveEntry::Compression;
using Seek = vnt::NNArchiveEntry::Seek;
namespace v1 = vnt::nn_archive::v1;

using OpenFunction = std::function<int()>;
using ReadFunction = std::function<std::vector<std::uint8_t>()>;
using SeekFunction = std::function<std::int64_t(std::int64_t, Seek)>;
using SkipFunction = std::function<std::int64_t(std::int64_t)>;
using CloseFunction = std::function<int()>;

const char* const ARCHIVE_INIT_DOC =
    parameterDoc(
        "Construct a new NNArchive object - a container holding a model and its\n"
        "configuration",
        {{"archivePath:", "Path to the archive file"},
         {"options:",
          "Archive options such as compression, number of shaves, etc. See\n"
          "NNArchiveOptions."}});
constexpr const char* VERSIONED_DATA_DOC =
    "@data Should point to a whole compressed NNArchive read to memory if compression\n"
    "is not set to RAW_FS. If compression is set to RAW_FS, then this should point to\n"
    "just the config.json file read to memory.";
constexpr const char* GET_CONFIG_DOC = "Get NNArchive config.\n\nTemplate parameter ``T:``:\n    Type of config to get\n\nReturns:\n    const T&: Config";
constexpr const char* VERSIONED_GET_CONFIG_DOC = "Get stored config cast to a specific version.\n\nTemplate parameter ``T:``:\n    Config type to cast to.";

std::vector<std::uint8_t> bytesOf(const py::bytes& data) {
    const std::string_view view = data;
    return {view.begin(), view.end()};
}

/// Calls the read callable once per request of the reader (lock taken by the
/// function wrapper) and hands the block on in a shared buffer.
std::function<std::shared_ptr<std::vector<std::uint8_t>>()> readAsSharedBytes(const ReadFunction& read) {
    return [read]() {
        if(!read) throw std::bad_function_call();
        return std::make_shared<std::vector<std::uint8_t>>(read());
    };
}

vnt::NNArchiveVersionedConfig makeVersionedConfig(const OpenFunction& open,
                                                  const ReadFunction& read,
                                                  const SeekFunction& seek,
                                                  const SkipFunction& skip,
                                                  const CloseFunction& close,
                                                  Compression compression) {
    const auto adapter = readAsSharedBytes(read);
    return vnt::NNArchiveVersionedConfig(open, adapter, seek, skip, close, compression);
}

py::object configOf(const vnt::NNArchiveConfig& config) {
    return std::visit([](const auto& alternative) { return py::cast(alternative); }, config);
}

// JSON text of a Head or Metadata, as pickled state.
template <class T>
py::str stateOf(const T& value) {
    const nlohmann::json json = value;
    return py::str(json.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict));
}

template <class T>
T fromState(const py::object& state) {
    std::string text;
    if(py::isinstance<py::str>(state)) {
        text = state.cast<std::string>();
    } else if(py::isinstance<py::bytes>(state)) {
        text = std::string(py::reinterpret_borrow<py::bytes>(state));
    } else if(PyByteArray_Check(state.ptr())) {
        text.assign(PyByteArray_AS_STRING(state.ptr()), static_cast<std::size_t>(PyByteArray_GET_SIZE(state.ptr())));
    } else {
        throw py::type_error("state must be str, bytes or bytearray, not " + std::string(py::str(py::type::of(state).attr("__name__"))));
    }
    const auto json = vnt::parseJson(text, std::string("Pickled state of ") + typeid(T).name());
    return json.template get<T>();
}

}  // namespace nnarchive_unit

void NNArchiveBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace nnarchive_unit;

    // Declarations.
    py::class_<vnt::NNArchive> nnArchive(m, "NNArchive");
    py::class_<vnt::NNArchiveOptions> options(m, "NNArchiveOptions");
    py::class_<vnt::NNArchiveVersionedConfig> versionedConfig(m, "NNArchiveVersionedConfig");
    auto configVersion = declareEnum<vnt::NNArchiveConfigVersion>(m, "NNArchiveConfigVersion");
    py::class_<vnt::NNArchiveEntry> entry(m, "NNArchiveEntry");
    auto compression = declareEnum<Compression>(entry, "Compression");
    auto seek = declareEnum<Seek>(entry, "Seek");
    auto nnArchiveModule = m.def_submodule("nn_archive");
    auto v1Module = nnArchiveModule.def_submodule("v1");
    py::class_<v1::Config> config(v1Module, "Config",
                                  "The main class of the multi/single-stage model config scheme (multi- stage\nmodels consists of interconnected "
                                  "single-stage models).\n\n@type config_version: str @ivar config_version: String representing config\nschema "
                                  "version in format 'x.y' where x is major version and y is minor version\n@type model: Model @ivar model: A "
                                  "Model object representing the neural network\nused in the archive.");
    py::class_<v1::Model> model(v1Module, "Model",
                                "A Model object representing the neural network used in the archive.\n\nClass defining a single-stage model "
                                "config scheme.\n\n@type metadata: Metadata @ivar metadata: Metadata object defining the model\nmetadata. @type "
                                "inputs: list @ivar inputs: List of Input objects defining the\nmodel inputs. @type outputs: list @ivar outputs: "
                                "List of Output objects defining\nthe model outputs. @type heads: list @ivar heads: List of Head objects "
                                "defining\nthe model heads. If not defined, we assume a raw output.");
    py::class_<v1::Head> head(v1Module, "Head",
                              "Represents head of a model.\n\n@type name: str | None @ivar name: Optional name of the head. @type parser: str\n"
                              "@ivar parser: Name of the parser responsible for processing the models output.\n@type outputs: List[str] | None "
                              "@ivar outputs: Specify which outputs are fed\ninto the parser. If None, all outputs are fed. @type metadata: "
                              "C{HeadMetadata} |\nC{HeadObjectDetectionMetadata} | C{HeadClassificationMetadata} |\n"
                              "C{HeadObjectDetectionSSDMetadata} | C{HeadSegmentationMetadata} |\nC{HeadYOLOMetadata} @ivar metadata: Metadata "
                              "of the parser.");
    auto dataType = declareEnum<v1::DataType>(v1Module, "DataType",
                                              "Data type of the input data (e.g., 'float32').\n\nRepresents all existing data types used in "
                                              "i/o streams of the model.\n\nPrecision of the model weights.\n\nData type of the output data "
                                              "(e.g., 'float32').");
    auto inputType = declareEnum<v1::InputType>(v1Module, "InputType");
    py::class_<v1::Input> input(v1Module, "Input",
                                "Represents input stream of a model.\n\n@type name: str @ivar name: Name of the input layer.\n\n@type dtype: "
                                "DataType @ivar dtype: Data type of the input data (e.g.,\n'float32').\n\n@type input_type: InputType @ivar "
                                "input_type: Type of input data (e.g.,\n'image').\n\n@type shape: list @ivar shape: Shape of the input data as a "
                                "list of integers\n(e.g. [H,W], [H,W,C], [N,H,W,C], ...).\n\n@type layout: str @ivar layout: Lettercode "
                                "interpretation of the input data\ndimensions (e.g., 'NCHW').\n\n@type preprocessing: PreprocessingBlock @ivar "
                                "preprocessing: Preprocessing steps\napplied to the input data.");
    py::class_<v1::Metadata> metadata(v1Module, "Metadata", "Metadata of the parser.");
    py::class_<v1::MetadataClass> metadataClass(v1Module, "MetadataClass",
                                                "Metadata object defining the model metadata.\n\nRepresents metadata of a model.\n\n@type "
                                                "name: str @ivar name: Name of the model. @type path: str @ivar path:\nRelative path to the "
                                                "model executable.");
    py::class_<v1::Output> output(v1Module, "Output",
                                  "Represents output stream of a model.\n\n@type name: str @ivar name: Name of the output layer. @type dtype: "
                                  "DataType\n@ivar dtype: Data type of the output data (e.g., 'float32').");
    py::class_<v1::PreprocessingBlock> preprocessing(
        v1Module, "PreprocessingBlock",
        "Preprocessing steps applied to the input data.\n\nRepresents preprocessing operations applied to the input data.\n\n@type mean: "
        "list | None @ivar mean: Mean values in channel order. Order depends\non the order in which the model was trained on. @type scale: "
        "list | None @ivar\nscale: Standardization values in channel order. Order depends on the order in\nwhich the model was trained on. "
        "@type reverse_channels: bool | None @ivar\nreverse_channels: If True input to the model is RGB else BGR. @type\n"
        "interleaved_to_planar: bool | None @ivar interleaved_to_planar: If True input to\nthe model is interleaved (NHWC) else planar "
        "(NCHW). @type vnt_type: str | None\n@ivar vnt_type: Vantrel input type which is read by Vantrel to automatically\nsetup the "
        "pipeline.");

    // Members first: other units use them as default arguments.
    defineEnumMembers(compression, {{"AUTO", Compression::AUTO},
                                    {"RAW_FS", Compression::RAW_FS},
                                    {"TAR", Compression::TAR},
                                    {"TAR_GZ", Compression::TAR_GZ},
                                    {"TAR_XZ", Compression::TAR_XZ}});

    passChainOn(m, callstack);

    // Definitions: NNArchive. A bytes object is a file name, as the interpreter's path conversion takes it.
    nnArchive
        .def(py::init([](const std::filesystem::path& archivePath, Compression archiveCompression) {
                 return callWithoutLock([&] { return vnt::NNArchive(archivePath, vnt::NNArchiveOptions{archiveCompression}); });
             }),
             py::arg("archivePath"), enumDefault("compression", Compression::AUTO), ARCHIVE_INIT_DOC)
        .def(py::init([](const std::filesystem::path& archivePath, const vnt::NNArchiveOptions& archiveOptions) {
                 const vnt::NNArchiveOptions copied = archiveOptions;
                 return callWithoutLock([&] { return vnt::NNArchive(archivePath, copied); });
             }),
             py::arg("archivePath"), py::arg_v("options", vnt::NNArchiveOptions(), "NNArchiveOptions()"), ARCHIVE_INIT_DOC)
        .def("getVersionedConfig", &vnt::NNArchive::getVersionedConfig, py::return_value_policy::reference_internal,
             "Get NNArchive config wrapper\n\nReturns:\n    NNArchiveVersionedConfig: Archive config")
        .def("getBlob", &vnt::NNArchive::getBlob,
             "Return a SuperVINO::Blob from the archive if getModelType() returns BLOB,\nnothing otherwise\n\nReturns:\n    "
             "std::optional<OpenVINO::Blob>: Model blob")
        .def("getSuperBlob", &vnt::NNArchive::getSuperBlob,
             "Return a SuperVINO::SuperBlob from the archive if getModelType() returns\nSUPERBLOB, nothing otherwise\n\nReturns:\n    "
             "std::optional<OpenVINO::SuperBlob>: Model superblob")
        .def(
            "getOtherModelFormat",
            [](const vnt::NNArchive& self) -> py::object {
                const auto model = self.getOtherModelFormat();
                if(!model) return py::none();
                return py::bytes(reinterpret_cast<const char*>(model->data()), model->size());
            },
            "Return a model from the archive if getModelType() returns OTHER or DLC, nothing\notherwise\n\nReturns:\n    "
            "std::optional<std::vector<uint8_t>>: Model")
        .def(
            "getConfig", [](const vnt::NNArchive& self) { return configOf(self.getVersionedConfig().getConfig()); }, GET_CONFIG_DOC)
        .def(
            "getConfigV1", [](const vnt::NNArchive& self) { return self.getConfig<v1::Config>(); }, GET_CONFIG_DOC)
        .def("getModelType", &vnt::NNArchive::getModelType,
             "Get type of model contained in NNArchive\n\nReturns:\n    model::ModelType: type of model in archive")
        .def("getInputSize", &vnt::NNArchive::getInputSize, py::arg("index") = 0,
             parameterDoc("Get inputSize of the model",
                          {{"index:",
                            "Index of input @note this function is only valid for models with NCHW and\n"
                            "NHWC input formats"}},
                          "Returns:\n"
                          "    std::vector<std::pair<int, int>>: inputSize"))
        .def("getInputWidth", &vnt::NNArchive::getInputWidth, py::arg("index") = 0,
             parameterDoc("Get inputWidth of the model",
                          {{"index:", "Index of input"}},
                          "Returns:\n"
                          "    int: inputWidth"))
        .def("getInputHeight", &vnt::NNArchive::getInputHeight, py::arg("index") = 0,
             parameterDoc("Get inputHeight of the model",
                          {{"index:", "Index of input"}},
                          "Returns:\n"
                          "    int: inputHeight"))
        .def("getInputResizeMode", &vnt::NNArchive::getInputResizeMode, py::arg("index") = 0,
             parameterDoc("Get resize mode of the model input",
                          {{"index:", "Index of input"}},
                          "Returns:\n"
                          "    std::optional<ImgResizeMode>: Resize mode, or nullopt if the archive does\n"
                          "    not specify one"))
        .def("getHeadConfig", &vnt::NNArchive::getHeadConfig, py::arg("index") = 0,
             parameterDoc("Get specific head configuration from NNArchive.",
                          {{"headIndex:", "Index of the head to retrieve"}},
                          "Returns:\n"
                          "    vnt::nn_archive::v1::Head: Head configuration"))
        .def("getSupportedPlatforms", &vnt::NNArchive::getSupportedPlatforms,
             "Get supported platforms\n\nReturns:\n    std::vector<vnt::Platform>: Supported platforms");

    options.def(py::init<>());
    defineFields(options, Field{"compression", &vnt::NNArchiveOptions::compression});

    // The versioned configuration: bytes are data, never a file name.
    versionedConfig
        .def(py::init([](const py::bytes& data, Compression dataCompression) {
                 return vnt::NNArchiveVersionedConfig(bytesOf(data), dataCompression);
             }),
             py::arg("data"), enumDefault("compression", Compression::AUTO), VERSIONED_DATA_DOC)
        .def(py::init<const std::filesystem::path&, Compression>(), py::arg("path"), enumDefault("compression", Compression::AUTO),
             VERSIONED_DATA_DOC)
        .def(py::init<const std::vector<std::uint8_t>&, Compression>(), py::arg("data"), enumDefault("compression", Compression::AUTO),
             VERSIONED_DATA_DOC)
        .def(py::init(&makeVersionedConfig))
        .def(
            "getConfig", [](const vnt::NNArchiveVersionedConfig& self) { return configOf(self.getConfig()); }, VERSIONED_GET_CONFIG_DOC)
        .def(
            "getConfigV1", [](const vnt::NNArchiveVersionedConfig& self) { return self.getConfig<v1::Config>(); },
            VERSIONED_GET_CONFIG_DOC)
        .def("getVersion", &vnt::NNArchiveVersionedConfig::getVersion, "Get version of the underlying config.");

    defineEnumMembers(configVersion, {{"V1", vnt::NNArchiveConfigVersion::V1}});
    defineEnumMembers(seek, {{"SET", Seek::SET}, {"CUR", Seek::CUR}, {"END", Seek::END}});

    // Schema v1, in declaration order.
    config.def(py::init<>()).def(py::init([](std::string configVersion, const v1::Model& configModel) {
                                     return v1::Config{std::move(configVersion), configModel};
                                 }),
                                 py::arg("configVersion"), py::arg("model"));
    defineFields(config,
                 Field{"configVersion", &v1::Config::configVersion,
                       "String representing config schema version in format 'x.y' where x is major\nversion and y is minor version."},
                 Field{"model", &v1::Config::model, "A Model object representing the neural network used in the archive."});

    model.def(py::init<>());
    defineFields(model,
                 Field{"heads", &v1::Model::heads, "List of Head objects defining the model heads. If not defined, we assume a raw\noutput."},
                 Field{"inputs", &v1::Model::inputs, "List of Input objects defining the model inputs."},
                 Field{"metadata", &v1::Model::metadata, "Metadata object defining the model metadata."},
                 Field{"outputs", &v1::Model::outputs, "List of Output objects defining the model outputs."});

    head.def(py::init<>());
    defineFields(head, Field{"metadata", &v1::Head::metadata, "Metadata of the parser."},
                 Field{"name", &v1::Head::name, "Optional name of the head."},
                 Field{"outputs", &v1::Head::outputs, "Specify which outputs are fed into the parser. If None, all outputs are fed."},
                 Field{"parser", &v1::Head::parser, "Name of the parser responsible for processing the models output."});
    head.def(py::pickle([](const v1::Head& self) { return stateOf(self); }, [](const py::object& state) { return fromState<v1::Head>(state); }));

    defineEnumMembers(dataType, {{"BOOLEAN", v1::DataType::BOOLEAN},
                                 {"FLOAT16", v1::DataType::FLOAT16},
                                 {"FLOAT32", v1::DataType::FLOAT32},
                                 {"FLOAT64", v1::DataType::FLOAT64},
                                 {"INT4", v1::DataType::INT4},
                                 {"INT8", v1::DataType::INT8},
                                 {"INT16", v1::DataType::INT16},
                                 {"INT32", v1::DataType::INT32},
                                 {"INT64", v1::DataType::INT64},
                                 {"UINT4", v1::DataType::UINT4},
                                 {"UINT8", v1::DataType::UINT8},
                                 {"UINT16", v1::DataType::UINT16},
                                 {"UINT32", v1::DataType::UINT32},
                                 {"UINT64", v1::DataType::UINT64},
                                 {"STRING", v1::DataType::STRING}});
    defineEnumMembers(inputType, {{"IMAGE", v1::InputType::IMAGE}, {"RAW", v1::InputType::RAW}});

    input.def(py::init<>());
    defineFields(input, Field{"dtype", &v1::Input::dtype, "Data type of the input data (e.g., 'float32')."},
                 Field{"inputType", &v1::Input::inputType, "Type of input data (e.g., 'image')."},
                 Field{"layout", &v1::Input::layout, "Lettercode interpretation of the input data dimensions (e.g., 'NCHW')"},
                 Field{"name", &v1::Input::name, "Name of the input layer."},
                 Field{"preprocessing", &v1::Input::preprocessing, "Preprocessing steps applied to the input data."},
                 Field{"shape", &v1::Input::shape, "Shape of the input data as a list of integers (e.g. [H,W], [H,W,C], [N,H,W,C],\n...)."});

    metadata.def(py::init<>());
    defineFields(
        metadata,
        Field{"anchors", &v1::Metadata::anchors,
              "Predefined bounding boxes of different sizes and aspect ratios. The innermost\nlists are length 2 tuples of box sizes. The "
              "middle lists are anchors for each\noutput. The outmost lists go from smallest to largest output."},
        Field{"classes", &v1::Metadata::classes, "Names of object classes recognized by the model."},
        Field{"confThreshold", &v1::Metadata::confThreshold, "Confidence score threshold above which a detected object is considered valid."},
        Field{"iouThreshold", &v1::Metadata::iouThreshold, "Non-max supression threshold limiting boxes intersection."},
        Field{"maxDet", &v1::Metadata::maxDet, "Maximum detections per image."},
        Field{"nClasses", &v1::Metadata::nClasses, "Number of object classes recognized by the model."},
        Field{"postprocessorPath", &v1::Metadata::postprocessorPath, "Path to the postprocessor."},
        Field{"isSoftmax", &v1::Metadata::isSoftmax,
              "True, if output is already softmaxed.\n\nTrue, if output is already softmaxed in YOLO instance segmentation."},
        Field{"backgroundClass", &v1::Metadata::backgroundClass, "True, if class index 0 is treated as background."},
        Field{"boxesOutputs", &v1::Metadata::boxesOutputs, "Output name corresponding to predicted bounding box coordinates."},
        Field{"scoresOutputs", &v1::Metadata::scoresOutputs, "Output name corresponding to predicted bounding box confidence scores."},
        Field{"anglesOutputs", &v1::Metadata::anglesOutputs, "A list of output names for the angles."},
        Field{"keypointsOutputs", &v1::Metadata::keypointsOutputs, "A list of output names for the keypoints."},
        Field{"maskOutputs", &v1::Metadata::maskOutputs, "A list of output names for each mask output."},
        Field{"nKeypoints", &v1::Metadata::nKeypoints, "Number of keypoints per bbox in YOLO keypoint detection."},
        Field{"nPrototypes", &v1::Metadata::nPrototypes, "Number of prototypes per bbox in YOLO instance segmnetation."},
        Field{"protosOutputs", &v1::Metadata::protosOutputs, "Output name for the protos."},
        Field{"subtype", &v1::Metadata::subtype, "YOLO family decoding subtype (e.g. yolov5, yolov6, yolov7 etc.)."},
        Field{"yoloOutputs", &v1::Metadata::yoloOutputs, "A list of output names for each of the different YOLO grid sizes."},
        Field{"strides", &v1::Metadata::strides, "Strides for each YOLO output."});
    // JSON crosses through the one depth-checked conversion.
    metadata.def_property(
        "extraParams", [](const v1::Metadata& self) { return fromJson(self.extraParams, "extraParams"); },
        [](v1::Metadata& self, const py::object& value) {
            auto json = toJson(value, "extraParams");
            py::scoped_critical_section guard(py::cast(&self, py::return_value_policy::reference));
            self.extraParams = std::move(json);
        },
        "Additional parameters");
    metadata.def(py::pickle([](const v1::Metadata& self) { return stateOf(self); },
                            [](const py::object& state) { return fromState<v1::Metadata>(state); }));

    metadataClass.def(py::init<>());
    defineFields(metadataClass, Field{"name", &v1::MetadataClass::name, "Name of the model."},
                 Field{"path", &v1::MetadataClass::path, "Relative path to the model executable."},
                 Field{"precision", &v1::MetadataClass::precision, "Precision of the model weights."});

    output.def(py::init<>());
    defineFields(output, Field{"dtype", &v1::Output::dtype, "Data type of the output data (e.g., 'float32')."},
                 Field{"layout", &v1::Output::layout, "List of letters describing the output layout (e.g. 'NC')."},
                 Field{"name", &v1::Output::name, "Name of the output layer."},
                 Field{"shape", &v1::Output::shape, "Shape of the output as a list of integers (e.g. [1, 1000])."});

    preprocessing.def(py::init<>());
    defineFields(
        preprocessing,
        Field{"vntType", &v1::PreprocessingBlock::vntType, "Vantrel input type which is read by Vantrel to automatically setup the pipeline."},
        Field{"interleavedToPlanar", &v1::PreprocessingBlock::interleavedToPlanar,
              "If True input to the model is interleaved (NHWC) else planar (NCHW)."},
        Field{"mean", &v1::PreprocessingBlock::mean,
              "Mean values in channel order. Order depends on the order in which the model was\ntrained on."},
        Field{"reverseChannels", &v1::PreprocessingBlock::reverseChannels, "If True input to the model is RGB else BGR."},
        Field{"scale", &v1::PreprocessingBlock::scale,
              "Standardization values in channel order. Order depends on the order in which the\nmodel was trained on."},
        Field{"resizeMode", &v1::PreprocessingBlock::resizeMode,
              "Image resize policy: CROP (center crop), STRETCH, or LETTERBOX (aspect-\npreserving padding). Unspecified leaves the policy "
              "to the consumer. Camera-based\nbuild methods default to CROP."});
}

}  // namespace vantrel
