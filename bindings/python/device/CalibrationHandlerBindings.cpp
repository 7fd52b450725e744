#include "core/RegistrationUnits.hpp"
#include "vantrel/device/CalibrationHandler.hpp"

namespace vantrel {

namespace py = pybind11;

// The calibration handlers as far as the device operations need them: built
// from a calibration record and read back as one. Their JSON forms, camera
// accessors and validation come with the calibration unit's later work.
void CalibrationHandlerBindings::bind(py::module_& m, BindingCallstack* callstack) {
    // Declarations. CBACalibrationHandler is no Python subclass of
    // CalibrationHandler: its core base is not public.
    py::class_<vnt::CalibrationHandler> calibrationHandler(m, "CalibrationHandler");
    py::class_<vnt::CBACalibrationHandler> cbaCalibrationHandler(
        m, "CBACalibrationHandler",
        "Single-camera calibration of a camera board assembly, read from or written to its own EEPROM.\n\n"
        "Experimental feature. This API might change or be removed in a future release.");

    passChainOn(m, callstack);

    // Definitions.
    calibrationHandler.def(py::init<>())
        .def(py::init<vnt::EepromData>(), py::arg("eepromData"))
        .def("getEepromData", &vnt::CalibrationHandler::getEepromData,
             "Get the Eeprom Data object\n\nReturns:\n    EepromData object which contains the raw calibration data")
        .def("hasCalibrationData", &vnt::CalibrationHandler::hasCalibrationData,
             "Whether the record holds calibration data of at least one camera");
    cbaCalibrationHandler.def(py::init<>())
        .def(py::init<vnt::EepromData>(), py::arg("eepromData"))
        .def("getEepromData", [](const vnt::CBACalibrationHandler& self) { return self.getEepromData(); },
             "Get the Eeprom Data object\n\nReturns:\n    EepromData object which contains the raw calibration data")
        .def("hasCalibrationData", [](const vnt::CBACalibrationHandler& self) { return self.hasCalibrationData(); },
             "Whether the record holds calibration data of at least one camera");
}

}  // namespace vantrel
