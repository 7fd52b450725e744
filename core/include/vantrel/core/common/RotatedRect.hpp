#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "vantrel/core/common/Point2f.hpp"
#include "vantrel/core/common/Rect.hpp"
#include "vantrel/core/common/Size2f.hpp"

namespace vnt {

/**
 * RotatedRect structure
 *
 * A rectangle given by its center, its full size and a rotation in degrees.
 * For the angle t the width axis points along (cos t, sin t): with y pointing
 * down a positive angle turns clockwise. The center and the size must agree on
 * normalization; operations that need it raise std::runtime_error when they
 * do not.
 */
struct RotatedRect {
    Point2f center;
    Size2f size;
    float angle = 0.0f;  ///< degrees

    RotatedRect() = default;
    /// @throws std::runtime_error when center and size have mixed normalization
    RotatedRect(const Point2f& center, const Size2f& size, float angle);
    /// The rotated form of an axis-aligned rectangle; center and size carry its normalization.
    explicit RotatedRect(const Rect& rect, float angle = 0.0f);

    /// @throws std::runtime_error when center and size have mixed normalization
    bool isNormalized() const;

    /**
     * Normalize the rotated rectangle for a frame of width x height. A normalized
     * rectangle is returned unchanged.
     * @throws std::runtime_error when width or height is 0, or on mixed normalization
     */
    RotatedRect normalize(std::uint32_t width, std::uint32_t height) const;

    /**
     * Denormalize the rotated rectangle for a frame of width x height (no
     * rounding). An absolute rectangle is returned unchanged unless force is set,
     * which scales without evaluating normalization.
     * @throws std::runtime_error when width or height is 0, or on mixed normalization
     */
    RotatedRect denormalize(std::uint32_t width, std::uint32_t height, bool force = false) const;

    /**
     * Get the 4 corner points of the rotated rectangle: at angle 0 the top-left,
     * top-right, bottom-right and bottom-left corners.
     *
     * For a normalized rectangle the result is geometrically right only when the
     * angle is 0 or 180 degrees or the frame is square; otherwise denormalize
     * first or use getOuterRectInFrame.
     */
    std::vector<Point2f> getPoints() const;

    /**
     * Returns the outer non-rotated rectangle as [minx, miny, maxx, maxy].
     *
     * For a normalized rectangle the result is geometrically right only when the
     * angle is 0 or 180 degrees or the frame is square; otherwise denormalize
     * first or use getOuterRectInFrame.
     */
    std::array<float, 4> getOuterRect() const;

    /**
     * The outer non-rotated rectangle [minx, miny, maxx, maxy] computed in the
     * pixels of a width x height frame, so that it is right for any angle; for a
     * normalized rectangle the result is normalized again.
     */
    std::array<float, 4> getOuterRectInFrame(std::uint32_t width, std::uint32_t height) const;

    /**
     * The outer rectangle in COCO format (xmin, ymin, width, height).
     *
     * For a normalized rectangle the result is geometrically right only when the
     * angle is 0 or 180 degrees or the frame is square; otherwise denormalize
     * first or use getOuterRectInFrame.
     */
    std::pair<Point2f, Size2f> getOuterXYWH() const;

    /**
     * The outer rectangle in YOLO format (xcenter, ycenter, width, height).
     *
     * For a normalized rectangle the result is geometrically right only when the
     * angle is 0 or 180 degrees or the frame is square; otherwise denormalize
     * first or use getOuterRectInFrame.
     */
    std::pair<Point2f, Size2f> getOuterCXCYWH() const;
};

}  // namespace vnt
