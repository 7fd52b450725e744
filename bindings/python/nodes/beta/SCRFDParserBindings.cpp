// The SCRFDParser node unit of vantrel.beta.node and its properties class in vantrel.beta.
#include "core/DocText.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "nodes/beta/ParserUnit.hpp"
#include "vantrel/nodes/beta/SCRFDParser.hpp"

namespace py = pybind11;

namespace vantrel {

namespace scrfdparser_unit {

// With the defaults, an input of 640x640 and stride 8 gives 80 x 80 positions with 2 anchors each,
// so score_8 holds 12800 values, bbox_8 holds 51200 and kps_8 holds 128000. Strides 16 and 32 add
// 3200 and 800 scores, 16800 candidates in total before thresholding. The +1 offset treats edges
// as inclusive pixels: a box from x = 10 to x = 19 counts as 10 wide, not 9, which shifts overlaps
// slightly from those of a plain IoU.
constexpr const char* NODE_DOC =
    "SCRFDParser node. Decodes the outputs of an SCRFD detector (face detection, or\n"
    "another SCRFD detection model such as person detection) into an ImgDetections\n"
    "message with a bounding box, a label, a confidence score and five keypoints per\n"
    "detection, everything normalized to [0, 1].\n\n"
    "The parser consumes three output tensors per feature stride, named\n"
    "score_{stride}, bbox_{stride} and kps_{stride} and looked up in the output layer\n"
    "names. The score tensor is flattened; the bbox tensor is read as 4 values per\n"
    "score (distances of the left, top, right and bottom edges from the anchor\n"
    "centre) and the kps tensor as 10 values per score (5 keypoint coordinate\n"
    "pairs); batched (1, N, C) and unbatched (N, C) tensors are both accepted.\n"
    "Scores greater than or equal to the confidence threshold are kept and decoded\n"
    "against the anchor centres of the input size, stride and number of anchors.\n"
    "The candidates are sorted by descending score and suppressed with SCRFD's own\n"
    "non-maximum suppression (box areas with a +1 offset; a candidate survives when\n"
    "its overlap with every kept box is at most the IoU threshold). At most the\n"
    "maximum number of detections are kept; every detection carries label 0 and the\n"
    "first label name, if any. The anchor centres are cached and computed again when\n"
    "the input size, the strides or the number of anchors change.";
// The keypoints travel in the same message as the boxes, so a consumer needs no second output to
// match them to their detection.
constexpr const char* OUT_DOC =
    "Outputs an ImgDetections message with the bounding boxes, labels, confidence\n"
    "scores and keypoints of the detected objects.";

}  // namespace scrfdparser_unit

// Creates both classes, passes the chain on and only then attaches members, so that the signatures
// pybind11 writes during def() can name types registered in between. The alias Parser keeps the
// member pointers short and names the node type in one place.
void SCRFDParserBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace scrfdparser_unit;
    using vnt::beta::SCRFDParserProperties;
    using vnt::beta::node::SCRFDParser;
    using Parser = SCRFDParser;

    // Declarations.
    ParserUnit<Parser> unit(m, NODE_DOC);
    // Created before the chain call but filled after it, like the node class. Field names given
    // later become Python attributes, and their spelling differs in places from the setters:
    // featStrideFpn is the field, setFeatStrideFPN the method.
    auto properties = unit.properties<SCRFDParserProperties>("SCRFDParserProperties");

    // Moving this below the definitions would write the signatures before the rest of the chain
    // had its turn to register types; moving it above the declarations would run the chain before
    // these two classes exist.
    passChainOn(m, callstack);

