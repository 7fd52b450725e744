/*
 * Exposes the text detection parser's runtime options to Python as a message in the beta
 * submodule. The class is declared, the binding chain is passed on, and then the constructor,
 * fields, accessors and validate are attached. The members are written out here instead of through
 * defineDetectionThresholds, since that helper binds an IoU threshold and this configuration
 * offers a mask threshold in its place.
 */
#include "core/DocText.hpp"
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/beta/PPTextDetectionParserConfig.hpp"

namespace vantrel {

namespace py = pybind11;

void PPTextDetectionParserConfigBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::beta::PPTextDetectionParserConfig;

    // Declarations.
    auto beta = m.def_submodule("beta", "Experimental APIs");
    // The template argument, the Python name and the DatatypeEnum entry are separate inputs that
    // must all refer to the same message, so change them together.
    auto config = declareMessage<PPTextDetectionParserConfig, vnt::Buffer>(beta, "PPTextDetectionParserConfig", vnt::DatatypeEnum::PPTextDetectionParserConfig,
                                                                           "Runtime configuration for PPTextDetectionParser.");

    passChainOn(m, callstack);

    // Definitions.
    config.def(py::init<>()).def("__repr__", &PPTextDetectionParserConfig::str);
    // Field deduces its class and value type from the member pointer. If a member moved into a
    // base class, &PPTextDetectionParserConfig::member would have the base's pointer type, and the
    // row would need explicit template arguments, as in ParserConfigMembers.hpp.
    defineFields(config,
                 Field{"confidenceThreshold", &PPTextDetectionParserConfig::confidenceThreshold, nullptr},
                 Field{"maskThreshold", &PPTextDetectionParserConfig::maskThreshold, nullptr},
                 Field{"maxDetections", &PPTextDetectionParserConfig::maxDetections, nullptr});
    // A new option needs a row above as well as a setter and getter here, and the validate
    // docstring has to state its range.
    config
        .def("setConfidenceThreshold", &PPTextDetectionParserConfig::setConfidenceThreshold, py::arg("threshold"),
             parameterDoc("Sets the minimum detection confidence.",
                          {{"threshold", "Confidence threshold in the range [0, 1]"}}))
        .def("getConfidenceThreshold", &PPTextDetectionParserConfig::getConfidenceThreshold,
             "Gets the minimum detection confidence.\n\nReturns:\n    Confidence threshold")
        .def("setMaskThreshold", &PPTextDetectionParserConfig::setMaskThreshold, py::arg("threshold"),
             parameterDoc("Sets the threshold applied to the text probability mask.",
                          {{"threshold", "Mask threshold in the range [0, 1]"}}))
        .def("getMaskThreshold", &PPTextDetectionParserConfig::getMaskThreshold,
             "Gets the threshold applied to the text probability mask.\n\nReturns:\n    Mask threshold")
        .def("setMaxDetections", &PPTextDetectionParserConfig::setMaxDetections, py::arg("maxDetections"),
             parameterDoc("Sets the maximum number of emitted detections.",
                          {{"maxDetections", "Positive maximum detection count"}}))
        .def("getMaxDetections", &PPTextDetectionParserConfig::getMaxDetections,
             "Gets the maximum number of emitted detections.\n\nReturns:\n    Maximum detection count")
        .def("validate", &PPTextDetectionParserConfig::validate,
             "Validates this configuration.\n\nReturns:\n    True when both thresholds lie in [0, 1] and the maximum detection count\n    is positive");
}

}  // namespace vantrel
