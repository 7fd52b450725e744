// The image-filter unit: the configuration messages of the two filter nodes, their
// properties, the range presets they share and the nodes ToFDepthConfidenceFilter
// (and, once the filter parameter types exist, ImageFilters).
#include "core/EnumHelpers.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "messages/MessageBindingHelpers.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/sensors/ToFDepthConfidenceFilter.hpp"

namespace py = pybind11;

namespace vantrel {

namespace imagefilters_unit {

constexpr const char* SET_RUN_ON_HOST_DOC =
    "Specify whether to run on host or device By default, the node will run on\ndevice.";
constexpr const char* RUN_ON_HOST_DOC = "Check if the node is set to run on host";
constexpr const char* CONFIDENCE_BUILD_DOC =
    "Build the node.\n\n"
    "Parameter ``depth``:\n    Depth frame image, expected ImgFrame type is RAW8 or RAW16.\n\n"
    "Parameter ``amplitude``:\n    Amplitude frame image, expected ImgFrame type is RAW8 or RAW16.\n\n"
    "Parameter ``presetMode``:\n    Preset mode for the filter\n\n"
    "Returns:\n    Shared pointer to the node";

}  // namespace imagefilters_unit

void ImageFiltersBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace imagefilters_unit;
    using vnt::ImageFiltersPresetMode;
    using vnt::ToFDepthConfidenceFilterConfig;
    using vnt::ToFDepthConfidenceFilterProperties;
    using vnt::node::ToFDepthConfidenceFilter;

    // Declarations (configurations defined at once).
    auto confidenceProperties = declareProperties<ToFDepthConfidenceFilterProperties>(m, "ToFDepthConfidenceFilterProperties");
    auto confidenceConfig =
        declareMessage<ToFDepthConfidenceFilterConfig, vnt::Buffer>(m, "ToFDepthConfidenceFilterConfig", vnt::DatatypeEnum::ToFDepthConfidenceFilterConfig);
    confidenceConfig.def(py::init<>());
    defineFields(confidenceConfig, Field{"confidenceThreshold", &ToFDepthConfidenceFilterConfig::confidenceThreshold, "Threshold for the confidence filter"});
    confidenceConfig.def("setProfilePreset", &ToFDepthConfidenceFilterConfig::setProfilePreset,
                         "Set preset mode for ImageFiltersPresetMode.\n\nParameter ``presetMode``:\n    Preset mode");
    NodeUnit<ToFDepthConfidenceFilter> confidenceUnit(m, "ToFDepthConfidenceFilter", NodeKind::HostCapable,
                                                      "Node for depth confidence filter, designed to be used with the `ToF` node.");

    passChainOn(m, callstack);

    // Definitions.
    defineFields(confidenceProperties, Field{"initialConfig", &ToFDepthConfidenceFilterProperties::initialConfig,
                                             "Initial config for the ToF depth confidence filter"});
    confidenceProperties.def(py::init<>());

    auto preset = declareEnum<ImageFiltersPresetMode>(m, "ImageFiltersPresetMode");
    defineEnumMembers(preset,
                      {{"TOF_LOW_RANGE", ImageFiltersPresetMode::TOF_LOW_RANGE},
                       {"TOF_MID_RANGE", ImageFiltersPresetMode::TOF_MID_RANGE},
                       {"TOF_HIGH_RANGE", ImageFiltersPresetMode::TOF_HIGH_RANGE}});

    confidenceUnit.endpoint("depth", &ToFDepthConfidenceFilter::depth, "Depth frame image, expected ImgFrame type is RAW8 or RAW16.")
        .endpoint("amplitude", &ToFDepthConfidenceFilter::amplitude, "Amplitude frame image, expected ImgFrame type is RAW8 or RAW16.")
        .endpoint("filteredDepth", &ToFDepthConfidenceFilter::filteredDepth, "RAW16 encoded filtered depth frame")
        .endpoint("confidence", &ToFDepthConfidenceFilter::confidence, "RAW16 encoded confidence frame")
        .endpoint("inputConfig", &ToFDepthConfidenceFilter::inputConfig, "Config message for runtime filter configuration");
    confidenceUnit.cls().def_property_readonly(
        "initialConfig", [](ToFDepthConfidenceFilter& node) { return node.initialConfig; }, "Initial config for ToF depth confidence filter.");
    confidenceUnit.setRunOnHost(SET_RUN_ON_HOST_DOC)
        .runOnHost(RUN_ON_HOST_DOC)
        .def(
            "build",
            [](ToFDepthConfidenceFilter& node, vnt::Node::Output& depth, vnt::Node::Output& amplitude, ImageFiltersPresetMode presetMode)
                -> ToFDepthConfidenceFilter& { return node.build(depth, amplitude, presetMode); },
            py::arg("depth"), py::arg("amplitude"), py::arg("presetMode") = ImageFiltersPresetMode::TOF_MID_RANGE,
            py::return_value_policy::reference_internal, CONFIDENCE_BUILD_DOC)
        .def(
            "build",
            [](ToFDepthConfidenceFilter& node, ImageFiltersPresetMode presetMode) -> ToFDepthConfidenceFilter& { return node.build(presetMode); },
            py::arg("presetMode") = ImageFiltersPresetMode::TOF_MID_RANGE, py::return_value_policy::reference_internal, CONFIDENCE_BUILD_DOC);
    confidenceUnit.finish();  // no properties class adopted: no attribute Properties
}

}  // namespace vantrel
