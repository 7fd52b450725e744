// The image-filter unit: the configuration messages of the two filter nodes, their
// properties, the range presets they share and the nodes ImageFilters and
// ToFDepthConfidenceFilter.
#include <memory>
#include <variant>
#include <vector>

#include <pybind11/stl.h>

#include "core/DocText.hpp"
#include "core/EnumHelpers.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "messages/MessageBindingHelpers.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/sensors/ImageFilters.hpp"
#include "vantrel/nodes/sensors/ToFDepthConfidenceFilter.hpp"

namespace py = pybind11;

namespace vantrel {

namespace imagefilters_unit {

using vnt::FilterParams;
using vnt::ImageFiltersConfig;

// Registers two filter nodes that can run on host or device with pybind11, along with the messages
// and properties that configure them. The configuration messages are registered in full first,
// while properties and nodes are merely declared; control then passes down the chain, and the
// remaining definitions follow when it returns. That order matters because the ImageFilters part
// ends by reading classes from StereoDepthConfig that another unit puts there. Python access to
// filterParams goes through the message's lock and then through filterView, which shares ownership
// of the stored spatial, speckle and temporal records.
constexpr const char* SET_RUN_ON_HOST_DOC =
    "Specify whether to run on host or device By default, the node will run on\ndevice.";
constexpr const char* RUN_ON_HOST_DOC = "Check if the node is set to run on host";
// parameterDoc runs while the module is being loaded, hence const and not constexpr. Just the
// pointer is kept, so the text behind it has to stay alive until bind has used it. Both
// ImageFilters build overloads carry this text, so it lists input even for the one that takes a
// preset alone.
const char* const FILTERS_BUILD_DOC =
    parameterDoc("Build the node.",
                 {{"input", "Input for image frames to be filtered"},
                  {"presetMode", "Preset mode for image filters"}},
                 "Returns:\n"
                 "    Shared pointer to the node");
const char* const CONFIDENCE_BUILD_DOC =
    parameterDoc("Build the node.",
                 {{"depth", "Depth frame image, expected ImgFrame type is RAW8 or RAW16."},
                  {"amplitude", "Amplitude frame image, expected ImgFrame type is RAW8 or RAW16."},
                  {"presetMode", "Preset mode for the filter"}},
                 "Returns:\n"
                 "    Shared pointer to the node");

/// One stored filter as Python sees it: the median member, or a view of the stored record.
py::object filterView(const std::shared_ptr<FilterParams>& slot) {
    // The case numbers are positions in the FilterParams variant: 0 median, 1 spatial, 2 speckle,
    // 3 temporal. Reordering the variant means changing this switch as well. A further alternative
    // would land in default, where std::get<3> throws std::bad_variant_access.
    switch(slot->index()) {
        case 0:
            // The median member is handed over as a value, so Python gets no link back to the
            // slot; to change it, assign a new list to filterParams or call updateFilterAtIndex.
            return py::cast(std::get<0>(*slot));
        case 1:
            // The aliasing constructor of shared_ptr yields a pointer to the record inside the
            // variant while sharing ownership of the whole slot. A view therefore keeps its record
            // alive even after the message is gone or its filterParams has been replaced.
            return sharedItemView(std::shared_ptr<vnt::filters::params::SpatialFilter>(slot, &std::get<1>(*slot)));
        case 2:
            return sharedItemView(std::shared_ptr<vnt::filters::params::SpeckleFilter>(slot, &std::get<2>(*slot)));
        default:
            return sharedItemView(std::shared_ptr<vnt::filters::params::TemporalFilter>(slot, &std::get<3>(*slot)));
    }
}

/// A new configuration holding a copy of `config`, taken under its lock.
std::shared_ptr<ImageFiltersConfig> copyOf(const ImageFiltersConfig& config) {
    // The guard must live until the copy constructor is done, so that no writer holding the same
    // lock can change the message halfway through the copy. The return value is built before the
    // guard is released.
    const auto guard = config.lock();
    return std::make_shared<ImageFiltersConfig>(config);
}

/// The class attribute `name` of `owner`: a missing one fails the import with AttributeError.
void copyAttribute(py::handle target, const char* name, py::handle owner, const char* attribute) {
    // The target gets a second name for the same Python class object, not a new class, so
    // isinstance checks agree whichever name is used.
    py::setattr(target, name, owner.attr(attribute));
}

}  // namespace imagefilters_unit

// Works in two stages around passChainOn: names are declared before it and most members are
// defined after it, so units further down can refer to the classes declared here, and the code
// after it can use what those units registered.
void ImageFiltersBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace imagefilters_unit;
    using vnt::ImageFiltersPresetMode;
    using vnt::ImageFiltersProperties;
    using vnt::ToFDepthConfidenceFilterConfig;
    using vnt::ToFDepthConfidenceFilterProperties;
    using vnt::node::ImageFilters;
    using vnt::node::ToFDepthConfidenceFilter;

