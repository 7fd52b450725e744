/*
 * Converts between a 4x4 homogeneous matrix and the forms callers use: translation, quaternion,
 * and roll, pitch and yaw. The constructors that take angles or a quaternion first build a 3x3
 * rotation and then place it beside the translation, while those that take a matrix store it
 * unchecked. The getters work from the stored matrix on each call, and the ones that return angles
 * or a quaternion go through a check that its upper-left block really is a rotation. Serialization
 * writes the raw matrix, so it does not depend on that check.
 */
#include "vantrel/messages/other/TransformData.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace vnt {

namespace pose {

// Normalises first, so a quaternion of any usable length gives a rotation: (0, 0, 2, 2) becomes z
// = w = 0.7071, whose matrix has the rows (0, -1, 0), (1, 0, 0), (0, 0, 1), a quarter turn about
// z.
Matrix3d rotationFromQuaternion(double qx, double qy, double qz, double qw) {
    const double norm = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    // The norm is not finite when a component is NaN or infinite, or when the squares overflow; a
    // zero norm would turn the divisions below into NaN.
    if(!std::isfinite(norm) || norm == 0.0) {
        throw std::invalid_argument(fmt::format("Quaternion ({}, {}, {}, {}) describes no rotation: it must be finite and non-zero", qx,
                                                qy, qz, qw));
    }
    const double x = qx / norm, y = qy / norm, z = qz / norm, w = qw / norm;
    return {{{1.0 - 2.0 * (y * y + z * z), 2.0 * (x * y - z * w), 2.0 * (x * z + y * w)},
             {2.0 * (x * y + z * w), 1.0 - 2.0 * (x * x + z * z), 2.0 * (y * z - x * w)},
             {2.0 * (x * z - y * w), 2.0 * (y * z + x * w), 1.0 - 2.0 * (x * x + y * y)}}};
}

// Angles are in radians. With yaw = pi/2 and the others 0, the first column is (0, 1, 0): the x
// axis turns onto y.
Matrix3d rotationFromEuler(double roll, double pitch, double yaw) {
    const double cr = std::cos(roll), sr = std::sin(roll);
    const double cp = std::cos(pitch), sp = std::sin(pitch);
    const double cy = std::cos(yaw), sy = std::sin(yaw);
    // Rz(yaw) * Ry(pitch) * Rx(roll)
    return {{{cy * cp, cy * sp * sr - sy * cr, cy * sp * cr + sy * sr},
             {sy * cp, sy * sp * sr + cy * cr, sy * sp * cr - cy * sr},
             {-sp, cp * sr, cp * cr}}};
}

// Expects an orthonormal matrix and does not check for one; callers do that with isRotation().
Quaterniond quaternionFromRotation(const Matrix3d& r) {
    // Shepperd's method: divide by the largest of the four candidates, so no
    // branch loses precision near 180-degree turns.
    double x = 0.0, y = 0.0, z = 0.0, w = 0.0;
    const double trace = r[0][0] + r[1][1] + r[2][2];
    // Comparing the trace with the diagonal finds the largest component without computing it: 4w²
    // = 1 + trace and 4x² = 1 + 2 * r[0][0] - trace, so w² >= x² exactly when trace >= r[0][0]. A
    // half turn about x, diag(1, -1, -1), has trace -1 and takes the next branch with s = 4, x =
    // 1, w = 0.
    if(trace >= r[0][0] && trace >= r[1][1] && trace >= r[2][2]) {
        // In each branch s is four times the chosen component, at least 2 for a rotation, so the
        // divisions are well conditioned. The clamp at 0 keeps rounding from feeding sqrt a
        // negative number.
        const double s = 2.0 * std::sqrt(std::max(0.0, 1.0 + trace));
        w = 0.25 * s;
        x = (r[2][1] - r[1][2]) / s;
        y = (r[0][2] - r[2][0]) / s;
        z = (r[1][0] - r[0][1]) / s;
    } else if(r[0][0] >= r[1][1] && r[0][0] >= r[2][2]) {
        const double s = 2.0 * std::sqrt(std::max(0.0, 1.0 + r[0][0] - r[1][1] - r[2][2]));
        w = (r[2][1] - r[1][2]) / s;
        x = 0.25 * s;
        y = (r[0][1] + r[1][0]) / s;
        z = (r[0][2] + r[2][0]) / s;
    } else if(r[1][1] >= r[2][2]) {
        const double s = 2.0 * std::sqrt(std::max(0.0, 1.0 + r[1][1] - r[0][0] - r[2][2]));
        w = (r[0][2] - r[2][0]) / s;
        x = (r[0][1] + r[1][0]) / s;
        y = 0.25 * s;
        z = (r[1][2] + r[2][1]) / s;
    } else {
        const double s = 2.0 * std::sqrt(std::max(0.0, 1.0 + r[2][2] - r[0][0] - r[1][1]));
        w = (r[1][0] - r[0][1]) / s;
        x = (r[0][2] + r[2][0]) / s;
        y = (r[1][2] + r[2][1]) / s;
        z = 0.25 * s;
    }
    // The input is orthonormal only within a tolerance, so the result is scaled back to unit
    // length. q and -q describe the same rotation; the sign picks the one with w >= 0.
    const double norm = std::sqrt(x * x + y * y + z * z + w * w);
    const double sign = w < 0.0 ? -1.0 : 1.0;
    return Quaterniond(sign * x / norm, sign * y / norm, sign * z / norm, sign * w / norm);
}

Point3d eulerFromRotation(const Matrix3d& r) {
    // r[0][0] and r[1][0] are cos(yaw) and sin(yaw) times cos(pitch), so their hypotenuse is
    // |cos(pitch)| and the pitch comes out between -pi/2 and pi/2.
    const double cosPitch = std::hypot(r[0][0], r[1][0]);
    const double pitch = std::atan2(-r[2][0], cosPitch);
    if(cosPitch > 1e-12) {
        return Point3d(std::atan2(r[2][1], r[2][2]), pitch, std::atan2(r[1][0], r[0][0]));
    }
    // Gimbal lock: roll and yaw turn about the same axis; report it all as yaw.
    return Point3d(0.0, pitch, std::atan2(-r[0][1], r[1][1]));
}

// Multiplies the matrix by its transpose and compares each element with the identity, within
// `tolerance`.
bool isRotation(const Matrix3d& r, double tolerance) {
    for(int i = 0; i < 3; ++i) {
        for(int j = 0; j < 3; ++j) {
            // A NaN would slip past the comparison below, because NaN > tolerance is false.
            if(!std::isfinite(r[i][j])) return false;
            const double dot = r[i][0] * r[j][0] + r[i][1] * r[j][1] + r[i][2] * r[j][2];
            if(std::fabs(dot - (i == j ? 1.0 : 0.0)) > tolerance) return false;
        }
    }
    // Orthonormal rows allow a determinant near 1 or -1. The sign rules out mirrorings such as
    // diag(1, 1, -1), which pass the loop above.
    const double det = r[0][0] * (r[1][1] * r[2][2] - r[1][2] * r[2][1]) - r[0][1] * (r[1][0] * r[2][2] - r[1][2] * r[2][0])
                       + r[0][2] * (r[1][0] * r[2][1] - r[1][1] * r[2][0]);
    return det > 0.0;
}

}  // namespace pose

