#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vantrel/messages/beta/Keypoints.hpp"
#include "vantrel/messages/nn/NNData.hpp"

namespace vnt::beta::parsing {

/// What both heat-map keypoint decoders are told.
struct HeatmapKeypointSettings {
    /// The layer to read; empty selects the one tensor of the data.
    std::string outputLayerName;
    /// Keypoints scoring strictly below it are dropped.
    float scoreThreshold = 0.5f;
    /// Names given to the keypoints by their index; keypoints past the list have none.
    std::vector<std::string> labelNames;
    /// Skeleton edges as pairs of keypoint indices of the model.
    std::vector<std::array<std::uint32_t, 2>> edges;
};

/**
 * Decodes HRNet pose heat maps into keypoints.
 *
 * - The tensor is read in NCHW orientation whatever its stored order (a
 *   three-dimensional one as CHW); a leading batch of 1 is squeezed and the
 *   rest must be (keypoints, height, width).
 * - Keypoint k lies at the maximum of heat map k, as (x / width, y / height);
 *   of equal maxima the first in row-major order wins, and NaN values are
 *   never a maximum. Its score is that maximum clipped to [0, 1] (a map of NaN
 *   only scores NaN and is dropped).
 * - Each keypoint carries its model index as label, the name at that index
 *   and its score as confidence; z is 0.
 * - Keypoints scoring below the threshold are dropped, in their model order.
 *   An edge is kept, renumbered to the kept keypoints, when both its
 *   keypoints are kept and it joins two different ones; edges naming a
 *   keypoint the model does not have are left out.
 *
 * @throws std::runtime_error for a missing or ambiguous layer or a tensor of
 *         another shape
 */
std::shared_ptr<Keypoints> decodeHRNet(const NNData& data, const HeatmapKeypointSettings& settings);

/**
 * Decodes SuperAnimal heat maps into keypoints.
 *
 * - The tensor is read in its stored order and must be (1, height, width,
 *   keypoints); the keypoint count comes from the tensor, never from the
 *   configured count.
 * - Keypoint k lies at the maximum of channel k (first in row-major order of
 *   equal ones, NaN never a maximum), moved to the cell's centre (+0.5) and
 *   mapped to input-image pixels: by the input image size of the data's
 *   transformation over the heat-map size, or, without a transformation, by
 *   `scaleFactor` over it (a square input of that side). The pixel position is
 *   then divided by `scaleFactor`, without clipping.
 * - The score is the heat-map value at the maximum, which must lie in [0, 1].
 * - Labels, names, thresholding and edges as decodeHRNet.
 *
 * @throws std::invalid_argument when `scaleFactor` is not greater than 0
 * @throws std::runtime_error for a missing or ambiguous layer, a tensor of
 *         another shape, or a score outside [0, 1]
 */
std::shared_ptr<Keypoints> decodeSuperAnimal(const NNData& data, const HeatmapKeypointSettings& settings, float scaleFactor);

}  // namespace vnt::beta::parsing
