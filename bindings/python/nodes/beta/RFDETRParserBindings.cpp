// The RFDETRParser node unit of vantrel.beta.node and its properties class in vantrel.beta.
#include "core/DocText.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "nodes/beta/ParserUnit.hpp"
#include "vantrel/nodes/beta/RFDETRParser.hpp"

namespace py = pybind11;

namespace vantrel {

namespace rfdetrparser_unit {

// A class logit of 0 has a sigmoid of exactly 0.5, so with the default threshold of 0.5 that query
// is dropped, as the comparison is strict. Truncating before thresholding selects the same
// detections as the reverse order would, because the queries are already sorted by descending
// score. In segmentation mode the cap of 255 leaves the indices 0 to 254 for instances, so no
// instance index meets the background value 255. The setter texts in bind() repeat these limits
// and defaults, so a change to one has to reach the other.
constexpr const char* NODE_DOC =
    "RFDETRParser node. Decodes the outputs of an RF-DETR object detection network\n"
    "into an ImgDetections message with bounding boxes, labels and confidence\n"
    "scores, and, when the network also has a mask head (segmentation mode), an\n"
    "instance segmentation mask.\n\n"
    "The parser consumes 2 output tensors for detection (boxes, class logits) or 3\n"
    "for instance segmentation (boxes, class logits, mask logits), in that order:\n"
    "the layers named by the output layer names, or all layers of the incoming\n"
    "NNData in their reported order. The boxes tensor squeezes to (N, 4) normalized\n"
    "(xCenter, yCenter, width, height) boxes; the class logits have the shape\n"
    "(1, N, C); the mask logits squeeze to (N, maskHeight, maskWidth). The class\n"
    "probabilities are the sigmoid of the logits; a query's score is its maximum\n"
    "probability and its label that class. Detections are ordered by descending\n"
    "score, truncated to the maximum number of detections (in segmentation mode to\n"
    "at most 255 as well) and kept when their score is strictly greater than the\n"
    "confidence threshold; each carries its box, label, label name (\"class_<label>\"\n"
    "beyond the label names, none when they are empty) and score, normalized to\n"
    "[0, 1]. In segmentation mode the message also carries the instance mask at the\n"
    "model input size: each detection's mask logits pass a sigmoid, are cropped to\n"
    "its box, binarized with the mask confidence (strictly greater belongs to the\n"
    "instance) and resized with nearest-neighbour interpolation; every pixel that no\n"
    "higher-scoring detection has claimed receives the detection's index, and 255\n"
    "marks background.";
// Describes what one endpoint sends, apart from the decoding rules in NODE_DOC. The mask belongs
// to the three-layer case alone; with two layers the message carries boxes, labels and scores.
constexpr const char* OUT_DOC =
    "Outputs the ImgDetections message with the bounding boxes, labels and\n"
    "confidence scores of the detected objects and, in segmentation mode, the\n"
    "instance segmentation mask.";

}  // namespace rfdetrparser_unit

// Works in two phases: the node class and its properties class are created, the chain is passed
// on, and then the members are attached. The order matters because pybind11 writes a signature's
// text when def() runs, and a C++ type that is not registered by then appears under its C++ name.
// The using directive stays inside the function because other units also call their texts NODE_DOC
// and OUT_DOC, and a wider scope would make those names ambiguous if the sources were compiled
// together.
void RFDETRParserBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace rfdetrparser_unit;
    using vnt::beta::RFDETRParserProperties;
    using vnt::beta::node::RFDETRParser;
    using Parser = RFDETRParser;

    // Declarations.
    ParserUnit<Parser> unit(m, NODE_DOC);
    // The returned class is kept in a variable because its fields are attached only after the
    // chain call, through defineFields. The string is the name Python code sees, so it is part of
    // the public interface.
    auto properties = unit.properties<RFDETRParserProperties>("RFDETRParserProperties");

    // Stays after the creation of both classes and before their members, so that the two classes
    // already exist when the rest of the chain runs, and the signatures below are written after
    // it.
    passChainOn(m, callstack);

