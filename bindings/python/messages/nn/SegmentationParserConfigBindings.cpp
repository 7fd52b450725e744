/*
 * Exposes the two settings of segmentation parsing to Python, a confidence threshold and a step
 * size, as attributes and as setter and getter pairs. The class is declared before passChainOn
 * runs and gets its members after it.
 */
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/nn/SegmentationParserConfig.hpp"

namespace vantrel {

namespace py = pybind11;

void SegmentationParserConfigBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::SegmentationParserConfig;

    // Declarations.
    auto config = declareMessage<SegmentationParserConfig, vnt::Buffer>(m, "SegmentationParserConfig",
                                                                        vnt::DatatypeEnum::SegmentationParserConfig, "");

    passChainOn(m, callstack);

    // Definitions.
    config.def(py::init<>()).def("__repr__", &SegmentationParserConfig::str);
    // These entries carry no text of their own; the meaning of the values is documented on the
    // setters below.
    defineFields(config, Field{"confidenceThreshold", &SegmentationParserConfig::confidenceThreshold},
                 Field{"stepSize", &SegmentationParserConfig::stepSize});
    // With a threshold of 0.5 a pixel of confidence 0.4 becomes 255, while one of exactly 0.5
    // keeps its class. No confidence from 0 to 1 is below -1.0, so the default replaces nothing.
    config
        .def("setConfidenceThreshold", &SegmentationParserConfig::setConfidenceThreshold, py::arg("threshold"),
             "Sets the confidence threshold: pixels whose confidence is below it get the\n"
             "background class 255. The default -1.0 means no thresholding. Applies only\n"
             "when the output classes are not in a single layer.")
        .def("getConfidenceThreshold", &SegmentationParserConfig::getConfidenceThreshold, "Get confidence threshold")
        .def("setStepSize", &SegmentationParserConfig::setStepSize, py::arg("stepSize"),
             "Sets the step size: 1 processes every pixel, 2 every second pixel, and so on,\n"
             "trading mask resolution for speed.")
        .def("getStepSize", &SegmentationParserConfig::getStepSize, "Gets the step size for segmentation parsing.");
}

}  // namespace vantrel
