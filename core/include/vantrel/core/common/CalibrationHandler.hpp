#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "vantrel/core/common/CalibrationRecords.hpp"
#include "vantrel/core/common/CameraBoardSocket.hpp"
#include "vantrel/core/common/LengthUnit.hpp"
#include "vantrel/core/common/Point2f.hpp"
#include "vantrel/core/common/Size2f.hpp"

namespace vnt {

/// The record in the calibration JSON form (the layout eepromToJson writes).
nlohmann::json eepromDataToJson(const EepromData& data);
/**
 * The record from its calibration JSON form. Keys that are missing keep their
 * defaults; a value of the wrong type or outside its field's range is refused.
 * @throws std::invalid_argument naming the offending key
 */
EepromData eepromDataFromJson(const nlohmann::json& json);

/// Rectification of a stereo pair as OpenCV's stereo rectification computes it.
struct StereoRectificationResult {
    CameraBoardSocket left = CameraBoardSocket::AUTO;
    CameraBoardSocket right = CameraBoardSocket::AUTO;
    std::vector<std::vector<float>> rotationLeft;      ///< R1, 3x3
    std::vector<std::vector<float>> rotationRight;     ///< R2, 3x3
    std::vector<std::vector<float>> projectionLeft;    ///< P1, 3x4
    std::vector<std::vector<float>> projectionRight;   ///< P2, 3x4
    std::vector<std::vector<float>> disparityToDepth;  ///< Q, 4x4
};

/**
 * CalibrationHandler is an interface to read/load/write structured calibration
 * and device data. It holds exactly one calibration record; copies are deep.
 *
 * Extrinsics form a forest of links: each camera's record links it to at most
 * one other camera (toCameraSocket; AUTO for none). A camera without a link is
 * a calibration origin. Transformations map points: p_target = R p + t, with
 * translations stored in centimetres.
 */
class CalibrationHandler {
   public:
    CalibrationHandler() = default;
    /**
     * A handler holding the record.
     * @param validateExtrinsics check the extrinsics links for loops and links to
     *        missing cameras; unset means no check (records come from a device)
     * @throws std::runtime_error when the check is asked for and fails
     */
    explicit CalibrationHandler(EepromData eepromData, std::optional<bool> validateExtrinsics = std::nullopt);
    /**
     * From a calibration JSON file written by the calibration procedure.
     * @param validateExtrinsics unset means checked
     * @throws std::runtime_error when the file cannot be read or parsed,
     *         std::invalid_argument for a malformed record
     */
    explicit CalibrationHandler(const std::filesystem::path& eepromDataPath, std::optional<bool> validateExtrinsics = std::nullopt);
    /**
     * The first-generation binary calibration file with a board configuration.
     * @throws std::runtime_error always: the format is not supported
     */
    CalibrationHandler(const std::filesystem::path& calibrationDataPath,
                       const std::filesystem::path& boardConfigPath,
                       std::optional<bool> validateExtrinsics = std::nullopt);

    /// A handler from the record in JSON form (unset validateExtrinsics means checked).
    static CalibrationHandler fromJson(const nlohmann::json& eepromDataJson, std::optional<bool> validateExtrinsics = std::nullopt);

    /// Get the Eeprom Data object: a copy of the held record.
    EepromData getEepromData() const;

    /// True when the record's version is at least 4 and it holds at least one camera.
    bool hasCalibrationData() const;
    /// True when hasCalibrationData() and the record holds the camera.
    bool hasCameraCalibration(CameraBoardSocket cameraId) const;

