/*
 * Holds the options for producing a point cloud and writes them as metadata and text. Enumeration
 * values given to the setters are range-checked before they are stored and are later written as
 * integers. The setTargetCoordinateSystem overloads all end in one of the two target methods,
 * which select a camera socket or a housing point and reset the other kind to AUTO. The
 * public-style setters return the object, so calls can be chained.
 */
#include "vantrel/messages/other/PointCloudConfig.hpp"

#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace vnt {

namespace {

// Values come from Python enumeration objects, which can be built from any integer.
void checkSocket(CameraBoardSocket socket) {
    // Accepts -1 up to CAM_J, so -2 throws. The test is a plain range and fits as long as CAM_J
    // stays the largest enumerator.
    const auto v = static_cast<std::int32_t>(socket);
    if(v < -1 || v > static_cast<std::int32_t>(CameraBoardSocket::CAM_J)) {
        throw std::invalid_argument(fmt::format("{} is not a CameraBoardSocket", v));
    }
}

// Same range test as checkSocket, with IMU as the upper end; a new enumerator above IMU would be
// refused until the limit is moved.
void checkHousing(HousingCoordinateSystem housing) {
    const auto v = static_cast<std::int32_t>(housing);
    if(v < -1 || v > static_cast<std::int32_t>(HousingCoordinateSystem::IMU)) {
        throw std::invalid_argument(fmt::format("{} is not a HousingCoordinateSystem", v));
    }
}

}  // namespace

PointCloudConfig::~PointCloudConfig() = default;

void PointCloudConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        j["organized"] = organized;
        j["transformationMatrix"] = transformationMatrix;
        j["lengthUnit"] = static_cast<std::int32_t>(lengthUnit);
        j["coordinateSystemType"] = static_cast<std::int32_t>(coordinateSystemType);
        j["targetCameraSocket"] = static_cast<std::int32_t>(targetCameraSocket);
        j["targetHousingCS"] = static_cast<std::int32_t>(targetHousingCS);
        j["useSpecTranslation"] = useSpecTranslation;
        j["targetDeviceId"] = targetDeviceId;
    });
}

std::string PointCloudConfig::str() const {
    const auto guard = lock();
    const auto& m = transformationMatrix;
    // Placeholders are filled by position, so arguments and text must stay in the same order. The
    // matrix is listed row by row.
    return fmt::format(
        "PointCloudConfig(organized={}, transformationMatrix=[[{}, {}, {}, {}], [{}, {}, {}, {}], [{}, {}, {}, {}], [{}, {}, {}, {}]], "
        "lengthUnit={}, coordinateSystemType={}, targetCameraSocket={}, targetHousingCS={}, targetDeviceId='{}', "
        "useSpecTranslation={})",
        organized, m[0][0], m[0][1], m[0][2], m[0][3], m[1][0], m[1][1], m[1][2], m[1][3], m[2][0], m[2][1], m[2][2], m[2][3], m[3][0],
        m[3][1], m[3][2], m[3][3], static_cast<std::int32_t>(lengthUnit), static_cast<std::int32_t>(coordinateSystemType),
        static_cast<std::int32_t>(targetCameraSocket), static_cast<std::int32_t>(targetHousingCS), targetDeviceId, useSpecTranslation);
}

PointCloudConfig& PointCloudConfig::setOrganized(bool value) {
    const auto guard = lock();
    organized = value;
    return *this;
}

PointCloudConfig& PointCloudConfig::setTransformationMatrix(const Matrix3f& matrix) {
    const auto guard = lock();
    // The 3x3 matrix fills the upper left corner of a 4x4 one. Entry [1][2] keeps its place, while
    // [0][3], [1][3] and [2][3] stay 0 and [3][3] stays 1, so any translation from an earlier
    // matrix is dropped.
    Matrix4f full{{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 1}}};
    for(int i = 0; i < 3; ++i) {
        for(int j = 0; j < 3; ++j) full[i][j] = matrix[i][j];
    }
    transformationMatrix = full;
    return *this;
}

// Stores all sixteen values as given, including the last row, which isn't checked.
PointCloudConfig& PointCloudConfig::setTransformationMatrix(const Matrix4f& matrix) {
    const auto guard = lock();
    transformationMatrix = matrix;
    return *this;
}

PointCloudConfig& PointCloudConfig::setLengthUnit(LengthUnit unit) {
    const auto guard = lock();
    const auto v = static_cast<std::int32_t>(unit);
    // Unlike the socket and housing checks, the lower end here is 0, so -1 throws. The test
    // precedes the assignment, so a refused value leaves the old unit in place.
    if(v < 0 || v > static_cast<std::int32_t>(LengthUnit::CUSTOM)) throw std::invalid_argument(fmt::format("{} is not a LengthUnit", v));
    lengthUnit = unit;
    return *this;
}

void PointCloudConfig::target(const std::string& deviceId, CameraBoardSocket socket, bool specTranslation) {
    const auto guard = lock();
    // Checked before the first assignment: a bad socket throws while the previous target is still
    // complete.
    checkSocket(socket);
    coordinateSystemType = CoordinateSystemType::CAMERA_SOCKET;
    targetCameraSocket = socket;
    // Clears a housing target from an earlier call, so the stored pair agrees with
    // coordinateSystemType.
    targetHousingCS = HousingCoordinateSystem::AUTO;
    targetDeviceId = deviceId;
    useSpecTranslation = specTranslation;
}

// Mirror of the camera version: here the housing value is kept and the camera socket goes back to
// AUTO. The five fields change together under one lock.
void PointCloudConfig::target(const std::string& deviceId, HousingCoordinateSystem housing, bool specTranslation) {
    const auto guard = lock();
    checkHousing(housing);
    coordinateSystemType = CoordinateSystemType::HOUSING;
    targetCameraSocket = CameraBoardSocket::AUTO;
    targetHousingCS = housing;
    targetDeviceId = deviceId;
    useSpecTranslation = specTranslation;
}

// The shorter overloads replace all target fields too, so a device id or translation flag from an
// earlier call doesn't survive.
PointCloudConfig& PointCloudConfig::setTargetCoordinateSystem(CameraBoardSocket targetCamera) {
    target("", targetCamera, false);
    return *this;
}

PointCloudConfig& PointCloudConfig::setTargetCoordinateSystem(HousingCoordinateSystem housingCS) {
    target("", housingCS, false);
    return *this;
}

// Names a device but has no translation argument, so useSpecTranslation becomes false.
PointCloudConfig& PointCloudConfig::setTargetCoordinateSystem(const std::string& targetDeviceId, CameraBoardSocket targetCamera) {
    target(targetDeviceId, targetCamera, false);
    return *this;
}

PointCloudConfig& PointCloudConfig::setTargetCoordinateSystem(const std::string& targetDeviceId, HousingCoordinateSystem housingCS) {
    target(targetDeviceId, housingCS, false);
    return *this;
}

// Passes the caller's flag on to target, which applies the same socket check as for the other
// overloads.
PointCloudConfig& PointCloudConfig::setTargetCoordinateSystem(CameraBoardSocket targetCamera, bool useSpecTranslation) {
    target("", targetCamera, useSpecTranslation);
    return *this;
}

PointCloudConfig& PointCloudConfig::setTargetCoordinateSystem(HousingCoordinateSystem housingCS, bool useSpecTranslation) {
    target("", housingCS, useSpecTranslation);
    return *this;
}

}  // namespace vnt
