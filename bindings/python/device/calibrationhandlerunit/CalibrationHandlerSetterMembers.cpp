// Members of CalibrationHandler that change the record: board information and
// names, camera intrinsics, distortion and type, extrinsics, stereo
// rectification, the IMU, and the validation of the whole.
#include <cstdint>
#include <string>
#include <tuple>

#include <pybind11/stl.h>

#include "device/calibrationhandlerunit/CalibrationHandlerUnitTypes.hpp"

namespace vantrel {

// Adds the members that change a handler in place. Lists passed from Python are converted to C++
// values for the call, so editing a list afterwards does not alter the stored calibration. The
// setCameraIntrinsics overloads differ in how the frame size is given: a Size2f takes the first,
// the two numbers 1280, 720 the second and the tuple (1280, 720) the third.
// validateCalibrationHandler is a separate call on the whole record, best made after the last of a
// series of setters, and it has throwOnError set unless the caller passes False.
void defineCalibrationHandlerSetters(CalibrationHandlerUnitTypes& t) {
    using namespace calibrationhandler_unit;
    // The same class object that defineCalibrationHandler extends. The two functions share no
    // member name, so neither adds an overload to the other's members. The specTranslation
    // defaults further down are converted to a Python list once, when the member is defined, which
    // needs the pybind11/stl.h include. A call that leaves the argument out passes [0.0, 0.0,
    // 0.0], so the C++ side cannot tell an omitted specification translation from one given as
    // zero.
    auto& cls = t.calibrationHandler;
    using H = CalibrationHandler;
    // The three setBoardInfo overloads take 2, 8 to 9 and 9 to 10 arguments. With nine positional
    // arguments the seventh decides: an integer there is batchTime, which selects the overload
    // without deviceName and makes the ninth boardCustom, while a str there is batchName, which
    // selects the one that starts with deviceName. Changing the parameter types could make such
    // calls ambiguous. batchTime and boardOptions are unsigned, 64 and 32 bits wide, so a negative
    // or too large number matches no overload and Python gets a TypeError, not a wrapped value.
    cls.def("setBoardInfo",
            py::overload_cast<std::string, std::string>(&H::setBoardInfo),
            py::arg("boardName"),
            py::arg("boardRev"),
            parameterDoc("Set the Board Info object",
                         {{"boardName", "board name"},
                          {"boardRev", "board revision"}}))
        .def("setBoardInfo",
             py::overload_cast<std::string, std::string, std::string, std::string, std::string, std::string, std::uint64_t, std::uint32_t,
                               std::string>(&H::setBoardInfo),
             py::arg("productName"),
             py::arg("boardName"),
             py::arg("boardRev"),
             py::arg("boardConf"),
             py::arg("hardwareConf"),
             py::arg("batchName"),
             py::arg("batchTime"),
             py::arg("boardOptions"),
             py::arg("boardCustom") = "",
             "Set the Board Info of a version 7 record; batchName is deprecated and ignored.")
        .def("setBoardInfo",
             py::overload_cast<std::string, std::string, std::string, std::string, std::string, std::string, std::string, std::uint64_t,
                               std::uint32_t, std::string>(&H::setBoardInfo),
             py::arg("deviceName"),
             py::arg("productName"),
             py::arg("boardName"),
             py::arg("boardRev"),
             py::arg("boardConf"),
             py::arg("hardwareConf"),
             py::arg("batchName"),
             py::arg("batchTime"),
             py::arg("boardOptions"),
             py::arg("boardCustom") = "",
             "Set the Board Info of a version 7 record with the device name; batchName is\ndeprecated and ignored.")
        .def("setDeviceName", &H::setDeviceName, py::arg("deviceName"), "Set the deviceName which responses to getDeviceName on Device")
        .def("setProductName",
             &H::setProductName,
             py::arg("productName"),
             "Set the productName which acts as alisas for users to identify the device")
        .def("setCameraIntrinsics",
             py::overload_cast<CameraBoardSocket, Matrix, vnt::Size2f>(&H::setCameraIntrinsics),
             py::arg("cameraId"),
             py::arg("intrinsics"),
             py::arg("frameSize"),
             "Set the Camera Intrinsics object and the frame size they were computed at.")
        .def("setCameraIntrinsics",
             py::overload_cast<CameraBoardSocket, Matrix, int, int>(&H::setCameraIntrinsics),
             py::arg("cameraId"),
             py::arg("intrinsics"),
             py::arg("width"),
             py::arg("height"),
             "Set the Camera Intrinsics object and the frame size they were computed at.")
        .def("setCameraIntrinsics",
             py::overload_cast<CameraBoardSocket, Matrix, std::tuple<int, int>>(&H::setCameraIntrinsics),
             py::arg("cameraId"),
             py::arg("intrinsics"),
             py::arg("frameSize"),
             "Set the Camera Intrinsics object and the frame size they were computed at.")
        .def("setDistortionCoefficients",
             &H::setDistortionCoefficients,
             py::arg("cameraId"),
             py::arg("distortionCoefficients"),
             "Sets the distortion Coefficients obtained from camera calibration")
        .def("setFov", &H::setFov, py::arg("cameraId"), py::arg("hfov"), "Set the Fov of the Camera (from the datasheet)")
        .def("setLensPosition",
             &H::setLensPosition,
             py::arg("cameraId"),
             py::arg("lensPosition"),
             "Sets the distortion Coefficients obtained from camera calibration")
        .def("setCameraType",
             &H::setCameraType,
             py::arg("cameraId"),
             py::arg("cameraModel"),
             "Set the Camera Type object")
        .def("setCameraExtrinsics",
             &H::setCameraExtrinsics,
             py::arg("srcCameraId"),
             py::arg("destCameraId"),
             py::arg("rotationMatrix"),
             py::arg("translation"),
             py::arg("specTranslation") = std::vector<float>{0.0f, 0.0f, 0.0f},
             "Set the Camera Extrinsics object: the link from srcCameraId to destCameraId\n(translations in centimetres).")
        .def("setImuExtrinsics",
             &H::setImuExtrinsics,
             py::arg("destCameraId"),
             py::arg("rotationMatrix"),
             py::arg("translation"),
             py::arg("specTranslation") = std::vector<float>{0.0f, 0.0f, 0.0f},
             "Set the Imu to Camera Extrinsics object (translations in centimetres).")
        .def("setStereoLeft",
             &H::setStereoLeft,
             py::arg("cameraId"),
             py::arg("rectifiedRotation"),
             "Set the Stereo Left Rectification object")
        .def("setStereoRight",
             &H::setStereoRight,
             py::arg("cameraId"),
             py::arg("rectifiedRotation"),
             "Set the Stereo Right Rectification object")
        .def("setAccelerometerCalibration",
             &H::setAccelerometerCalibration,
             py::arg("calibration"),
             "Set the accelerometer's 3x4 [Q|b] calibration.")
        .def("setGyroscopeCalibration", &H::setGyroscopeCalibration, py::arg("calibration"), "Set the gyroscope's 3x4 [Q|b] calibration.")
        .def("setImuParameters", &H::setImuParameters, py::arg("imuParameters"), "Store a copy of the whole IMU payload.")
        .def("validateCalibrationHandler", &H::validateCalibrationHandler, py::arg("throwOnError") = true, VALIDATE_DOC);
}

}  // namespace vantrel
