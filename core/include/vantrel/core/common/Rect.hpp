#pragma once

#include "vantrel/core/common/Point2f.hpp"
#include "vantrel/core/common/Size2f.hpp"

namespace vnt {

/**
 * Rect structure
 *
 * x,y coordinates together with width and height that define a rectangle.
 * Can be either normalized [0,1] or absolute representation.
 *
 * All arithmetic is single precision.
 */
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool normalized = false;     ///< the stated normalization, used when hasNormalized is true
    bool hasNormalized = false;  ///< whether normalized was stated explicitly

    Rect() = default;
    Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    Rect(float x, float y, float width, float height, bool normalized)
        : x(x), y(y), width(width), height(height), normalized(normalized), hasNormalized(true) {}
    /// From a top-left corner and a size; their own normalization flags are ignored.
    Rect(const Point2f& topLeft, const Size2f& size);
    Rect(const Point2f& topLeft, const Size2f& size, bool normalized);
    /// The rectangle spanned by two opposite corners, in any order; their flags are ignored.
    Rect(const Point2f& point1, const Point2f& point2);
    Rect(const Point2f& point1, const Point2f& point2, bool normalized);

    /// The top-left corner, flagged with isNormalized().
    Point2f topLeft() const;
    /// The bottom-right corner (x + width, y + height), flagged with isNormalized().
    Point2f bottomRight() const;
    /// The size, without a normalization flag.
    Size2f size() const;
    float area() const;
    /// True when width or height is not positive.
    bool empty() const;
    /// Left and top edges are inside, right and bottom edges outside.
    bool contains(const Point2f& point) const;
    /// The stated flag, else inferred: x + width <= 1 and y + height <= 1 (no lower bound).
    bool isNormalized() const;
    /**
     * Absolute rectangle for a frame of width x height: each value scaled and
     * rounded independently (halves away from zero). A rectangle that is not
     * normalized is returned unchanged.
     */
    Rect denormalize(int width, int height) const;
    /// Normalized rectangle for a frame of width x height; a normalized one is returned unchanged.
    Rect normalize(int width, int height) const;
};

}  // namespace vnt
