#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vantrel/core/common/CameraBoardSocket.hpp"
#include "vantrel/core/common/Rect.hpp"

namespace vnt {

/// Sensor config: one operating mode of a camera sensor.
struct CameraSensorConfig {
    std::int32_t width = -1;
    std::int32_t height = -1;
    float minFps = -1.0f;
    float maxFps = -1.0f;
    Rect fov;  ///< field of view
    CameraSensorType type = CameraSensorType::COLOR;
    bool hdr = false;
    bool hfr = false;
};

/**
 * CameraFeatures structure
 *
 * Characterizes detected cameras on board
 */
struct CameraFeatures {
    CameraBoardSocket socket = CameraBoardSocket::AUTO;
    std::string sensorName;
    std::int32_t width = -1;
    std::int32_t height = -1;
    CameraImageOrientation orientation = CameraImageOrientation::AUTO;
    std::vector<CameraSensorType> supportedTypes;
    bool hasAutofocusIC = false;
    bool hasAutofocus = false;
    std::string name;
    std::vector<std::string> additionalNames;  ///< Additional camera names or aliases
    std::vector<CameraSensorConfig> configs;
    std::optional<CameraSensorConfig> calibrationResolution;
};

/// Describes which camera sockets can be used for stereo and their baseline.
struct StereoPair {
    CameraBoardSocket left = CameraBoardSocket::CAM_A;
    CameraBoardSocket right = CameraBoardSocket::CAM_A;
    float baseline = -1.0f;
    bool isVertical = false;
};

// Text forms: "{field: value, ...}", floats as %g, booleans as 1/0, sockets and
// sensor types by name.
std::string toString(const CameraSensorConfig& config);
std::string toString(const CameraFeatures& features);
std::string toString(const StereoPair& pair);

}  // namespace vnt
