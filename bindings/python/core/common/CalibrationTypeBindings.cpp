/*
 * Exposes the calibration records to Python: camera model, extrinsics, per-camera data, IMU noise
 * and calibration, and the EEPROM record that gathers them. The constructor registers the classes,
 * define() fills them in, and defineAliases() adds second names for two of them. The records nest,
 * so registering the whole set before defining members lets signatures show Python names whatever
 * the order inside define(). Matrices and other standard containers pass through pybind11/stl.h,
 * which builds new Python lists and dicts instead of exposing the C++ container, so appending to a
 * list read from a field leaves the record unchanged; assign the list back to store it.
 */
#include <pybind11/stl.h>

#include "core/EnumHelpers.hpp"
#include "core/FieldBindings.hpp"
#include "core/common/CommonTypeBindings.hpp"

namespace vantrel {

// The model's formulas live in this docstring because help() and the stubs show it. A worked case
// for Perspective without coefficients: with fx = 800 and cx = 640, the direction (0.5, 0, 1)
// lands at u = 800 * 0.5 + 640 = 1040. The classes have no constructors or fields until define()
// runs.
CalibrationBindings::CalibrationBindings(py::module_& m)
    : cameraModel(declareEnum<vnt::CameraModel>(
        m,
        "CameraModel",
        "Camera model of an image: the projection surface the image is rendered on,\n"
        "together with the lens distortion applied on that surface.\n\n"
        "One value fixes projection and distortion together:\n\n"
        "- Perspective: pinhole plane; Brown-Conrady distortion: k1, k2, p1, p2, k3, k4,\n"
        "  k5, k6, s1, s2, s3, s4, taux, tauy.\n"
        "- Fisheye: pinhole plane; Kannala-Brandt distortion: k1, k2, k3, k4.\n"
        "- Equirectangular: sphere; no distortion.\n"
        "- RadialDivision: pinhole plane; radial division distortion (not yet evaluated).\n"
        "- Cylindrical: cylinder; no distortion.\n\n"
        "Empty or all-zero coefficients mean an undistorted image for the three pinhole\n"
        "models, so Perspective without coefficients is a plain pinhole camera. Pinhole\n"
        "models project a direction (x, y, z) onto the plane z = 1, apply the model's\n"
        "distortion and map with u = fx * x' + cx, v = fy * y' + cy (fx, fy focal lengths\n"
        "in pixels, (cx, cy) the principal point). The panorama models carry no\n"
        "coefficients and map angles: Equirectangular u = fx * atan2(x, z) + cx,\n"
        "v = fy * asin(y / sqrt(x^2 + y^2 + z^2)) + cy; Cylindrical u = fx * atan2(x, z) + cx,\n"
        "v = fy * y / sqrt(x^2 + z^2) + cy, with fx, fy the radius of the sphere or cylinder\n"
        "in pixels and (cx, cy) the pixel the camera Z axis projects to.\n\n"
        "ImgTransformation stores this value as its \"distortion model\"\n"
        "(getDistortionModel / setDistortionModel), a name older than the panorama models.")),
      stereoRectification(m, "StereoRectification", "StereoRectification structure"),
      extrinsics(m, "Extrinsics", "Extrinsics structure"),
      multiDeviceExtrinsics(m,
                            "MultiDeviceExtrinsics",
                            "A directed cross-device calibration edge. The source coordinate system is\n"
                            "(fromDeviceId, fromSocket); the destination is (extrinsics.toDeviceId,\n"
                            "extrinsics.toCameraSocket)."),
      cameraInfo(m, "CameraInfo", "CameraInfo structure"),
      accelAxisNoiseParams(m, "AccelAxisNoiseParams", ""),
      gyroAxisNoiseParams(m, "GyroAxisNoiseParams", ""),
      accelerometerNoiseParams(m, "AccelerometerNoiseParams", ""),
      gyroscopeNoiseParams(m, "GyroscopeNoiseParams", ""),
      imuNoiseParameters(m, "ImuNoiseParameters", "Allan-variance-derived IMU noise parameters."),
      imuCalibrationParams(m, "ImuCalibrationParams", "Complete IMU parameter payload: noise + per-sensor canonical affine calibration."),
      eepromData(m, "EepromData", "EepromData structure\n\nContains the Calibration and Board data stored on device") {}

// Matrix is a list of rows on the Python side, and its type carries no size: a nested list of any
// shape converts, so a 3x3 or 4x4 layout is not checked during argument conversion.
// hasValidRotationMatrix, bound below, lets a script test a rotation. Types such as Point3f,
// CameraBoardSocket and LengthUnit come from other units and need to be registered before this
// runs, or the signatures show their C++ names.
void CalibrationBindings::define() {
    using namespace vnt;
    using Matrix = std::vector<std::vector<float>>;

    // The strings are the names scripts use, while the values come from the C++ enumerators, so
    // renumbering in C++ needs no edit here but renaming a string breaks scripts.
    defineEnumMembers(cameraModel,
                      {{"Perspective", CameraModel::Perspective},
                       {"Fisheye", CameraModel::Fisheye},
                       {"Equirectangular", CameraModel::Equirectangular},
                       {"RadialDivision", CameraModel::RadialDivision},
                       {"Cylindrical", CameraModel::Cylindrical}});

    // Like most records below, this one has just an empty constructor: scripts create it with the
    // C++ defaults and then assign the fields.
    stereoRectification.def(py::init<>());
    defineFields(stereoRectification,
                 Field{"rectifiedRotationLeft", &StereoRectification::rectifiedRotationLeft},
                 Field{"rectifiedRotationRight", &StereoRectification::rectifiedRotationRight},
                 Field{"leftCameraSocket", &StereoRectification::leftCameraSocket},
                 Field{"rightCameraSocket", &StereoRectification::rightCameraSocket});

    // Two layouts share one Python constructor, and the type of the second argument tells them
    // apart. Extrinsics(m, t, socket) has a Point3f there and takes the first overload;
    // Extrinsics(m, socket, unit) has a socket there and takes the second, where m is the combined
    // matrix instead of the bare rotation. In both, a unit left out means centimetres, so a
    // translation given in another unit needs lengthUnit spelled out.
    extrinsics.def(py::init<>())
        .def(py::init([](Matrix rotationMatrix, const Point3f& translation, CameraBoardSocket toCameraSocket, LengthUnit lengthUnit) {
                 // The nested vectors were already built from the Python list for this call, so
                 // they are moved on instead of being copied once more.
                 return Extrinsics(std::move(rotationMatrix), translation, toCameraSocket, lengthUnit);
             }),
             py::arg("rotationMatrix"),
             py::arg("translation"),
             py::arg("toCameraSocket"),
             enumDefault("lengthUnit", LengthUnit::CENTIMETER))
        .def(py::init<const Matrix&, CameraBoardSocket, LengthUnit>(),
             py::arg("extrinsicsMatrix"),
             py::arg("toCameraSocket"),
             enumDefault("lengthUnit", LengthUnit::CENTIMETER))
        .def("withLengthUnit",
             &Extrinsics::withLengthUnit,
             py::arg("unit"),
             "A copy of the record whose translation and specTranslation are\nexpressed in unit.");
    // Assigning lengthUnit writes that one field and leaves the numbers alone: a translation of
    // 7.5 stored in centimetres then reads as 7.5 of the new unit. To convert the values as well,
    // use withLengthUnit, which returns a converted copy. The same care applies to
    // specTranslation, which shares the unit.
    defineFields(extrinsics,
                 Field{"rotationMatrix", &Extrinsics::rotationMatrix},
                 Field{"translation", &Extrinsics::translation},
                 Field{"specTranslation", &Extrinsics::specTranslation},
                 Field{"toCameraSocket", &Extrinsics::toCameraSocket},
                 Field{"toDeviceId", &Extrinsics::toDeviceId},
                 Field{"lengthUnit", &Extrinsics::lengthUnit});
    // py::arg entries label the C++ parameters by position; pybind11 checks their number, not
    // their names, so each list must keep the order of the C++ signature. That order is not
    // uniform: the getters take useSpecTranslation before unit, whereas setTranslationVector takes
    // unit before useSpecTranslation. getTranslationVector(True) therefore selects the spec
    // translation, while setTranslationVector needs useSpecTranslation=True by keyword if unit is
    // left out. For the inverse getters, an identity rotation with translation (7.5, 0, 0) gives
    // (-7.5, 0, 0) on the way back.
    extrinsics.def("getRotationMatrix", &Extrinsics::getRotationMatrix, "The 3x3 rotation matrix (the identity when none is set).")
        .def("getInverseRotationMatrix", &Extrinsics::getInverseRotationMatrix, "The inverse of the 3x3 rotation matrix.")
        .def("getTransformationMatrix",
             &Extrinsics::getTransformationMatrix,
             py::arg("useSpecTranslation") = false,
             enumDefault("unit", LengthUnit::CENTIMETER),
             "The 4x4 homogeneous transformation matrix to toCameraSocket:\n"
             "[r00 r01 r02 Tx], [r10 r11 r12 Ty], [r20 r21 r22 Tz], [0 0 0 1], the translation\n"
             "taken from specTranslation when useSpecTranslation is true and expressed in\n"
             "unit. The full matrix is only obtainable when both the rotation matrix and the\n"
             "translation are set.")
        .def("getInverseTransformationMatrix",
             &Extrinsics::getInverseTransformationMatrix,
             py::arg("useSpecTranslation") = false,
             enumDefault("unit", LengthUnit::CENTIMETER),
             "The inverse of the transformation matrix: from toCameraSocket back to the owning\ncamera.")
        .def("setTransformationMatrix",
             &Extrinsics::setTransformationMatrix,
             py::arg("matrix"),
             enumDefault("unit", LengthUnit::CENTIMETER),
             "Stores rotation and translation from a 4x4 homogeneous matrix\n"
             "[r00 r01 r02 Tx], [r10 r11 r12 Ty], [r20 r21 r22 Tz], [0 0 0 1] whose Tx, Ty, Tz\n"
             "are in unit.")
        .def("setTranslationVector",
             &Extrinsics::setTranslationVector,
             py::arg("translationVector"),
             enumDefault("unit", LengthUnit::CENTIMETER),
             py::arg("useSpecTranslation") = false,
             "Stores the translation given in unit; with useSpecTranslation the specTranslation\n instead.")
        .def("getTranslationVector",
             &Extrinsics::getTranslationVector,
             py::arg("useSpecTranslation") = false,
             enumDefault("unit", LengthUnit::CENTIMETER),
             "The translation, or with useSpecTranslation the specTranslation, in\nunit.")
        .def("isEqualExtrinsics",
             &Extrinsics::isEqualExtrinsics,
             py::arg("other"),
             py::arg("epsilon") = 1e-6f,
             "True when the rotation matrices and translation vectors are equal within\nepsilon.")
        .def("hasValidRotationMatrix",
             &Extrinsics::hasValidRotationMatrix,
             "True when the rotation matrix is a finite, proper 3x3 rotation matrix.")
        .def("hasCompatibleCoordinateSystem",
             &Extrinsics::hasCompatibleCoordinateSystem,
             py::arg("to"),
             "True when no known part of the target coordinate system of `to` differs from\n"
             "this record's; unknown device ids and AUTO sockets count as compatible.")
        .def("getExtrinsicsTransformationTo",
             &Extrinsics::getExtrinsicsTransformationTo,
             py::arg("to"),
             py::arg("useSpecTranslation") = false,
             enumDefault("unit", LengthUnit::CENTIMETER),
             "The 4x4 transformation from this record's camera to the camera of the target\n"
             "record `to`; sourceUnit is the unit of the resulting translation.");

    multiDeviceExtrinsics.def(py::init<>());
    // The edge has no destination field of its own. A script that sets just the two from fields
    // leaves the destination at whatever the nested extrinsics hold, so toDeviceId and
    // toCameraSocket have to be set there.
    defineFields(multiDeviceExtrinsics,
                 Field{"fromDeviceId", &MultiDeviceExtrinsics::fromDeviceId},
                 Field{"fromSocket", &MultiDeviceExtrinsics::fromSocket},
                 Field{"extrinsics", &MultiDeviceExtrinsics::extrinsics});

    cameraInfo.def(py::init<>());
    // Focal lengths and principal point are in pixels, so intrinsicMatrix holds for the width and
    // height stored beside it. These are plain field writes and rescale nothing: going from 1280
    // to 640 pixels wide by scaling the image, a script must also halve fx, for example from 800
    // to 400, along with the other horizontal terms.
    defineFields(cameraInfo,
                 Field{"width", &CameraInfo::width},
                 Field{"height", &CameraInfo::height},
                 Field{"lensPosition", &CameraInfo::lensPosition},
                 Field{"intrinsicMatrix", &CameraInfo::intrinsicMatrix},
                 Field{"distortionCoeff", &CameraInfo::distortionCoeff},
                 Field{"extrinsics", &CameraInfo::extrinsics},
                 Field{"specHfovDeg", &CameraInfo::specHfovDeg},
                 Field{"cameraType", &CameraInfo::cameraType});

    // The accelerometer and gyroscope axis records have the same field names but are separate C++
    // types, so both need a binding and one is not accepted in place of the other.
    accelAxisNoiseParams.def(py::init<>());
    defineFields(accelAxisNoiseParams,
                 Field{"noiseDensity", &AccelAxisNoiseParams::noiseDensity},
                 Field{"randomWalk", &AccelAxisNoiseParams::randomWalk},
                 Field{"biasStability", &AccelAxisNoiseParams::biasStability});
    gyroAxisNoiseParams.def(py::init<>());
    defineFields(gyroAxisNoiseParams,
                 Field{"noiseDensity", &GyroAxisNoiseParams::noiseDensity},
                 Field{"randomWalk", &GyroAxisNoiseParams::randomWalk},
                 Field{"biasStability", &GyroAxisNoiseParams::biasStability});
    accelerometerNoiseParams.def(py::init<>());
    defineFields(accelerometerNoiseParams,
                 Field{"x", &AccelerometerNoiseParams::x},
                 Field{"y", &AccelerometerNoiseParams::y},
                 Field{"z", &AccelerometerNoiseParams::z});
    gyroscopeNoiseParams.def(py::init<>());
    defineFields(gyroscopeNoiseParams,
                 Field{"x", &GyroscopeNoiseParams::x},
                 Field{"y", &GyroscopeNoiseParams::y},
                 Field{"z", &GyroscopeNoiseParams::z});
    // Joins the two sensors' noise records under one name; this is the class that defineAliases()
    // also publishes as ImuModelParams.
    imuNoiseParameters.def(py::init<>());
    defineFields(imuNoiseParameters,
                 Field{"name", &ImuNoiseParameters::name},
                 Field{"accelerometer", &ImuNoiseParameters::accelerometer},
                 Field{"gyroscope", &ImuNoiseParameters::gyroscope});
    imuCalibrationParams.def(py::init<>());
    // The sensor names occur on two levels with different meanings: params.noise.accelerometer is
    // the noise model, while params.accelerometer is the affine calibration of the same sensor.
    defineFields(imuCalibrationParams,
                 Field{"noise", &ImuCalibrationParams::noise},
                 Field{"accelerometer", &ImuCalibrationParams::accelerometer},
                 Field{"gyroscope", &ImuCalibrationParams::gyroscope});

    eepromData.def(py::init<>());
    // The fields are split over two calls so that the rule about copies stands next to the group
    // it concerns. For scripts that rule means that editing an entry read from cameraData, as in
    // data.cameraData[socket].width = 640, changes a copy; read the dict, edit it and assign the
    // whole dict back to store the change.
    defineFields(eepromData,
                 Field{"version", &EepromData::version},
                 Field{"productName", &EepromData::productName},
                 Field{"boardCustom", &EepromData::boardCustom},
                 Field{"boardName", &EepromData::boardName},
                 Field{"boardRev", &EepromData::boardRev},
                 Field{"boardConf", &EepromData::boardConf},
                 Field{"hardwareConf", &EepromData::hardwareConf},
                 Field{"deviceName", &EepromData::deviceName},
                 Field{"batchName", &EepromData::batchName,
                       ".. deprecated::\n    Legacy field retained for compatibility with serialized calibration data.\n"
                       "    Not used or stored in EEPROM. Use an empty string."},
                 Field{"batchTime", &EepromData::batchTime},
                 Field{"boardOptions", &EepromData::boardOptions});
    // Copies: a CameraInfo that referred into the hash map would dangle once the
    // map rehashes or is replaced.
    defineFields(eepromData,
                 Field{"cameraData", &EepromData::cameraData},
                 Field{"stereoRectificationData", &EepromData::stereoRectificationData},
                 Field{"imuExtrinsics", &EepromData::imuExtrinsics},
                 Field{"housingExtrinsics", &EepromData::housingExtrinsics},
                 Field{"miscellaneousData", &EepromData::miscellaneousData,
                       "Legacy field retained for compatibility with serialized calibration data.\n\n"
                       "On ZQV2, Device::flashCalibration() does not persist this field and\n"
                       "Device::readCalibration() returns it as an empty vector (an empty list in\n"
                       "Python). This field is not supported for custom user data storage on ZQV2."},
                 Field{"stereoUseSpecTranslation", &EepromData::stereoUseSpecTranslation},
                 Field{"stereoEnableDistortionCorrection", &EepromData::stereoEnableDistortionCorrection},
                 Field{"verticalCameraSocket", &EepromData::verticalCameraSocket},
                 Field{"imuCalibrationParams", &EepromData::imuCalibrationParams});
}

// Publishes extra module names for classes that are already registered. No new class is made, as
// pybind11 refuses to register one C++ type twice in this way, so isinstance() gives the same
// answer under either name. The handles come from the constructor, which must have run.
void CalibrationBindings::defineAliases(py::module_& m) {
    // The similar names are easy to swap: ImuParameters is the full payload with noise and
    // calibration, while ImuModelParams on the next line is the noise part alone.
    m.attr("ImuParameters") = imuCalibrationParams;
    m.attr("ImuModelParams") = imuNoiseParameters;
}

}  // namespace vantrel
