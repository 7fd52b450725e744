#pragma once

#include "vantrel/core/common/Point3d.hpp"
#include "vantrel/messages/other/TransformData.hpp"

namespace vnt {

/**
 * Odometry message: the pose of a tracked body (the TransformData part) and
 * its linear velocity, in metres per second, in the reference coordinate
 * system of the pose's translation.
 */
class Odometry : public TransformData {
   public:
    /// An identity pose and zero velocity.
    Odometry() = default;
    /// @throws std::invalid_argument when the quaternion is zero or not finite
    Odometry(double x, double y, double z, double qx, double qy, double qz, double qw, const Point3d& velocity);
    Odometry(const Odometry&) = default;
    Odometry& operator=(const Odometry&) = default;
    ~Odometry() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::Odometry; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    std::string str() const;

    Point3d velocity;
};

}  // namespace vnt
