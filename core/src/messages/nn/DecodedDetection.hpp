#pragma once

// The checks every detection decoder applies to what a model outputs, so that
// one bad row costs that row and nothing else: a box must be finite, upright
// and keep an area once clipped to the image; a label must be a whole number
// an ImgDetection can hold. What fails is dropped (the decoder counts it),
// never folded into a valid value.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "vantrel/core/common/RotatedRect.hpp"

namespace vnt::decoded {

/// Corners of a box in normalized image coordinates, xmin < xmax and ymin < ymax, inside [0, 1].
struct UnitBox {
    float xmin = 0.0f, ymin = 0.0f, xmax = 0.0f, ymax = 0.0f;

    /// The box as an ImgDetection keeps it: centre and size, stated normalized.
    RotatedRect rotatedRect() const {
        return RotatedRect(Point2f(0.5f * (xmin + xmax), 0.5f * (ymin + ymax), true), Size2f(xmax - xmin, ymax - ymin, true), 0.0f);
    }
};

/// The box clipped to the image; nothing when a corner is not finite, the box is inverted or empty, or it lies outside the image.
inline std::optional<UnitBox> clippedBox(double xmin, double ymin, double xmax, double ymax) {
    if(!(std::isfinite(xmin) && std::isfinite(ymin) && std::isfinite(xmax) && std::isfinite(ymax))) return std::nullopt;
    if(!(xmax > xmin && ymax > ymin)) return std::nullopt;
    const auto clip = [](double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); };
    const UnitBox box{clip(xmin), clip(ymin), clip(xmax), clip(ymax)};
    if(!(box.xmax > box.xmin && box.ymax > box.ymin)) return std::nullopt;
    return box;
}

/// A class label as decoded: a whole number from 0 to the largest unsigned 32-bit value, else nothing.
inline std::optional<std::uint32_t> label(double value) {
    constexpr double largest = std::numeric_limits<std::uint32_t>::max();
    if(!(value >= 0.0 && value <= largest) || std::trunc(value) != value) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

}  // namespace vnt::decoded
