#pragma once

#include <memory>
#include <string>

#include "vantrel/messages/beta/Map2D.hpp"
#include "vantrel/messages/nn/NNData.hpp"

namespace vnt::beta::parsing {

/**
 * Decodes the single map-shaped output of a network (a depth, density or heat
 * map) into a Map2D.
 *
 * - The layer is `outputLayerName`, or the one tensor of `data` when the name
 *   is empty. It is read dequantized, in its stored order, with the dimensions
 *   of its own record.
 * - Leading dimensions of size 1 are squeezed while more than three remain.
 *   Three remaining dimensions are read as height, width and a trailing
 *   channel of 1 (squeezed), or, when the trailing one is not 1, as a leading
 *   1 (squeezed) before height and width. A map of height 1 thus keeps its
 *   height: (1, 1, W, 1) is one row of W values. Anything else that does not
 *   end as two dimensions is refused.
 * - With `minMaxScaling`, values become (v - min) / (max - min), min and max
 *   taken over the values that are not NaN; a constant map (max == min) is
 *   left unchanged.
 *
 * @throws std::runtime_error for a missing or ambiguous layer or a tensor that
 *         is not a map
 */
std::shared_ptr<Map2D> decodeMap(const NNData& data, const std::string& outputLayerName, bool minMaxScaling);

}  // namespace vnt::beta::parsing
