#pragma once

#include <cstdint>

namespace vnt {

/**
 * Camera model of an image: the projection surface the image is rendered on,
 * together with the lens distortion applied on that surface.
 *
 * One value fixes projection and distortion together:
 * - Perspective: pinhole plane, Brown-Conrady distortion (k1, k2, p1, p2, k3,
 *   k4, k5, k6, s1, s2, s3, s4, taux, tauy).
 * - Fisheye: pinhole plane, Kannala-Brandt distortion (k1, k2, k3, k4).
 * - Equirectangular: sphere, no distortion.
 * - RadialDivision: pinhole plane, radial division distortion (k1, k2, k3; see
 *   frames/CameraProjection.hpp).
 * - Cylindrical: cylinder, no distortion.
 *
 * Empty or all-zero coefficients mean an undistorted image for the three
 * pinhole models, so Perspective without coefficients is a plain pinhole
 * camera. Pinhole models project a direction (x, y, z) onto the plane z = 1,
 * apply the model's distortion and map with u = fx * x' + cx,
 * v = fy * y' + cy (fx, fy focal lengths in pixels, (cx, cy) the principal
 * point). The panorama models carry no coefficients and map angles:
 * Equirectangular u = fx * atan2(x, z) + cx, v = fy * asin(y / sqrt(x^2 + y^2 + z^2)) + cy;
 * Cylindrical u = fx * atan2(x, z) + cx, v = fy * y / sqrt(x^2 + z^2) + cy, with
 * fx, fy the radius of the sphere or cylinder in pixels and (cx, cy) the pixel
 * the camera Z axis projects to. ImgTransformation stores this value as its
 * "distortion model" (getDistortionModel / setDistortionModel), a name older
 * than the panorama models.
 */
enum class CameraModel : std::int8_t { Perspective = 0,
                                       Fisheye = 1,
                                       Equirectangular = 2,
                                       RadialDivision = 3,
                                       Cylindrical = 4 };

}  // namespace vnt
