#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vantrel/messages/Buffer.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/Properties.hpp"

namespace vnt {

/// The range presets of the time-of-flight filters.
enum class ImageFiltersPresetMode : std::int32_t { TOF_LOW_RANGE = 0,
                                                   TOF_MID_RANGE = 1,
                                                   TOF_HIGH_RANGE = 2 };

/// Run-time configuration of the ToF depth-confidence filter.
class ToFDepthConfidenceFilterConfig : public Buffer {
   public:
    ToFDepthConfidenceFilterConfig() = default;
    ~ToFDepthConfidenceFilterConfig() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::ToFDepthConfidenceFilterConfig; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    /**
     * Set preset mode for ImageFiltersPresetMode: the threshold suited to the
     * range (low range 0.2, middle 0.1, high 0.05: far objects return less light).
     */
    void setProfilePreset(ImageFiltersPresetMode presetMode);

    /// Threshold for the confidence filter
    float confidenceThreshold = 0.1f;
};

/// Properties of the ToF depth-confidence filter.
struct ToFDepthConfidenceFilterProperties : PropertiesSerializable<Properties, ToFDepthConfidenceFilterProperties> {
    /// Initial config for the ToF depth confidence filter
    ToFDepthConfidenceFilterConfig initialConfig;
};

namespace node {

/**
 * Node for depth confidence filter, designed to be used with the `ToF` node.
 *
 * Pairs depth and amplitude frames by sequence number (an older frame without
 * a partner is dropped) and applies depthfilters::confidence with the current
 * threshold: `filteredDepth` keeps the depth where the confidence reaches the
 * threshold, `confidence` is the confidence as RAW16. Both carry the depth
 * frame's metadata. ToFDepthConfidenceFilterConfig messages on `inputConfig`
 * replace the threshold.
 */
class ToFDepthConfidenceFilter : public DeviceNodeCRTP<DeviceNode, ToFDepthConfidenceFilter, ToFDepthConfidenceFilterProperties>,
                                 public HostRunnable {
   public:
    static constexpr const char* NAME = "ToFDepthConfidenceFilter";

    ToFDepthConfidenceFilter();
    explicit ToFDepthConfidenceFilter(std::shared_ptr<Device> device);
    ~ToFDepthConfidenceFilter() override;

    /// Initial config for ToF depth confidence filter.
    std::shared_ptr<ToFDepthConfidenceFilterConfig> initialConfig = std::make_shared<ToFDepthConfidenceFilterConfig>();
    /// Depth frame image, expected ImgFrame type is RAW8 or RAW16.
    Input depth{*this, {"depth", "", true, 3, {{DatatypeEnum::ImgFrame, true}}, false}};
    /// Amplitude frame image, expected ImgFrame type is RAW8 or RAW16.
    Input amplitude{*this, {"amplitude", "", true, 3, {{DatatypeEnum::ImgFrame, true}}, false}};
    /// RAW16 encoded filtered depth frame
    Output filteredDepth{*this, {"filteredDepth", "", {{DatatypeEnum::ImgFrame, false}}}};
    /// RAW16 encoded confidence frame
    Output confidence{*this, {"confidence", "", {{DatatypeEnum::ImgFrame, false}}}};
    /// Config message for runtime filter configuration
    Input inputConfig{*this, {"inputConfig", "", true, 3, {{DatatypeEnum::ToFDepthConfidenceFilterConfig, true}}, false}};

    /// Links the depth and amplitude sources and applies the preset to the initial config.
    ToFDepthConfidenceFilter& build(Output& depthSource, Output& amplitudeSource, ImageFiltersPresetMode presetMode = ImageFiltersPresetMode::TOF_MID_RANGE);
    /// Applies the preset to the initial config.
    ToFDepthConfidenceFilter& build(ImageFiltersPresetMode presetMode = ImageFiltersPresetMode::TOF_MID_RANGE);

    /// Whether to run on the host (true) or on the device; by default the node runs on the device.
    void setRunOnHost(bool runOnHost) { DeviceNode::setRunOnHost(runOnHost); }

   protected:
    void runHostImplementation() override;
};

}  // namespace node
}  // namespace vnt
