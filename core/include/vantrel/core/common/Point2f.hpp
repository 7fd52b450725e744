#pragma once

namespace vnt {

/**
 * Point2f structure
 *
 * x and y coordinates that define a 2D point. The coordinates are either
 * normalized (fractions of an image's width and height) or absolute pixels.
 */
struct Point2f {
    float x = 0.0f;
    float y = 0.0f;
    bool normalized = false;     ///< the stated normalization, used when hasNormalized is true
    bool hasNormalized = false;  ///< whether normalized was stated explicitly

    Point2f() = default;
    Point2f(float x, float y) : x(x), y(y) {}
    Point2f(float x, float y, bool normalized) : x(x), y(y), normalized(normalized), hasNormalized(true) {}

    /**
     * Whether the point is normalized: the stated flag when there is one, else
     * inferred: a point whose coordinates are each exactly 0 or 1 is taken as
     * absolute; otherwise it is normalized when both lie in [0, 1].
     */
    bool isNormalized() const;
};

/// The normalization rule shared by points and sizes, for the pair (u, v).
bool inferNormalized(float u, float v);

inline bool Point2f::isNormalized() const {
    return hasNormalized ? normalized : inferNormalized(x, y);
}

inline bool inferNormalized(float u, float v) {
    auto corner = [](float value) { return value == 0.0f || value == 1.0f; };
    if(corner(u) && corner(v)) return false;
    auto unit = [](float value) { return value >= 0.0f && value <= 1.0f; };  // false for NaN
    return unit(u) && unit(v);
}

}  // namespace vnt
