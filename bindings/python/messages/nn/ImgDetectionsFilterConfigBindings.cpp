/*
 * Exposes the filter settings to Python as attributes, together with range setters that can be
 * chained. The configuration class and its nested enum are declared first, passChainOn runs, and
 * the enum values and members are filled in afterwards. Assigning a limit only stores it; whether
 * the settings agree with each other is checked by validate.
 */
#include <limits>

#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/nn/ImgDetectionsFilterConfig.hpp"

namespace vantrel {

namespace py = pybind11;

void ImgDetectionsFilterConfigBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::ImgDetectionsFilterConfig;
    using OverlapMode = ImgDetectionsFilterConfig::OverlapMode;
    // The largest finite float, about 3.4e38, stands for no upper limit. A Python call
    // setWidthRange(min=10) passes 10 and this value, so in practice only the lower bound filters.
    constexpr float MAX_FLOAT = std::numeric_limits<float>::max();

    // Declarations.
    auto config = declareMessage<ImgDetectionsFilterConfig, vnt::Buffer>(
        m, "ImgDetectionsFilterConfig", vnt::DatatypeEnum::ImgDetectionsFilterConfig,
        "Configuration shared by all inputs of ImgDetectionsFilter. Runtime messages\nreplace the full configuration.");
    // The enum is scoped to config, so Python reaches it as ImgDetectionsFilterConfig.OverlapMode,
    // and config must exist first. Declaring it before the fields also lets the overlapMode
    // attribute show the enum's Python name.
    auto overlapMode = declareEnum<OverlapMode>(config, "OverlapMode", "Duplicate handling between different inputs with the same label.");

    passChainOn(m, callstack);

    // Definitions.
    defineEnumMembers(overlapMode, {{"OFF", OverlapMode::OFF}, {"NMS", OverlapMode::NMS}, {"AVERAGE", OverlapMode::AVERAGE}});
    config.def(py::init<>()).def("__repr__", &ImgDetectionsFilterConfig::str);
    // One text serves both ends of a range. Inclusive means that with a minimum of 0.5 a detection
    // of exactly 0.5 passes.
    constexpr const char* CONFIDENCE_DOC = "Inclusive confidence range. Default endpoints impose no limit.";
    // A box of 20 x 30 output pixels has an area of 600 and still passes when minArea is 600.
    constexpr const char* AREA_DOC = "Inclusive area range in output pixels squared.";
    constexpr const char* WIDTH_DOC = "Inclusive width range in output pixels, measured in standard box form.";
    constexpr const char* HEIGHT_DOC = "Inclusive height range in output pixels, measured in standard box form.";
    // Attributes are written one at a time, so a minimum may exceed its maximum between two
    // assignments. For the last steps of the selection, take confidences 0.6, 0.3, 0.9 with
    // maxDetections 2: the result is 0.6, 0.9 in the original order, or 0.9, 0.6 when
    // sortByConfidence is set.
    defineFields(
        config,
        Field{"labelsToKeep", &ImgDetectionsFilterConfig::labelsToKeep, "Only these labels pass; an empty list keeps nothing."},
        Field{"labelsToReject", &ImgDetectionsFilterConfig::labelsToReject, "These labels are rejected, including when labelsToKeep is set."},
        Field{"minConfidence", &ImgDetectionsFilterConfig::minConfidence, CONFIDENCE_DOC},
        Field{"maxConfidence", &ImgDetectionsFilterConfig::maxConfidence, CONFIDENCE_DOC},
        Field{"minArea", &ImgDetectionsFilterConfig::minArea, AREA_DOC}, Field{"maxArea", &ImgDetectionsFilterConfig::maxArea, AREA_DOC},
        Field{"minWidth", &ImgDetectionsFilterConfig::minWidth, WIDTH_DOC},
        Field{"maxWidth", &ImgDetectionsFilterConfig::maxWidth, WIDTH_DOC},
        Field{"minHeight", &ImgDetectionsFilterConfig::minHeight, HEIGHT_DOC},
        Field{"maxHeight", &ImgDetectionsFilterConfig::maxHeight, HEIGHT_DOC},
        Field{"regionOfInterest", &ImgDetectionsFilterConfig::regionOfInterest,
              "All four box corners must lie inside this rectangle in output pixels. Normalized\nrectangles are rejected."},
        Field{"maxDetections", &ImgDetectionsFilterConfig::maxDetections,
              "Keep the highest confidence detections without changing their order. Zero keeps\nnone."},
        Field{"sortByConfidence", &ImgDetectionsFilterConfig::sortByConfidence, "Sort by descending confidence, preserving ties."},
        Field{"overlapMode", &ImgDetectionsFilterConfig::overlapMode, "Duplicate handling; has no effect with one input."},
        Field{"overlapIouThreshold", &ImgDetectionsFilterConfig::overlapIouThreshold,
              "Finite nonnegative threshold; rotated rectangle IoU must be strictly greater.\nValues above 1 disable suppression."},
        Field{"reference", &ImgDetectionsFilterConfig::reference,
              "Latched reference, superseded permanently by the first valid inputReference\nframe."});
    // With this policy pybind11 returns a reference to what the setter returns, not a copy, and
    // ties its lifetime to the object the setter was called on. Chained calls thus go on changing
    // the same configuration.
    const auto chained = py::return_value_policy::reference_internal;
    // Each call sets both ends of its range, and an omitted argument takes the default written
    // here, not the current value. After setWidthRange(min=10), calling setWidthRange(max=50) puts
    // the minimum back to 0. The defaults are passed explicitly to the C++ methods, so a change of
    // default arguments in the core does not reach Python unless it is repeated here.
    config
        .def("setConfidenceRange", &ImgDetectionsFilterConfig::setConfidenceRange, py::arg("min") = 0.0f, py::arg("max") = 1.0f, chained,
             "Set the inclusive confidence range. Validation occurs at pipeline start or\nreceipt.")
        .def("setSizeRange", &ImgDetectionsFilterConfig::setSizeRange, py::arg("min") = 0.0f, py::arg("max") = MAX_FLOAT, chained,
             "Set the inclusive box area range in output pixels squared.")
        .def("setWidthRange", &ImgDetectionsFilterConfig::setWidthRange, py::arg("min") = 0.0f, py::arg("max") = MAX_FLOAT, chained,
             "Set the inclusive box width range in output pixels.")
        .def("setHeightRange", &ImgDetectionsFilterConfig::setHeightRange, py::arg("min") = 0.0f, py::arg("max") = MAX_FLOAT, chained,
             "Set the inclusive box height range in output pixels.")
        .def("validate", &ImgDetectionsFilterConfig::validate,
             "Validate ordered ranges, a finite nonnegative IoU threshold, and pixel ROI\ncoordinates.")
        .def("hasGeometryFilters", &ImgDetectionsFilterConfig::hasGeometryFilters,
             "Return whether any output pixel geometry limit is active.");
}

}  // namespace vantrel