    // Declarations; the two configurations are defined at once.
    auto filtersProperties = declareProperties<ImageFiltersProperties>(m, "ImageFiltersProperties");
    auto confidenceProperties = declareProperties<ToFDepthConfidenceFilterProperties>(m, "ToFDepthConfidenceFilterProperties");

    auto filtersConfig = declareMessage<ImageFiltersConfig, vnt::Buffer>(m, "ImageFiltersConfig", vnt::DatatypeEnum::ImageFiltersConfig);
    filtersConfig.def(py::init<>());
    defineFields(filtersConfig, Field{"filterIndices", &ImageFiltersConfig::filterIndices, "Index of the filter to be applied"});
    // Written by hand instead of through defineFields, because the items are variants and Python
    // needs a list of views into them. The list itself is new on each read: appending to it leaves
    // the message alone, while changing a field of a spatial, speckle or temporal view reaches the
    // stored record.
    filtersConfig.def_property(
        "filterParams",
        [](const ImageFiltersConfig& self) {
            // Shares of the items are taken under the message's lock, the views made after it.
            std::vector<std::shared_ptr<FilterParams>> slots;
            {
                // The setter below swaps the vector under this same lock, so the size tested by
                // the loop stays valid while the shares are collected.
                const auto guard = self.lock();
                for(std::size_t i = 0; i < self.filterParams.size(); ++i) slots.push_back(self.filterParams.share(i));
            }
            // With a median and a temporal filter stored, the result has two entries: the median
            // value from case 0 and a view of the temporal record from default. No stored filters
            // give an empty list.
            py::list views(slots.size());
            for(std::size_t i = 0; i < slots.size(); ++i) views[i] = filterView(slots[i]);
            return views;
        },
        [](ImageFiltersConfig& self, const std::vector<FilterParams>& params) {
            // Built before the lock is taken, so allocation and copying don't hold up other users
            // of the message. The records are copies of what Python passed in: changing those
            // Python objects afterwards does not change the message.
            vnt::SharedItemVector<FilterParams> fresh(params);
            {
                // The swap keeps the locked part short. Because fresh is declared outside this
                // block, the old items are let go after the lock is released, and views that
                // Python still holds keep their old records alive.
                const auto guard = self.lock();
                std::swap(self.filterParams, fresh);
            }
        },
        "Parameters of the filter to be applied");
    filtersConfig
        .def(
            "insertFilter",
            [](ImageFiltersConfig& self, const FilterParams& params) {
                // The message itself is changed first, and the caller then receives a separate new
                // message. Chaining a second insertFilter on the result therefore inserts into
                // that new message and not into self.
                self.insertFilter(params);
                return copyOf(self);
            },
            py::arg("params"),
            parameterDoc("Insert filter parameters describing how a new filter should be inserted",
                         {{"params", "Parameters of the filter to be inserted"}}))
        .def(
            "updateFilterAtIndex",
            [](ImageFiltersConfig& self, std::int32_t index, const FilterParams& params) {
                // Like insertFilter, this changes self and returns a new message. A Python integer
                // that does not fit 32 bits is rejected with TypeError during argument conversion,
                // before this body runs.
                self.updateFilterAtIndex(index, params);
                return copyOf(self);
            },
            py::arg("index"), py::arg("params"),
            parameterDoc("Accessor for the filter parameters at the given index",
                         {{"index", "Index of the filter"},
                          {"params", "Parameters describing how the filter at ``index`` should be updated"}}))
        .def("setProfilePreset", &ImageFiltersConfig::setProfilePreset,
             parameterDoc("Set preset mode for ImageFiltersConfig.", {{"presetMode", "Preset mode"}}));

