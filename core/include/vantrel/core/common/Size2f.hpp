#pragma once

#include "vantrel/core/common/Point2f.hpp"

namespace vnt {

/**
 * Size2f structure
 *
 * width, height values define the size of the shape/frame
 */
struct Size2f {
    float width = 0.0f;
    float height = 0.0f;
    bool normalized = false;     ///< the stated normalization, used when hasNormalized is true
    bool hasNormalized = false;  ///< whether normalized was stated explicitly

    Size2f() = default;
    Size2f(float width, float height) : width(width), height(height) {}
    Size2f(float width, float height, bool normalized) : width(width), height(height), normalized(normalized), hasNormalized(true) {}

    /// Whether the size is normalized; the same rule as Point2f::isNormalized.
    bool isNormalized() const {
        return hasNormalized ? normalized : inferNormalized(width, height);
    }
};

}  // namespace vnt
