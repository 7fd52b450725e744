// The PPTextDetectionParser node unit of vantrel.beta.node and its properties class in vantrel.beta.
#include "core/DocText.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "nodes/beta/ParserUnit.hpp"
#include "vantrel/nodes/beta/PPTextDetectionParser.hpp"

namespace py = pybind11;

namespace vantrel {

namespace pptextdetectionparser_unit {

// Exposes the PPTextDetectionParser node and its properties class to Python. bind declares both,
// passes the binding chain on, builds three setter docstrings that share one startup note, and
// then attaches endpoints and accessors. The threshold accessors are bound one by one because
// ParserUnit::detectionThresholds also requires IoU accessors. In the decoding described below, a
// 100x20 rectangle grows by sqrt(2) to about 141x28, and a smaller side of exactly 8 pixels is
// still accepted.
constexpr const char* NODE_DOC =
    "PPTextDetectionParser node. Decodes the probability map of the PaddlePaddle OCR\n"
    "text detection model into an ImgDetections message with the rotated bounding\n"
    "boxes and confidence scores of the detected text, normalized to [0, 1].\n\n"
    "The parser consumes a single probability-map tensor of shape (1, 1, H, W) or\n"
    "(1, H, W, 1). The map is thresholded with the mask threshold into a binary text\n"
    "mask (probabilities strictly above the threshold belong to it), the mask is\n"
    "dilated and its contours become rotated-rectangle candidates; when more\n"
    "contours than the maximum number of detections remain, the largest by area are\n"
    "kept. Rectangles smaller than 8 pixels on their smaller side are dropped. Each\n"
    "candidate is scored with the mean probability inside its slightly shrunk corner\n"
    "polygon, and candidates scoring below the confidence threshold are dropped. The\n"
    "kept rectangles are expanded by sqrt(2) in both dimensions and normalized, with\n"
    "angles in degrees rounded to whole numbers; the detections carry no labels.";
// Reaches pybind11 without rewrapping, so the line break is written by hand.
constexpr const char* OUT_DOC =
    "Outputs an ImgDetections message with the rotated bounding boxes and confidence\n"
    "scores of the detected text.";

}  // namespace pptextdetectionparser_unit

// The unit's constants are brought in at function scope, which keeps generic names such as
// NODE_DOC and OUT_DOC out of the enclosing namespace.
void PPTextDetectionParserBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace pptextdetectionparser_unit;
    using vnt::beta::PPTextDetectionParserProperties;
    using vnt::beta::node::PPTextDetectionParser;
    using Parser = PPTextDetectionParser;

    // Declarations.
    ParserUnit<Parser> unit(m, NODE_DOC);
    // Registers the type before the chain continues and links it to the node unit for finish().
    // The handle gets its two fields after the chain call.
    auto properties = unit.properties<PPTextDetectionParserProperties>("PPTextDetectionParserProperties");

    // Boundary between the phases: classes exist before it, members are added after it, when the
    // types in their signatures can be resolved to Python names.
    passChainOn(m, callstack);

    // Definitions.
    defineFields(properties, Field{"initialConfig", &PPTextDetectionParserProperties::initialConfig},
                 Field{"outputLayerName", &PPTextDetectionParserProperties::outputLayerName});
    // Starts with a blank line and its own "Note:" heading, so it can be appended straight after
    // the argument section that parameterDoc produces. The three strings below copy it, so a local
    // is enough.
    const std::string note = parser_doc::startupNote("PPTextDetectionParserConfig");
    // static keeps the buffer behind c_str() valid after bind returns; the string is built once,
    // on the first call. Here equality passes: with a threshold of 0.5, a candidate scoring 0.5 is
    // kept.
    static const std::string confidenceDoc =
        parameterDoc(
            "Sets the confidence score threshold for the detected text bounding boxes.\n"
            "\n"
            "Candidates with a score strictly below the threshold are dropped.",
            {{"threshold", "Confidence score threshold"}})
        + note;
    // Unlike the confidence threshold, equality fails here: at 0.3, a pixel with probability 0.3
    // stays outside the mask. This threshold shapes the contours, so it acts before candidates
    // exist, while the confidence threshold filters the finished candidates.
    static const std::string maskDoc =
        parameterDoc(
            "Sets the mask threshold for building the binary text mask from the model's\n"
            "output probabilities.\n"
            "\n"
            "Probabilities strictly above the threshold belong to the mask.",
            {{"maskThreshold", "Mask threshold"}})
        + note;
    // The limit applies to contours before the size and score filters, so fewer detections can
    // come out than the limit allows. With a limit of 3 and areas 90, 70, 50 and 20, the contour
    // of 20 is discarded even if it would have scored well.
    static const std::string maxDetectionsDoc =
        parameterDoc(
            "Sets the maximum number of candidate bounding boxes.\n"
            "\n"
            "When more candidate contours are found, only the largest by area are kept.",
            {{"maxDetections", "Maximum number of candidates"}})
        + note;
    // The nullptr in archive() skips the archive note, so setNNArchive gets no extra text, while
    // the third string reaches both head forms. It holds no newlines because wrapParserDoc breaks
    // the lines. The head rule names no layer count, in line with the note that declared output
    // names are not used.
    unit.endpoint("input", &Parser::input, "Input NN results with text detection probability map to parse.")
        .endpoint("inputConfig", &Parser::inputConfig, parser_doc::INPUT_CONFIG)
        .endpoint("out", &Parser::out, OUT_DOC)
        .initialConfig("Configuration used when the parser starts.")
        .archive({"a PPTextDetectionParser head", nullptr,
                  "The head sets the confidence threshold, the mask threshold and the maximum number of detections where its "
                  "metadata holds them (conf_threshold, mask_threshold, max_det). The output names the head declares are not "
                  "used: the parser resolves the single output tensor of each result itself (or uses the configured output "
                  "layer name)."})
        .def("setOutputLayerName", &Parser::setOutputLayerName, py::arg("outputLayerName"),
             parameterDoc("Sets the name of the model output layer holding the text probability map.\n"
                          "\n"
                          "When empty (the default), the layer is resolved automatically from\n"
                          "single-tensor results; results with several tensors require an explicit\n"
                          "name.",
                          {{"outputLayerName", "Name of the output layer"}}))
        .def("getOutputLayerName", &Parser::getOutputLayerName,
             "Returns the name of the model output layer holding the text probability map.")
        .def("setConfidenceThreshold", &Parser::setConfidenceThreshold, py::arg("threshold"), confidenceDoc.c_str())
        .def("getConfidenceThreshold", &Parser::getConfidenceThreshold,
             "Returns the confidence score threshold for the detected text bounding boxes.")
        .def("setMaskThreshold", &Parser::setMaskThreshold, py::arg("maskThreshold"), maskDoc.c_str())
        .def("getMaskThreshold", &Parser::getMaskThreshold,
             "Returns the mask threshold for building the binary text mask from the\nmodel's output probabilities.")
        .def("setMaxDetections", &Parser::setMaxDetections, py::arg("maxDetections"), maxDetectionsDoc.c_str())
        .def("getMaxDetections", &Parser::getMaxDetections, "Returns the maximum number of candidate bounding boxes.");
    // Completes the unit once the accessors are bound, adding the run-on-host pair with default
    // texts.
    unit.finish();
}

}  // namespace vantrel