    auto confidenceConfig = declareMessage<ToFDepthConfidenceFilterConfig, vnt::Buffer>(m, "ToFDepthConfidenceFilterConfig",
                                                                                        vnt::DatatypeEnum::ToFDepthConfidenceFilterConfig);
    confidenceConfig.def(py::init<>());
    defineFields(confidenceConfig, Field{"confidenceThreshold", &ToFDepthConfidenceFilterConfig::confidenceThreshold, "Threshold for the confidence filter"});
    confidenceConfig.def("setProfilePreset", &ToFDepthConfidenceFilterConfig::setProfilePreset,
                         parameterDoc("Set preset mode for ImageFiltersPresetMode.",
                                      {{"presetMode", "Preset mode"}}));

    NodeUnit<ImageFilters> filtersUnit(m, "ImageFilters", NodeKind::HostCapable);
    NodeUnit<ToFDepthConfidenceFilter> confidenceUnit(m, "ToFDepthConfidenceFilter", NodeKind::HostCapable,
                                                      "Node for depth confidence filter, designed to be used with the `ToF` node.");

    // Must come after the declarations above and before the reads of StereoDepthConfig below,
    // which depend on a unit further down the chain.
    passChainOn(m, callstack);

    // Definitions.
    confidenceProperties.def(py::init<>());
    defineFields(confidenceProperties, Field{"initialConfig", &ToFDepthConfidenceFilterProperties::initialConfig,
                                             "Initial config for the ToF depth confidence filter"});
    filtersProperties.def(py::init<>());
    defineFields(filtersProperties, Field{"initialConfig", &ImageFiltersProperties::initialConfig, "Initial config for the filter pipeline"});

    auto preset = declareEnum<ImageFiltersPresetMode>(m, "ImageFiltersPresetMode");
    defineEnumMembers(preset,
                      {{"TOF_LOW_RANGE", ImageFiltersPresetMode::TOF_LOW_RANGE},
                       {"TOF_MID_RANGE", ImageFiltersPresetMode::TOF_MID_RANGE},
                       {"TOF_HIGH_RANGE", ImageFiltersPresetMode::TOF_HIGH_RANGE}});

