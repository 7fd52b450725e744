/*
 * Extracts line segments from a score map and a displacement map over the same grid. decodeMLSD
 * ranks the cells by score, takes the best topK, and adds each cell's four displacements to its
 * position to get the two endpoints. Weak and short segments are dropped after the ranking, so the
 * result can hold fewer than topK lines, ordered by descending score.
 */
#include "vantrel/nodes/beta/LineDecoding.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "vantrel/nodes/beta/BetaNode.hpp"
#include "vantrel/nodes/beta/ParserTensors.hpp"

namespace vnt::beta::parsing {

std::shared_ptr<Lines> decodeMLSD(const NNData& data, const MLSDSettings& settings) {
    constexpr std::string_view parser = "MLSDParser";
    if(settings.topK <= 0) throw std::invalid_argument(fmt::format("{}: topK must be positive, not {}", parser, settings.topK));
    if(settings.inputWidth == 0 || settings.inputHeight == 0) {
        throw std::invalid_argument(fmt::format("{}: the input size must be greater than 0", parser));
    }
    const std::string& tpLayer = requireOutputLayer(data, settings.outputLayerTPMap, "tpMap", parser);
    const std::string& heatLayer = requireOutputLayer(data, settings.outputLayerHeat, "heat", parser);

    const auto tpInfo = data.getTensorInfo(tpLayer);
    if(tpInfo->dims.size() != 4) {
        throw std::runtime_error(fmt::format("{}: tpMap output layer '{}' has {} dimensions; expected (batch, channels, height, width)",
                                             parser, tpLayer, tpInfo->dims.size()));
    }
    const auto tpMap = readFloatTensor(data, tpLayer, TensorInfo::StorageOrder::NCHW, parser);
    const auto& tpShape = tpMap.shape();
    // Channels 1 to 4 are read below and channel 0 is skipped, hence at least 5.
    if(tpShape[0] < 1 || tpShape[1] < 5) {
        throw std::runtime_error(
            fmt::format("{}: tpMap output layer '{}' of shape {} needs a batch entry of at least 5 channels", parser, tpLayer, shapeText(tpShape)));
    }
    const std::size_t height = tpShape[2], width = tpShape[3], cells = height * width;
    const auto heat = readFloatTensor(data, heatLayer, parser);
    // Just the number of scores matters, not the shape, because one flat cell index addresses both
    // tensors.
    if(heat.size() != cells) {
        throw std::runtime_error(fmt::format("{}: heat output layer '{}' of shape {} does not hold one score per tpMap grid position ({} x {})",
                                             parser, heatLayer, shapeText(heat.shape()), height, width));
    }

    const float* scores = heat.data();
    // Capped at the grid size so that the sort's middle iterator stays inside order.
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(settings.topK), cells);
    std::vector<std::size_t> order(cells);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Descending score, NaN last, equal scores by grid position.
    auto before = [scores](std::size_t a, std::size_t b) {
        if(scoreBefore(scores[a], scores[b])) return true;
        // partial_sort is not stable, so the cell index settles ties and keeps the result
        // repeatable.
        return !scoreBefore(scores[b], scores[a]) && a < b;
    };
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(count), order.end(), before);

    // Channels 1..4 of batch entry 0.
    const float* displacement = tpMap.data() + cells;
    // The factor 2 takes the grid as half the input size: column 80 with an input 320 wide gives
    // 80 * 2 / 320 = 0.5.
    const float toX = 2.0f / static_cast<float>(settings.inputWidth), toY = 2.0f / static_cast<float>(settings.inputHeight);
    auto result = std::make_shared<Lines>();
    for(std::size_t rank = 0; rank < count; ++rank) {
        const std::size_t cell = order[rank];
        const float score = scores[cell];
        // The negated form also drops NaN scores, which can be among the best when topK covers the
        // whole grid.
        if(!(score > settings.scoreThreshold)) continue;
        // Undoes the row-major index: cell 165 in a grid 160 wide is x = 5, y = 1.
        const float x = static_cast<float>(cell % width), y = static_cast<float>(cell / width);
        // Each channel is a plane of cells values, in the order start x, start y, end x, end y.
        const float xStart = x + displacement[cell], yStart = y + displacement[cells + cell];
        const float xEnd = x + displacement[2 * cells + cell], yEnd = y + displacement[3 * cells + cell];
        // Measured before scaling, so distanceThreshold is in grid cells, not input pixels.
        const float length = std::hypot(xEnd - xStart, yEnd - yStart);
        if(!(length > settings.distanceThreshold)) continue;
        Line line;
        line.startPoint = Point2f(xStart * toX, yStart * toY, true);
        line.endPoint = Point2f(xEnd * toX, yEnd * toY, true);
        line.confidence = std::clamp(score, 0.0f, 1.0f);
        result->lines.push_back(line);
    }
    return result;
}

}  // namespace vnt::beta::parsing
