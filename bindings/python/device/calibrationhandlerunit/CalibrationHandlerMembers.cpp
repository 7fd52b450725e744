// Members of CalibrationHandler: construction, JSON form and files, camera,
// extrinsics, stereo and IMU reads (the setters are in CalibrationHandlerSetterMembers.cpp).
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include "core/EnumHelpers.hpp"
#include "core/JsonConversion.hpp"
#include "device/calibrationhandlerunit/CalibrationHandlerUnitTypes.hpp"

namespace vantrel {

namespace calibrationhandler_unit {

// The constructors that take validateExtrinsics do not describe it in their own texts, so this is
// where Python's help explains that None, the default, still checks the links.
const char* const FROM_JSON_DOC =
    parameterDoc("Construct a new Calibration Handler object from JSON EepromData.",
                 {{"eepromDataJson", "EepromData as JSON"},
                  {"validateExtrinsics", "Check the extrinsics links (loops, links to missing cameras); None checks them"}});
// Shared by the three getCameraIntrinsics overloads, so it describes the resize parameters
// although only the first overload has them; the other two take destShape instead. pybind11 picks
// by argument type: a camera alone, or a camera with 1280, 720, matches the first, a Size2f the
// second, and the tuple (1280, 720) the third. The corner points default to Point2f(0.0, 0.0), a
// text given explicitly so that the signature does not depend on how a Point2f prints itself.
const char* const INTRINSICS_DOC =
    parameterDoc("Get the Camera Intrinsics object",
                 {{"cameraId", "Uses the cameraId to identify which camera intrinsics to return"},
                  {"resizewidth",
                   "resized width of the image for which intrinsics is requested. resizewidth = -1\n"
                   "represents width is same as default intrinsics"},
                  {"resizeHeight",
                   "resized height of the image for which intrinsics is requested. resizeHeight =\n"
                   "-1 represents height is same as default intrinsics"},
                  {"topLeftPixelId", "(x, y) point represents the top left corner coordinates of the cropped image."},
                  {"bottomRightPixelId", "(x, y) point represents the bottom right corner coordinates of the cropped image."},
                  {"keepAspectRatio",
                   "Enabling this will scale on width or height depending on which provides the max\n"
                   "resolution and crops the remaining part of the other side"}},
                 "Returns:\n"
                 "    Represents the 3x3 intrinsics matrix of the respective camera at the requested\n"
                 "    size and crop dimensions.");

}  // namespace calibrationhandler_unit

// Adds construction, JSON and the reading members; defineCalibrationHandlerSetters adds the rest
// to the same class. No member here has a call guard, so the interpreter lock is held throughout,
// file access included. The defaults of useSpecTranslation differ and are part of the interface:
// getCameraExtrinsics, getExtrinsicsToOrigin and the two IMU transforms use false, while
// getHousingCalibration, getCameraTranslationVector and getBaselineDistance use true. With
// defaults, the translation inside getCameraExtrinsics(a, b) can therefore differ from
// getCameraTranslationVector(a, b).
void defineCalibrationHandler(CalibrationHandlerUnitTypes& t) {
    using namespace calibrationhandler_unit;
    // A reference to the class object held by the unit, so the definitions extend the type already
    // registered and do not create a second one. The enumerations and Point2f used as defaults
    // below must be registered by now, because pybind11 converts a default value as soon as the
    // argument is built.
    auto& cls = t.calibrationHandler;
    using H = CalibrationHandler;
    // One argument description reused by three constructors and fromJson, so they keep the same
    // name and default. None arrives in C++ as an empty optional, which stays distinct from an
    // explicit False; a plain bool parameter would lose that difference.
    const auto validateArg = py::arg("validateExtrinsics") = py::none();
    // Overloads are tried in the order given here. A call with one path, or with a path and False,
    // matches the first path constructor. With two path strings the second cannot become a bool,
    // so that overload fails and the one with boardConfigPath is used. An EepromData object is not
    // a path and falls through to the last constructor.
    cls.def(py::init<>(), "")
        .def(py::init<const std::filesystem::path&, std::optional<bool>>(),
             py::arg("eepromDataPath"),
             validateArg,
             parameterDoc("Construct a new Calibration Handler object using the eeprom json file created\n"
                          "from calibration procedure.",
                          {{"eepromDataPath",
                            "takes the full path to the json file containing the calibration and device\n"
                            "info."}}))
        .def(py::init<const std::filesystem::path&, const std::filesystem::path&, std::optional<bool>>(),
             py::arg("calibrationDataPath"),
             py::arg("boardConfigPath"),
             validateArg,
             "Construct a new Calibration Handler object using the board config json file and\n.calib binary files created using gen1 calibration.\n\n"
             "First-generation .calib files are an unsupported format: the constructor raises\nRuntimeError.")
        .def(py::init([](const vnt::EepromData& eepromData, std::optional<bool> validateExtrinsics) {
                 // The reference points at the object that Python still owns. Moving from it
                 // directly would empty the caller's record, so the move takes a copy: after h =
                 // CalibrationHandler(data), data keeps its values and later changes to it do not
                 // reach the handler.
                 vnt::EepromData copy = eepromData;
                 // The copy is not needed after this and gives up its contents without a second
                 // deep copy. The optional is passed on unchanged, so the handler can still tell
                 // None from False.
                 return CalibrationHandler(std::move(copy), validateExtrinsics);
             }),
             py::arg("eepromData"),
             validateArg,
             parameterDoc("Construct a new Calibration Handler object from EepromData object.",
                          {{"eepromData", "EepromData data structure containing the calibration data."}}))
        .def(
            "getExtrinsicsToOrigin",
            [](const H& self, CameraBoardSocket cameraId, bool useSpecTranslation) {
                // Serves as an output argument: the call below replaces AUTO with the socket at
                // the end of the chain. Python cannot receive a value through a C++ reference to
                // an enumeration, which is why this member is a lambda returning a tuple and not a
                // plain member pointer.
                CameraBoardSocket origin = CameraBoardSocket::AUTO;
                Matrix matrix;
                // Has to run before the tuple is built, since it supplies both the matrix and the
                // origin. If it throws, the exception goes to Python and no partial result is
                // returned.
                matrix = self.getExtrinsicsToOrigin(cameraId, useSpecTranslation, origin);
                // Converts the matrix to nested Python lists with the row as the outer index: for
                // a 4x4 transformation, rows[0][3] is the last value of the first row.
                py::list rows;
                for(const auto& row : matrix) {
                    // Created anew for each row. A single list declared outside the loop would be
                    // appended as the same object each time, and every row would then show the
                    // same values.
                    py::list values;
                    // Widens the float to Python's double precision without rounding, so a stored
                    // 0.1f appears as 0.10000000149011612. Comparisons in Python need a tolerance.
                    for(float v : row) values.append(py::float_(v));
                    // Hands the reference to the outer list; values is not used again before the
                    // next row makes a new one.
                    rows.append(std::move(values));
                }
                // The matrix comes first and the socket second, so callers can unpack the result
                // as matrix, origin. The origin is converted through the registered
                // CameraBoardSocket type and reaches Python as an enumeration value, not as a
                // number.
                return py::make_tuple(std::move(rows), origin);
            },
            py::arg("cameraId"),
            py::arg("useSpecTranslation") = false,
            "Get the transformation matrix from the camera to the calibration origin (the\ncamera at the end of its chain of extrinsics links).\n\n"
            "Returns:\n    (4x4 transformation matrix, socket of the origin camera)")
        .def("updateCameraExtrinsics",
             &H::updateCameraExtrinsics,
             py::arg("srcCameraId"),
             py::arg("destCameraId"),
             py::arg("rotationMatrix"),
             py::arg("translation"),
             "Overwrite the rotation and translation (centimetres) of the existing extrinsics\nlink from srcCameraId to destCameraId.")
        .def("validateCameraArray",
             &H::validateCameraArray,
             "Walk the extrinsics links starting at the left camera.\n\nReturns:\n    True when every camera is connected to one origin and no loop exists")
        .def_static(
            "fromJson",
            [](const py::object& eepromDataJson, std::optional<bool> validateExtrinsics) {
                // Being static, this makes a new handler and leaves existing ones alone. The
                // parameter is a plain py::object, so pybind11 does not filter its type and
                // unsuitable input is dealt with in the conversion or in H::fromJson.
                // validateExtrinsics has the same meaning as in the constructors.
                return H::fromJson(toJsonArgument(eepromDataJson, "Calibration JSON"), validateExtrinsics);
            },
            py::arg("eepromDataJson"),
            validateArg,
            FROM_JSON_DOC)
        .def("getEepromData", &H::getEepromData, GET_EEPROM_DATA_DOC)
        .def("hasCalibrationData", &H::hasCalibrationData, HAS_CALIBRATION_DATA_DOC)
        .def("hasCameraCalibration",
             &H::hasCameraCalibration,
             py::arg("cameraId"),
             "Whether the calibration holds data of the camera (and hasCalibrationData()).")
        .def("getCameraIntrinsics",
             py::overload_cast<CameraBoardSocket, int, int, vnt::Point2f, vnt::Point2f, bool>(&H::getCameraIntrinsics, py::const_),
             py::arg("cameraId"),
             py::arg("resizeWidth") = -1,
             py::arg("resizeHeight") = -1,
             py::arg_v("topLeftPixelId", vnt::Point2f(), "Point2f(0.0, 0.0)"),
             py::arg_v("bottomRightPixelId", vnt::Point2f(), "Point2f(0.0, 0.0)"),
             py::arg("keepAspectRatio") = true,
             INTRINSICS_DOC)
        .def("getCameraIntrinsics",
             py::overload_cast<CameraBoardSocket, vnt::Size2f, vnt::Point2f, vnt::Point2f, bool>(&H::getCameraIntrinsics, py::const_),
             py::arg("cameraId"),
             py::arg("destShape"),
             py::arg_v("topLeftPixelId", vnt::Point2f(), "Point2f(0.0, 0.0)"),
             py::arg_v("bottomRightPixelId", vnt::Point2f(), "Point2f(0.0, 0.0)"),
             py::arg("keepAspectRatio") = true,
             INTRINSICS_DOC)
        .def("getCameraIntrinsics",
             py::overload_cast<CameraBoardSocket, std::tuple<int, int>, vnt::Point2f, vnt::Point2f, bool>(&H::getCameraIntrinsics, py::const_),
             py::arg("cameraId"),
             py::arg("destShape"),
             py::arg_v("topLeftPixelId", vnt::Point2f(), "Point2f(0.0, 0.0)"),
             py::arg_v("bottomRightPixelId", vnt::Point2f(), "Point2f(0.0, 0.0)"),
             py::arg("keepAspectRatio") = true,
             INTRINSICS_DOC)
        .def("getDefaultIntrinsics",
             &H::getDefaultIntrinsics,
             py::arg("cameraId"),
             "Get the Default Intrinsics object\n\nReturns:\n    (3x3 intrinsics matrix, width, height) as calibrated")
        .def("getSourceHeight", &H::getSourceHeight, py::arg("cameraId"), "The camera's source height from the calibration.")
        .def("getSourceWidth", &H::getSourceWidth, py::arg("cameraId"), "The camera's source width from the calibration.")
        .def("getDistortionCoefficients",
             &H::getDistortionCoefficients,
             py::arg("cameraId"),
             "Get the Distortion Coefficients\n\nReturns:\n    [k1, k2, p1, p2, k3, k4, k5, k6, s1, s2, s3, s4, tx, ty] for Perspective,\n"
             "    [k1, k2, k3, k4] for Fisheye")
        .def("getFov",
             &H::getFov,
             py::arg("cameraId"),
             py::arg("useSpec") = true,
             parameterDoc("Get the Fov of the camera",
                          {{"useSpec", "True: the datasheet value; False: computed from the intrinsics"}},
                          "Returns:\n"
                          "    horizontal field of view in degrees"))
        .def("getLensPosition", &H::getLensPosition, py::arg("cameraId"), "The lens position at which the camera was calibrated.")
        .def("getDistortionModel", &H::getDistortionModel, py::arg("cameraId"), "The camera's model.")
        .def("getCameraWithLowestId", &H::getCameraWithLowestId, "The lowest camera socket present.")
        .def("getCameraExtrinsics",
             &H::getCameraExtrinsics,
             py::arg("srcCamera"),
             py::arg("dstCamera"),
             py::arg("useSpecTranslation") = false,
             enumDefault("unit", LengthUnit::CENTIMETER),
             parameterDoc("Get the Camera Extrinsics object between two cameras: the 4x4 transformation\n"
                          "from srcCamera to dstCamera along the extrinsics links.",
                          {{"useSpecTranslation", "take the translations from the board design"}}))
        .def("getHousingCalibration",
             &H::getHousingCalibration,
             py::arg("srcCamera"),
             py::arg("housingCS"),
             py::arg("useSpecTranslation") = true,
             enumDefault("unit", LengthUnit::CENTIMETER),
             "Get the 4x4 transformation from the camera's coordinate system into the housing\ncoordinate system.")
        .def("getCameraTranslationVector",
             &H::getCameraTranslationVector,
             py::arg("srcCamera"),
             py::arg("dstCamera"),
             py::arg("useSpecTranslation") = true,
             enumDefault("unit", LengthUnit::CENTIMETER),
             "Get the translation vector [x, y, z] from srcCamera to dstCamera.")
        .def("getCameraRotationMatrix",
             &H::getCameraRotationMatrix,
             py::arg("srcCamera"),
             py::arg("dstCamera"),
             "Get the 3x3 rotation from srcCamera to dstCamera.")
        .def("getBaselineDistance",
             &H::getBaselineDistance,
             enumDefault("cam1", CameraBoardSocket::CAM_C),
             enumDefault("cam2", CameraBoardSocket::CAM_B),
             py::arg("useSpecTranslation") = true,
             enumDefault("unit", LengthUnit::CENTIMETER),
             "Get the baseline distance between two cameras.")
        .def("getCameraToImuExtrinsics",
             &H::getCameraToImuExtrinsics,
             py::arg("cameraId"),
             py::arg("useSpecTranslation") = false,
             enumDefault("unit", LengthUnit::CENTIMETER),
             "Get the 4x4 transformation from the camera to the IMU.")
        .def("getImuToCameraExtrinsics",
             &H::getImuToCameraExtrinsics,
             py::arg("cameraId"),
             py::arg("useSpecTranslation") = false,
             enumDefault("unit", LengthUnit::CENTIMETER),
             "Get the 4x4 transformation from the IMU to the camera.")
        .def("getStereoRightRectificationRotation", &H::getStereoRightRectificationRotation, "The right camera's 3x3 rectification rotation.")
        .def("getStereoLeftRectificationRotation", &H::getStereoLeftRectificationRotation, "The left camera's 3x3 rectification rotation.")
        .def("getStereoLeftCameraId", &H::getStereoLeftCameraId, "The camera used as the left camera of the stereo pair.")
        .def("getStereoRightCameraId", &H::getStereoRightCameraId, "The camera used as the right camera of the stereo pair.")
        .def("getAccelerometerCalibration", &H::getAccelerometerCalibration, "The accelerometer's 3x4 [Q|b] calibration.")
        .def("getGyroscopeCalibration", &H::getGyroscopeCalibration, "The gyroscope's 3x4 [Q|b] calibration.")
        .def("getImuNoiseParameters", &H::getImuNoiseParameters, "A copy of the IMU noise parameters.")
        .def("getImuParameters", &H::getImuParameters, "A copy of the whole IMU payload: noise and both calibrations.")
        .def("eepromToJsonFile", &H::eepromToJsonFile, py::arg("destPath"), EEPROM_TO_JSON_FILE_DOC)
        .def(
            "eepromToJson",
            [](const H& self) {
                // pybind11 itself has no conversion for nlohmann::json, so the value is built in
                // C++ first and then turned into a Python object. That object is separate from the
                // handler, and editing it does not change the calibration.
                const nlohmann::json json = self.eepromToJson();
                return fromJsonObject(json, "Calibration JSON");
            },
            EEPROM_TO_JSON_DOC);
}

}  // namespace vantrel
