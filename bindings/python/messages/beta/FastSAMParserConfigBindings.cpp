/*
 * Binds the FastSAMParserConfig message and its nested Prompt enum into the Python submodule beta.
 * The settings fall into two groups: three thresholds, and a prompt mode with the point, label or
 * box it works on. Each can be reached as a property or through a set/get pair on the same object.
 * The prompt data has to be in place before setPrompt selects a mode that needs it, and validate
 * judges the configuration as a whole.
 */
#include <pybind11/stl.h>

#include "core/DocText.hpp"
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/beta/FastSAMParserConfig.hpp"

namespace vantrel {

namespace py = pybind11;

void FastSAMParserConfigBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::beta::FastSAMParserConfig;
    using Prompt = FastSAMParserConfig::Prompt;

    // Declarations.
    auto beta = m.def_submodule("beta", "Experimental APIs");
    // Registered ahead of the enum because the class is the scope in which Prompt is created:
    // Python sees it as beta.FastSAMParserConfig.Prompt.
    auto config = declareMessage<FastSAMParserConfig, vnt::Buffer>(beta, "FastSAMParserConfig", vnt::DatatypeEnum::FastSAMParserConfig,
                                                                   "Runtime configuration for FastSAMParser.");
    // The enum has to be known to pybind11 before a prompt value can cross between Python and C++,
    // whether through the property or through setPrompt and getPrompt.
    auto prompt = declareEnum<Prompt>(config, "Prompt", "Prompt mode used to select emitted segmentation masks.");

    // At this point both types exist but have no members yet. Code that runs during the call can
    // name them in signatures, but must not count on the enum values or the constructor.
    passChainOn(m, callstack);

    // Definitions.
    defineEnumMembers(prompt,
                      {{"EVERYTHING", Prompt::EVERYTHING, "Keep all detected instances."},
                       {"POINT", Prompt::POINT, "Select instances using a point and point label."},
                       {"BOUNDING_BOX", Prompt::BOUNDING_BOX, "Select an instance using a bounding box."}});
    config.def(py::init<>()).def("__repr__", &FastSAMParserConfig::str);
    // These bind the data members themselves, so assigning config.prompt does not run setPrompt
    // and its demand for prompt data set beforehand does not apply; validate is the check that
    // covers values set this way. Despite its plural name, points holds one (x, y) pair. The
    // point, its label and the box are optional and read as None while unset.
    defineFields(config,
                 Field{"confidenceThreshold", &FastSAMParserConfig::confidenceThreshold, nullptr},
                 Field{"iouThreshold", &FastSAMParserConfig::iouThreshold, nullptr},
                 Field{"maskConfidence", &FastSAMParserConfig::maskConfidence, nullptr},
                 Field{"prompt", &FastSAMParserConfig::prompt, nullptr},
                 Field{"points", &FastSAMParserConfig::points, nullptr},
                 Field{"pointLabel", &FastSAMParserConfig::pointLabel, nullptr},
                 Field{"boundingBox", &FastSAMParserConfig::boundingBox, nullptr});
    // For a point prompt, call setPoints(x, y), then setPointLabel(1), then
    // setPrompt(Prompt.POINT); for a box, call setBoundingBox before
    // setPrompt(Prompt.BOUNDING_BOX). EVERYTHING needs no prompt data. The box is given as two
    // corners and not as a corner with a size: {0.1, 0.2, 0.6, 0.8} spans 0.5 in x and 0.6 in y.
    // Thresholds include both ends of their range, so 0 and 1 are accepted.
    config
        .def("setConfidenceThreshold", &FastSAMParserConfig::setConfidenceThreshold, py::arg("threshold"),
             parameterDoc("Sets the minimum detection confidence.",
                          {{"threshold", "Confidence threshold in the range [0, 1]"}}))
        .def("getConfidenceThreshold", &FastSAMParserConfig::getConfidenceThreshold,
             "Gets the minimum detection confidence.\n\nReturns:\n    Confidence threshold")
        .def("setIouThreshold", &FastSAMParserConfig::setIouThreshold, py::arg("threshold"),
             parameterDoc("Sets the intersection-over-union threshold used by non-maximum suppression.",
                          {{"threshold", "IoU threshold in the range [0, 1]"}}))
        .def("getIouThreshold", &FastSAMParserConfig::getIouThreshold,
             "Gets the intersection-over-union threshold.\n\nReturns:\n    IoU threshold")
        .def("setMaskConfidence", &FastSAMParserConfig::setMaskConfidence, py::arg("threshold"),
             parameterDoc("Sets the threshold used to binarize instance masks.",
                          {{"threshold", "Mask confidence threshold in the range [0, 1]"}}))
        .def("getMaskConfidence", &FastSAMParserConfig::getMaskConfidence,
             "Gets the threshold used to binarize instance masks.\n\nReturns:\n    Mask confidence threshold")
        .def("setPrompt", &FastSAMParserConfig::setPrompt, py::arg("prompt"),
             parameterDoc("Sets the prompt mode.",
                          {{"prompt",
                            "Prompt mode. The point (and point label) or bounding box that the\n"
                            "mode requires must already be set."}}))
        .def("getPrompt", &FastSAMParserConfig::getPrompt, "Gets the prompt mode.\n\nReturns:\n    Prompt mode")
        .def("setPoints", &FastSAMParserConfig::setPoints, py::arg("x"), py::arg("y"),
             parameterDoc("Sets the prompt point.",
                          {{"x", "Point x coordinate"},
                           {"y", "Point y coordinate"}}))
        .def("getPoints", &FastSAMParserConfig::getPoints,
             "Gets the prompt point.\n\nReturns:\n    Optional prompt point as (x, y)")
        .def("setPointLabel", &FastSAMParserConfig::setPointLabel, py::arg("label"),
             parameterDoc("Sets the prompt point label.",
                          {{"label", "Point label, 0 for negative or 1 for positive"}}))
        .def("getPointLabel", &FastSAMParserConfig::getPointLabel,
             "Gets the prompt point label.\n\nReturns:\n    Optional point label")
        .def("setBoundingBox", &FastSAMParserConfig::setBoundingBox, py::arg("boundingBox"),
             parameterDoc("Sets the prompt bounding box.",
                          {{"boundingBox",
                            "Bounding box as {x1, y1, x2, y2}, with ordered coordinates and\n"
                            "positive x2/y2"}}))
        .def("getBoundingBox", &FastSAMParserConfig::getBoundingBox,
             "Gets the prompt bounding box.\n\nReturns:\n    Optional bounding box as {x1, y1, x2, y2}")
        .def("validate", &FastSAMParserConfig::validate,
             "Validates thresholds, prompt payload, point label, and bounding-box coordinates.\n\nReturns:\n"
             "    True if the complete configuration is valid");
}

}  // namespace vantrel