    // --- intrinsics ------------------------------------------------------
    /**
     * Intrinsics for an image resized to resizeWidth x resizeHeight (-1: as
     * calibrated; one -1 keeps the calibrated aspect ratio) and then cropped to
     * the rectangle from topLeftPixelId to bottomRightPixelId (both (0, 0): no
     * crop). With keepAspectRatio the image is scaled by the larger of the two
     * ratios and the other side is cropped evenly on both ends.
     */
    std::vector<std::vector<float>> getCameraIntrinsics(CameraBoardSocket cameraId,
                                                        int resizeWidth = -1,
                                                        int resizeHeight = -1,
                                                        Point2f topLeftPixelId = Point2f(),
                                                        Point2f bottomRightPixelId = Point2f(),
                                                        bool keepAspectRatio = true) const;
    std::vector<std::vector<float>> getCameraIntrinsics(CameraBoardSocket cameraId,
                                                        Size2f destShape,
                                                        Point2f topLeftPixelId = Point2f(),
                                                        Point2f bottomRightPixelId = Point2f(),
                                                        bool keepAspectRatio = true) const;
    std::vector<std::vector<float>> getCameraIntrinsics(CameraBoardSocket cameraId,
                                                        std::tuple<int, int> destShape,
                                                        Point2f topLeftPixelId = Point2f(),
                                                        Point2f bottomRightPixelId = Point2f(),
                                                        bool keepAspectRatio = true) const;
    /// The intrinsics as calibrated, with the width and height they were calibrated at.
    std::tuple<std::vector<std::vector<float>>, int, int> getDefaultIntrinsics(CameraBoardSocket cameraId) const;
    int getSourceWidth(CameraBoardSocket cameraId) const;
    int getSourceHeight(CameraBoardSocket cameraId) const;
    /// Distortion coefficients: 14 for Perspective, 4 for Fisheye (padded with zeros), as stored otherwise.
    std::vector<float> getDistortionCoefficients(CameraBoardSocket cameraId) const;
    /**
     * Horizontal field of view in degrees: the datasheet value, or computed from
     * the intrinsics (focal length and width) through the camera's model.
     */
    float getFov(CameraBoardSocket cameraId, bool useSpec = true) const;
    std::uint8_t getLensPosition(CameraBoardSocket cameraId) const;
    CameraModel getDistortionModel(CameraBoardSocket cameraId) const;
    /// The lowest socket present. @throws std::runtime_error without cameras
    CameraBoardSocket getCameraWithLowestId() const;

    // --- extrinsics ------------------------------------------------------
    /// 4x4 transformation from srcCamera to dstCamera along the extrinsics links.
    std::vector<std::vector<float>> getCameraExtrinsics(CameraBoardSocket srcCamera,
                                                        CameraBoardSocket dstCamera,
                                                        bool useSpecTranslation = false,
                                                        LengthUnit unit = LengthUnit::CENTIMETER) const;
    /**
     * 4x4 transformation from the camera to its calibration origin (the camera
     * at the end of its chain of links); originSocket receives that camera.
     */
    std::vector<std::vector<float>> getExtrinsicsToOrigin(CameraBoardSocket cameraId, bool useSpecTranslation, CameraBoardSocket& originSocket) const;
    /**
     * 4x4 transformation from the camera into a housing coordinate system.
     * CAM_x: that camera's frame; IMU: the IMU's; VESA_x: the housing reference
     * frame, to which housingExtrinsics links a camera; FRONT_CAM_x: camera x's
     * frame moved along its optical axis onto the front plane (z = 0) of the
     * housing reference frame.
     */
    std::vector<std::vector<float>> getHousingCalibration(CameraBoardSocket srcCamera,
                                                          HousingCoordinateSystem housingCS,
                                                          bool useSpecTranslation = true,
                                                          LengthUnit unit = LengthUnit::CENTIMETER) const;
    std::vector<float> getCameraTranslationVector(CameraBoardSocket srcCamera,
                                                  CameraBoardSocket dstCamera,
                                                  bool useSpecTranslation = true,
                                                  LengthUnit unit = LengthUnit::CENTIMETER) const;
    std::vector<std::vector<float>> getCameraRotationMatrix(CameraBoardSocket srcCamera, CameraBoardSocket dstCamera) const;
    float getBaselineDistance(CameraBoardSocket cam1 = CameraBoardSocket::CAM_C,
                              CameraBoardSocket cam2 = CameraBoardSocket::CAM_B,
                              bool useSpecTranslation = true,
                              LengthUnit unit = LengthUnit::CENTIMETER) const;
    std::vector<std::vector<float>> getCameraToImuExtrinsics(CameraBoardSocket cameraId,
                                                             bool useSpecTranslation = false,
                                                             LengthUnit unit = LengthUnit::CENTIMETER) const;
    std::vector<std::vector<float>> getImuToCameraExtrinsics(CameraBoardSocket cameraId,
                                                             bool useSpecTranslation = false,
                                                             LengthUnit unit = LengthUnit::CENTIMETER) const;

