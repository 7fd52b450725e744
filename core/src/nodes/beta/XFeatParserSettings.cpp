/*
 * Reads a model head into XFeat parser settings, and combines those settings with a keypoint limit
 * into what the decoder takes. The head is checked in full before the settings are touched, so a
 * head that is refused with an exception leaves them as they were.
 */
#include "vantrel/nodes/beta/XFeatParserSettings.hpp"

#include <limits>

namespace vnt::beta::parsing {

namespace {

// An absent key gives nullopt, while a present but malformed one throws: [640, 480] gives {640,
// 480}, but [640, 0] and [640.5, 480] are refused.
std::optional<std::pair<std::uint32_t, std::uint32_t>> xfeatSizeKey(const nlohmann::json& metadata, const char* key, std::string_view parser) {
    if(!metadata.is_object() || !metadata.contains(key)) return std::nullopt;
    const auto& value = metadata.at(key);
    auto positive = [](const nlohmann::json& v) {
        // Read as 64-bit first, so that a negative or too large number is seen before it is
        // narrowed to 32 bits.
        return v.is_number_integer() && v.get<std::int64_t>() > 0 && v.get<std::int64_t>() <= std::numeric_limits<std::uint32_t>::max();
    };
    if(!value.is_array() || value.size() != 2 || !positive(value[0]) || !positive(value[1])) {
        throw std::invalid_argument(fmt::format("{}: head metadata \"{}\" must be [width, height] of positive integers, not {}", parser, key, value.dump()));
    }
    return std::pair{value[0].get<std::uint32_t>(), value[1].get<std::uint32_t>()};
}

}  // namespace

// Returns whether the head gave an input size, so that a caller can take it from elsewhere if not.
bool configureXFeatFromHead(XFeatParserSettings& settings, std::optional<std::int32_t>& maxKeypoints, const nn_archive::v1::Head& head,
                            std::string_view parser) {
    // A head without an output list counts as zero layers and throws here, so the loop below can
    // dereference the list.
    const std::size_t count = head.outputs ? head.outputs->size() : 0;
    if(count != 3) throw std::invalid_argument(fmt::format("{}: the head must have exactly three output layers, it has {}", parser, count));
    std::string feats, keypoints, heatmaps;
    for(const auto& name : *head.outputs) {
        if(name.find("feats") != std::string::npos) feats = name;
        if(name.find("keypoints") != std::string::npos) keypoints = name;
        if(name.find("heatmaps") != std::string::npos) heatmaps = name;
    }
    // Three layers are not enough by themselves: \"feats_a\", \"feats_b\" and \"keypoints\" leave
    // the heatmaps name empty and end here.
    if(feats.empty() || keypoints.empty() || heatmaps.empty()) {
        throw std::invalid_argument(
            fmt::format("{}: the head's output layers must be named with \"feats\", \"keypoints\" and \"heatmaps\"", parser));
    }
    const auto& metadata = head.metadata.extraParams;
    const auto originalSize = xfeatSizeKey(metadata, "original_size", parser);
    const auto inputSize = xfeatSizeKey(metadata, "input_size", parser);
    if(metadata.is_object() && metadata.contains("max_keypoints")) {
        const auto& value = metadata.at("max_keypoints");
        if(!value.is_number_integer() || value.get<std::int64_t>() <= 0 || value.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
            throw std::invalid_argument(fmt::format("{}: head metadata \"max_keypoints\" must be a positive integer, not {}", parser, value.dump()));
        }
        // This was the last check that can refuse the head; without the key the caller's limit
        // stays.
        maxKeypoints = value.get<std::int32_t>();
    }
    // Everything checked: now change the settings.
    settings.outputLayerFeats = feats;
    settings.outputLayerKeypoints = keypoints;
    settings.outputLayerHeatmaps = heatmaps;
    // A size the head does not give keeps its earlier value.
    if(originalSize) settings.originalSize = originalSize;
    if(inputSize) settings.inputSize = *inputSize;
    return inputSize.has_value();
}

// The limit is a separate argument because it belongs to the runtime configuration, which can
// change between messages, while the rest comes from the settings.
XFeatSettings xfeatDecodingSettings(const XFeatParserSettings& settings, std::int32_t maxKeypoints) {
    XFeatSettings result;
    result.outputLayerFeats = settings.outputLayerFeats;
    result.outputLayerKeypoints = settings.outputLayerKeypoints;
    result.outputLayerHeatmaps = settings.outputLayerHeatmaps;
    result.originalSize = settings.originalSize;
    result.inputSize = settings.inputSize;
    result.maxKeypoints = maxKeypoints;
    return result;
}

}  // namespace vnt::beta::parsing
