// The SuperAnimalParser node unit of vantrel.beta.node.
#include "core/DocText.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "nodes/beta/HeatmapKeypointMembers.hpp"
#include "nodes/beta/ParserUnit.hpp"
#include "vantrel/nodes/beta/SuperAnimalParser.hpp"

namespace py = pybind11;

namespace vantrel {

namespace superanimalparser_unit {

// The layout has the keypoints last, so a tensor of shape (1, 64, 64, 39) yields 39 keypoints on a
// 64x64 heat map, even if setNumKeypoints() was given another number. A keypoint whose score
// equals the threshold is kept, because only strictly lower scores are dropped. Dropping shifts
// indices, which is why edges need remapping: if keypoints 0 and 2 of three survive, the edge (0,
// 2) becomes (0, 1).
constexpr const char* NODE_DOC =
    "SuperAnimalParser node. Decodes the heat-map output of the SuperAnimal animal\n"
    "landmark network into one Keypoints message per input.\n\n"
    "The parser consumes a single output tensor: when the incoming NNData contains\n"
    "exactly one tensor it is selected automatically, otherwise the output layer\n"
    "name must be configured, explicitly or through an NNArchive head. The tensor\n"
    "is read in its stored order and must be a 4-dimensional tensor of shape\n"
    "(batch, height, width, numKeypoints) with a batch size of exactly 1. The\n"
    "number of keypoints and the heat-map size are derived from the tensor shape;\n"
    "the configured number of keypoints is informational only. For each keypoint,\n"
    "the position is the position of the maximum heat-map value with a 0.5-pixel\n"
    "centre offset, mapped to input-image pixels and normalized by the configured\n"
    "scale factor, without clipping; the score is the heat-map value at that\n"
    "position, which must lie in [0, 1]. Keypoints with a score strictly below the\n"
    "score threshold are dropped, and the skeleton edges are remapped to the kept\n"
    "keypoints.";

}  // namespace superanimalparser_unit

// Combines three sources of members: the chained calls here, the shared heat-map keypoint helper
// and the closing finish() call. The classes are created first and the chain passed on before any
// of them runs.
void SuperAnimalParserBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace superanimalparser_unit;
    using vnt::beta::SuperAnimalParserProperties;
    using vnt::beta::node::SuperAnimalParser;

    // Declarations.
    ParserUnit<SuperAnimalParser> unit(m, NODE_DOC);
    // The variable keeps the class reachable for defineFields below. Its nKeypoints field is
    // informational, as is the setter of the same setting.
    auto properties = unit.properties<SuperAnimalParserProperties>("SuperAnimalParserProperties");

    // Both classes exist at this point but have no members from this function yet, so the rest of
    // the chain can refer to them by type.
    passChainOn(m, callstack);

    // Definitions.
    defineFields(properties,
                 Field{"initialConfig", &SuperAnimalParserProperties::initialConfig},
                 Field{"outputLayerName", &SuperAnimalParserProperties::outputLayerName},
                 Field{"scaleFactor", &SuperAnimalParserProperties::scaleFactor},
                 Field{"nKeypoints", &SuperAnimalParserProperties::nKeypoints},
                 Field{"labelNames", &SuperAnimalParserProperties::labelNames},
                 Field{"edges", &SuperAnimalParserProperties::edges});
    // The scale factor must be greater than 0 because coordinates are normalized by it, which
    // means dividing. Results are not clipped, so a factor that does not fit the model input can
    // give positions outside [0, 1].
    unit.endpoint("inputConfig", &SuperAnimalParser::inputConfig, parser_doc::INPUT_CONFIG)
        .initialConfig()
        .endpoint("input", &SuperAnimalParser::input, "Input NN results with heatmaps data to parse.")
        .endpoint("out", &SuperAnimalParser::out, "Outputs Keypoints message with the detected animal keypoints.")
        .archive()
        .outputLayerName()
        .def("setScaleFactor", &SuperAnimalParser::setScaleFactor, py::arg("scaleFactor"),
             parameterDoc("Sets the scale factor the keypoint coordinates are scaled and normalized by.\n"
                          "\n"
                          "Typically the model input size. Must be greater than 0.",
                          {{"scaleFactor", "Scale factor"}}))
        .def("getScaleFactor", &SuperAnimalParser::getScaleFactor,
             "Returns the scale factor the keypoint coordinates are scaled and normalized\nby.")
        .def("setNumKeypoints", &SuperAnimalParser::setNumKeypoints, py::arg("nKeypoints"),
             parameterDoc("Sets the number of keypoints the model detects.\n"
                          "\n"
                          "Informational only: the decoding derives the number from the heat-map\n"
                          "tensor's last dimension. Must be greater than 0.",
                          {{"nKeypoints", "Number of keypoints"}}))
        .def("getNumKeypoints", &SuperAnimalParser::getNumKeypoints, "Returns the number of keypoints the model detects.");
    // Adds the members shared by heat-map keypoint parsers to this same unit, so it has to run
    // before finish(). The string names the configuration class that belongs to this node.
    defineHeatmapKeypointMembers(unit, "SuperAnimalParserConfig");
    // The two texts go in a fixed order, first for choosing host or device, then for querying the
    // choice. Swapping them compiles, as both are strings, but documents each method with the
    // other's text.
    unit.finish("Specify whether to run on host or device.\n\nBy default, the node will run on device.",
                "Check if the node is set to run on host.");
}

}  // namespace vantrel
