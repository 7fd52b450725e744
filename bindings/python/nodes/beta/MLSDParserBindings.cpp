// The MLSDParser node unit of vantrel.beta.node.
#include "core/DocText.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "nodes/beta/ParserUnit.hpp"
#include "vantrel/nodes/beta/MLSDParser.hpp"

namespace py = pybind11;

namespace vantrel {

namespace mlsdparser_unit {

// Exposes the MLSDParser node and its MLSDParserProperties class to Python. bind works in two
// phases: it declares both classes through ParserUnit, passes the binding chain on, then adds
// fields, endpoints and accessors to the handles it kept. The docstrings are finished literals,
// fragments that ParserUnit::archive splices into its own sentences, or setter texts assembled by
// parameterDoc. No tensor is decoded here; Python calls go to the MLSDParser member functions
// bound below.
constexpr const char* NODE_DOC =
    "MLSDParser node. Turns the two outputs of the M-LSD line-segment detection\n"
    "network into one Lines message per input: the detected lines with their\n"
    "confidence scores, ordered by descending score, in coordinates normalized by\n"
    "the model input size.\n\n"
    "The tpMap and heat output layer names must be configured before the pipeline\n"
    "starts, explicitly or through an archive head. The tpMap tensor is read in\n"
    "NCHW orientation as (batch, channels, height, width); channels 1 to 4 of the\n"
    "first batch entry hold the line displacement maps. The heat tensor is\n"
    "flattened to one score per (height, width) grid position. The topK\n"
    "highest-scoring positions (at most as many as the heat map has) are decoded\n"
    "into candidate lines, equal scores in grid order. A candidate is kept when\n"
    "its score is strictly above the score threshold and its length, in heat-map\n"
    "grid units, strictly above the distance threshold. Coordinates are normalized\n"
    "by the model input size: x by the width, y by the height.";

// archive() puts this after "which must be " and adds the full stop, so it starts with an article
// and has no closing punctuation. It replaces the default rule of one output layer, which does not
// fit a parser that reads tpMap and heat.
constexpr const char* HEAD_RULE = "an MLSDParser head with exactly two output layers";
// archive() prepends one space and appends this to the setNNArchive text alone. wrapParserDoc
// splits at spaces and would count a newline as part of a word, so the fragment has no line
// breaks, unlike the hand-broken NODE_DOC.
constexpr const char* ARCHIVE_NOTE =
    "The archive must contain exactly one model input; the input size is derived from its declared shape and "
    "layout (NHWC or NCHW).";
constexpr const char* HEAD_NOTE =
    "The layer whose name contains \"tpMap\" becomes the tpMap layer and the layer whose name contains \"heat\" "
    "the heat layer. A head carries no model input metadata, so the input size keeps its current value (512x512 by "
    "default); setInputSize() serves models with another input size.";

// The cap means a large value is not an error: with topK 200 and a 4x4 heat map, 16 candidates are
// decoded.
const char* const SET_TOP_K_DOC =
    parameterDoc(
        "Sets the number of top candidates to keep.\n"
        "\n"
        "The number of candidates is capped at the heat map size when decoding. Must\n"
        "be positive. This configures startup behaviour: after the pipeline starts,\n"
        "send an MLSDParserConfig to inputConfig instead.",
        {{"topK", "Number of candidates"}});
// The comparison is strict, so with a threshold of 0.5 a score of exactly 0.5 is dropped.
const char* const SET_SCORE_THRESHOLD_DOC =
    parameterDoc(
        "Sets the confidence score threshold for detected lines.\n"
        "\n"
        "Candidates with a heat score strictly above the threshold are kept. This\n"
        "configures startup behaviour: after the pipeline starts, send an\n"
        "MLSDParserConfig to inputConfig instead.",
        {{"scoreThreshold", "Score threshold in [0, 1]"}});
// The unit is heat-map cells, not input pixels or normalized coordinates, so the same number means
// a different image length when the grid resolution changes. A length of exactly 5 fails a
// threshold of 5.
const char* const SET_DISTANCE_THRESHOLD_DOC =
    parameterDoc(
        "Sets the distance threshold for detected lines.\n"
        "\n"
        "Candidates whose length in heat-map grid units is strictly above the\n"
        "threshold are kept. This configures startup behaviour: after the pipeline\n"
        "starts, send an MLSDParserConfig to inputConfig instead.",
        {{"distanceThreshold", "Nonnegative distance threshold"}});

// Order matters: setInputSize(640, 480) followed by a full archive ends with the archive's size,
// the reverse order with 640x480. At 640x480 the point (320, 120) becomes (0.5, 0.25).
const char* const SET_INPUT_SIZE_DOC =
    parameterDoc(
        "Sets the model input image size by which the line coordinates are normalized.\n"
        "\n"
        "x coordinates are normalized by the width and y coordinates by the height.\n"
        "Defaults to 512x512, the input size of all known M-LSD models. Configuring\n"
        "from a full archive derives it from the model input's declared shape and\n"
        "layout; the most recent configuration wins.",
        {{"width", "Input width, greater than 0"},
         {"height", "Input height, greater than 0"}});

}  // namespace mlsdparser_unit

// The using directive sits inside the function, so NODE_DOC and the other constants, whose names
// recur in sibling units, do not spill into namespace vantrel.
void MLSDParserBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace mlsdparser_unit;
    using vnt::beta::MLSDParserProperties;
    using vnt::beta::node::MLSDParser;

