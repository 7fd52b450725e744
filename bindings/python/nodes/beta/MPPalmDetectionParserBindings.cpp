// The MPPalmDetectionParser node unit of vantrel.beta.node and its properties class in vantrel.beta.
#include "core/DocText.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "nodes/beta/ParserUnit.hpp"
#include "vantrel/nodes/beta/MPPalmDetectionParser.hpp"

namespace py = pybind11;

namespace vantrel {

namespace mppalmdetectionparser_unit {

// Exposes the MPPalmDetectionParser node and its properties class to Python. bind declares both
// classes, passes the binding chain on, then attaches fields, endpoints and accessors, taking the
// archive and threshold bindings from ParserUnit helpers. The docstring below is the contract
// Python users see: a raw box row has 18 values because 4 box values are followed by 7 x 2
// keypoint coordinates, and a 30x40 box becomes a 40x40 square before rotation.
constexpr const char* NODE_DOC =
    "MPPalmDetectionParser node. Decodes the outputs of the MediaPipe palm detection\n"
    "model into an ImgDetections message with the rotated bounding boxes, labels and\n"
    "confidence scores of the detected hands, normalized to [0, 1]. The decoding\n"
    "follows the public MediaPipe palm detection graph (SSD anchors, tensor-to-\n"
    "detection decoding and detection-to-rectangle rotation).\n\n"
    "The parser consumes two output tensors, told apart by their last dimension: the\n"
    "one with the larger last dimension holds the raw boxes, read as (numAnchors, 18)\n"
    "rows of box centre and size followed by 7 palm keypoint coordinate pairs; the\n"
    "other holds the raw scores, flattened to (numAnchors,). The scores pass a\n"
    "sigmoid; rows scoring strictly above the confidence threshold are decoded\n"
    "against the model's SSD anchors, generated from the scale (the model input\n"
    "size). Each box becomes a square of its longer side, rotated so that the\n"
    "direction from the wrist to the middle finger lies along its y-axis.\n"
    "Non-maximum suppression with the IoU threshold keeps at most the maximum number\n"
    "of detections; every detection carries label 0 and the first label name, if\n"
    "any.";
// Broken by hand because endpoint() passes its text to pybind11 unchanged; wrapParserDoc is
// applied to the archive and threshold texts, not to this one.
constexpr const char* OUT_DOC =
    "Outputs an ImgDetections message with the rotated bounding boxes, labels and\n"
    "confidence scores of the detected hands.";

}  // namespace mppalmdetectionparser_unit

// The local alias Parser keeps the member pointers below short; it names the same type that
// ParserUnit is instantiated with, as the lambdas in endpoint() take that type as the node.
void MPPalmDetectionParserBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace mppalmdetectionparser_unit;
    using vnt::beta::MPPalmDetectionParserProperties;
    using vnt::beta::node::MPPalmDetectionParser;
    using Parser = MPPalmDetectionParser;

    // Declarations.
    ParserUnit<Parser> unit(m, NODE_DOC);
    // Declared ahead of passChainOn so that later signatures can name the type. No constructor is
    // bound, so Python cannot create the class directly; the handle is kept for defineFields.
    auto properties = unit.properties<MPPalmDetectionParserProperties>("MPPalmDetectionParserProperties");

    // From here on, members are defined. Their signatures are rendered at once by pybind11, so the
    // types they mention should already be registered by the units on the chain.
    passChainOn(m, callstack);

    // Definitions.
    defineFields(properties, Field{"initialConfig", &MPPalmDetectionParserProperties::initialConfig},
                 Field{"outputLayerNames", &MPPalmDetectionParserProperties::outputLayerNames},
                 Field{"scale", &MPPalmDetectionParserProperties::scale},
                 Field{"labelNames", &MPPalmDetectionParserProperties::labelNames});
    // archive() gets a head rule alone, so both notes stay nullptr and add no text.
    // detectionThresholds() binds the confidence, IoU and limit accessors together and therefore
    // needs all six member functions on the parser; "hands" completes "threshold for detected ",
    // and the two nullptr rules leave the IoU and limit setters with their opening sentence,
    // argument and startup note. The scale must equal the model input size, 192 for a 192x192
    // model, since the anchor count is derived from it.
    unit.endpoint("input", &Parser::input, "Input NN results with palm detection data to parse.")
        .endpoint("inputConfig", &Parser::inputConfig, parser_doc::INPUT_CONFIG)
        .endpoint("out", &Parser::out, OUT_DOC)
        .initialConfig("Configuration used when the parser starts.")
        .archive({"an MPPalmDetectionParser head with exactly two output layers"})
        .def("setOutputLayerNames", &Parser::setOutputLayerNames, py::arg("outputLayerNames"),
             parameterDoc("Sets the names of the model output layers relevant to the parser.\n"
                          "\n"
                          "Exactly two layer names are required.",
                          {{"outputLayerNames", "The two output layer names"}}))
        .def("getOutputLayerNames", &Parser::getOutputLayerNames, "Returns the names of the model output layers relevant to the parser.")
        .detectionThresholds({"hands", "Detections with a sigmoid score strictly above the threshold are kept.", nullptr, nullptr})
        .def("setScale", &Parser::setScale, py::arg("scale"),
             parameterDoc("Sets the scale of the model input image in pixels (192 for a 192x192 model).\n"
                          "\n"
                          "The SSD anchors used for decoding are generated from the scale; a scale that\n"
                          "does not match the model input size makes decoding fail with an anchor count\n"
                          "mismatch.",
                          {{"scale", "Model input size in pixels, greater than 0"}}))
        .def("getScale", &Parser::getScale, "Returns the scale of the model input image in pixels.")
        .def("setLabelNames", &Parser::setLabelNames, py::arg("labelNames"),
             parameterDoc("Sets the label names for the detected hands.\n"
                          "\n"
                          "The first label name is assigned to every detection and all detections carry\n"
                          "label 0; with an empty list no label name is assigned.",
                          {{"labelNames", "Label names"}}))
        .def("getLabelNames", &Parser::getLabelNames, "Returns the label names for the detected hands.");
    // Binds the run-on-host pair before completing the unit, with the properties class adopted
    // above.
    unit.finish();
}

}  // namespace vantrel