namespace {

// Puts the rotation in the upper-left block and the translation in the last column. The first
// three elements of the bottom row are not written here and keep the values of a
// default-constructed Transform.
Transform poseTransform(double x, double y, double z, const pose::Matrix3d& r) {
    Transform t;
    for(int i = 0; i < 3; ++i) {
        for(int j = 0; j < 3; ++j) t.matrix[i][j] = r[i][j];
    }
    t.matrix[0][3] = x;
    t.matrix[1][3] = y;
    t.matrix[2][3] = z;
    t.matrix[3][3] = 1.0;
    return t;
}

}  // namespace

// Zero angles give the identity rotation, so a new message is the identity pose.
TransformData::TransformData() : transform(poseTransform(0.0, 0.0, 0.0, pose::rotationFromEuler(0.0, 0.0, 0.0))) {}

TransformData::TransformData(const Transform& transform) : transform(transform) {}

// Stored as given: a matrix with scale or shear is accepted here, and getRotationEuler() and
// getQuaternion() throw for it later.
TransformData::TransformData(const std::array<std::array<double, 4>, 4>& data) {
    transform.matrix = data;
}

// Throws std::invalid_argument for a zero or non-finite quaternion. The scalar part qw comes last.
TransformData::TransformData(double x, double y, double z, double qx, double qy, double qz, double qw)
    : transform(poseTransform(x, y, z, pose::rotationFromQuaternion(qx, qy, qz, qw))) {}