    // Definitions.
    defineFields(properties, Field{"initialConfig", &RFDETRParserProperties::initialConfig},
                 Field{"labelNames", &RFDETRParserProperties::labelNames},
                 Field{"outputLayerNames", &RFDETRParserProperties::outputLayerNames},
                 Field{"inputSize", &RFDETRParserProperties::inputSize});
    // One note serves the three setters for confidence, maximum detections and mask confidence.
    // The setters for label names, layer names and input size are documented without it.
    const std::string note = parser_doc::startupNote("RFDETRParserConfig");
    // A static local is built on the first call of bind() and lives until the process ends, so the
    // pointer that c_str() hands to def() below does not dangle. The strict comparison matters at
    // the edge: with a threshold of 0.5, a score of 0.5 is dropped and 0.51 is kept.
    static const std::string confidenceDoc =
        parameterDoc(
            "Sets the confidence score threshold for detected objects.\n"
            "\n"
            "Detections with a score strictly greater than the threshold are kept.\n"
            "Defaults to 0.5.",
            {{"threshold", "Confidence score threshold between 0 and 1"}})
        + note;
    // With the default of 300, detection mode can keep 300 results, while segmentation mode keeps
    // at most min(300, 255) = 255. Setting 100 gives 100 in both modes. The limit counts
    // candidates before the confidence test, so fewer may remain.
    static const std::string maxDetectionsDoc =
        parameterDoc(
            "Sets the maximum number of detections to keep.\n"
            "\n"
            "It applies to the detections ordered by descending score; in segmentation\n"
            "mode the limit is also capped at 255, the most instances the segmentation mask\n"
            "can encode. Defaults to 300.",
            {{"maxDetections", "Maximum number of detections, greater than 0"}})
        + note;
    // This threshold judges single mask pixels, not detections: a pixel with probability 0.5 stays
    // outside the instance at the default, just as a detection with score 0.5 is dropped by its
    // own threshold.
    static const std::string maskConfidenceDoc =
        parameterDoc(
            "Sets the mask confidence threshold used to binarize instance segmentation\n"
            "masks in segmentation mode.\n"
            "\n"
            "Mask pixels with a sigmoid probability strictly greater than the threshold\n"
            "belong to the instance. Defaults to 0.5.",
            {{"maskConfidence", "Mask confidence threshold between 0 and 1"}})
        + note;
    // Each call returns the unit, which lets the whole interface form one chain. pybind11 pairs
    // py::arg names with C++ parameters by position, so swapping width and height here would
    // silently exchange the values of keyword calls. The names are also what Python callers type,
    // and renaming one breaks them. The archive texts separate two cases: a full archive can
    // supply the input size, whereas a head leaves it as it is, which matters for segmentation
    // because getInputSize() may still return None.
    unit.endpoint("input", &Parser::input, "Input NN results with RF-DETR detection data to parse.")
        .endpoint("inputConfig", &Parser::inputConfig, parser_doc::INPUT_CONFIG)
        .endpoint("out", &Parser::out, OUT_DOC)
        .initialConfig("Configuration used when the parser starts.")
        .archive({"an RFDETRParser head with 2 output layers (boxes, class logits) for detection or 3 (boxes, class "
                  "logits, mask logits) for segmentation",
                  "The input size is derived from the first model input's declared shape and layout (NHWC or NCHW).",
                  "A head carries no model input metadata, so the input size keeps its current value; segmentation mode "
                  "then needs setInputSize() when the input size is not set yet."})
        .def("setConfidenceThreshold", &Parser::setConfidenceThreshold, py::arg("threshold"), confidenceDoc.c_str())
        .def("getConfidenceThreshold", &Parser::getConfidenceThreshold, "Returns the confidence score threshold for detected objects.")
        .def("setMaxDetections", &Parser::setMaxDetections, py::arg("maxDetections"), maxDetectionsDoc.c_str())
        .def("getMaxDetections", &Parser::getMaxDetections, "Returns the maximum number of detections to keep.")
        .def("setLabelNames", &Parser::setLabelNames, py::arg("labelNames"),
             parameterDoc("Sets the label names for the detected objects, indexed by the class label.\n"
                          "\n"
                          "A detection whose label is out of range receives the name \"class_<label>\"\n"
                          "(its label number in place of <label>); when empty, no label names are\n"
                          "assigned. Defaults to empty.",
                          {{"labelNames", "Label names"}}))
        .def("getLabelNames", &Parser::getLabelNames, "Returns the label names for the detected objects.")
        .def("setMaskConfidence", &Parser::setMaskConfidence, py::arg("maskConfidence"), maskConfidenceDoc.c_str())
        .def("getMaskConfidence", &Parser::getMaskConfidence, "Returns the mask confidence threshold.")
        .def("setOutputLayerNames", &Parser::setOutputLayerNames, py::arg("outputLayerNames"),
             parameterDoc("Sets the names of the model output layers, positionally: the boxes layer, the\n"
                          "class-logits layer and, in segmentation mode, the mask-logits layer.\n"
                          "\n"
                          "Must hold 2 or 3 names; when left empty, all layer names of the incoming\n"
                          "NNData are used in their reported order.",
                          {{"outputLayerNames", "Output layer names"}}))
        .def("getOutputLayerNames", &Parser::getOutputLayerNames, "Returns the names of the model output layers.")
        .def("setInputSize", &Parser::setInputSize, py::arg("width"), py::arg("height"),
             parameterDoc("Sets the model input image size the segmentation mask is emitted at.\n"
                          "\n"
                          "Unset by default; segmentation mode requires it, configured from an archive\n"
                          "or with this setter, before the parser processes messages; detection mode\n"
                          "does not use it. Configuring from a full archive derives it from the first\n"
                          "model input's declared shape and layout, and the most recent configuration\n"
                          "wins.",
                          {{"width", "Input width in pixels, greater than 0"},
                           {"height", "Input height in pixels, greater than 0"}}))
        .def("getInputSize", &Parser::getInputSize, "Returns the model input image size as (width, height), or None when it is\nnot set.");
    // Comes last, once every endpoint, text and setter has been added to the unit.
    unit.finish();
}

}  // namespace vantrel
