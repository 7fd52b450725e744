#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "vantrel/nodes/beta/BetaNode.hpp"
#include "vantrel/nodes/beta/XFeatDecoding.hpp"

namespace vnt::beta {

/// The settings both XFeat parsers hold, before their initialConfig.
struct XFeatParserSettings : Properties {
    /// The output layer holding the feature map.
    std::string outputLayerFeats = "feats";
    /// The output layer holding the keypoint logits.
    std::string outputLayerKeypoints = "keypoints";
    /// The output layer holding the reliability heat map.
    std::string outputLayerHeatmaps = "heatmaps";
    /// Original image size (width, height) emitted keypoint positions are scaled to.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> originalSize;
    /// Model input size (width, height) keypoint positions are decoded in.
    std::pair<std::uint32_t, std::uint32_t> inputSize{640, 352};
};

namespace parsing {

/**
 * Takes an XFeat head's settings: the output whose name contains "feats",
 * "keypoints" and "heatmaps" for the three layers, and the metadata keys
 * "original_size", "input_size" (each [width, height]) and "max_keypoints";
 * a missing key keeps the current value.
 *
 * @returns whether the head gave the input size
 * @throws std::invalid_argument for a head without exactly three such outputs
 *         or with metadata of another form
 */
bool configureXFeatFromHead(XFeatParserSettings& settings, std::optional<std::int32_t>& maxKeypoints, const nn_archive::v1::Head& head,
                            std::string_view parser);

/// Why an XFeat parser refuses to start without an original size.
inline constexpr const char* XFEAT_NO_ORIGINAL_SIZE = "the original image size is not set (setOriginalSize, or head metadata \"original_size\")";

/// The decoding settings of a running XFeat parser.
XFeatSettings xfeatDecodingSettings(const XFeatParserSettings& settings, std::int32_t maxKeypoints);

}  // namespace parsing

namespace node {

/**
 * The setters and getters both XFeat parsers have, over their properties
 * (XFeatParserSettings plus initialConfig) and their node initialConfig.
 */
template <class Derived>
class XFeatSettingsMembers {
   public:
    void setOutputLayerFeats(const std::string& outputLayerFeats) { fields().outputLayerFeats = outputLayerFeats; }
    std::string getOutputLayerFeats() const { return fields().outputLayerFeats; }
    void setOutputLayerKeypoints(const std::string& outputLayerKeypoints) { fields().outputLayerKeypoints = outputLayerKeypoints; }
    std::string getOutputLayerKeypoints() const { return fields().outputLayerKeypoints; }
    void setOutputLayerHeatmaps(const std::string& outputLayerHeatmaps) { fields().outputLayerHeatmaps = outputLayerHeatmaps; }
    std::string getOutputLayerHeatmaps() const { return fields().outputLayerHeatmaps; }
    /// @throws std::invalid_argument unless both are greater than 0
    void setOriginalSize(std::uint32_t width, std::uint32_t height) { fields().originalSize = checkedSize(width, height, "original"); }
    std::optional<std::pair<std::uint32_t, std::uint32_t>> getOriginalSize() const { return fields().originalSize; }
    /// @throws std::invalid_argument unless both are greater than 0
    void setInputSize(std::uint32_t width, std::uint32_t height) { fields().inputSize = checkedSize(width, height, "input"); }
    std::pair<std::uint32_t, std::uint32_t> getInputSize() const { return fields().inputSize; }
    /// Startup behaviour; a running node takes configuration messages on inputConfig.
    /// @throws std::invalid_argument unless positive
    void setMaxKeypoints(std::int32_t maxKeypoints) {
        if(maxKeypoints <= 0) {
            throw std::invalid_argument(fmt::format("{}: the maximum keypoint count must be positive, not {}", Derived::NAME, maxKeypoints));
        }
        self().initialConfig->setMaxKeypoints(maxKeypoints);
        self().properties().initialConfig.setMaxKeypoints(maxKeypoints);
    }
    std::int32_t getMaxKeypoints() const { return self().initialConfig->getMaxKeypoints(); }

   protected:
    /// Takes a head's settings (maximum keypoint count included); returns whether it gave the input size.
    bool configureXFeat(const nn_archive::v1::Head& head) {
        std::optional<std::int32_t> maxKeypoints;
        const bool gaveInputSize = parsing::configureXFeatFromHead(fields(), maxKeypoints, head, Derived::NAME);
        if(maxKeypoints) setMaxKeypoints(*maxKeypoints);
        return gaveInputSize;
    }

   private:
    static std::pair<std::uint32_t, std::uint32_t> checkedSize(std::uint32_t width, std::uint32_t height, const char* which) {
        if(width == 0 || height == 0) throw std::invalid_argument(fmt::format("{}: the {} width and height must be greater than 0", Derived::NAME, which));
        return {width, height};
    }
    Derived& self() { return static_cast<Derived&>(*this); }
    const Derived& self() const { return static_cast<const Derived&>(*this); }
    XFeatParserSettings& fields() { return self().properties(); }
    const XFeatParserSettings& fields() const { return self().properties(); }
};

}  // namespace node
}  // namespace vnt::beta