    filtersUnit.def("setDefaultProfilePreset", &ImageFilters::setDefaultProfilePreset, py::arg("mode"),
                    parameterDoc("Set default profile preset for ImageFilters.",
                                 {{"mode", "Profile preset mode"}}))
        .endpoint("input", &ImageFilters::input, "Input for image frames to be filtered")
        .endpoint("output", &ImageFilters::output, "Filtered frame")
        .endpoint("inputConfig", &ImageFilters::inputConfig, "Config to be set for a specific filter");
    // Registered through cls(), the underlying pybind11 class, which ends the chain of calls on
    // the unit; the next statement starts again from filtersUnit. Python can read this attribute
    // but not assign to it.
    filtersUnit.cls().def_property_readonly(
        "initialConfig", [](ImageFilters& node) { return node.initialConfig; }, "Initial config for image filters.");
    // The two build overloads are told apart by their arguments. build(output, preset) matches the
    // first; build(TOF_LOW_RANGE) fails there, since a preset is not an Output, and falls through
    // to the second. A bare build() also reaches the second, with TOF_MID_RANGE.
    filtersUnit.setRunOnHost(SET_RUN_ON_HOST_DOC)
        .runOnHost(RUN_ON_HOST_DOC)
        .def(
            "build",
            [](ImageFilters& node, vnt::Node::Output& input, ImageFiltersPresetMode presetMode) -> ImageFilters& {
                // The explicit reference return type and reference_internal let Python receive the
                // node without a copy, so calls can be chained on it.
                return node.build(input, presetMode);
            },
            py::arg("input"), enumDefault("presetMode", ImageFiltersPresetMode::TOF_MID_RANGE), py::return_value_policy::reference_internal,
            FILTERS_BUILD_DOC)
        .def(
            "build", [](ImageFilters& node, ImageFiltersPresetMode presetMode) -> ImageFilters& { return node.build(presetMode); },
            enumDefault("presetMode", ImageFiltersPresetMode::TOF_MID_RANGE), py::return_value_policy::reference_internal, FILTERS_BUILD_DOC);
    // The filter parameter classes, as the depth configurations publish them (the filters unit,
    // further down the chain, has set them by now).
    py::object stereoConfig = m.attr("StereoDepthConfig");
    py::object postProcessing = stereoConfig.attr("PostProcessing");
    // The median type hangs directly on StereoDepthConfig, whereas the other three are looked up
    // under PostProcessing.
    copyAttribute(filtersUnit.cls(), "MedianFilterParams", stereoConfig, "MedianFilter");
    copyAttribute(filtersUnit.cls(), "SpatialFilterParams", postProcessing, "SpatialFilter");
    copyAttribute(filtersUnit.cls(), "SpeckleFilterParams", postProcessing, "SpeckleFilter");
    copyAttribute(filtersUnit.cls(), "TemporalFilterParams", postProcessing, "TemporalFilter");
    filtersUnit.finish();

    confidenceUnit.endpoint("depth", &ToFDepthConfidenceFilter::depth, "Depth frame image, expected ImgFrame type is RAW8 or RAW16.")
        .endpoint("amplitude", &ToFDepthConfidenceFilter::amplitude, "Amplitude frame image, expected ImgFrame type is RAW8 or RAW16.")
        .endpoint("filteredDepth", &ToFDepthConfidenceFilter::filteredDepth, "RAW16 encoded filtered depth frame")
        .endpoint("confidence", &ToFDepthConfidenceFilter::confidence, "RAW16 encoded confidence frame")
        .endpoint("inputConfig", &ToFDepthConfidenceFilter::inputConfig, "Config message for runtime filter configuration");
    confidenceUnit.cls().def_property_readonly(
        "initialConfig", [](ToFDepthConfidenceFilter& node) { return node.initialConfig; }, "Initial config for ToF depth confidence filter.");
    // The first overload needs both depth and amplitude, neither of which has a default. Passing
    // no output at all selects the second overload, which takes the preset alone.
    confidenceUnit.setRunOnHost(SET_RUN_ON_HOST_DOC)
        .runOnHost(RUN_ON_HOST_DOC)
        .def(
            "build",
            [](ToFDepthConfidenceFilter& node, vnt::Node::Output& depth, vnt::Node::Output& amplitude, ImageFiltersPresetMode presetMode)
                -> ToFDepthConfidenceFilter& { return node.build(depth, amplitude, presetMode); },
            py::arg("depth"), py::arg("amplitude"), enumDefault("presetMode", ImageFiltersPresetMode::TOF_MID_RANGE),
            py::return_value_policy::reference_internal, CONFIDENCE_BUILD_DOC)
        .def(
            "build",
            [](ToFDepthConfidenceFilter& node, ImageFiltersPresetMode presetMode) -> ToFDepthConfidenceFilter& { return node.build(presetMode); },
            enumDefault("presetMode", ImageFiltersPresetMode::TOF_MID_RANGE), py::return_value_policy::reference_internal, CONFIDENCE_BUILD_DOC);
    confidenceUnit.finish();  // no properties class adopted: no attribute Properties
}

}  // namespace vantrel
