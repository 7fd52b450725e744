// CalibrationHandler and CBACalibrationHandler: one device calibration record
// with its camera, extrinsics, stereo and IMU operations, JSON form and files.
// The members of each class are in calibrationhandlerunit/.
#include "core/RegistrationUnits.hpp"
#include "device/calibrationhandlerunit/CalibrationHandlerUnitTypes.hpp"

namespace vantrel {

CalibrationHandlerUnitTypes::CalibrationHandlerUnitTypes(py::module_& m)
    : calibrationHandler(m, "CalibrationHandler"),
      cbaCalibrationHandler(m,
                            "CBACalibrationHandler",
                            "Single-camera calibration interface for calibration data read from a CBA\n"
                            "EEPROM. It preserves the EepromData layout, cameraData map included; the\n"
                            "camera-specific operations use the CBA socket as the logical single-camera key\n"
                            "without requiring the caller to pass it.\n\n"
                            "Experimental feature. This API might change or be removed in a future release.") {}

void CalibrationHandlerBindings::bind(py::module_& m, BindingCallstack* callstack) {
    // Declarations.
    CalibrationHandlerUnitTypes types(m);

    passChainOn(m, callstack);

    // Definitions, in the unit's fixed order.
    defineCalibrationHandler(types);
    defineCalibrationHandlerSetters(types);
    defineCbaCalibrationHandler(types);
}

}  // namespace vantrel
