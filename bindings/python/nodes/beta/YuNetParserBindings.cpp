// The YuNetParser node unit of vantrel.beta.node and its properties class in vantrel.beta.
#include "core/DocText.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "nodes/beta/ParserUnit.hpp"
#include "vantrel/nodes/beta/YuNetParser.hpp"

namespace py = pybind11;

namespace vantrel {

namespace yunetparser_unit {

// Registers the YuNetParser node and its properties class with a Python module. bind() creates the
// classes, passes the callstack on, and then defines the record fields, the endpoints and the
// setters and getters of the node. The three output layers follow one pattern, so layerDoc()
// composes their setter docstrings from a common text, and bind() keeps the results in static
// strings.
constexpr const char* NODE_DOC =
    "YuNetParser node. Decodes the outputs of a YuNet face detector into an\n"
    "ImgDetections message with a bounding box, a label, a confidence score and five\n"
    "keypoints per face, everything normalized to [0, 1]. The decoding follows the\n"
    "public YuNet reference decoder of OpenCV's face detection module.\n\n"
    "The parser consumes three output tensors. The loc tensor carries 14 values per\n"
    "anchor: 2 offsets of the box centre, 2 box size values and 5 pairs of keypoint\n"
    "offsets; the conf tensor 2 values per anchor (non-face and face score); the iou\n"
    "tensor 1 value per anchor. A layer name left empty is resolved from the\n"
    "incoming NNData as the single layer name starting with \"loc\", \"conf\" or\n"
    "\"iou\". A candidate's score is the square root of the face score times the IoU\n"
    "score clipped to [0, 1]; candidates scoring strictly above the confidence\n"
    "threshold are decoded against the YuNet anchors of the input size and go\n"
    "through non-maximum suppression as cv2.dnn.NMSBoxes does it, with the maximum\n"
    "number of detections as its top-k limit (none when 0 or negative). Detections\n"
    "come in descending score order; keypoints are truncated to whole pixels before\n"
    "they are normalized. The anchors are cached and generated again when the input\n"
    "size changes.";
constexpr const char* OUT_DOC =
    "Outputs an ImgDetections message with the bounding boxes, labels, confidence\n"
    "scores and keypoints of the detected faces.";
// Ends inside an open quotation mark. layerDoc() appends the prefix and then the closing quote and
// full stop, so this text is not usable alone.
constexpr const char* LAYER_DOC =
    "\n\nWhen left empty, the name is detected from the incoming NNData as the single\n"
    "layer name starting with \"";

// Composes the docstring of one layer setter. With "location", "loc" and "locOutputLayerName" the
// first sentence speaks of the location predictions, the second ends in starting with "loc", and
// the parameter entry is named locOutputLayerName. That last argument has to equal the py::arg
// name of the setter.
const char* layerDoc(const char* what, const char* prefix, const char* parameter) {
    // The leading std::string makes the + signs concatenate; two plain character pointers cannot
    // be added. The composed string is a temporary that ends with this statement, so the returned
    // pointer must refer to storage that parameterDoc() provides.
    return parameterDoc(std::string("Sets the name of the output layer containing the ") + what + " predictions." + LAYER_DOC + prefix + "\".",
                        {{parameter, "Name of the output layer"}});
}

}  // namespace yunetparser_unit

void YuNetParserBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace yunetparser_unit;
    using vnt::beta::YuNetParserProperties;
    using vnt::beta::node::YuNetParser;
    using Parser = YuNetParser;

    // Declarations.
    ParserUnit<Parser> unit(m, NODE_DOC);
    // The record is exposed field by field further down: each Field pairs the Python attribute
    // name with a pointer to the C++ member. The name is a plain string the compiler does not
    // check against the member, so a renamed member needs both changed.
    auto properties = unit.properties<YuNetParserProperties>("YuNetParserProperties");

    // Splits declaration from definition: the two classes above are already known to the units
    // that follow in the chain, and the types those units register are known to the definitions
    // below.
    passChainOn(m, callstack);