TransformData::TransformData(double x, double y, double z, double roll, double pitch, double yaw)
    : transform(poseTransform(x, y, z, pose::rotationFromEuler(roll, pitch, yaw))) {}

TransformData::~TransformData() = default;

// Returns a copy taken under the lock, so the conversions can work on it after the lock is
// released.
pose::Matrix3d TransformData::rotation() const {
    const auto guard = lock();
    pose::Matrix3d r{};
    for(int i = 0; i < 3; ++i) {
        for(int j = 0; j < 3; ++j) r[i][j] = transform.matrix[i][j];
    }
    return r;
}

// The tolerance of 1e-5 lets through a rotation whose elements were rounded to single precision.
pose::Matrix3d TransformData::checkedRotation() const {
    const pose::Matrix3d r = rotation();
    if(!pose::isRotation(r, 1e-5)) {
        throw std::runtime_error(
            "TransformData holds no rotation: the upper-left 3x3 block of its matrix is not orthonormal "
            "with determinant 1");
    }
    return r;
}

Point3d TransformData::getTranslation() const {
    const auto guard = lock();
    return Point3d(transform.matrix[0][3], transform.matrix[1][3], transform.matrix[2][3]);
}

Point3d TransformData::getRotationEuler() const {
    return pose::eulerFromRotation(checkedRotation());
}

Quaterniond TransformData::getQuaternion() const {
    return pose::quaternionFromRotation(checkedRotation());
}

void TransformData::writeTransform(nlohmann::json& out) const {
    nlohmann::json rows = nlohmann::json::array();
    for(const auto& row : transform.matrix) rows.push_back(nlohmann::json::array({row[0], row[1], row[2], row[3]}));
    out["transform"] = {{"matrix", std::move(rows)}};
}

void TransformData::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        writeTransform(j);
    });
}

std::string TransformData::str() const {
    const auto guard = lock();
    const Point3d t = getTranslation();
    const pose::Matrix3d r = rotation();
    // A matrix that is no rotation is printed in full instead of throwing, so any content can be
    // logged.
    if(pose::isRotation(r, 1e-5)) {
        const Quaterniond q = pose::quaternionFromRotation(r);
        return fmt::format("TransformData(x={}, y={}, z={}, qx={}, qy={}, qz={}, qw={})", t.x, t.y, t.z, q.qx, q.qy, q.qz, q.qw);
    }
    const auto& m = transform.matrix;
    return fmt::format("TransformData(matrix=[[{}, {}, {}, {}], [{}, {}, {}, {}], [{}, {}, {}, {}], [{}, {}, {}, {}]])", m[0][0],
                       m[0][1], m[0][2], m[0][3], m[1][0], m[1][1], m[1][2], m[1][3], m[2][0], m[2][1], m[2][2], m[2][3], m[3][0],
                       m[3][1], m[3][2], m[3][3]);
}

}  // namespace vnt
