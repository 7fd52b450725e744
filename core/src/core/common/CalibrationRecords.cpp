/*
 * Gives both IMU sensors a default 3x4 matrix with an identity left block and a zero last column.
 */
#include "vantrel/core/common/CalibrationRecords.hpp"

namespace vnt {

ImuCalibrationParams::ImuCalibrationParams()
    : accelerometer{{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}},
      gyroscope{{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}} {}

EepromData::EepromData() = default;

}  // namespace vnt
