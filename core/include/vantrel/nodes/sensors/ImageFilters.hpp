#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include <opencv2/core.hpp>

#include "vantrel/core/SharedItems.hpp"
#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/image/FilterParams.hpp"
#include "vantrel/nodes/sensors/DepthFilters.hpp"
#include "vantrel/nodes/sensors/ToFDepthConfidenceFilter.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/Properties.hpp"

namespace vnt {

/// The parameters of one filter of an image-filter pipeline; the alternative says which filter.
using FilterParams = std::variant<filters::params::MedianFilter, filters::params::SpatialFilter, filters::params::SpeckleFilter,
                                  filters::params::TemporalFilter>;

/**
 * Configuration of the ImageFilters node: a list of changes to its filter
 * pipeline, each the index of a filter and its parameters (filterIndices[i]
 * goes with filterParams[i]). Applied in order, a change at an existing index
 * replaces that filter, one at the index just past the last filter appends a
 * filter. A configuration without indices replaces the whole pipeline with
 * filterParams. The node starts from an empty pipeline and applies its
 * initial configuration, then every configuration that arrives.
 */
class ImageFiltersConfig : public Buffer {
   public:
    ImageFiltersConfig() = default;
    ~ImageFiltersConfig() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::ImageFiltersConfig; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    /// Appends a filter: its parameters, at the index after the filters this configuration already adds.
    ImageFiltersConfig& insertFilter(const FilterParams& params);
    /// Changes the filter at `index`. @throws std::invalid_argument for a negative index
    ImageFiltersConfig& updateFilterAtIndex(std::int32_t index, const FilterParams& params);
    /// Set preset mode for ImageFiltersConfig: a whole pipeline suited to the range (see the source).
    void setProfilePreset(ImageFiltersPresetMode presetMode);

    /// Index of the filter to be applied
    std::vector<std::int32_t> filterIndices;
    /// Parameters of the filter to be applied; items stay valid for views while the list changes.
    SharedItemVector<FilterParams> filterParams;
};

/// Properties of the ImageFilters node.
struct ImageFiltersProperties : PropertiesSerializable<Properties, ImageFiltersProperties> {
    /// Initial config for the filter pipeline
    ImageFiltersConfig initialConfig;
};

namespace imagefilters {

/// The filters of one ImageFilters node, with the state of its temporal filters.
class FilterPipeline {
   public:
    /// Applies a configuration (see ImageFiltersConfig). @throws std::invalid_argument for an index beyond the pipeline or a count mismatch
    void apply(const ImageFiltersConfig& config);
    /// Runs every filter in order over a 16-bit depth image.
    cv::Mat run(const cv::Mat& depth);
    std::size_t size() const { return filters.size(); }

   private:
    struct Stage {
        FilterParams params;
        depthfilters::TemporalFilter temporal;
    };
    std::vector<Stage> filters;
};

}  // namespace imagefilters

namespace node {

/**
 * ImageFilters node: applies a pipeline of depth filters (median, spatial,
 * speckle, temporal; depthfilters.hpp describes each) to 16-bit depth frames.
 * Frames of other types fail the node. The output frame keeps the input's
 * metadata.
 */
class ImageFilters : public DeviceNodeCRTP<DeviceNode, ImageFilters, ImageFiltersProperties>, public HostRunnable {
   public:
    static constexpr const char* NAME = "ImageFilters";

    ImageFilters();
    explicit ImageFilters(std::shared_ptr<Device> device);
    ~ImageFilters() override;

    /// Initial config for image filters.
    std::shared_ptr<ImageFiltersConfig> initialConfig = std::make_shared<ImageFiltersConfig>();
    /// Input for image frames to be filtered
    Input input{*this, {"input", "", true, 3, {{DatatypeEnum::ImgFrame, true}}, false}};
    /// Filtered frame
    Output output{*this, {"output", "", {{DatatypeEnum::ImgFrame, false}}}};
    /// Config to be set for a specific filter
    Input inputConfig{*this, {"inputConfig", "", true, 3, {{DatatypeEnum::ImageFiltersConfig, true}}, false}};

    /// Links `input` to the source and applies the preset to the initial config.
    ImageFilters& build(Output& source, ImageFiltersPresetMode presetMode = ImageFiltersPresetMode::TOF_MID_RANGE);
    /// Applies the preset to the initial config.
    ImageFilters& build(ImageFiltersPresetMode presetMode = ImageFiltersPresetMode::TOF_MID_RANGE);
    /// Set default profile preset for ImageFilters.
    void setDefaultProfilePreset(ImageFiltersPresetMode mode);

    /// Whether to run on the host (true) or on the device; by default the node runs on the device.
    void setRunOnHost(bool runOnHost) { DeviceNode::setRunOnHost(runOnHost); }

   protected:
    void runHostImplementation() override;
};

}  // namespace node
}  // namespace vnt