    // Declarations.
    ParserUnit<MLSDParser> unit(m, NODE_DOC);
    // Must precede passChainOn so that the properties type is registered before other units refer
    // to it. The call also hands the class to the unit, which finish() relies on for the
    // Properties attribute; the returned handle receives its fields later.
    auto properties = unit.properties<MLSDParserProperties>("MLSDParserProperties");

    // Separates declaring from defining. pybind11 renders a signature when def runs, and a type
    // not yet registered appears there under its C++ name, so the members below wait until the
    // chain has been passed on.
    passChainOn(m, callstack);

    // Definitions.
    defineFields(properties,
                 Field{"initialConfig", &MLSDParserProperties::initialConfig},
                 Field{"outputLayerTPMap", &MLSDParserProperties::outputLayerTPMap},
                 Field{"outputLayerHeat", &MLSDParserProperties::outputLayerHeat},
                 Field{"inputSize", &MLSDParserProperties::inputSize});
    // Each helper returns the ParserUnit, so shared helpers and plain def calls mix in one chain.
    // The three strings given to archive() are matched by position (head rule, archive note, head
    // note); swapping them would still compile but put the texts into the wrong docstrings.
    unit.endpoint("inputConfig", &MLSDParser::inputConfig, parser_doc::INPUT_CONFIG)
        .initialConfig()
        .endpoint("input", &MLSDParser::input, "Input NN results with line detection data to parse.")
        .endpoint("out", &MLSDParser::out, "Outputs Lines message with the detected lines and confidence scores.")
        .archive({HEAD_RULE, ARCHIVE_NOTE, HEAD_NOTE})
        .def("setOutputLayerTPMap", &MLSDParser::setOutputLayerTPMap, py::arg("outputLayerTPMap"),
             parameterDoc("Sets the name of the output layer containing the tpMap tensor.\n"
                          "\n"
                          "It must be configured before the pipeline starts, explicitly or through an\n"
                          "archive head.",
                          {{"outputLayerTPMap", "Name of the tpMap output layer"}}))
        .def("getOutputLayerTPMap", &MLSDParser::getOutputLayerTPMap,
             "Returns the name of the output layer containing the tpMap tensor.\n\n"
             "Returns:\n    The layer name, or an empty string when not configured")
        .def("setOutputLayerHeat", &MLSDParser::setOutputLayerHeat, py::arg("outputLayerHeat"),
             parameterDoc("Sets the name of the output layer containing the heat tensor.\n"
                          "\n"
                          "It must be configured before the pipeline starts, explicitly or through an\n"
                          "archive head.",
                          {{"outputLayerHeat", "Name of the heat output layer"}}))
        .def("getOutputLayerHeat", &MLSDParser::getOutputLayerHeat,
             "Returns the name of the output layer containing the heat tensor.\n\n"
             "Returns:\n    The layer name, or an empty string when not configured")
        .def("setTopK", &MLSDParser::setTopK, py::arg("topK"), SET_TOP_K_DOC)
        .def("getTopK", &MLSDParser::getTopK, "Returns the number of top candidates to keep.")
        .def("setScoreThreshold", &MLSDParser::setScoreThreshold, py::arg("scoreThreshold"), SET_SCORE_THRESHOLD_DOC)
        .def("getScoreThreshold", &MLSDParser::getScoreThreshold, "Returns the confidence score threshold for detected lines.")
        .def("setDistanceThreshold", &MLSDParser::setDistanceThreshold, py::arg("distanceThreshold"), SET_DISTANCE_THRESHOLD_DOC)
        .def("getDistanceThreshold", &MLSDParser::getDistanceThreshold, "Returns the distance threshold for detected lines.")
        .def("setInputSize", &MLSDParser::setInputSize, py::arg("width"), py::arg("height"), SET_INPUT_SIZE_DOC)
        .def("getInputSize", &MLSDParser::getInputSize, "Returns the model input image size as (width, height).");
    // Adds setRunOnHost and runOnHost with their default texts, then completes the node unit, so
    // it follows the other definitions.
    unit.finish();
}

}  // namespace vantrel
