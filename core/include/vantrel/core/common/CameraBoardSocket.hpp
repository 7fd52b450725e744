#pragma once

#include <cstdint>
#include <string>

namespace vnt {

/**
 * Which Camera socket to use.
 *
 * AUTO denotes that the decision will be made by device
 */
enum class CameraBoardSocket : std::int32_t {
    AUTO = -1,
    CAM_A,
    CAM_B,
    CAM_C,
    CAM_D,
    VERTICAL = CAM_D,
    CAM_E,
    CAM_F,
    CAM_G,
    CAM_H,
    CAM_I,
    CAM_J,
    CBA,  ///< Experimental feature. This API might change or be removed in a future release.
    // Deprecated names.
    RGB = CAM_A,
    LEFT = CAM_B,
    RIGHT = CAM_C,
    CENTER = CAM_A,
};

/// The socket's canonical name ("CAM_A"; aliases give their canonical member), "UNKNOWN" for other values.
std::string toString(CameraBoardSocket socket);

/**
 * Which Housing to use.
 *
 * AUTO denotes that the decision will be made by device
 */
enum class HousingCoordinateSystem : std::int32_t {
    AUTO = -1,
    CAM_A,
    CAM_B,
    CAM_C,
    CAM_D,
    CAM_E,
    CAM_F,
    CAM_G,
    CAM_H,
    CAM_I,
    CAM_J,
    FRONT_CAM_A,
    FRONT_CAM_B,
    FRONT_CAM_C,
    FRONT_CAM_D,
    FRONT_CAM_E,
    FRONT_CAM_F,
    FRONT_CAM_G,
    FRONT_CAM_H,
    FRONT_CAM_I,
    FRONT_CAM_J,
    VESA_A,
    VESA_B,
    VESA_C,
    VESA_D,
    VESA_E,
    VESA_F,
    VESA_G,
    VESA_H,
    VESA_I,
    VESA_J,
    IMU,
};

/**
 * Which external frame sync role the device should have.
 *
 * AUTO_DETECT denotes that the decision will be made by device. It will choose
 * between MASTER and SLAVE.
 */
enum class ExternalFrameSyncRole : std::int32_t { AUTO_DETECT = -1,
                                                  MASTER,
                                                  SLAVE };

/// A device's connection interface.
enum class ConnectionInterface : std::int32_t { USB,
                                                ETHERNET,
                                                WIFI };

/// Camera sensor type
enum class CameraSensorType : std::int32_t { AUTO = -1,
                                             COLOR = 0,
                                             MONO = 1,
                                             TOF = 2,
                                             THERMAL = 3 };

/// The sensor type's name, "UNKNOWN" for other values.
std::string toString(CameraSensorType type);

/**
 * Camera sensor image orientation / pixel readout. This exposes direct sensor
 * settings. 90 or 270 degrees rotation is not available.
 *
 * AUTO denotes that the decision will be made by device (e.g. on ZELK-1/Norvix:
 * ROTATE_180_DEG).
 */
enum class CameraImageOrientation : std::int32_t { AUTO = -1,
                                                   NORMAL,
                                                   HORIZONTAL_MIRROR,
                                                   VERTICAL_FLIP,
                                                   ROTATE_180_DEG };

}  // namespace vnt
