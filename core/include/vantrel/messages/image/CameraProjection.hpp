#pragma once

#include <array>
#include <optional>
#include <vector>

#include "vantrel/core/common/CameraModel.hpp"

namespace vnt {

/**
 * The projection of a camera model between viewing directions and "model
 * coordinates": the 2D point that the intrinsic matrix K then maps to a pixel
 * (pixel = K * (u, v, 1)). See CameraModel.hpp for the models:
 * - Perspective, Fisheye, RadialDivision: (u, v) is the distorted point on the
 *   plane z = 1; with empty or all-zero coefficients the plain pinhole
 *   projection (x / z, y / z). A pinhole camera sees only directions with z > 0.
 * - Equirectangular: (u, v) = (atan2(x, z), asin(y / |d|)), every direction seen.
 * - Cylindrical: (u, v) = (atan2(x, z), y / sqrt(x^2 + z^2)), every direction
 *   but the cylinder's axis seen.
 *
 * Distortion coefficients:
 * - Perspective (Brown-Conrady, OpenCV's order): k1, k2, p1, p2, k3, k4, k5,
 *   k6, s1, s2, s3, s4, taux, tauy; missing ones are 0. A tilted sensor
 *   (taux or tauy not 0) is not supported.
 * - Fisheye (Kannala-Brandt): k1, k2, k3, k4 on the angle from the axis, so a
 *   fisheye sees directions up to the angle where its distortion turns back.
 * - RadialDivision: k1, k2, k3; the undistorted point is the distorted one
 *   divided by 1 + k1 r^2 + k2 r^4 + k3 r^6, r the distorted point's distance
 *   from the centre.
 * - Equirectangular, Cylindrical: none; coefficients are ignored.
 *
 * Undistortion of the Brown-Conrady and radial-division models is solved
 * numerically (Newton's method); a point where it does not converge has no
 * direction.
 */
class CameraProjection {
   public:
    /// @throws std::runtime_error for a tilted Perspective sensor or an unknown model value
    CameraProjection(CameraModel model, std::vector<float> coefficients);

    /// Model coordinates of a direction; empty when the camera cannot see it.
    std::optional<std::array<double, 2>> project(double x, double y, double z) const;
    /// A direction (not of unit length) seen at the model coordinates; empty when there is none.
    std::optional<std::array<double, 3>> unproject(double u, double v) const;

    /// Whether the model distorts the pinhole plane (a pinhole model with a non-zero coefficient).
    bool isDistorted() const { return distorted; }
    /// Whether the camera sees only directions in front of it (z > 0).
    bool isPinhole() const;

   private:
    std::array<double, 2> distortPlane(double x, double y) const;

    CameraModel model;
    std::array<double, 14> k{};
    bool distorted = false;
};

}  // namespace vnt
