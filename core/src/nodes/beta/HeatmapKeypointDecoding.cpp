/*
 * Turns heat maps, one per keypoint, into a Keypoints message for two tensor layouts. Both
 * decoders select and read one tensor, check its shape, take the peak of each map with heatmapPeak
 * and hand the full list to keptKeypoints, which filters by score and rebuilds the edges.
 * decodeHRNet reads whole maps one after another and divides the peak cell by the map size;
 * decodeSuperAnimal reads maps interleaved by keypoint and goes through input-image pixels at the
 * cell centre.
 */
#include "vantrel/nodes/beta/HeatmapKeypointDecoding.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "vantrel/nodes/beta/BetaNode.hpp"
#include "vantrel/nodes/beta/ParserTensors.hpp"

namespace vnt::beta::parsing {

namespace {

// A value still NaN after the search means the map held no number; x and y are then 0 and carry no
// meaning.
struct HeatmapPeak {
    std::size_t x = 0;
    std::size_t y = 0;
    float value = std::numeric_limits<float>::quiet_NaN();
};

// The maximum of one heat map whose value (y, x) lies at values[(y * width + x) * step]:
// the first of equal maxima in row-major order; NaN never wins.
HeatmapPeak heatmapPeak(const float* values, std::size_t width, std::size_t height, std::size_t step) {
    HeatmapPeak peak;
    for(std::size_t y = 0; y < height; ++y) {
        for(std::size_t x = 0; x < width; ++x) {
            const float v = values[(y * width + x) * step];
            if(std::isnan(v)) continue;
            // The isnan test lets the first number replace the NaN start value, because v > NaN is
            // false. The strict comparison keeps the earlier of equal maxima.
            if(std::isnan(peak.value) || v > peak.value) peak = {x, y, v};
        }
    }
    return peak;
}

// Drops keypoints scoring below the threshold and renumbers the edges between the kept ones.
std::shared_ptr<Keypoints> keptKeypoints(std::vector<Keypoint> all, const HeatmapKeypointSettings& settings) {
    // Old index to new index, empty for a dropped keypoint. If keypoint 1 of four is dropped, this
    // holds 0, none, 1, 2, so edge (0, 2) becomes (0, 1) and edge (1, 3) disappears.
    std::vector<std::optional<std::uint32_t>> newIndex(all.size());
    std::vector<Keypoint> kept;
    for(std::size_t k = 0; k < all.size(); ++k) {
        const float score = all[k].confidence;
        // NaN needs its own test, since NaN < threshold is false and would let the keypoint
        // through.
        if(std::isnan(score) || score < settings.scoreThreshold) continue;
        newIndex[k] = static_cast<std::uint32_t>(kept.size());
        kept.push_back(std::move(all[k]));
    }
    std::vector<Keypoints::Edge> edges;
    for(const auto& [a, b] : settings.edges) {
        // The range tests must come first, because they guard the newIndex lookups after them.
        if(a >= newIndex.size() || b >= newIndex.size() || a == b || !newIndex[a] || !newIndex[b]) continue;
        edges.push_back({*newIndex[a], *newIndex[b]});
    }
    auto result = std::make_shared<Keypoints>();
    result->setKeypoints(std::move(kept), std::move(edges));
    return result;
}

std::string labelNameOf(const HeatmapKeypointSettings& settings, std::size_t k) {
    return k < settings.labelNames.size() ? settings.labelNames[k] : std::string();
}

}  // namespace

std::shared_ptr<Keypoints> decodeHRNet(const NNData& data, const HeatmapKeypointSettings& settings) {
    constexpr std::string_view parser = "HRNetParser";
    const std::string layer = selectTensor(data, settings.outputLayerName, parser);
    const auto info = data.getTensorInfo(layer);
    const std::size_t rank = info ? info->dims.size() : 0;
    if(rank != 3 && rank != 4) {
        throw std::runtime_error(
            fmt::format("{}: output layer '{}' has {} dimensions; expected (1, keypoints, height, width)", parser, layer, rank));
    }
    const auto tensor =
        readFloatTensor(data, layer, rank == 4 ? TensorInfo::StorageOrder::NCHW : TensorInfo::StorageOrder::CHW, parser);
    const auto& shape = tensor.shape();
    if(rank == 4 && shape[0] != 1) {
        throw std::runtime_error(fmt::format("{}: output layer '{}' of shape {} holds a batch of more than one image", parser, layer,
                                             shapeText(shape)));
    }
    // Counting back from the rank serves both layouts, as keypoints, height and width are the last
    // three axes with or without a batch axis.
    const std::size_t count = shape[rank - 3], height = shape[rank - 2], width = shape[rank - 1];
    if(width == 0 || height == 0) {
        throw std::runtime_error(fmt::format("{}: output layer '{}' of shape {} has empty heat maps", parser, layer, shapeText(shape)));
    }
    std::vector<Keypoint> all;
    all.reserve(count);
    for(std::size_t k = 0; k < count; ++k) {
        const HeatmapPeak peak = heatmapPeak(tensor.data() + k * width * height, width, height, 1);
        // NaN is passed on, so keptKeypoints drops a keypoint whose map held no number; a peak of
        // 1.2 becomes 1.
        const float score = std::isnan(peak.value) ? peak.value : std::clamp(peak.value, 0.0f, 1.0f);
        // The position is the cell's lower edge: x = 24 in a map 48 wide gives 0.5, and the last
        // column gives 47/48, never 1.
        all.emplace_back(static_cast<float>(peak.x) / static_cast<float>(width), static_cast<float>(peak.y) / static_cast<float>(height),
                         0.0f, score, static_cast<std::uint32_t>(k), labelNameOf(settings, k));
    }
    auto result = keptKeypoints(std::move(all), settings);
    return result;
}

std::shared_ptr<Keypoints> decodeSuperAnimal(const NNData& data, const HeatmapKeypointSettings& settings, float scaleFactor) {
    constexpr std::string_view parser = "SuperAnimalParser";
    // Written as a negation so that NaN is refused too.
    if(!(scaleFactor > 0.0f)) throw std::invalid_argument(fmt::format("{}: the scale factor must be greater than 0", parser));
    const std::string layer = selectTensor(data, settings.outputLayerName, parser);
    const auto tensor = readFloatTensor(data, layer, parser);
    const auto& shape = tensor.shape();
    if(shape.size() != 4 || shape[0] != 1 || shape[1] == 0 || shape[2] == 0) {
        throw std::runtime_error(fmt::format("{}: output layer '{}' of shape {} is not (1, height, width, keypoints)", parser, layer,
                                             shapeText(shape)));
    }
    const std::size_t height = shape[1], width = shape[2], count = shape[3];

    // Input-image pixels per heat-map cell.
    float inputWidth = scaleFactor, inputHeight = scaleFactor;
    {
        // The lock covers just the reading of the size. Without a usable size, width and height
        // stay at scaleFactor, which then cancels out below and leaves (x + 0.5) / width.
        const auto guard = data.lock();
        if(data.transformation) {
            const auto [w, h] = data.transformation->getSize();
            if(w > 0 && h > 0) {
                inputWidth = static_cast<float>(w);
                inputHeight = static_cast<float>(h);
            }
        }
    }
    const float strideX = inputWidth / static_cast<float>(width), strideY = inputHeight / static_cast<float>(height);

    std::vector<Keypoint> all;
    all.reserve(count);
    for(std::size_t k = 0; k < count; ++k) {
        // Maps are interleaved, so map k starts at value k and its cells lie count values apart.
        const HeatmapPeak peak = heatmapPeak(tensor.data() + k, width, height, count);
        // NaN fails this test as well, so a map without a number throws here, whereas decodeHRNet
        // drops such a keypoint.
        if(!(peak.value >= 0.0f && peak.value <= 1.0f)) {
            throw std::runtime_error(fmt::format("{}: keypoint {} scores {}, outside [0, 1]; the heat maps must be probabilities",
                                                 parser, k, peak.value));
        }
        // The added half moves to the cell centre. With an input 256 wide, a map 64 wide and a
        // scale factor of 256, the stride is 4 and cell 10 gives 10.5 * 4 / 256 = 0.164.
        const float x = (static_cast<float>(peak.x) + 0.5f) * strideX / scaleFactor;
        const float y = (static_cast<float>(peak.y) + 0.5f) * strideY / scaleFactor;
        all.emplace_back(x, y, 0.0f, peak.value, static_cast<std::uint32_t>(k), labelNameOf(settings, k));
    }
    auto result = keptKeypoints(std::move(all), settings);
    return result;
}

}  // namespace vnt::beta::parsing
