// The Python types that CalibrationHandlerBindings::bind declares before it
// passes the chain on, the texts both of them use, and the functions (one per
// family, in the sources of this folder) that define their members after the
// chain has returned.
#pragma once

#include <vector>

#include <pybind11/pybind11.h>

#include "core/DocText.hpp"
#include "core/GuardedClass.hpp"
#include "vantrel/core/common/CalibrationHandler.hpp"

namespace vantrel {

namespace py = pybind11;

namespace calibrationhandler_unit {

using vnt::CalibrationHandler;
using vnt::CameraBoardSocket;
using vnt::CBACalibrationHandler;
using vnt::LengthUnit;
using Matrix = std::vector<std::vector<float>>;

// Texts of the members both classes have.
inline constexpr const char* GET_EEPROM_DATA_DOC = "Get the Eeprom Data object\n\nReturns:\n    EepromData object which contains the raw calibration data";
inline constexpr const char* HAS_CALIBRATION_DATA_DOC =
    "Whether the record holds calibration data: its version is at least 4 and it\nholds at least one camera.";
inline const char* const EEPROM_TO_JSON_FILE_DOC =
    parameterDoc("Write raw calibration/board data to json file.",
                 {{"destPath", "Full path to the json file in which raw calibration data will be stored"}},
                 "Returns:\n"
                 "    True on success, false otherwise");
inline constexpr const char* EEPROM_TO_JSON_DOC = "Get JSON representation of calibration data\n\nReturns:\n    JSON structure";
inline const char* const VALIDATE_DOC =
    parameterDoc(
        "Validate the calibration: loops, missing and dangling extrinsics links, cameras\n"
        "without a common origin, malformed intrinsics, rotations and distortion, stereo\n"
        "and IMU links to missing cameras.",
        {{"throwOnError", "Raise RuntimeError listing every problem when one is found"}});

}  // namespace calibrationhandler_unit

struct CalibrationHandlerUnitTypes {
    explicit CalibrationHandlerUnitTypes(py::module_& m);

    // CBACalibrationHandler is no Python subclass of CalibrationHandler: its core base is not public.
    RecordClass<vnt::CalibrationHandler> calibrationHandler;
    RecordClass<vnt::CBACalibrationHandler> cbaCalibrationHandler;
};

// Member groups, in the order CalibrationHandlerBindings::bind defines them.
void defineCalibrationHandler(CalibrationHandlerUnitTypes& t);         // construction, JSON, reads
void defineCalibrationHandlerSetters(CalibrationHandlerUnitTypes& t);  // what changes the record
void defineCbaCalibrationHandler(CalibrationHandlerUnitTypes& t);

}  // namespace vantrel
