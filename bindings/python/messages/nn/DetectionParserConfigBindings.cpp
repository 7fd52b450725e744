/*
 * Exposes a message with two detection thresholds to Python, each reachable as an attribute and
 * through a setter and getter pair. The class is declared, passChainOn runs, and the members are
 * then attached to the same class object.
 */
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/nn/DetectionParserConfig.hpp"

namespace vantrel {

namespace py = pybind11;

void DetectionParserConfigBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::DetectionParserConfig;

    // Declarations.
    auto config = declareMessage<DetectionParserConfig, vnt::Buffer>(
        m, "DetectionParserConfig", vnt::DatatypeEnum::DetectionParserConfig,
        "Runtime thresholds for DetectionParser. Send to inputConfig to update subsequent\n"
        "detections. Model layout, labels and decoding family remain configured on the\n"
        "node.");

    // Members are attached after this call, since pybind11 fixes the type names in a signature at
    // the moment of def.
    passChainOn(m, callstack);

    // Definitions.
    defineFields(config,
                 Field{"confidenceThreshold", &DetectionParserConfig::confidenceThreshold,
                       "Minimum detection confidence. Default matches DetectionParser's startup\nthreshold."},
                 Field{"iouThreshold", &DetectionParserConfig::iouThreshold,
                       "IoU threshold for YOLO non-maximum suppression. Not used by Mobilenet-SSD or\n"
                       "end-to-end YOLO models."});
    // The setters and getters run the C++ methods, while the attributes above are given the data
    // members themselves. Logic added to a setter would therefore not apply to a plain attribute
    // write, so a new rule for a threshold has to cover both routes.
    config.def(py::init<>())
        .def("__repr__", &DetectionParserConfig::str)
        .def("setConfidenceThreshold", &DetectionParserConfig::setConfidenceThreshold, py::arg("threshold"),
             "Set the minimum detection confidence.")
        .def("getConfidenceThreshold", &DetectionParserConfig::getConfidenceThreshold, "Get the minimum detection confidence.")
        .def("setIouThreshold", &DetectionParserConfig::setIouThreshold, py::arg("threshold"),
             "Set the IoU threshold for non-maximum suppression.")
        .def("getIouThreshold", &DetectionParserConfig::getIouThreshold, "Get the IoU threshold for non-maximum suppression.");
}

}  // namespace vantrel
