#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "vantrel/core/common/Point3d.hpp"
#include "vantrel/core/common/Quaterniond.hpp"
#include "vantrel/messages/Buffer.hpp"

namespace vnt {

/// A 4x4 homogeneous transformation; the outer index is the row. All zeros by default.
struct Transform {
    std::array<std::array<double, 4>, 4> matrix{};
};

/**
 * Rotations of poses, in one convention used throughout:
 *
 * - A pose maps points of the body frame into the reference frame:
 *   p_ref = R p_body + t, with the homogeneous matrix [R t; 0 0 0 1].
 * - Quaternions are Hamilton quaternions (qx, qy, qz, qw), qw the scalar part.
 *   Any non-zero quaternion is accepted and normalised; results are unit
 *   quaternions with qw >= 0 (q and -q are the same rotation).
 * - Euler angles are roll, pitch, yaw in radians, rotations about the fixed
 *   X, Y and Z axes applied in that order: R = Rz(yaw) Ry(pitch) Rx(roll).
 *   Results lie in roll, yaw in [-pi, pi] and pitch in [-pi/2, pi/2]; at
 *   pitch = +-pi/2 (gimbal lock) roll is 0 and the whole turn about the
 *   vertical axis is reported as yaw.
 */
namespace pose {

using Matrix3d = std::array<std::array<double, 3>, 3>;

/// @throws std::invalid_argument when the quaternion is zero or not finite
Matrix3d rotationFromQuaternion(double qx, double qy, double qz, double qw);
Matrix3d rotationFromEuler(double roll, double pitch, double yaw);
/// The rotation of R as a unit quaternion with qw >= 0.
Quaterniond quaternionFromRotation(const Matrix3d& rotation);
/// The rotation of R as (roll, pitch, yaw) in the x, y and z of the result.
Point3d eulerFromRotation(const Matrix3d& rotation);
/// Whether R is a rotation: orthonormal and right-handed, within `tolerance` per element.
bool isRotation(const Matrix3d& rotation, double tolerance = 1e-6);

}  // namespace pose

/**
 * TransformData message. Carries transform in x,y,z,qx,qy,qz,qw format.
 * The transform is a pose (see vnt::pose for the rotation convention).
 */
class TransformData : public Buffer {
   public:
    /// The identity pose.
    TransformData();
    explicit TransformData(const Transform& transform);
    explicit TransformData(const std::array<std::array<double, 4>, 4>& data);
    /**
     * A translation and a rotation quaternion (normalised).
     * @throws std::invalid_argument when the quaternion is zero or not finite
     */
    TransformData(double x, double y, double z, double qx, double qy, double qz, double qw);
    /// A translation and Euler angles in radians (see vnt::pose).
    TransformData(double x, double y, double z, double roll, double pitch, double yaw);
    TransformData(const TransformData&) = default;
    TransformData& operator=(const TransformData&) = default;
    ~TransformData() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::TransformData; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    /// The translation: the last column of the matrix.
    Point3d getTranslation() const;
    /**
     * The rotation as (roll, pitch, yaw) in radians in x, y, z (see vnt::pose).
     * @throws std::runtime_error when the upper-left 3x3 block is not a rotation
     */
    Point3d getRotationEuler() const;
    /**
     * The rotation as a unit quaternion with qw >= 0.
     * @throws std::runtime_error when the upper-left 3x3 block is not a rotation
     */
    Quaterniond getQuaternion() const;

    /// Text form: translation and quaternion (or the raw matrix when it holds no rotation).
    std::string str() const;

    Transform transform;

   protected:
    void writeTransform(nlohmann::json& out) const;
    pose::Matrix3d rotation() const;
    pose::Matrix3d checkedRotation() const;
};

}  // namespace vnt