    // --- stereo ----------------------------------------------------------
    std::vector<std::vector<float>> getStereoRightRectificationRotation() const;
    std::vector<std::vector<float>> getStereoLeftRectificationRotation() const;
    CameraBoardSocket getStereoLeftCameraId() const;
    CameraBoardSocket getStereoRightCameraId() const;
    /**
     * Rectification of the pair (left, right) computed with OpenCV's stereo
     * rectification (fisheye variant for Fisheye cameras) from both cameras'
     * intrinsics and distortion at the left camera's calibrated size and the
     * extrinsics between them.
     */
    StereoRectificationResult computeStereoRectification(CameraBoardSocket left, CameraBoardSocket right, bool useSpecTranslation = false) const;
    /// Computes the pair's rectification and stores it as the stereo pair (left, right).
    void rectifyStereoPair(CameraBoardSocket left, CameraBoardSocket right, bool useSpecTranslation = false);
    /**
     * The rectifying homographies of the stored pair: left K_right R_left
     * K_left^-1, right K_right R_right K_right^-1.
     */
    std::pair<std::vector<std::vector<float>>, std::vector<std::vector<float>>> getStereoRectificationHomographies() const;

    // --- IMU -------------------------------------------------------------
    std::vector<std::vector<float>> getAccelerometerCalibration() const;
    std::vector<std::vector<float>> getGyroscopeCalibration() const;
    ImuNoiseParameters getImuNoiseParameters() const;
    ImuCalibrationParams getImuParameters() const;

    // --- files and JSON --------------------------------------------------
    /// Writes the record as JSON; false when the file cannot be written.
    bool eepromToJsonFile(const std::filesystem::path& destPath) const;
    nlohmann::json eepromToJson() const;

    // --- setters ---------------------------------------------------------
    void setBoardInfo(std::string boardName, std::string boardRev);
    /// Board information of a version 7 record; batchName is deprecated and ignored (a warning is logged when it is not empty).
    void setBoardInfo(std::string productName,
                      std::string boardName,
                      std::string boardRev,
                      std::string boardConf,
                      std::string hardwareConf,
                      std::string batchName,
                      std::uint64_t batchTime,
                      std::uint32_t boardOptions,
                      std::string boardCustom = "");
    void setBoardInfo(std::string deviceName,
                      std::string productName,
                      std::string boardName,
                      std::string boardRev,
                      std::string boardConf,
                      std::string hardwareConf,
                      std::string batchName,
                      std::uint64_t batchTime,
                      std::uint32_t boardOptions,
                      std::string boardCustom = "");
    void setDeviceName(std::string deviceName);
    void setProductName(std::string productName);
    void setCameraIntrinsics(CameraBoardSocket cameraId, std::vector<std::vector<float>> intrinsics, Size2f frameSize);
    void setCameraIntrinsics(CameraBoardSocket cameraId, std::vector<std::vector<float>> intrinsics, int width, int height);
    void setCameraIntrinsics(CameraBoardSocket cameraId, std::vector<std::vector<float>> intrinsics, std::tuple<int, int> frameSize);
    void setDistortionCoefficients(CameraBoardSocket cameraId, std::vector<float> distortionCoefficients);
    void setFov(CameraBoardSocket cameraId, float hfov);
    void setLensPosition(CameraBoardSocket cameraId, std::uint8_t lensPosition);
    void setCameraType(CameraBoardSocket cameraId, CameraModel cameraModel);
    /// Links srcCameraId to destCameraId (translations in centimetres).
    void setCameraExtrinsics(CameraBoardSocket srcCameraId,
                             CameraBoardSocket destCameraId,
                             std::vector<std::vector<float>> rotationMatrix,
                             std::vector<float> translation,
                             std::vector<float> specTranslation = {0.0f, 0.0f, 0.0f});
    /// Overwrites rotation and translation of the existing link from srcCameraId to destCameraId.
    void updateCameraExtrinsics(CameraBoardSocket srcCameraId,
                                CameraBoardSocket destCameraId,
                                std::vector<std::vector<float>> rotationMatrix,
                                std::vector<float> translation);
    /// Links the IMU to destCameraId (translations in centimetres).
    void setImuExtrinsics(CameraBoardSocket destCameraId,
                          std::vector<std::vector<float>> rotationMatrix,
                          std::vector<float> translation,
                          std::vector<float> specTranslation = {0.0f, 0.0f, 0.0f});
    void setStereoLeft(CameraBoardSocket cameraId, std::vector<std::vector<float>> rectifiedRotation);
    void setStereoRight(CameraBoardSocket cameraId, std::vector<std::vector<float>> rectifiedRotation);
    void setAccelerometerCalibration(std::vector<std::vector<float>> calibration);
    void setGyroscopeCalibration(std::vector<std::vector<float>> calibration);
    void setImuParameters(ImuCalibrationParams imuParameters);

