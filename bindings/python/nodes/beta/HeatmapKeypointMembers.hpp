/*
 * Adds the score threshold, label name and edge accessors to a parser unit that the caller has
 * already set up. The caller passes its unit by reference along with the name of its configuration
 * message, which is worked into one of the docstrings. It should be called after the parser's own
 * members are defined and before the unit is finished.
 */
#pragma once

// The members the heat-map keypoint parser units (HRNet, SuperAnimal) share,
// in their order of definition after the parser's own ones.

#include <string>

#include "core/DocText.hpp"
#include "nodes/beta/ParserUnit.hpp"

namespace vantrel {

/// setScoreThreshold, getScoreThreshold, setLabelNames, getLabelNames, setEdges, getEdges.
template <class X>
void defineHeatmapKeypointMembers(ParserUnit<X>& unit, const std::string& configName) {
    namespace py = pybind11;
    // One string exists per parser type X, built on the first call, so a later call for the same X
    // with another configName keeps the first text. For "HRNetParserConfig" it reads "send a", a
    // line break, then "HRNetParserConfig to inputConfig."
    static const std::string setScoreThreshold =
        "Sets the confidence score threshold for detected keypoints.\n\n"
        "Keypoints with a score strictly below it are dropped. Must be between 0 and\n"
        "1. This configures startup behaviour: after the pipeline starts, send a\n"
        + configName + parameterDoc(" to inputConfig.", {{"threshold", "Score threshold"}});
    // X must offer these six methods under exactly these names, or the template fails to compile.
    unit.def("setScoreThreshold", &X::setScoreThreshold, py::arg("threshold"), setScoreThreshold.c_str())
        .def("getScoreThreshold", &X::getScoreThreshold, "Returns the confidence score threshold for detected keypoints.")
        .def("setLabelNames", &X::setLabelNames, py::arg("labelNames"),
             parameterDoc("Sets the label names for the keypoints, indexed by keypoint index.",
                          {{"labelNames", "Keypoint names"}}))
        .def("getLabelNames", &X::getLabelNames, "Returns the label names for the keypoints.")
        .def("setEdges", &X::setEdges, py::arg("edges"),
             parameterDoc("Sets the skeleton edges as pairs of keypoint indices.\n"
                          "\n"
                          "They are used for visualizing the skeleton: {{0, 1}, {1, 2}, {2, 3}, {3, 0}}\n"
                          "connects keypoint 0 to keypoint 1, keypoint 1 to keypoint 2, and so on.",
                          {{"edges", "Pairs of keypoint indices"}}))
        .def("getEdges", &X::getEdges, "Returns the skeleton edges as pairs of keypoint indices.");
}

}  // namespace vantrel