    // Definitions.
    defineFields(properties, Field{"initialConfig", &SCRFDParserProperties::initialConfig},
                 Field{"outputLayerNames", &SCRFDParserProperties::outputLayerNames}, Field{"inputSize", &SCRFDParserProperties::inputSize},
                 Field{"featStrideFpn", &SCRFDParserProperties::featStrideFpn}, Field{"numAnchors", &SCRFDParserProperties::numAnchors},
                 Field{"labelNames", &SCRFDParserProperties::labelNames});
    // Input size, strides, anchor count and layer names have to agree with the model. Strides (8,
    // 16, 32) call for nine layers, from score_8 to kps_32, and adding a stride of 64 would also
    // call for score_64, bbox_64 and kps_64 in the layer list. An anchor count of 0 or below acts
    // like 1. Both threshold texts are inclusive: a score of exactly 0.5 passes a threshold of
    // 0.5, unlike in the RFDETRParser, and an overlap equal to the IoU threshold survives. Since
    // every detection has label 0, label names after the first have no effect.
    unit.endpoint("input", &Parser::input, "Input NN results with SCRFD detection data to parse.")
        .endpoint("inputConfig", &Parser::inputConfig, parser_doc::INPUT_CONFIG)
        .endpoint("out", &Parser::out, OUT_DOC)
        .initialConfig("Configuration used when the parser starts.")
        .archive({"an SCRFDParser head with equal numbers of score, bbox and kps output layers",
                  "The input size is derived from the declared shape and layout (NHWC or NCHW) of the model's one input, "
                  "which the archive must have.",
                  "A head carries no model input metadata, so the input size keeps its current value; set it with "
                  "setInputSize() when it differs from the default."})
        .def("setOutputLayerNames", &Parser::setOutputLayerNames, py::arg("outputLayerNames"),
             parameterDoc("Sets the names of the model output layers relevant to the parser.\n"
                          "\n"
                          "The parser looks up the per-stride names score_{stride}, bbox_{stride} and\n"
                          "kps_{stride} in this list; when it is left empty, the list is taken from the\n"
                          "layer names of the first incoming NNData.",
                          {{"outputLayerNames", "Output layer names"}}))
        .def("getOutputLayerNames", &Parser::getOutputLayerNames, "Returns the names of the model output layers relevant to the parser.")
        .detectionThresholds({"objects", "Detections with a score greater than or equal to the threshold are kept.",
                              "Candidates whose overlap with a kept detection is at most the threshold (inclusive) survive suppression.",
                              nullptr})
        .def("setInputSize", &Parser::setInputSize, py::arg("width"), py::arg("height"),
             parameterDoc("Sets the model input size that the anchor centres are computed for and the\n"
                          "emitted coordinates are normalized by.\n"
                          "\n"
                          "Defaults to (640, 640). Configuring from a full archive derives it from the\n"
                          "model input's declared shape and layout; the most recent configuration\n"
                          "wins.",
                          {{"width", "Input width in pixels, greater than 0"},
                           {"height", "Input height in pixels, greater than 0"}}))
        .def("getInputSize", &Parser::getInputSize, "Returns the model input image size as (width, height).")
        .def("setFeatStrideFPN", &Parser::setFeatStrideFPN, py::arg("featStrideFpn"),
             parameterDoc("Sets the feature strides of the FPN.\n"
                          "\n"
                          "One score_{stride}, bbox_{stride} and kps_{stride} layer triple is parsed per\n"
                          "stride. Defaults to (8, 16, 32); every stride must be greater than 0.",
                          {{"featStrideFpn", "Feature strides"}}))
        .def("getFeatStrideFPN", &Parser::getFeatStrideFPN, "Returns the feature strides of the FPN.")
        .def("setNumAnchors", &Parser::setNumAnchors, py::arg("numAnchors"),
             parameterDoc("Sets the number of anchors per feature map position.\n"
                          "\n"
                          "Defaults to 2; values of 1 or less yield one anchor per position.",
                          {{"numAnchors", "Number of anchors per position"}}))
        .def("getNumAnchors", &Parser::getNumAnchors, "Returns the number of anchors per feature map position.")
        .def("setLabelNames", &Parser::setLabelNames, py::arg("labelNames"),
             parameterDoc("Sets the label names for the detected objects.\n"
                          "\n"
                          "The first label name is assigned to every detection and all detections carry\n"
                          "label 0; with an empty list no label name is assigned. Defaults to [\"Face\"].",
                          {{"labelNames", "Label names"}}))
        .def("getLabelNames", &Parser::getLabelNames, "Returns the label names for the detected objects.");
    // Ends the chain of definitions; further settings belong in the chain above, beside the setter
    // and getter pairs.
    unit.finish();
}

}  // namespace vantrel
