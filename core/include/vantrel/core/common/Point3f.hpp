#pragma once

#include <type_traits>

namespace vnt {

/**
 * Point3f structure
 *
 * x,y,z coordinates that define a 3D point. Other subsystems read arrays of
 * these as packed triples of 32-bit floats, so the layout is fixed.
 */
struct Point3f {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Point3f() = default;
    Point3f(float x, float y, float z) : x(x), y(y), z(z) {}
};

static_assert(sizeof(Point3f) == 12 && std::is_standard_layout_v<Point3f>, "Point3f is read as 12 packed bytes");

}  // namespace vnt
