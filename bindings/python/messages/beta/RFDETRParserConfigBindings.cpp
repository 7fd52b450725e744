/*
 * Exposes the runtime options of a detection parser with instance masks to Python as a message in
 * the beta submodule. The class is created, the binding chain is passed on, and the members
 * follow. Detection confidence and per-pixel mask confidence are separate options, each with its
 * own attribute and accessor pair, next to a limit on the number of detections.
 */
#include "core/DocText.hpp"
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/beta/RFDETRParserConfig.hpp"

namespace vantrel {

namespace py = pybind11;

void RFDETRParserConfigBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::beta::RFDETRParserConfig;

    // Declarations.
    auto beta = m.def_submodule("beta", "Experimental APIs");
    auto config = declareMessage<RFDETRParserConfig, vnt::Buffer>(beta, "RFDETRParserConfig", vnt::DatatypeEnum::RFDETRParserConfig, "Runtime configuration for RFDETRParser.");

    // Members are added after this call, so a unit that runs during it can refer to the class by
    // name but must not rely on its constructor or fields yet.
    passChainOn(m, callstack);

    // Definitions.
    config.def(py::init<>()).def("__repr__", &RFDETRParserConfig::str);
    // These names are the C++ member names, and Python code uses them as attributes. Each row
    // reaches its member directly, without the setter below, so validate() is what covers values
    // from both routes.
    defineFields(config,
                 Field{"confidenceThreshold", &RFDETRParserConfig::confidenceThreshold, nullptr},
                 Field{"maxDetections", &RFDETRParserConfig::maxDetections, nullptr},
                 Field{"maskConfidence", &RFDETRParserConfig::maskConfidence, nullptr});
    // Both threshold setters take the keyword threshold, while setMaxDetections takes
    // maxDetections; callers that pass arguments by name depend on these spellings.
    config
        .def("setConfidenceThreshold", &RFDETRParserConfig::setConfidenceThreshold, py::arg("threshold"),
             parameterDoc("Set the minimum detection confidence.",
                          {{"threshold", "Confidence threshold in the inclusive range [0, 1]"}}))
        .def("getConfidenceThreshold", &RFDETRParserConfig::getConfidenceThreshold,
             "Get the minimum detection confidence.\n\nReturns:\n    Confidence threshold in the inclusive range [0, 1]")
        .def("setMaxDetections", &RFDETRParserConfig::setMaxDetections, py::arg("maxDetections"),
             parameterDoc("Set the maximum number of detections to retain.",
                          {{"maxDetections", "Maximum detection count, which must be positive"}}))
        .def("getMaxDetections", &RFDETRParserConfig::getMaxDetections,
             "Get the maximum number of detections to retain.\n\nReturns:\n    Maximum detection count")
        .def("setMaskConfidence", &RFDETRParserConfig::setMaskConfidence, py::arg("threshold"),
             parameterDoc("Set the minimum per-pixel confidence used when creating instance masks.",
                          {{"threshold", "Mask confidence threshold in the inclusive range [0, 1]"}}))
        .def("getMaskConfidence", &RFDETRParserConfig::getMaskConfidence,
             "Get the minimum per-pixel confidence used when creating instance masks.\n\nReturns:\n    Mask confidence threshold in the inclusive range [0, 1]")
        .def("validate", &RFDETRParserConfig::validate,
             "Check whether all configuration values are valid.\n\nReturns:\n    True when both confidence thresholds lie in [0, 1] and the maximum\n    detection count is positive");
}

}  // namespace vantrel
