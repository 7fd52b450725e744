#pragma once

#include <string>
#include <string_view>

#include <xtensor/xarray.hpp>

#include "vantrel/messages/nn/NNData.hpp"

namespace vnt::beta::parsing {

/**
 * A configured output layer that must exist.
 *
 * @param role what the layer holds ("tpMap", "heat"), for the error texts
 * @throws std::runtime_error when `name` is empty or `data` has no such tensor
 */
const std::string& requireOutputLayer(const NNData& data, const std::string& name, std::string_view role, std::string_view parser);

/**
 * The tensor's values as floats, dequantized. With `order` the dimensions are
 * rearranged into that order (a missing batch axis reads as 1); without it the
 * tensor is read in its stored order.
 *
 * @throws std::runtime_error naming the parser and the layer when the record
 *         does not fit the message's data or cannot be read in that order
 */
xt::xarray<float> readFloatTensor(const NNData& data, const std::string& name, std::string_view parser);
xt::xarray<float> readFloatTensor(const NNData& data, const std::string& name, TensorInfo::StorageOrder order, std::string_view parser);

/// Order of descending scores with NaN last: whether score `a` goes before `b`.
/// Equal scores (and two NaN) are neither before the other, so a stable sort keeps their order.
inline bool scoreBefore(float a, float b) {
    if(a != a || b != b) return a == a && b != b;
    return a > b;
}

/// The shape as text, "(1, 2, 3)", for error messages.
std::string shapeText(const xt::xarray<float>::shape_type& shape);

}  // namespace vnt::beta::parsing
