// The HRNetParser node unit of vantrel.beta.node.
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "nodes/beta/HeatmapKeypointMembers.hpp"
#include "nodes/beta/ParserUnit.hpp"
#include "vantrel/nodes/beta/HRNetParser.hpp"

namespace py = pybind11;

namespace vantrel {

namespace hrnetparser_unit {

// Example for the decoding described here: a maximum at column 12 of a heat map 48 wide gives x =
// 12 / 48 = 0.25, and a peak value of 1.2 gives a score of 1. If keypoints 0 and 2 survive out of
// three, they become 0 and 1, so edge (0, 2) turns into (0, 1).
constexpr const char* NODE_DOC =
    "HRNetParser node. Decodes the heat-map output of an HRNet human pose\n"
    "estimation network into one Keypoints message per input.\n\n"
    "The parser consumes a single output tensor: when the incoming NNData contains\n"
    "exactly one tensor it is selected automatically, otherwise the output layer\n"
    "name must be configured, explicitly or through an NNArchive head. The tensor\n"
    "is read in NCHW orientation regardless of its stored order; after squeezing a\n"
    "leading batch dimension of 1 it must be a 3-dimensional tensor of shape\n"
    "(numKeypoints, height, width). For each heat map, the keypoint is the\n"
    "position of the maximum value normalized by the heat-map size, and its score\n"
    "is that maximum clipped to [0, 1]. Keypoints with a score strictly below the\n"
    "score threshold are dropped, and the skeleton edges are remapped to the kept\n"
    "keypoints.";

// Without synchronization an invalid newest entry does not win: of three queued configurations
// with a bad last one, the second is used.
constexpr const char* INPUT_CONFIG_DOC =
    "Input for runtime parser configuration. When synchronized, one configuration\n"
    "is consumed per frame; otherwise all queued configurations are drained and\n"
    "the newest valid one is used.";

}  // namespace hrnetparser_unit

// Adds the parser's own members first and leaves the score threshold, label names and edges to
// defineHeatmapKeypointMembers().
void HRNetParserBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace hrnetparser_unit;
    using vnt::beta::HRNetParserProperties;
    using vnt::beta::node::HRNetParser;

    // Declarations.
    ParserUnit<HRNetParser> unit(m, NODE_DOC);
    // The class is registered now and its fields follow after the chain call, when their types may
    // have been registered too.
    auto properties = unit.properties<HRNetParserProperties>("HRNetParserProperties");

    passChainOn(m, callstack);

    // Definitions.
    defineFields(properties,
                 Field{"initialConfig", &HRNetParserProperties::initialConfig},
                 Field{"outputLayerName", &HRNetParserProperties::outputLayerName},
                 Field{"labelNames", &HRNetParserProperties::labelNames},
                 Field{"edges", &HRNetParserProperties::edges});
    unit.endpoint("inputConfig", &HRNetParser::inputConfig, INPUT_CONFIG_DOC)
        .initialConfig()
        .endpoint("input", &HRNetParser::input, "Input NN results with heatmaps data to parse.")
        .endpoint("out", &HRNetParser::out, "Outputs Keypoints message with the detected body keypoints.")
        .archive()
        .outputLayerName();
    // Needs the same unit object and must run before finish(). The name passed here ends up in the
    // Python help for setScoreThreshold.
    defineHeatmapKeypointMembers(unit, "HRNetParserConfig");
    unit.finish();
}

}  // namespace vantrel
