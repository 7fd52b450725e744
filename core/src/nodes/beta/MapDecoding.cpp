/*
 * Turns one output tensor into a Map2D: it picks the layer, reads it as floats, reduces the shape
 * to height and width, and optionally stretches the values to [0, 1]. A shape that does not reduce
 * to two dimensions throws.
 */
#include "vantrel/nodes/beta/MapDecoding.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "vantrel/nodes/beta/BetaNode.hpp"
#include "vantrel/nodes/beta/ParserTensors.hpp"

namespace vnt::beta::parsing {

std::shared_ptr<Map2D> decodeMap(const NNData& data, const std::string& outputLayerName, bool minMaxScaling) {
    constexpr std::string_view parser = "MapOutputParser";
    const std::string layer = selectTensor(data, outputLayerName, parser);
    xt::xarray<float> tensor = readFloatTensor(data, layer, parser);

    std::vector<std::size_t> dims(tensor.shape().begin(), tensor.shape().end());
    while(dims.size() > 3 && dims.front() == 1) dims.erase(dims.begin());
    // A trailing 1 is tried before a leading one: {1, 48, 64, 1} becomes {48, 64, 1}, then {48,
    // 64}, while {1, 1, 48, 64} loses both leading ones.
    if(dims.size() == 3) {
        if(dims.back() == 1) {
            dims.pop_back();
        } else if(dims.front() == 1) {
            dims.erase(dims.begin());
        }
    }
    if(dims.size() != 2) {
        throw std::runtime_error(fmt::format("{}: output layer '{}' of shape {} is not a map (expected HW or HWN with N = 1)",
                                             parser, layer, shapeText(tensor.shape())));
    }
    const std::size_t height = dims[0], width = dims[1];
    // Dropping axes of size 1 does not reorder elements, so the flat data still fits height by
    // width.
    std::vector<float> values(tensor.data(), tensor.data() + tensor.size());

    if(minMaxScaling && !values.empty()) {
        float low = std::numeric_limits<float>::infinity(), high = -std::numeric_limits<float>::infinity();
        for(const float v : values) {
            if(std::isnan(v)) continue;
            low = std::min(low, v);
            high = std::max(high, v);
        }
        // False for a constant or all-NaN map, which stays unscaled and avoids dividing by zero.
        // Otherwise 2, 4, 6 become 0, 0.5, 1.
        if(high > low) {
            const float range = high - low;
            for(float& v : values) v = (v - low) / range;
        }
    }

    auto result = std::make_shared<Map2D>();
    result->setMap(values, width, height);
    return result;
}

}  // namespace vnt::beta::parsing
