// The FastSAMParser node unit of vantrel.beta.node and its properties class in vantrel.beta.
#include "core/DocText.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "nodes/beta/ParserUnit.hpp"
#include "vantrel/nodes/beta/FastSAMParser.hpp"

namespace py = pybind11;

namespace vantrel {

namespace fastsamparser_unit {

// The order of the YOLO layers carries meaning, because strides are assigned by sorted position.
// For a 640 by 640 input the grids are 80, 40 and 20 cells wide, and 80 times 8 gives back the
// input size of 640. With the default single class each YOLO tensor has 1 + 5 = 6 channels.
// Sorting by name is textual, so a layer called "output10" would come before "output2" and take
// the smaller stride.
constexpr const char* NODE_DOC =
    "FastSAMParser node. Decodes the outputs of the FastSAM segmentation network into\n"
    "a SegmentationMask message in which every pixel holds the index of the instance\n"
    "it belongs to and 255 marks background; a prompt selects the emitted instances:\n"
    "everything, a bounding box or a point.\n\n"
    "The parser consumes the model's YOLO detection outputs (NCHW tensors of shape\n"
    "(1, numClasses + 5, gridH, gridW)), sorted by layer name and decoded\n"
    "anchor-free with the strides 8, 16 and 32 in that order; the per-head\n"
    "mask-coefficient outputs ((1, numPrototypes, gridH, gridW)), sorted by layer\n"
    "name and paired with the YOLO outputs; and the prototype-masks output\n"
    "((1, numPrototypes, protoH, protoW)). The model input size is the grid of the\n"
    "first YOLO output times 8. The boxes pass confidence filtering and non-maximum\n"
    "suppression; boxes within 20 pixels of the image border are snapped to it, and\n"
    "a box overlapping the whole image with an IoU above 0.9 becomes the whole\n"
    "image. Each kept detection's mask is combined from the prototypes, resized to\n"
    "the input size with nearest-neighbour interpolation, cropped to its box and\n"
    "binarized with the mask confidence. \"everything\" keeps all detections (later,\n"
    "lower-confidence instances overwrite earlier ones on shared pixels); \"bbox\"\n"
    "keeps the one mask with the highest IoU against the prompt box; \"point\"\n"
    "combines the masks that contain the prompt point, adding them for point label 1\n"
    "and subtracting them for 0. With no detections the mask is background only.";

}  // namespace fastsamparser_unit

// Registers the properties class together with the node, then adds the members in chain order.
// Setters fall into two groups: those whose text ends with the startup note concern values that
// can later be changed through inputConfig, while setNumClasses, setYoloOutputs, setMaskOutputs
// and setProtosOutput match plain fields of the properties class and carry no such note. A new
// setter should join the group that fits where its value is stored.
void FastSAMParserBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace fastsamparser_unit;
    using vnt::beta::FastSAMParserProperties;
    using vnt::beta::node::FastSAMParser;
    using Parser = FastSAMParser;

    // Declarations.
    ParserUnit<Parser> unit(m, NODE_DOC);
    // Declared before the chain is passed on, but left without fields until defineFields() runs
    // below. The handle is kept for that second step, so that field types registered in between
    // can be named properly in Python.
    auto properties = unit.properties<FastSAMParserProperties>("FastSAMParserProperties");

    // Splits declaration from definition: both classes of this unit are already known to pybind11
    // when the chain moves on, and signatures are written afterwards.
    passChainOn(m, callstack);

