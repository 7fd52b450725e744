#pragma once

namespace vnt {

/**
 * Quaterniond structure
 *
 * qx,qy,qz,qw coordinates that define a 3D point orientation. The default is
 * the identity rotation; values are stored as given, not normalised.
 */
struct Quaterniond {
    double qx = 0.0;
    double qy = 0.0;
    double qz = 0.0;
    double qw = 1.0;

    Quaterniond() = default;
    Quaterniond(double qx, double qy, double qz, double qw) : qx(qx), qy(qy), qz(qz), qw(qw) {}
};

}  // namespace vnt
