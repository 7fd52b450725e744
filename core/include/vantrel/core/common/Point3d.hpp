#pragma once

namespace vnt {

/**
 * Point3d structure
 *
 * x,y,z coordinates that define a 3D point.
 */
struct Point3d {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    Point3d() = default;
    Point3d(double x, double y, double z) : x(x), y(y), z(z) {}
};

}  // namespace vnt
