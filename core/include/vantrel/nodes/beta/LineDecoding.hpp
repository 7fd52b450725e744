#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "vantrel/messages/beta/Lines.hpp"
#include "vantrel/messages/nn/NNData.hpp"

namespace vnt::beta::parsing {

/// What the M-LSD decoder is told.
struct MLSDSettings {
    std::string outputLayerTPMap;
    std::string outputLayerHeat;
    std::int32_t topK = 200;
    float scoreThreshold = 0.1f;
    float distanceThreshold = 20.0f;
    std::uint32_t inputWidth = 512;
    std::uint32_t inputHeight = 512;
};

/**
 * Decodes the two outputs of the M-LSD line-segment network into lines.
 *
 * - The tpMap tensor is read in NCHW orientation as (batch, channels, height,
 *   width) with at least 5 channels; channels 1 to 4 of the first batch entry
 *   are the displacements (start x, start y, end x, end y) from each grid
 *   position, in grid units.
 * - The heat tensor holds one score per grid position, in row-major (height,
 *   width) order (the network's own centre map after its sigmoid and local
 *   maximum step); it is flattened and must have exactly height x width values.
 * - The min(topK, height x width) highest scores are the candidates, ordered
 *   by descending score; equal scores keep the order of their grid positions
 *   (row-major), a stable order in place of NumPy's partition order. NaN
 *   scores come last and never pass the threshold.
 * - A candidate at (x, y) is the segment (x + dxStart, y + dyStart) to
 *   (x + dxEnd, y + dyEnd). It is kept when its score is strictly above the
 *   score threshold and its length, in grid units, strictly above the distance
 *   threshold.
 * - Kept lines keep the candidates' order. Grid coordinates are input pixels
 *   over two (the network's output stride, as its published decoding scales
 *   them), so a point is (2 x grid x / inputWidth, 2 x grid y / inputHeight);
 *   points are not clipped. The confidence is the score clipped to [0, 1].
 *
 * @throws std::invalid_argument when topK, the input width or height is not
 *         positive
 * @throws std::runtime_error for a layer that is not configured or missing,
 *         or tensors of other shapes
 */
std::shared_ptr<Lines> decodeMLSD(const NNData& data, const MLSDSettings& settings);

}  // namespace vnt::beta::parsing
