/*
 * Adds a velocity to a transform message. The metadata holds it as a three-element array next to
 * the transform's fields, and str splices it into the text of the base class.
 */
#include "vantrel/messages/other/Odometry.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace vnt {

Odometry::Odometry(double x, double y, double z, double qx, double qy, double qz, double qw, const Point3d& velocity)
    : TransformData(x, y, z, qx, qy, qz, qw), velocity(velocity) {}

Odometry::~Odometry() = default;

void Odometry::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        writeTransform(j);
        j["velocity"] = nlohmann::json::array({velocity.x, velocity.y, velocity.z});
    });
}

std::string Odometry::str() const {
    const auto guard = lock();
    std::string pose = TransformData::str();
    // "TransformData(...)" -> "Odometry(..., velocity=(x, y, z))"
    pose = pose.substr(pose.find('(') + 1);
    // Removes the closing bracket so that velocity lands inside the pair. This relies on the base
    // text ending with that bracket.
    pose.pop_back();
    return fmt::format("Odometry({}, velocity=({}, {}, {}))", pose, velocity.x, velocity.y, velocity.z);
}

}  // namespace vnt