    // --- validation ------------------------------------------------------
    /// Walks the links from the left camera: true when every camera reaches one origin and no loop exists.
    bool validateCameraArray() const;
    /**
     * Every problem of the record, one text each: loops and dangling links,
     * cameras without a common origin, malformed intrinsics, rotations and
     * distortion, a stereo pair or IMU link naming a missing camera.
     */
    std::vector<std::string> validationErrors() const;
    /// The extrinsics problems alone (loops, links to missing cameras).
    std::vector<std::string> extrinsicsErrors() const;
    /// @throws std::runtime_error listing every problem when throwOnError is set and there is one
    void validateCalibrationHandler(bool throwOnError = true) const;

   protected:
    const CameraInfo& camera(CameraBoardSocket cameraId) const;
    CameraInfo& cameraForWrite(CameraBoardSocket cameraId);
    void checkExtrinsics(std::optional<bool> validateExtrinsics, bool checkByDefault) const;

    EepromData eepromData;
};

/**
 * Single-camera calibration of a camera board assembly (CBA), read from or
 * written to the assembly's own EEPROM. The record keeps the layout of
 * EepromData; its camera entry sits under CameraBoardSocket::CBA, which the
 * camera operations use without the caller naming it.
 *
 * Experimental feature. This API might change or be removed in a future release.
 */
class CBACalibrationHandler : protected CalibrationHandler {
   public:
    CBACalibrationHandler() = default;
    explicit CBACalibrationHandler(EepromData eepromData, std::optional<bool> validateExtrinsics = std::nullopt)
        : CalibrationHandler(std::move(eepromData), validateExtrinsics) {}
    static CBACalibrationHandler fromJson(const nlohmann::json& eepromDataJson, std::optional<bool> validateExtrinsics = std::nullopt);

    using CalibrationHandler::eepromToJson;
    using CalibrationHandler::eepromToJsonFile;
    using CalibrationHandler::getEepromData;
    using CalibrationHandler::hasCalibrationData;
    using CalibrationHandler::validateCalibrationHandler;

    /// The handler as the general interface (a copy).
    CalibrationHandler asCalibrationHandler() const { return static_cast<const CalibrationHandler&>(*this); }

    bool hasCameraCalibration() const;
    std::vector<std::vector<float>> getCameraIntrinsics(int resizeWidth = -1,
                                                        int resizeHeight = -1,
                                                        Point2f topLeftPixelId = Point2f(),
                                                        Point2f bottomRightPixelId = Point2f(),
                                                        bool keepAspectRatio = true) const;
    std::vector<std::vector<float>> getCameraIntrinsics(Size2f destShape,
                                                        Point2f topLeftPixelId = Point2f(),
                                                        Point2f bottomRightPixelId = Point2f(),
                                                        bool keepAspectRatio = true) const;
    std::vector<std::vector<float>> getCameraIntrinsics(std::tuple<int, int> destShape,
                                                        Point2f topLeftPixelId = Point2f(),
                                                        Point2f bottomRightPixelId = Point2f(),
                                                        bool keepAspectRatio = true) const;
    std::tuple<std::vector<std::vector<float>>, int, int> getDefaultIntrinsics() const;
    int getSourceHeight() const;
    int getSourceWidth() const;
    std::vector<float> getDistortionCoefficients() const;
    float getFov(bool useSpec = true) const;
    std::uint8_t getLensPosition() const;
    CameraModel getDistortionModel() const;
    void setCameraIntrinsics(std::vector<std::vector<float>> intrinsics, Size2f frameSize);
    void setCameraIntrinsics(std::vector<std::vector<float>> intrinsics, int width, int height);
    void setCameraIntrinsics(std::vector<std::vector<float>> intrinsics, std::tuple<int, int> frameSize);
    void setDistortionCoefficients(std::vector<float> distortionCoefficients);
    void setFov(float hfov);
    void setLensPosition(std::uint8_t lensPosition);
    void setCameraType(CameraModel cameraModel);
};

}  // namespace vnt
