#pragma once

#include "vantrel/core/common/CalibrationRecords.hpp"

namespace vnt {

/**
 * CalibrationHandler is an interface to read/load/write structured calibration
 * and device data. It holds exactly one calibration record; copies are deep.
 */
class CalibrationHandler {
   public:
    CalibrationHandler() = default;
    /// A handler holding a copy of the record.
    explicit CalibrationHandler(EepromData eepromData);

    /// Get the Eeprom Data object: a copy of the held record.
    EepromData getEepromData() const;

    /// Whether the record holds calibration data of at least one camera.
    bool hasCalibrationData() const;

   protected:
    EepromData eepromData;
};

/**
 * Single-camera calibration of a camera board assembly (CBA), read from or
 * written to the assembly's own EEPROM. The record keeps the layout of
 * EepromData; its camera entry sits under CameraBoardSocket::CBA.
 *
 * Experimental feature. This API might change or be removed in a future release.
 */
class CBACalibrationHandler : protected CalibrationHandler {
   public:
    CBACalibrationHandler() = default;
    explicit CBACalibrationHandler(EepromData eepromData) : CalibrationHandler(std::move(eepromData)) {}

    using CalibrationHandler::getEepromData;
    using CalibrationHandler::hasCalibrationData;
};

}  // namespace vnt