    // Definitions.
    defineFields(properties, Field{"initialConfig", &FastSAMParserProperties::initialConfig},
                 Field{"numClasses", &FastSAMParserProperties::numClasses}, Field{"yoloOutputs", &FastSAMParserProperties::yoloOutputs},
                 Field{"maskOutputs", &FastSAMParserProperties::maskOutputs},
                 Field{"protosOutput", &FastSAMParserProperties::protosOutput});
    // Shared ending for the seven setter texts below. Building it once from the configuration's
    // name keeps the wording the same in each of them.
    const std::string note = parser_doc::startupNote("FastSAMParserConfig");
    // Appends the note after the parameter section, because parameterDoc() has already produced
    // the whole text by then. The result is a new std::string that owns its characters. Capturing
    // note by reference is fine here, as the lambda is called just within this function.
    const auto startup = [&note](const char* text) { return std::string(text) + note; };
    // Static storage keeps the buffer behind c_str() valid after bind() returns, so the pointer
    // given to def() cannot dangle; the same holds for the six strings that follow. Each is built
    // on the first call and reused on later ones. The documented comparison is strict: at a
    // threshold of 0.5 a score of exactly 0.5 is dropped and 0.51 is kept.
    static const std::string confidenceDoc = startup(
        parameterDoc("Sets the confidence score threshold for detected objects.\n"
                     "\n"
                     "Detections whose score is strictly greater than the threshold are kept.\n"
                     "Defaults to 0.5.",
                     {{"threshold", "Confidence score threshold between 0 and 1"}}));
    // Strict here as well. A 10 by 5 box lying inside a 10 by 10 box has an overlap of 50 / 100 =
    // 0.5, so at the default threshold both boxes stay; raising the inner box to 10 by 6 gives 0.6
    // and the lower-ranked one is suppressed.
    static const std::string iouDoc = startup(
        parameterDoc("Sets the non-maximum suppression overlap threshold.\n"
                     "\n"
                     "Boxes whose overlap with a kept box is strictly greater than the threshold are\n"
                     "suppressed. Defaults to 0.5.",
                     {{"iouThreshold", "Overlap threshold between 0 and 1"}}));
    // The threshold applies to the probability after the sigmoid, not to the raw mask value. A raw
    // value of 0 gives exactly 0.5, so at the default such a pixel stays outside the instance.
    static const std::string maskDoc = startup(
        parameterDoc("Sets the mask confidence threshold used to binarize instance masks.\n"
                     "\n"
                     "Mask pixels with a sigmoid probability strictly greater than the threshold\n"
                     "belong to the instance. Defaults to 0.5.",
                     {{"maskConfidence", "Mask confidence threshold between 0 and 1"}}));
    // The prompt decides which of the other setters matter: "bbox" needs the bounding box, "point"
    // needs both the point and its label, and "everything" needs none of them. The three names are
    // matched as text, so keep this list in step with the parser.
    static const std::string promptDoc = startup(
        parameterDoc("Sets the prompt type.\n"
                     "\n"
                     "\"everything\" emits every detected instance, \"bbox\" the single instance mask\n"
                     "with the highest IoU against the prompt bounding box (see setBoundingBox()),\n"
                     "and \"point\" the combination of the instance masks containing the prompt point\n"
                     "(see setPoints() and setPointLabel()). Defaults to \"everything\".",
                     {{"prompt", "One of \"everything\", \"bbox\" or \"point\""}}));
    // Coordinates are pixels of the model input, not fractions and not pixels of the camera frame.
    // For an input 640 pixels wide the horizontal centre is 320, not 0.5.
    static const std::string pointsDoc = startup(
        parameterDoc("Sets the prompt point as (x, y) in model-input pixels, used by the \"point\"\n"
                     "prompt, which requires it. Unset by default.",
                     {{"x", "Horizontal coordinate"},
                      {"y", "Vertical coordinate"}}));
    // Unset is a state of its own, distinct from 0: label 0 subtracts masks, whereas a missing
    // label leaves the "point" prompt without a value it requires. The getter reports the unset
    // state as None.
    static const std::string labelDoc = startup(
        parameterDoc("Sets the prompt point label used by the \"point\" prompt, which requires it.\n"
                     "\n"
                     "1 adds the instance masks containing the point, 0 subtracts them. Unset by\n"
                     "default.",
                     {{"pointLabel", "Point label, 1 or 0"}}));
    // The four values are two corners, not a corner and a size: a box 100 wide and 50 high
    // starting at (20, 30) is (20, 30, 120, 80). It is passed from Python as one argument, unlike
    // the point, which takes x and y separately.
    static const std::string boxDoc = startup(
        parameterDoc("Sets the prompt bounding box as (x1, y1, x2, y2) in model-input pixels, used by\n"
                     "the \"bbox\" prompt, which requires it; its x2 and y2 must not be 0. Unset by\n"
                     "default.",
                     {{"bbox", "Bounding box (x1, y1, x2, y2)"}}));
    // The archive texts are given by position, so nullptr holds the place of the second one and
    // must stay there. Texts without the startup note are passed inline, while the seven extended
    // ones go in through c_str(). The py::arg names are part of the Python interface, since
    // callers may use them as keywords; renaming one breaks such calls.
    unit.endpoint("inputConfig", &Parser::inputConfig,
                  "Runtime parser configuration: when synchronized, one configuration is\n"
                  "consumed per frame; otherwise all queued configurations are drained and the\n"
                  "newest valid one is used.")
        .initialConfig()
        .endpoint("input", &Parser::input, "Input NN results with FastSAM data to parse.")
        .endpoint("out", &Parser::out, "Outputs the SegmentationMask message with the resulting segmentation masks\ngiven the prompt.")
        .archive({"a FastSAMParser head", nullptr,
                  "The head's output layer names containing \"_yolo\" set the YOLO output layers and those containing "
                  "\"_masks\" the mask output layers, each only when at least one name matches; the confidence threshold, "
                  "the number of classes, the NMS threshold, the mask confidence, the prompt, the point, the point label "
                  "and the bounding box are read from the head metadata when present."})
        .def("setConfidenceThreshold", &Parser::setConfidenceThreshold, py::arg("threshold"), confidenceDoc.c_str())
        .def("getConfidenceThreshold", &Parser::getConfidenceThreshold, "Returns the confidence score threshold for detected objects.")
        .def("setNumClasses", &Parser::setNumClasses, py::arg("numClasses"),
             parameterDoc("Sets the number of classes in the model.\n"
                          "\n"
                          "The YOLO output tensors must have numClasses + 5 channels. Defaults to 1.",
                          {{"numClasses", "Number of classes, greater than 0"}}))
        .def("getNumClasses", &Parser::getNumClasses, "Returns the number of classes in the model.")
        .def("setIouThreshold", &Parser::setIouThreshold, py::arg("iouThreshold"), iouDoc.c_str())
        .def("getIouThreshold", &Parser::getIouThreshold, "Returns the non-maximum suppression overlap threshold.")
        .def("setMaskConfidence", &Parser::setMaskConfidence, py::arg("maskConfidence"), maskDoc.c_str())
        .def("getMaskConfidence", &Parser::getMaskConfidence, "Returns the mask confidence threshold.")
        .def("setPrompt", &Parser::setPrompt, py::arg("prompt"), promptDoc.c_str())
        .def("getPrompt", &Parser::getPrompt, "Returns the prompt type.")
        .def("setPoints", &Parser::setPoints, py::arg("x"), py::arg("y"), pointsDoc.c_str())
        .def("getPoints", &Parser::getPoints, "Returns the prompt point as (x, y), or None when it is not set.")
        .def("setPointLabel", &Parser::setPointLabel, py::arg("pointLabel"), labelDoc.c_str())
        .def("getPointLabel", &Parser::getPointLabel, "Returns the prompt point label, or None when it is not set.")
        .def("setBoundingBox", &Parser::setBoundingBox, py::arg("bbox"), boxDoc.c_str())
        .def("getBoundingBox", &Parser::getBoundingBox, "Returns the prompt bounding box as (x1, y1, x2, y2), or None when it is not\nset.")
        .def("setYoloOutputs", &Parser::setYoloOutputs, py::arg("yoloOutputs"),
             parameterDoc("Sets the names of the model's YOLO output layers.\n"
                          "\n"
                          "The layers are processed sorted by name, so the stride-8 head must come first\n"
                          "in sort order. Defaults to [\"output1_yolov8\", \"output2_yolov8\",\n"
                          "\"output3_yolov8\"].",
                          {{"yoloOutputs", "YOLO output layer names"}}))
        .def("getYoloOutputs", &Parser::getYoloOutputs, "Returns the names of the model's YOLO output layers.")
        .def("setMaskOutputs", &Parser::setMaskOutputs, py::arg("maskOutputs"),
             parameterDoc("Sets the names of the mask-coefficient output layers.\n"
                          "\n"
                          "Only names containing \"mask\" are used, sorted by name and index-aligned with\n"
                          "the sorted YOLO output layers; when empty, all layer names of the incoming\n"
                          "NNData containing \"mask\" are used. Defaults to [\"output1_masks\",\n"
                          "\"output2_masks\", \"output3_masks\"].",
                          {{"maskOutputs", "Mask-coefficient output layer names"}}))
        .def("getMaskOutputs", &Parser::getMaskOutputs, "Returns the names of the model's mask-coefficient output layers.")
        .def("setProtosOutput", &Parser::setProtosOutput, py::arg("protosOutput"),
             parameterDoc("Sets the name of the prototype-masks output layer.\n"
                          "\n"
                          "When empty, \"protos_output\" is used. Defaults to \"protos_output\".",
                          {{"protosOutput", "Prototype-masks output layer name"}}))
        .def("getProtosOutput", &Parser::getProtosOutput, "Returns the name of the model's prototype-masks output layer.");
    // Stays last, after the whole member chain; new endpoints and setters belong above it.
    unit.finish();
}

}  // namespace vantrel
