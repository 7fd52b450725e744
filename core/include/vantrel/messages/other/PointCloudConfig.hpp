#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "vantrel/core/common/CameraBoardSocket.hpp"
#include "vantrel/core/common/LengthUnit.hpp"
#include "vantrel/messages/Buffer.hpp"

namespace vnt {

/**
 * PointCloudConfig message. Carries point cloud output settings: whether the
 * cloud is organized, a transformation matrix applied to every output point,
 * the length unit of the coordinates and the target coordinate system.
 *
 * The target coordinate system is one of: the default (the reference camera
 * of the depth frame), another camera socket, or a housing coordinate system;
 * each either on the device owning the reference camera (empty device ID) or
 * on another device of the pipeline.
 */
class PointCloudConfig : public Buffer {
   public:
    enum class CoordinateSystemType : std::uint8_t {
        DEFAULT = 0,        ///< the reference camera of the depth frame
        CAMERA_SOCKET = 1,  ///< getTargetCameraSocket() is valid
        HOUSING = 2,        ///< getTargetHousingCS() is valid
    };
    using Matrix4f = std::array<std::array<float, 4>, 4>;
    using Matrix3f = std::array<std::array<float, 3>, 3>;

    PointCloudConfig() = default;
    ~PointCloudConfig() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::PointCloudConfig; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;
    std::string str() const;

    bool getOrganized() const { return lockedCopy(organized); }
    /**
     * Set whether the point cloud is organized: when true all width x height
     * points stay in the output, when false only points with z > 0 are emitted.
     */
    PointCloudConfig& setOrganized(bool organized);

    /// The row-major 4x4 matrix applied to every output point (identity by default).
    Matrix4f getTransformationMatrix() const { return lockedCopy(transformationMatrix); }
    /**
     * Set the 4x4 transformation matrix applied to every output point (identity
     * by default). A 3x3 matrix is a rotation (or any linear map) without
     * translation: it fills the upper-left block of the identity.
     */
    PointCloudConfig& setTransformationMatrix(const Matrix3f& matrix);
    PointCloudConfig& setTransformationMatrix(const Matrix4f& matrix);

    /// Unit of the output point coordinates.
    LengthUnit getLengthUnit() const { return lockedCopy(lengthUnit); }
    /// @throws std::invalid_argument for a value that names no length unit
    PointCloudConfig& setLengthUnit(LengthUnit unit);

    /**
     * Target: another camera socket of the device owning the reference camera
     * of the depth frame.
     * @throws std::invalid_argument for AUTO or a value that names no socket
     */
    PointCloudConfig& setTargetCoordinateSystem(CameraBoardSocket targetCamera);
    /**
     * Target: a housing coordinate system of the device owning the reference camera.
     * @throws std::invalid_argument for AUTO or a value that names no housing coordinate system
     */
    PointCloudConfig& setTargetCoordinateSystem(HousingCoordinateSystem housingCS);
    /**
     * Target: a camera socket of any device of the pipeline. When that device
     * differs from the one owning the reference camera of a depth frame, the
     * transformation between the two comes from the pipeline's multi-device
     * calibration, which has to connect both. An empty ID selects the device
     * owning the reference camera.
     */
    PointCloudConfig& setTargetCoordinateSystem(const std::string& targetDeviceId, CameraBoardSocket targetCamera);
    /// As above, with a housing coordinate system.
    PointCloudConfig& setTargetCoordinateSystem(const std::string& targetDeviceId, HousingCoordinateSystem housingCS);
    /// Deprecated: use setTargetCoordinateSystem(targetCamera).
    PointCloudConfig& setTargetCoordinateSystem(CameraBoardSocket targetCamera, bool useSpecTranslation);
    /// Deprecated: use setTargetCoordinateSystem(housingCS).
    PointCloudConfig& setTargetCoordinateSystem(HousingCoordinateSystem housingCS, bool useSpecTranslation);

    CoordinateSystemType getCoordinateSystemType() const { return lockedCopy(coordinateSystemType); }
    /// Valid when the type is CAMERA_SOCKET.
    CameraBoardSocket getTargetCameraSocket() const { return lockedCopy(targetCameraSocket); }
    /// Valid when the type is HOUSING.
    HousingCoordinateSystem getTargetHousingCS() const { return lockedCopy(targetHousingCS); }
    /// Device owning the target coordinate system; empty for the device owning the reference camera.
    std::string getTargetDeviceId() const { return lockedCopy(targetDeviceId); }
    bool getUseSpecTranslation() const { return lockedCopy(useSpecTranslation); }

   private:
    void target(const std::string& deviceId, CameraBoardSocket socket, bool specTranslation);
    void target(const std::string& deviceId, HousingCoordinateSystem housing, bool specTranslation);

    bool organized = false;
    Matrix4f transformationMatrix{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    LengthUnit lengthUnit = LengthUnit::MILLIMETER;
    CoordinateSystemType coordinateSystemType = CoordinateSystemType::DEFAULT;
    CameraBoardSocket targetCameraSocket = CameraBoardSocket::AUTO;
    HousingCoordinateSystem targetHousingCS = HousingCoordinateSystem::AUTO;
    bool useSpecTranslation = false;
    std::string targetDeviceId;
};

}  // namespace vnt
