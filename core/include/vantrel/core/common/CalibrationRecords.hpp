#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "vantrel/core/common/CameraBoardSocket.hpp"
#include "vantrel/core/common/CameraModel.hpp"
#include "vantrel/core/common/Extrinsics.hpp"

namespace vnt {

/// StereoRectification structure
struct StereoRectification {
    std::vector<std::vector<float>> rectifiedRotationLeft;
    std::vector<std::vector<float>> rectifiedRotationRight;
    CameraBoardSocket leftCameraSocket = CameraBoardSocket::AUTO;
    CameraBoardSocket rightCameraSocket = CameraBoardSocket::AUTO;
};

/**
 * A directed cross-device calibration edge. The source coordinate system is
 * (fromDeviceId, fromSocket); the destination is (extrinsics.toDeviceId,
 * extrinsics.toCameraSocket).
 */
struct MultiDeviceExtrinsics {
    std::string fromDeviceId;
    CameraBoardSocket fromSocket = CameraBoardSocket::AUTO;
    Extrinsics extrinsics;
};

/// CameraInfo structure
struct CameraInfo {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t lensPosition = 0;
    std::vector<std::vector<float>> intrinsicMatrix;
    std::vector<float> distortionCoeff;
    Extrinsics extrinsics;
    float specHfovDeg = 0.0f;  ///< specified horizontal field of view, degrees
    CameraModel cameraType = CameraModel::Perspective;
};

struct AccelAxisNoiseParams {
    float noiseDensity = 0.0f;
    float randomWalk = 0.0f;
    float biasStability = 0.0f;
};

struct GyroAxisNoiseParams {
    float noiseDensity = 0.0f;
    float randomWalk = 0.0f;
    float biasStability = 0.0f;
};

struct AccelerometerNoiseParams {
    AccelAxisNoiseParams x, y, z;
};

struct GyroscopeNoiseParams {
    GyroAxisNoiseParams x, y, z;
};

/// Allan-variance-derived IMU noise parameters.
struct ImuNoiseParameters {
    std::string name;
    AccelerometerNoiseParams accelerometer;
    GyroscopeNoiseParams gyroscope;
};

/// Complete IMU parameter payload: noise + per-sensor canonical affine calibration.
struct ImuCalibrationParams {
    ImuNoiseParameters noise;
    /// Affine calibration, 3 rows of 4: a 3x3 part and an offset column.
    std::vector<std::vector<float>> accelerometer;
    std::vector<std::vector<float>> gyroscope;

    /// Zero noise and the identity affine calibration ([I | 0]) for both sensors.
    ImuCalibrationParams();
};

/**
 * EepromData structure
 *
 * Contains the Calibration and Board data stored on device
 */
struct EepromData {
    std::uint32_t version = 7;
    std::string productName, boardCustom, boardName, boardRev, boardConf, hardwareConf, deviceName;
    /// Legacy field retained for compatibility with serialized calibration data;
    /// not used or stored in EEPROM.
    std::string batchName;
    std::uint64_t batchTime = 0;
    std::uint32_t boardOptions = 0;
    std::unordered_map<CameraBoardSocket, CameraInfo> cameraData;
    StereoRectification stereoRectificationData;
    Extrinsics imuExtrinsics;
    Extrinsics housingExtrinsics;
    /// Legacy field retained for compatibility with serialized calibration data.
    std::vector<std::uint8_t> miscellaneousData;
    bool stereoUseSpecTranslation = true;
    bool stereoEnableDistortionCorrection = false;
    CameraBoardSocket verticalCameraSocket = CameraBoardSocket::AUTO;
    ImuCalibrationParams imuCalibrationParams;

    EepromData();
};

}  // namespace vnt
