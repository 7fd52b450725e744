/*
 * Holds one EepromData value, hands it out by value, and counts calibration as present when its
 * cameraData is non-empty.
 */
#include "vantrel/device/CalibrationHandler.hpp"

#include <utility>

namespace vnt {

CalibrationHandler::CalibrationHandler(EepromData eepromData) : eepromData(std::move(eepromData)) {}

EepromData CalibrationHandler::getEepromData() const {
    return eepromData;
}

bool CalibrationHandler::hasCalibrationData() const {
    return !eepromData.cameraData.empty();
}

}  // namespace vnt
