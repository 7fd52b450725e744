// The KeypointParser node unit of vantrel.beta.node.
#include "core/DocText.hpp"
#include "core/RegistrationUnits.hpp"
#include "nodes/beta/ParserUnit.hpp"
#include "vantrel/nodes/beta/KeypointParser.hpp"

namespace py = pybind11;

namespace vantrel {

namespace keypointparser_unit {

// Example for the derived coordinate count: with 21 keypoints configured, a tensor of 42 values
// means 2 coordinates each and one of 63 values means 3. That is why the keypoint count has to be
// known before the start. With a scale factor of 256, a coordinate of 128 becomes 0.5, and 300
// becomes about 1.17 and is clipped to 1.
constexpr const char* NODE_DOC =
    "KeypointParser node. Turns the raw output of a 2D or 3D keypoint network into\n"
    "a Keypoints message.\n\n"
    "It consumes a single output tensor: when the incoming NNData holds exactly one\n"
    "tensor it is selected automatically, otherwise the output layer name must be\n"
    "set explicitly or through an archive head. The number of keypoints must be\n"
    "configured before the pipeline starts; the number of coordinates per keypoint\n"
    "(2 or 3) follows from the tensor size and that number. Coordinates are divided\n"
    "by the scale factor and clipped to [0, 1].";

}  // namespace keypointparser_unit

// Defines the threshold, label and edge accessors itself rather than through the shared heat-map
// helper, since here the threshold may be unset and its text names no runtime configuration. The
// unit has no inputConfig endpoint and no properties class, so the setters are the Python route to
// these values besides an archive. getNumKeypoints and getScoreThreshold return None while nothing
// is configured, so Python callers must check before doing arithmetic with the result.
void KeypointParserBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace keypointparser_unit;
    using vnt::beta::node::KeypointParser;

    // Declarations.
    ParserUnit<KeypointParser> unit(m, NODE_DOC);

    // Members come after this call so that pybind11 can use the Python names of types registered
    // along the chain when it writes their signatures.
    passChainOn(m, callstack);

    // Definitions.
    unit.endpoint("input", &KeypointParser::input, "Input NN results with keypoints data to parse.")
        .endpoint("out", &KeypointParser::out, "Outputs Keypoints message with the parsed 2D or 3D keypoints.")
        .archive()
        .outputLayerName()
        .def("setScaleFactor", &KeypointParser::setScaleFactor, py::arg("scaleFactor"),
             parameterDoc("Sets the scale factor to divide the keypoint coordinates by.",
                          {{"scaleFactor", "Scale factor, must be greater than 0"}}))
        .def("getScaleFactor", &KeypointParser::getScaleFactor, "Returns the scale factor to divide the keypoint coordinates by.")
        .def("setNumKeypoints", &KeypointParser::setNumKeypoints, py::arg("nKeypoints"),
             parameterDoc("Sets the number of keypoints the model detects.\n"
                          "\n"
                          "It must be set before the pipeline starts, explicitly or through an archive\n"
                          "head.",
                          {{"nKeypoints", "Number of keypoints, must be greater than 0"}}))
        .def("getNumKeypoints", &KeypointParser::getNumKeypoints,
             "Returns the number of keypoints the model detects.\n\nReturns:\n    The number of keypoints, or None while not configured")
        .def("setScoreThreshold", &KeypointParser::setScoreThreshold, py::arg("threshold"),
             parameterDoc("Sets the confidence score threshold for detected keypoints.",
                          {{"threshold", "Score threshold between 0 and 1"}}))
        .def("getScoreThreshold", &KeypointParser::getScoreThreshold,
             "Returns the confidence score threshold for detected keypoints.\n\nReturns:\n    The threshold, or None while not configured")
        .def("setLabelNames", &KeypointParser::setLabelNames, py::arg("labelNames"),
             parameterDoc("Sets the label names for the keypoints, indexed by keypoint index.",
                          {{"labelNames", "Vector of label names"}}))
        .def("getLabelNames", &KeypointParser::getLabelNames, "Returns the label names for the keypoints.")
        .def("setEdges", &KeypointParser::setEdges, py::arg("edges"),
             parameterDoc("Sets the skeleton edges as pairs of keypoint indices used to draw the\n"
                          "skeleton; {{0, 1}, {1, 2}, {2, 3}, {3, 0}} connects keypoint 0 to 1, 1 to 2\n"
                          "and so on.",
                          {{"edges", "Vector of keypoint index pairs"}}))
        .def("getEdges", &KeypointParser::getEdges, "Returns the skeleton edges as pairs of keypoint indices.");
    // Must follow the last def() of the chain above.
    unit.finish();
}

}  // namespace vantrel
