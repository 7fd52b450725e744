// Members of the v1 configuration schema of a model archive
// (vantrel.nn_archive.v1), in declaration order.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <pybind11/functional.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include "core/DocText.hpp"
#include "core/EnumHelpers.hpp"
#include "core/FieldBindings.hpp"
#include "core/GuardedClass.hpp"
#include "core/InterpreterLock.hpp"
#include "core/JsonConversion.hpp"
#include "nodes/nn/nnarchiveunit/NNArchiveUnitTypes.hpp"

namespace vantrel {

namespace nnarchive_unit {

// JSON text of a Head or Metadata, as pickled state.
template <class T>
py::str stateOf(const T& value) {
    // The assignment runs the type's own conversion to JSON, so a member is pickled only if that
    // conversion writes it. A field added to the type needs adding there as well.
    const nlohmann::json json = value;
    // An indent of -1 gives compact text on one line, and the false leaves non-ASCII characters as
    // UTF-8 instead of escaping them. The strict handler throws on invalid UTF-8, so pickling
    // fails at once rather than storing altered text.
    return py::str(json.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict));
}

// Inverse of stateOf. The state is first brought to a std::string, whichever of the three accepted
// Python types it has, and then takes a single route through parseJson and the type's conversion
// from JSON. T cannot be deduced from the argument, so callers have to name it.
template <class T>
T fromState(const py::object& state) {
    // Owns a copy of the text, so parsing does not depend on a Python buffer; a bytearray in
    // particular can be changed or resized by its other holders.
    std::string text;
    if(py::isinstance<py::str>(state)) {
        // A str arrives as its UTF-8 encoding, which matches what stateOf produced.
        text = state.cast<std::string>();
    } else if(py::isinstance<py::bytes>(state)) {
        // The borrow is valid only because the isinstance test has just passed; reinterpret_borrow
        // itself checks nothing. The conversion keeps the full length, including zero bytes.
        text = std::string(py::reinterpret_borrow<py::bytes>(state));
    } else if(PyByteArray_Check(state.ptr())) {
        // These C API macros do not check the type either and rely on the test above. Passing the
        // size explicitly keeps the text from ending at a zero byte.
        text.assign(PyByteArray_AS_STRING(state.ptr()), static_cast<std::size_t>(PyByteArray_GET_SIZE(state.ptr())));
    } else {
        // Reaches Python as a TypeError that names the offending type: a state of 5 gives "state
        // must be str, bytes or bytearray, not int".
        throw py::type_error("state must be str, bytes or bytearray, not " + std::string(py::str(py::type::of(state).attr("__name__"))));
    }
    // The second argument labels the input with the C++ type name, whose spelling depends on the
    // compiler, so nothing should compare against it.
    const auto json = vnt::parseJson(text, std::string("Pickled state of ") + typeid(T).name());
    // Nothing here catches exceptions, so a failed parse or conversion ends the unpickling and no
    // half-filled object is returned.
    return json.template get<T>();
}

}  // namespace nnarchive_unit

