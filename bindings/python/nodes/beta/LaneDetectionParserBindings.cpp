// The LaneDetectionParser node unit of vantrel.beta.node.
#include "core/DocText.hpp"
#include "core/RegistrationUnits.hpp"
#include "nodes/beta/ParserUnit.hpp"
#include "vantrel/nodes/beta/LaneDetectionParser.hpp"

namespace py = pybind11;

namespace vantrel {

namespace lanedetectionparser_unit {

// Example: with a griding number of 200, 18 points per lane and 4 lanes, the tensor must be (1,
// 201, 18, 4), and the message holds 4 clusters even if one lane was not found. At least 18 row
// anchors are then needed. A batch of 2 is accepted in shape, but the second entry is not decoded.
constexpr const char* NODE_DOC =
    "LaneDetectionParser node. Turns the output of an Ultra-Fast-Lane-Detection\n"
    "(UFLD) network (CULane and TuSimple variants) into a Clusters message with one\n"
    "cluster of normalized points per lane, empty clusters included for lanes\n"
    "without enough detected points.\n\n"
    "It consumes a single output tensor, read in its stored order; the tensor must\n"
    "be 4D with shape (batch, gridingNum + 1, clsNumPerLane, numLanes), and the\n"
    "first batch entry is decoded. The row anchors, the griding number and the\n"
    "number of points per lane must be configured before the pipeline starts,\n"
    "explicitly or through an archive head. The input size must be configured\n"
    "before the start too: building from a whole archive derives it from the\n"
    "declared shape and layout (NHWC or NCHW) of the model input, while building\n"
    "from a specific head needs setInputSize(), because a head carries no metadata\n"
    "of the model input.";
// Kept apart from NODE_DOC because it goes into the archive documentation, where a user who picks
// a specific head needs the reminder.
constexpr const char* HEAD_NOTE = "A head carries no metadata of the model input, so the input size must also be set with setInputSize().";

}  // namespace lanedetectionparser_unit

// Fills in the archive notes before the chain that uses them, then adds the accessors. Three
// getters return None while their value is not configured, but getRowAnchors returns an empty
// vector, so Python code has to test that one for emptiness.
void LaneDetectionParserBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace lanedetectionparser_unit;
    using vnt::beta::node::LaneDetectionParser;

    // Declarations.
    ParserUnit<LaneDetectionParser> unit(m, NODE_DOC);

    // Comes after the class declaration and before signatures are written, which lets those use
    // the Python names of types registered in between.
    passChainOn(m, callstack);

    // Definitions.
    ParserArchiveDocs archiveDocs;
    // Concerns building from a whole archive, where the input size is derived. The layout matters
    // for that: a shape of (1, 3, 288, 800) means width 800 and height 288 in NCHW, while NHWC
    // would hold the same size as (1, 288, 800, 3).
    archiveDocs.archiveNote =
        "The archive must also have exactly one model input; the input size is derived from its declared shape and layout (NHWC or NCHW).";
    // The counterpart for building from one head, where no input size can be derived.
    archiveDocs.headNote = HEAD_NOTE;
    // archiveDocs must be filled in before this statement, since archive() receives it here. The
    // input size is set as width, then height, and returned in the same order, the reverse of the
    // height-before-width order in tensor shapes. The last configuration wins, so setInputSize()
    // has to come after configuring from an archive if it is to override the derived size.
    unit.endpoint("input", &LaneDetectionParser::input, "Input NN results with lane detection data to parse.")
        .endpoint("out", &LaneDetectionParser::out, "Outputs a Clusters message with the detected lanes as clusters of points.")
        .archive(archiveDocs)
        .outputLayerName()
        .def("setRowAnchors", &LaneDetectionParser::setRowAnchors, py::arg("rowAnchors"),
             parameterDoc("Sets the row anchors, the image rows at which the model predicts lane\n"
                          "positions. They must be set before the pipeline starts, explicitly or through\n"
                          "an archive head, must not be empty, and must hold at least as many entries as\n"
                          "there are points per lane.",
                          {{"rowAnchors", "Vector of row anchors"}}))
        .def("getRowAnchors", &LaneDetectionParser::getRowAnchors, "Returns the row anchors, or an empty vector when not configured.")
        .def("setGridingNum", &LaneDetectionParser::setGridingNum, py::arg("gridingNum"),
             parameterDoc("Sets the griding number, the number of column samples over which the model\n"
                          "predicts lane positions; set before the start, explicitly or through an\n"
                          "archive head.",
                          {{"gridingNum", "Griding number, must be greater than 1"}}))
        .def("getGridingNum", &LaneDetectionParser::getGridingNum,
             "Returns the griding number.\n\nReturns:\n    The griding number, or None while not configured")
        .def("setClsNumPerLane", &LaneDetectionParser::setClsNumPerLane, py::arg("clsNumPerLane"),
             parameterDoc("Sets the number of points per lane.\n"
                          "\n"
                          "Set before the start, explicitly or through an archive head.",
                          {{"clsNumPerLane", "Number of points per lane, must be greater than 0"}}))
        .def("getClsNumPerLane", &LaneDetectionParser::getClsNumPerLane,
             "Returns the number of points per lane.\n\nReturns:\n    The number of points per lane, or None while not configured")
        .def("setInputSize", &LaneDetectionParser::setInputSize, py::arg("width"), py::arg("height"),
             parameterDoc("Sets the model input image size against which the points are computed and\n"
                          "normalized; set before the start. Configuring from a whole archive derives it\n"
                          "from the model input's declared shape and layout, and the most recent\n"
                          "configuration wins.",
                          {{"width", "Input image width, must be greater than 0"},
                           {"height", "Input image height, must be greater than 0"}}))
        .def("getInputSize", &LaneDetectionParser::getInputSize,
             "Returns the input size as (width, height).\n\nReturns:\n    The input size, or None while not configured");
    // Closes the unit after the input size accessors, the last members defined.
    unit.finish();
}

}  // namespace vantrel
