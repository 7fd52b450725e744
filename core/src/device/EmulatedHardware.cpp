/*
 * Describes the fixed hardware of an emulated device: its cameras, stereo pairs, IMU firmware
 * versions, IR driver and calibration. The same board geometry appears in several places, so
 * sensor sizes, pair distances and calibration translations have to be changed together. The last
 * two functions turn calibration data into EEPROM bytes and back, held together by a shared header
 * line.
 */
#include <cmath>

#include <nlohmann/json.hpp>

#include "vantrel/core/JsonDepth.hpp"
#include "vantrel/core/common/CalibrationHandler.hpp"
#include "vantrel/device/DeviceBase.hpp"
#include "vantrel/device/EmulatedDeviceState.hpp"

namespace vnt::emulated {
namespace {

constexpr float PI = 3.14159265358979f;
// Written by eepromImage and demanded by eepromRecord, line break included. Changing it makes
// images stored with the old header unreadable.
constexpr const char* EEPROM_HEADER = "VANTREL-EMULATED-EEPROM 2\n";

CameraSensorConfig sensorConfig(std::int32_t width, std::int32_t height, float maxFps, CameraSensorType type) {
    CameraSensorConfig config;
    config.width = width;
    config.height = height;
    config.minFps = 1.0f;
    config.maxFps = maxFps;
    // The field of view spans the full frame, in pixels from the top left corner.
    config.fov = Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    config.type = type;
    return config;
}

CameraFeatures camera(CameraBoardSocket socket, const char* name, bool color) {
    CameraFeatures features;
    features.socket = socket;
    features.name = name;
    if(color) {
        features.sensorName = "EMULATED-COLOR";
        features.width = 1920;
        features.height = 1080;
        features.supportedTypes = {CameraSensorType::COLOR};
        features.hasAutofocus = true;
        features.hasAutofocusIC = true;
        // The full-size mode has to come first, because calibrationResolution below is taken from
        // the front of the list.
        features.configs = {sensorConfig(1920, 1080, 60.0f, CameraSensorType::COLOR), sensorConfig(1280, 720, 120.0f, CameraSensorType::COLOR)};
    } else {
        features.sensorName = "EMULATED-MONO";
        features.width = 1280;
        features.height = 800;
        features.supportedTypes = {CameraSensorType::MONO};
        features.configs = {sensorConfig(1280, 800, 120.0f, CameraSensorType::MONO), sensorConfig(640, 400, 240.0f, CameraSensorType::MONO)};
    }
    features.calibrationResolution = features.configs.front();
    return features;
}

// A sensor of one kind and one mode: the time-of-flight and thermal modules.
CameraFeatures singleModeCamera(CameraBoardSocket socket, const char* name, const char* sensorName, CameraSensorType type, std::int32_t width,
                                std::int32_t height, float maxFps) {
    CameraFeatures features;
    features.socket = socket;
    features.name = name;
    features.sensorName = sensorName;
    features.width = width;
    features.height = height;
    features.supportedTypes = {type};
    features.configs = {sensorConfig(width, height, maxFps, type)};
    features.calibrationResolution = features.configs.front();
    return features;
}

// A pinhole camera of the given size and horizontal field of view, principal
// point at the centre, no distortion.
CameraInfo pinhole(std::uint16_t width, std::uint16_t height, float hfovDeg, Extrinsics extrinsics) {
    CameraInfo info;
    info.width = width;
    info.height = height;
    // Half the width over the tangent of half the angle: 1280 pixels at 80 degrees give 640 /
    // 0.8391, about 763 pixels. The matrix uses this one value for both axes, so pixels are
    // square.
    const float f = (width / 2.0f) / std::tan(hfovDeg / 2.0f * PI / 180.0f);
    info.intrinsicMatrix = {{f, 0.0f, width / 2.0f}, {0.0f, f, height / 2.0f}, {0.0f, 0.0f, 1.0f}};
    info.distortionCoeff.assign(14, 0.0f);
    info.extrinsics = std::move(extrinsics);
    info.specHfovDeg = hfovDeg;
    info.cameraType = CameraModel::Perspective;
    return info;
}

// Stands for every rotation here, as all sensors point the same way. It is built during static
// initialization, so static initializers in other source files must not rely on it.
const std::vector<std::vector<float>> IDENTITY = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};

Extrinsics towards(CameraBoardSocket target, Point3f translation) {
    Extrinsics extrinsics(IDENTITY, translation, target);
    // The design value equals the calibrated one, so the emulated board has no assembly error.
    extrinsics.specTranslation = translation;
    return extrinsics;
}

}  // namespace

std::vector<CameraFeatures> cameraFeatures() {
    return {camera(CameraBoardSocket::CAM_A, "color", true),
            camera(CameraBoardSocket::CAM_B, "left", false),
            camera(CameraBoardSocket::CAM_C, "right", false),
            singleModeCamera(CameraBoardSocket::CAM_D, "tof", "EMULATED-TOF", CameraSensorType::TOF, TOF_WIDTH, TOF_HEIGHT, 30.0f),
            singleModeCamera(CameraBoardSocket::CAM_E, "thermal", "EMULATED-THERMAL", CameraSensorType::THERMAL, THERMAL_WIDTH, THERMAL_HEIGHT, 25.0f)};
}