// Adds members to types that the NNArchiveUnitTypes object has already declared. For that reason a
// field may refer to a type whose own members come later, as Config's model does with Model.
// Calling this twice on one object would fail on the repeated enum members.
void defineArchiveSchema(NNArchiveUnitTypes& t) {
    using namespace nnarchive_unit;
    // These are references to the holders inside t, so each definition below acts on the types
    // declared there and nothing new is registered.
    auto& config = t.config;
    auto& model = t.model;
    auto& head = t.head;
    auto& dataType = t.dataType;
    auto& inputType = t.inputType;
    auto& input = t.input;
    auto& metadata = t.metadata;
    auto& metadataClass = t.metadataClass;
    auto& output = t.output;
    auto& preprocessing = t.preprocessing;
    // Schema v1, in declaration order.
    config.def(py::init<>()).def(py::init([](std::string configVersion, const v1::Model& configModel) {
                                     // The string is taken by value and moved in, while the model
                                     // is copied. A Python Model passed here stays separate:
                                     // changing it afterwards does not alter the Config.
                                     return v1::Config{std::move(configVersion), configModel};
                                 }),
                                 py::arg("configVersion"), py::arg("model"));
    defineFields(config,
                 Field{"configVersion", &v1::Config::configVersion,
                       "String representing config schema version in format 'x.y' where x is major\nversion and y is minor version."},
                 Field{"model", &v1::Config::model, "A Model object representing the neural network used in the archive."});

    // Model has only an empty constructor in Python, as do Head, Input, Metadata, MetadataClass,
    // Output and PreprocessingBlock below. Scripts create the object first and then assign its
    // fields.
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
    // The state parameter is a plain object rather than a str so that fromState sees whatever was
    // passed and can accept bytes and bytearray too. With a narrower parameter type pybind11 would
    // reject those before the function ran.
    head.def(py::pickle([](const v1::Head& self) { return stateOf(self); }, [](const py::object& state) { return fromState<v1::Head>(state); }));

    // Each name is paired with its value by hand, so a new data type in the C++ enumeration has to
    // be added here before Python can name it. These members are defined with the rest of the
    // schema, not ahead of the chain as the compression members are.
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

    // Input's dtype and inputType fields rely on the enumerations already being registered, which
    // the declarations in t guarantee whatever the order in this function.
    input.def(py::init<>());
    defineFields(input, Field{"dtype", &v1::Input::dtype, "Data type of the input data (e.g., 'float32')."},
                 Field{"inputType", &v1::Input::inputType, "Type of input data (e.g., 'image')."},
                 Field{"layout", &v1::Input::layout, "Lettercode interpretation of the input data dimensions (e.g., 'NCHW')"},
                 Field{"name", &v1::Input::name, "Name of the input layer."},
                 Field{"preprocessing", &v1::Input::preprocessing, "Preprocessing steps applied to the input data."},
                 Field{"shape", &v1::Input::shape, "Shape of the input data as a list of integers (e.g. [H,W], [H,W,C], [N,H,W,C],\n...)."});

    metadata.def(py::init<>());
    // The property extraParams is left out of this list because it holds free-form JSON, which
    // needs its own getter and setter. The getter converts on each read, so to change the
    // parameters, edit the returned value and assign it back.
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
        [](v1::Metadata& self, const py::object& value) { self.extraParams = toJson(value, "extraParams"); },
        "Additional parameters");
    // Pickling goes through the JSON text of the whole Metadata object, not through the
    // extraParams property, so that property's toJson and fromJson calls take no part in it.
    metadata.def(py::pickle([](const v1::Metadata& self) { return stateOf(self); },
                            [](const py::object& state) { return fromState<v1::Metadata>(state); }));

    // Not to be confused with Metadata above: that type carries thresholds, classes and output
    // names for a parser, while this one carries the name, path and precision of the model.
    metadataClass.def(py::init<>());
    defineFields(metadataClass, Field{"name", &v1::MetadataClass::name, "Name of the model."},
                 Field{"path", &v1::MetadataClass::path, "Relative path to the model executable."},
                 Field{"precision", &v1::MetadataClass::precision, "Precision of the model weights."});

    // Output shares dtype, layout, name and shape with Input but has neither an input type nor
    // preprocessing, so a change to a shared field's binding usually belongs in both lists.
    output.def(py::init<>());
    defineFields(output, Field{"dtype", &v1::Output::dtype, "Data type of the output data (e.g., 'float32')."},
                 Field{"layout", &v1::Output::layout, "List of letters describing the output layout (e.g. 'NC')."},
                 Field{"name", &v1::Output::name, "Name of the output layer."},
                 Field{"shape", &v1::Output::shape, "Shape of the output as a list of integers (e.g. [1, 1000])."});

    // Defined last although Input already has a preprocessing field, which works because the class
    // was declared beforehand.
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
