// Members of CBACalibrationHandler: the single-camera operations keyed by the
// CBA socket.
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include "core/EnumHelpers.hpp"
#include "core/JsonConversion.hpp"
#include "device/calibrationhandlerunit/CalibrationHandlerUnitTypes.hpp"

namespace vantrel {

// Fills in the Python class that t already holds for CBACalibrationHandler, so that class has to
// be declared before this runs. Construction, JSON and whole-record reads come first, followed by
// the camera getters and then the setters. Members of the class itself are bound by pointer, and
// overload_cast picks one signature where a name has several. pybind11 tries overloads of one name
// in the order they are defined here, first without conversions and then with them, so reordering
// the getCameraIntrinsics or setCameraIntrinsics entries can change which one a call reaches.
void defineCbaCalibrationHandler(CalibrationHandlerUnitTypes& t) {
    using namespace calibrationhandler_unit;
    auto& cls = t.cbaCalibrationHandler;
    using C = CBACalibrationHandler;
    // Shared by the constructor and fromJson, so both treat a left-out argument alike. None
    // becomes an empty std::optional through the casters of pybind11/stl.h, which keeps three
    // cases apart: nothing given arrives as nullopt, False as an optional holding false, True as
    // one holding true. A plain bool parameter would lose the first case.
    const auto validateArg = py::arg("validateExtrinsics") = py::none();
    cls.def(py::init<>(), "")
        .def(py::init([](const vnt::EepromData& eepromData, std::optional<bool> validateExtrinsics) {
                 // The parameter refers to the record inside the caller's own Python object.
                 // Moving from it could leave that object emptied after the call, so the
                 // constructor gets a copy to consume.
                 vnt::EepromData copy = eepromData;
                 // The named copy is an lvalue and needs std::move to be handed on as an rvalue.
                 // The result is returned by value and pybind11 moves it into the new Python
                 // instance; if the constructor throws, no handler is created.
                 return C(std::move(copy), validateExtrinsics);
             }),
             py::arg("eepromData"),
             validateArg,
             "")
        .def_static(
            "fromJson",
            [](const py::object& eepromDataJson, std::optional<bool> validateExtrinsics) {
                // The parameter accepts any Python object, so toJsonArgument and not overload
                // matching decides what is usable. It runs before C::fromJson is entered, and if
                // it throws no handler is built.
                return C::fromJson(toJsonArgument(eepromDataJson, "Calibration JSON"), validateExtrinsics);
            },
            py::arg("eepromDataJson"),
            validateArg,
            "")
        // Lambdas: the members come from a private base, which a member pointer cannot be called through.
        .def(
            "getEepromData", [](const C& self) { return self.getEepromData(); }, GET_EEPROM_DATA_DOC)
        .def(
            "hasCalibrationData", [](const C& self) { return self.hasCalibrationData(); }, HAS_CALIBRATION_DATA_DOC)
        .def(
            "eepromToJsonFile",
            [](const C& self, const std::filesystem::path& destPath) { return self.eepromToJsonFile(destPath); },
            py::arg("destPath"),
            EEPROM_TO_JSON_FILE_DOC)
        .def(
            "eepromToJson", [](const C& self) { return fromJsonObject(self.eepromToJson(), "Calibration JSON"); }, EEPROM_TO_JSON_DOC)
        .def(
            "validateCalibrationHandler",
            [](const C& self, bool throwOnError) { self.validateCalibrationHandler(throwOnError); },
            py::arg("throwOnError") = true,
            VALIDATE_DOC)
        .def("hasCameraCalibration", &C::hasCameraCalibration, "")
        .def("getCameraIntrinsics",
             py::overload_cast<int, int, vnt::Point2f, vnt::Point2f, bool>(&C::getCameraIntrinsics, py::const_),
             py::arg("resizeWidth") = -1,
             py::arg("resizeHeight") = -1,
             py::arg_v("topLeftPixelId", vnt::Point2f(), "Point2f(0.0, 0.0)"),
             py::arg_v("bottomRightPixelId", vnt::Point2f(), "Point2f(0.0, 0.0)"),
             py::arg("keepAspectRatio") = true,
             "")
        .def("getCameraIntrinsics",
             py::overload_cast<vnt::Size2f, vnt::Point2f, vnt::Point2f, bool>(&C::getCameraIntrinsics, py::const_),
             py::arg("destShape"),
             py::arg_v("topLeftPixelId", vnt::Point2f(), "Point2f(0.0, 0.0)"),
             py::arg_v("bottomRightPixelId", vnt::Point2f(), "Point2f(0.0, 0.0)"),
             py::arg("keepAspectRatio") = true,
             "")
        .def("getCameraIntrinsics",
             py::overload_cast<std::tuple<int, int>, vnt::Point2f, vnt::Point2f, bool>(&C::getCameraIntrinsics, py::const_),
             py::arg("destShape"),
             py::arg_v("topLeftPixelId", vnt::Point2f(), "Point2f(0.0, 0.0)"),
             py::arg_v("bottomRightPixelId", vnt::Point2f(), "Point2f(0.0, 0.0)"),
             py::arg("keepAspectRatio") = true,
             "")
        .def("getDefaultIntrinsics", &C::getDefaultIntrinsics, "")
        .def("getSourceHeight", &C::getSourceHeight, "")
        .def("getSourceWidth", &C::getSourceWidth, "")
        .def("getDistortionCoefficients", &C::getDistortionCoefficients, "")
        .def("getFov", &C::getFov, py::arg("useSpec") = true, "")
        .def("getLensPosition", &C::getLensPosition, "")
        .def("getDistortionModel", &C::getDistortionModel, "")
        .def("setCameraIntrinsics",
             py::overload_cast<Matrix, vnt::Size2f>(&C::setCameraIntrinsics),
             py::arg("intrinsics"),
             py::arg("frameSize"),
             "")
        .def("setCameraIntrinsics",
             py::overload_cast<Matrix, int, int>(&C::setCameraIntrinsics),
             py::arg("intrinsics"),
             py::arg("width"),
             py::arg("height"),
             "")
        .def("setCameraIntrinsics",
             py::overload_cast<Matrix, std::tuple<int, int>>(&C::setCameraIntrinsics),
             py::arg("intrinsics"),
             py::arg("frameSize"),
             "")
        .def("setDistortionCoefficients", &C::setDistortionCoefficients, py::arg("distortionCoefficients"), "")
        .def("setFov", &C::setFov, py::arg("hfov"), "")
        .def("setLensPosition", &C::setLensPosition, py::arg("lensPosition"), "")
        .def("setCameraType", &C::setCameraType, py::arg("cameraModel"), "");
}

}  // namespace vantrel
