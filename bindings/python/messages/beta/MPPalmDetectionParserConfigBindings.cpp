#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/beta/MPPalmDetectionParserConfig.hpp"

namespace vantrel {

namespace py = pybind11;

void MPPalmDetectionParserConfigBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::beta::MPPalmDetectionParserConfig;

    // Declarations.
    auto beta = m.def_submodule("beta", "Experimental APIs");
    auto config = declareMessage<MPPalmDetectionParserConfig, vnt::Buffer>(beta, "MPPalmDetectionParserConfig", vnt::DatatypeEnum::MPPalmDetectionParserConfig, "Runtime configuration for MPPalmDetectionParser.");

    passChainOn(m, callstack);

    // Definitions.
    config.def(py::init<>()).def("__repr__", &MPPalmDetectionParserConfig::str);
    defineFields(config,
                 Field{"confidenceThreshold", &MPPalmDetectionParserConfig::confidenceThreshold, nullptr},
                 Field{"iouThreshold", &MPPalmDetectionParserConfig::iouThreshold, nullptr},
                 Field{"maxDetections", &MPPalmDetectionParserConfig::maxDetections, nullptr});
    config
        .def("setConfidenceThreshold", &MPPalmDetectionParserConfig::setConfidenceThreshold, py::arg("threshold"),
             "Sets the minimum detection confidence.\n\nParameter ``threshold``:\n    Confidence threshold in the range [0, 1]")
        .def("getConfidenceThreshold", &MPPalmDetectionParserConfig::getConfidenceThreshold,
             "Gets the minimum detection confidence.\n\nReturns:\n    Confidence threshold")
        .def("setIouThreshold", &MPPalmDetectionParserConfig::setIouThreshold, py::arg("threshold"),
             "Sets the intersection-over-union threshold used by non-maximum suppression.\n\nParameter ``threshold``:\n    IoU threshold in the range [0, 1]")
        .def("getIouThreshold", &MPPalmDetectionParserConfig::getIouThreshold,
             "Gets the intersection-over-union threshold.\n\nReturns:\n    IoU threshold")
        .def("setMaxDetections", &MPPalmDetectionParserConfig::setMaxDetections, py::arg("maxDetections"),
             "Sets the maximum number of emitted detections.\n\nParameter ``maxDetections``:\n    Positive maximum detection count")
        .def("getMaxDetections", &MPPalmDetectionParserConfig::getMaxDetections,
             "Gets the maximum number of emitted detections.\n\nReturns:\n    Maximum detection count")
        .def("validate", &MPPalmDetectionParserConfig::validate,
             "Validates this configuration.\n\nReturns:\n    True when both thresholds lie in [0, 1] and the maximum detection count\n    is positive");
}

}  // namespace vantrel
