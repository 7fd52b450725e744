/*
 * Converts a rotated rectangle between pixel and frame-relative coordinates and derives its
 * corners and its axis-aligned bounding box. Center and size each carry a normalization flag; both
 * must agree, and mixed flags throw. The corner calculation feeds the outer-box methods, which
 * differ just in how they report the box.
 */
#include "vantrel/core/common/RotatedRect.hpp"

#include <cmath>
#include <stdexcept>

namespace vnt {

namespace {

// Runs before the normalization test in both conversions, so a zero dimension throws even when the
// rectangle would be returned unchanged.
void requireFrameSize(std::uint32_t width, std::uint32_t height) {
    if(width == 0 || height == 0) throw std::runtime_error("Width and height must be non-zero to denormalize RotatedRect");
}

}  // namespace

RotatedRect::RotatedRect(const Point2f& center, const Size2f& size, float angle) : center(center), size(size), angle(angle) {
    if(center.isNormalized() != size.isNormalized()) throw std::runtime_error("Cannot create RotatedRect with mixed normalization");
}

RotatedRect::RotatedRect(const Rect& rect, float angle) : angle(angle) {
    const bool normalized = rect.isNormalized();
    center = Point2f(rect.x + 0.5f * rect.width, rect.y + 0.5f * rect.height, normalized);
    size = Size2f(rect.width, rect.height, normalized);
}

// The constructors already enforce matching flags, but center and size can be assigned separately,
// as normalize() does, so agreement is tested again here.
bool RotatedRect::isNormalized() const {
    const bool centerNormalized = center.isNormalized();
    const bool sizeNormalized = size.isNormalized();
    if(centerNormalized != sizeNormalized) {
        throw std::runtime_error("Cannot determine normalization as size and center have mixed normalization.");
    }
    return sizeNormalized;
}

RotatedRect RotatedRect::normalize(std::uint32_t width, std::uint32_t height) const {
    requireFrameSize(width, height);
    if(isNormalized()) return *this;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    RotatedRect result;
    result.center = Point2f(center.x / w, center.y / h, true);
    result.size = Size2f(size.width / w, size.height / h, true);
    result.angle = angle;
    return result;
}

// With force the stored flags are not consulted, and the values are multiplied whatever they claim
// to be.
RotatedRect RotatedRect::denormalize(std::uint32_t width, std::uint32_t height, bool force) const {
    requireFrameSize(width, height);
    if(!force && !isNormalized()) return *this;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    RotatedRect result;
    result.center = Point2f(center.x * w, center.y * h, false);
    result.size = Size2f(size.width * w, size.height * h, false);
    result.angle = angle;
    return result;
}

// Rotates the four half-extent offsets around the center. At angle 0 the order is (-a,-b),
// (+a,-b), (+a,+b), (-a,+b). A 4x2 rectangle at the origin turned by 90 degrees gives (1,-2),
// (1,2), (-1,2), (-1,-2).
std::vector<Point2f> RotatedRect::getPoints() const {
    const float a = 0.5f * size.width;
    const float b = 0.5f * size.height;
    const float t = angle * 3.1415927f / 180.0f;
    const float s = std::sin(t);
    const float c = std::cos(t);
    const float cx = center.x;
    const float cy = center.y;
    std::vector<Point2f> points;
    points.reserve(4);
    points.emplace_back(cx - a * c + b * s, cy - a * s - b * c, isNormalized());
    points.emplace_back(cx + a * c + b * s, cy + a * s - b * c, isNormalized());
    points.emplace_back(cx + a * c - b * s, cy + a * s + b * c, isNormalized());
    points.emplace_back(cx - a * c - b * s, cy - a * s + b * c, isNormalized());
    return points;
}

std::array<float, 4> RotatedRect::getOuterRect() const {
    const auto points = getPoints();
    float minx = points[0].x, miny = points[0].y, maxx = points[0].x, maxy = points[0].y;
    for(std::size_t i = 1; i < points.size(); i++) {
        if(points[i].x < minx) minx = points[i].x;
        if(points[i].y < miny) miny = points[i].y;
        if(points[i].x > maxx) maxx = points[i].x;
        if(points[i].y > maxy) maxy = points[i].y;
    }
    return {minx, miny, maxx, maxy};
}

// Rotation has to happen in pixels, because x and y are scaled differently in normalized form. In
// a 1000x500 frame a normalized 0.2x0.2 rectangle is 200x100 pixels; turned by 90 degrees its box
// is 100x200 pixels, returned as 0.1x0.4. Pixel input ignores the frame size.
std::array<float, 4> RotatedRect::getOuterRectInFrame(std::uint32_t width, std::uint32_t height) const {
    if(!isNormalized()) return getOuterRect();
    auto outer = denormalize(width, height).getOuterRect();
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    return {outer[0] / w, outer[1] / h, outer[2] / w, outer[3] / h};
}

std::pair<Point2f, Size2f> RotatedRect::getOuterXYWH() const {
    const auto outer = getOuterRect();
    const bool normalized = isNormalized();
    return {Point2f(outer[0], outer[1], normalized), Size2f(outer[2] - outer[0], outer[3] - outer[1], normalized)};
}

// The box is symmetric about the rectangle's center, so this center matches the original one apart
// from rounding.
std::pair<Point2f, Size2f> RotatedRect::getOuterCXCYWH() const {
    const auto outer = getOuterRect();
    const bool normalized = isNormalized();
    return {Point2f((outer[0] + outer[2]) * 0.5f, (outer[1] + outer[3]) * 0.5f, normalized),
            Size2f(outer[2] - outer[0], outer[3] - outer[1], normalized)};
}

}  // namespace vnt