// The distances follow from the calibration translations: left to right is 7.5 cm, and the colour
// camera sits halfway, 3.75 cm from each.
std::vector<StereoPair> stereoPairs() {
    return {StereoPair{CameraBoardSocket::CAM_B, CameraBoardSocket::CAM_C, 7.5f, false},
            StereoPair{CameraBoardSocket::CAM_B, CameraBoardSocket::CAM_A, 3.75f, false},
            StereoPair{CameraBoardSocket::CAM_A, CameraBoardSocket::CAM_C, 3.75f, false}};
}

Version imuFirmwareShipped() {
    return Version(3, 2, 0);
}

// One step above the shipped version in the last number, so comparing the two finds them
// different.
Version imuFirmwareEmbedded() {
    return Version(3, 2, 1);
}

// Each camera's extrinsics lead to another camera, and the chains end at the colour camera.
// Translations add up along a chain because all rotations are identity: left to colour is -7.5 +
// 3.75 = -3.75 cm.
EepromData factoryCalibration(const std::string& deviceName) {
    EepromData data;
    data.productName = "Emulated device";
    data.boardName = "EMULATED";
    data.boardRev = "R0M0E0";
    data.deviceName = deviceName;
    // Left -> right -> colour, as the cameras sit on the board (centimetres).
    data.cameraData[CameraBoardSocket::CAM_B] = pinhole(1280, 800, 80.0f, towards(CameraBoardSocket::CAM_C, Point3f(-7.5f, 0.0f, 0.0f)));
    data.cameraData[CameraBoardSocket::CAM_C] = pinhole(1280, 800, 80.0f, towards(CameraBoardSocket::CAM_A, Point3f(3.75f, 0.0f, 0.0f)));
    // The end of the chain: default extrinsics, with no translation or target set here. Pointing
    // it at another camera could close a loop.
    data.cameraData[CameraBoardSocket::CAM_A] = pinhole(1920, 1080, 69.0f, Extrinsics());
    // The time-of-flight module 2 cm below the colour camera, the thermal one 2 cm above it.
    data.cameraData[CameraBoardSocket::CAM_D] = pinhole(TOF_WIDTH, TOF_HEIGHT, 70.0f, towards(CameraBoardSocket::CAM_A, Point3f(0.0f, 2.0f, 0.0f)));
    data.cameraData[CameraBoardSocket::CAM_E] = pinhole(THERMAL_WIDTH, THERMAL_HEIGHT, 50.0f, towards(CameraBoardSocket::CAM_A, Point3f(0.0f, -2.0f, 0.0f)));
    data.stereoRectificationData.rectifiedRotationLeft = IDENTITY;
    data.stereoRectificationData.rectifiedRotationRight = IDENTITY;
    data.stereoRectificationData.leftCameraSocket = CameraBoardSocket::CAM_B;
    data.stereoRectificationData.rightCameraSocket = CameraBoardSocket::CAM_C;
    // Given relative to the right camera, so the offset to the colour camera is (3.75, -1.5, -0.8)
    // after adding that camera's own translation.
    data.imuExtrinsics = towards(CameraBoardSocket::CAM_C, Point3f(0.0f, -1.5f, -0.8f));
    return data;
}

// The camera is filed under CBA whatever the socket is; the socket shows up only in the device
// name, after a slash.
EepromData cbaFactoryCalibration(const std::string& deviceName, CameraBoardSocket socket) {
    EepromData data;
    data.productName = "Emulated camera board assembly";
    data.boardName = "EMULATED-CBA";
    data.boardRev = "R0M0E0";
    data.deviceName = deviceName + "/" + toString(socket);
    data.cameraData[CameraBoardSocket::CBA] = pinhole(1920, 1080, 69.0f, Extrinsics());
    return data;
}

std::vector<std::tuple<std::string, int, int>> irDrivers() {
    return {{"LM3644", 2, 0x63}};
}

std::vector<std::uint8_t> eepromImage(const EepromData& data) {
    // Compact JSON on a single line. The replace handler swaps invalid UTF-8 for the replacement
    // character instead of throwing, so such text does not read back unchanged.
    const std::string text = std::string(EEPROM_HEADER) + eepromDataToJson(data).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

EepromData eepromRecord(const std::vector<std::uint8_t>& image) {
    const std::string text(image.begin(), image.end());
    // Searching backwards from position 0 tests for a prefix only. An empty or erased image fails
    // here, and passing guarantees that the cut below stays in range.
    if(text.rfind(EEPROM_HEADER, 0) != 0) throw EepromError("The EEPROM holds no calibration record");
    try {
        // The view points into the local text, which outlives the parsing. The final line break is
        // plain JSON whitespace.
        return eepromDataFromJson(parseJson(std::string_view(text).substr(std::char_traits<char>::length(EEPROM_HEADER)), "EEPROM calibration record"));
    } catch(const nlohmann::json::exception& e) {
        throw EepromError(std::string("The EEPROM calibration record is damaged: ") + e.what());
    } catch(const std::invalid_argument& e) {
        // Caught separately because the JSON library's exceptions do not derive from
        // std::invalid_argument. Both kinds reach the caller as EepromError with the cause in the
        // message.
        throw EepromError(std::string("The EEPROM calibration record is damaged: ") + e.what());
    }
}

}  // namespace vnt::emulated