    // Definitions.
    defineFields(properties, Field{"initialConfig", &YuNetParserProperties::initialConfig},
                 Field{"locOutputLayerName", &YuNetParserProperties::locOutputLayerName},
                 Field{"confOutputLayerName", &YuNetParserProperties::confOutputLayerName},
                 Field{"iouOutputLayerName", &YuNetParserProperties::iouOutputLayerName},
                 Field{"inputSize", &YuNetParserProperties::inputSize}, Field{"labelNames", &YuNetParserProperties::labelNames});
    // Function-local statics are built on the first call and live until the program ends, so the
    // c_str() pointers passed to def() below stay valid after bind() returns.
    static const std::string locDoc = layerDoc("location", "loc", "locOutputLayerName");
    // The prefix "conf" is the one the parser looks for when the name is left empty, so it has to
    // stay in step with the node's layer detection.
    static const std::string confDoc = layerDoc("confidence", "conf", "confOutputLayerName");
    // Here the readable name and the prefix differ in case: "IoU" goes into the sentence, while
    // "iou" is the prefix matched against layer names.
    static const std::string iouDoc = layerDoc("IoU", "iou", "iouOutputLayerName");
    // The two thresholds treat equality differently. With a confidence threshold of 0.5, a
    // candidate scoring exactly 0.5 is dropped; with an overlap threshold of 0.3, a candidate
    // overlapping a kept box by exactly 0.3 survives. A face score of 0.81 with an IoU score of
    // 1.0 gives sqrt(0.81), a confidence of 0.9. The input size must be known before messages are
    // processed, and configuring from a single head does not supply it, so setInputSize() is
    // needed in that case.
    unit.endpoint("input", &Parser::input, "Input NN results with YuNet detection data to parse.")
        .endpoint("inputConfig", &Parser::inputConfig, parser_doc::INPUT_CONFIG)
        .endpoint("out", &Parser::out, OUT_DOC)
        .initialConfig("Configuration used when the parser starts.")
        .archive({"a YuNetParser head",
                  "The input size is derived from the declared shape and layout (NHWC or NCHW) of the model's one input, "
                  "which the archive must have.",
                  "Every output layer name of the head must contain \"loc\", \"conf\" or \"iou\" and sets the matching "
                  "layer name. A head carries no model input metadata, so the input size keeps its current value; set it "
                  "with setInputSize() when it is not set yet."})
        .def("setOutputLayerLoc", &Parser::setOutputLayerLoc, py::arg("locOutputLayerName"), locDoc.c_str())
        .def("getOutputLayerLoc", &Parser::getOutputLayerLoc, "Returns the name of the output layer containing the location predictions.")
        .def("setOutputLayerConf", &Parser::setOutputLayerConf, py::arg("confOutputLayerName"), confDoc.c_str())
        .def("getOutputLayerConf", &Parser::getOutputLayerConf,
             "Returns the name of the output layer containing the confidence predictions.")
        .def("setOutputLayerIou", &Parser::setOutputLayerIou, py::arg("iouOutputLayerName"), iouDoc.c_str())
        .def("getOutputLayerIou", &Parser::getOutputLayerIou, "Returns the name of the output layer containing the IoU predictions.")
        .detectionThresholds({"faces", "Detections with a score strictly greater than the threshold are kept.",
                              "Candidates whose overlap with a kept detection is at most the threshold (inclusive) survive suppression.",
                              "It is the top-k limit of the non-maximum suppression; 0 or a negative value means no limit."})
        .def("setInputSize", &Parser::setInputSize, py::arg("width"), py::arg("height"),
             parameterDoc("Sets the model input size that the anchors are computed for and the emitted\n"
                          "coordinates are normalized by.\n"
                          "\n"
                          "Unset by default, it must be set from an archive or with this setter before\n"
                          "the parser processes messages. Configuring from a full archive derives it\n"
                          "from the model input's declared shape and layout; the most recent\n"
                          "configuration wins.",
                          {{"width", "Input width in pixels, greater than 0"},
                           {"height", "Input height in pixels, greater than 0"}}))
        .def("getInputSize", &Parser::getInputSize, "Returns the model input size as (width, height), or None while it is not\nset.")
        .def("setLabelNames", &Parser::setLabelNames, py::arg("labelNames"),
             parameterDoc("Sets the label names for the detected faces.\n"
                          "\n"
                          "The first label name is assigned to every detection and all detections carry\n"
                          "label 0; with an empty list no label name is assigned. Defaults to [\"Face\"].",
                          {{"labelNames", "Label names"}}))
        .def("getLabelNames", &Parser::getLabelNames, "Returns the label names for the detected faces.");
    // The run-on-host texts are written out here, while the XFeat units pass shared constants. The
    // first documents the setter and the second the getter.
    unit.finish("Specify whether to run on host or device.\n\nBy default the node runs on the device.",
                "Check if the node is set to run on host.");
}

}  // namespace vantrel
