/*
 * Describes a rectangle by its top-left corner and size, in pixels or in 0 to 1 coordinates. An
 * explicit flag says which when one was given; otherwise isNormalized infers it from the far
 * corner. The corner getters and both conversions rely on that answer.
 */
#include "vantrel/core/common/Rect.hpp"

#include <algorithm>
#include <cmath>

namespace vnt {

Rect::Rect(const Point2f& topLeft, const Size2f& size) : Rect(topLeft.x, topLeft.y, size.width, size.height) {}

Rect::Rect(const Point2f& topLeft, const Size2f& size, bool normalized)
    : Rect(topLeft.x, topLeft.y, size.width, size.height, normalized) {}

// Takes opposite corners in either order: (5, 1) and (2, 4) give x 2, y 1, width 3 and height 3.
Rect::Rect(const Point2f& point1, const Point2f& point2)
    : Rect(std::min(point1.x, point2.x),
           std::min(point1.y, point2.y),
           std::max(point1.x, point2.x) - std::min(point1.x, point2.x),
           std::max(point1.y, point2.y) - std::min(point1.y, point2.y)) {}

Rect::Rect(const Point2f& point1, const Point2f& point2, bool normalized) : Rect(point1, point2) {
    this->normalized = normalized;
    // Without this, isNormalized would ignore the flag and infer from the coordinates.
    hasNormalized = true;
}

Point2f Rect::topLeft() const {
    return Point2f(x, y, isNormalized());
}

Point2f Rect::bottomRight() const {
    return Point2f(x + width, y + height, isNormalized());
}

Size2f Rect::size() const {
    return Size2f(width, height);
}

float Rect::area() const {
    return width * height;
}

bool Rect::empty() const {
    return width <= 0.0f || height <= 0.0f;
}

// The left and top edges count as inside, the right and bottom do not, so a zero-sized rectangle
// contains no point.
bool Rect::contains(const Point2f& point) const {
    return x <= point.x && point.x < x + width && y <= point.y && point.y < y + height;
}

bool Rect::isNormalized() const {
    if(hasNormalized) return normalized;
    // Far corner only: 0.2 + 0.5 passes, 10 + 50 does not.
    return x + width <= 1.0f && y + height <= 1.0f;
}

// Rounds position and size separately: x 0.25 and width 0.5 on a 10-pixel frame give 3 and 5. The
// explicit false stops a 1x1 result at the origin from being inferred as normalized.
Rect Rect::denormalize(int frameWidth, int frameHeight) const {
    if(!isNormalized()) return *this;
    const float w = static_cast<float>(frameWidth);
    const float h = static_cast<float>(frameHeight);
    // std::round rounds halves away from zero.
    return Rect(std::round(x * w), std::round(y * h), std::round(width * w), std::round(height * h), false);
}

Rect Rect::normalize(int frameWidth, int frameHeight) const {
    if(isNormalized()) return *this;
    const float w = static_cast<float>(frameWidth);
    const float h = static_cast<float>(frameHeight);
    return Rect(x / w, y / h, width / w, height / h, true);
}

}  // namespace vnt
