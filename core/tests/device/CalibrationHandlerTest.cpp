/*
 * Checks a camera calibration record from several sides: transforms chained through camera links,
 * scaled intrinsics, the JSON form, validation, stereo rectification and the EEPROM image of an
 * emulated device. Most tests start from threeCameras(), whose links are simple enough to work out
 * by hand, and fullRecord() adds extreme values to it for the tests that store and reload a
 * record. Distances are in centimetres unless a call asks for another unit. Measured and design
 * translations differ on purpose, so a result shows which of the two was used.
 */
#include <gtest/gtest.h>

#include "TestSupport.hpp"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>

#include "vantrel/core/common/CalibrationHandler.hpp"
#include "vantrel/device/Device.hpp"
#include "vantrel/device/DeviceDiscovery.hpp"
#include "vantrel/device/EmulatedDevice.hpp"
#include "vantrel/device/EmulatedDeviceState.hpp"

namespace {

using vnt::CalibrationHandler;
using vnt::CameraBoardSocket;
using vnt::EepromData;
using vnt::LengthUnit;
using Matrix = std::vector<std::vector<float>>;

const Matrix IDENTITY = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
// Takes the x axis to the y axis. It is not symmetric, so a transposed or wrongly inverted
// rotation gives a different matrix, which IDENTITY could not reveal.
const Matrix ROT_Z_90 = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};

// Row-major 3x3 matrix with one focal length for both axes and no skew, all in pixels.
Matrix pinholeK(float f, float cx, float cy) {
    return {{f, 0, cx}, {0, f, cy}, {0, 0, 1}};
}

// The size assertions guard the indexing below. A failed ASSERT leaves only this helper, so the
// calling test carries on. The tolerance is absolute: floats near 800 lie about 6e-5 apart, so
// with the default of 1e-5 such entries must match exactly.
void expectMatrixNear(const Matrix& actual, const Matrix& expected, float tolerance = 1e-5f) {
    ASSERT_EQ(actual.size(), expected.size());
    for(std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(actual[i].size(), expected[i].size()) << "row " << i;
        for(std::size_t j = 0; j < expected[i].size(); ++j) EXPECT_NEAR(actual[i][j], expected[i][j], tolerance) << "at " << i << "," << j;
    }
}

// CAM_B -> CAM_C (90 degrees about z, 10 cm along x), CAM_C -> CAM_A (5 cm
// along y), the IMU -> CAM_C (1 cm along -y). CAM_A is the origin.
CalibrationHandler threeCameras() {
    CalibrationHandler h;
    for(auto socket : {CameraBoardSocket::CAM_A, CameraBoardSocket::CAM_B, CameraBoardSocket::CAM_C}) {
        h.setCameraIntrinsics(socket, pinholeK(800, 640, 400), 1280, 800);
        h.setDistortionCoefficients(socket, std::vector<float>(14, 0.0f));
        // Slightly off the 77.3196 degrees that follow from the intrinsics, so the stored angle
        // and the computed one can be told apart.
        h.setFov(socket, 77.3f);
    }
    // The last argument is the design translation. It is 9 where the measured one is 10, and the
    // next link has 4 against 5.
    h.setCameraExtrinsics(CameraBoardSocket::CAM_B, CameraBoardSocket::CAM_C, ROT_Z_90, {10, 0, 0}, {9, 0, 0});
    h.setCameraExtrinsics(CameraBoardSocket::CAM_C, CameraBoardSocket::CAM_A, IDENTITY, {0, 5, 0}, {0, 4, 0});
    h.setImuExtrinsics(CameraBoardSocket::CAM_C, IDENTITY, {0, -1, 0});
    return h;
}

// Follows links forwards and backwards. B to A needs two hops through CAM_C, and A to B has no
// link of its own, so it must come from inverting that chain.
TEST(CalibrationHandler, ChainsExtrinsicsInBothDirections) {
    const auto h = threeCameras();
    // B -> A = (C -> A)(B -> C): rotation Rz, translation (10, 5, 0).
    expectMatrixNear(h.getCameraExtrinsics(CameraBoardSocket::CAM_B, CameraBoardSocket::CAM_A),
                     {{0, -1, 0, 10}, {1, 0, 0, 5}, {0, 0, 1, 0}, {0, 0, 0, 1}});
    // Its inverse: Rz^T and -Rz^T (10, 5, 0) = (-5, 10, 0).
    expectMatrixNear(h.getCameraExtrinsics(CameraBoardSocket::CAM_A, CameraBoardSocket::CAM_B),
                     {{0, 1, 0, -5}, {-1, 0, 0, 10}, {0, 0, 1, 0}, {0, 0, 0, 1}});
    // The unit scales only the translation: (-5, 10) cm becomes (-50, 100) mm and the rotation
    // stays as it is. The false picks the measured translation; the design one would give (-40,
    // 90).
    expectMatrixNear(h.getCameraExtrinsics(CameraBoardSocket::CAM_A, CameraBoardSocket::CAM_B, false, LengthUnit::MILLIMETER),
                     {{0, 1, 0, -50}, {-1, 0, 0, 100}, {0, 0, 1, 0}, {0, 0, 0, 1}});
    // Design translations: (9, 4, 0) from B to A.
    const auto spec = h.getCameraTranslationVector(CameraBoardSocket::CAM_B, CameraBoardSocket::CAM_A);
    // Called without a flag, the translation getter returns design values; the measured vector
    // would be (10, 5, 0).
    EXPECT_NEAR(spec[0], 9, 1e-5);
    EXPECT_NEAR(spec[1], 4, 1e-5);
    // The measured length is sqrt(10² + 5²), about 11.18. The design translation would give
    // sqrt(9² + 4²), about 9.85, so the flag matters.
    EXPECT_NEAR(h.getBaselineDistance(CameraBoardSocket::CAM_B, CameraBoardSocket::CAM_A, false), std::sqrt(125.0f), 1e-4);
    expectMatrixNear(h.getCameraRotationMatrix(CameraBoardSocket::CAM_A, CameraBoardSocket::CAM_B), {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}});

    // Starts at a value the call cannot leave in place unnoticed: the check below passes only if
    // the output argument was written.
    CameraBoardSocket origin = CameraBoardSocket::AUTO;
    expectMatrixNear(h.getExtrinsicsToOrigin(CameraBoardSocket::CAM_B, false, origin), {{0, -1, 0, 10}, {1, 0, 0, 5}, {0, 0, 1, 0}, {0, 0, 0, 1}});
    EXPECT_EQ(origin, CameraBoardSocket::CAM_A);
    // The origin camera has no outgoing link to follow, so it must count as its own origin instead
    // of causing an error.
    h.getExtrinsicsToOrigin(CameraBoardSocket::CAM_A, false, origin);
    EXPECT_EQ(origin, CameraBoardSocket::CAM_A);

    // A -> IMU = (IMU -> C)^-1 (A -> C): translation (0, -5, 0) + (0, 1, 0).
    expectMatrixNear(h.getCameraToImuExtrinsics(CameraBoardSocket::CAM_A), {{1, 0, 0, 0}, {0, 1, 0, -4}, {0, 0, 1, 0}, {0, 0, 0, 1}});
    // The inverse of the matrix above. With identity rotations only the sign of the translation
    // changes, from -4 to 4.
    expectMatrixNear(h.getImuToCameraExtrinsics(CameraBoardSocket::CAM_A), {{1, 0, 0, 0}, {0, 1, 0, 4}, {0, 0, 1, 0}, {0, 0, 0, 1}});
    // A housing frame named after a camera is plain camera-to-camera extrinsics, so it works
    // although threeCameras() sets no housing extrinsics.
    expectMatrixNear(h.getHousingCalibration(CameraBoardSocket::CAM_A, vnt::HousingCoordinateSystem::CAM_B, false),
                     h.getCameraExtrinsics(CameraBoardSocket::CAM_A, CameraBoardSocket::CAM_B));
}

TEST(CalibrationHandler, HousingFrontFrameSitsOnTheFrontPlane) {
    auto h = threeCameras();
    // A copy: the edits reach only the handler built from it below, while h stays without housing
    // extrinsics for the last check of this test.
    auto data = h.getEepromData();
    // The housing frame is CAM_A's frame moved 2 cm back along z: CAM_A's axis meets its plane z = 0 at z_A = -2.
    data.housingExtrinsics = vnt::Extrinsics(IDENTITY, vnt::Point3f(0, 0, -2), CameraBoardSocket::CAM_A);
    // Makes design and measured translation equal, so the calls below give the same result
    // whichever of them is used.
    data.housingExtrinsics.specTranslation = data.housingExtrinsics.translation;
    CalibrationHandler housing(data);
    // The stored link runs from the housing to CAM_A with z = -2, so the opposite direction asked
    // for here has z = +2.
    expectMatrixNear(housing.getHousingCalibration(CameraBoardSocket::CAM_A, vnt::HousingCoordinateSystem::VESA_A),
                     {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 2}, {0, 0, 0, 1}});
    // CAM_A's axis goes through the housing origin here, so the front frame coincides with the
    // VESA_A frame. The point at z = -2 before the camera lands on -2 + 2 = 0, in the front plane.
    expectMatrixNear(housing.getHousingCalibration(CameraBoardSocket::CAM_A, vnt::HousingCoordinateSystem::FRONT_CAM_A),
                     {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 2}, {0, 0, 0, 1}});
    // Without housing extrinsics there is nothing to link to, and the call throws instead of
    // returning an identity.
    EXPECT_THROW(h.getHousingCalibration(CameraBoardSocket::CAM_A, vnt::HousingCoordinateSystem::VESA_A), std::runtime_error);
}

// Intrinsics are stored for 1280x800 and adapted to the requested size: scaled first, then cropped
// about the centre or to a given rectangle.
TEST(CalibrationHandler, ScalesAndCropsIntrinsics) {
    const auto h = threeCameras();
    expectMatrixNear(h.getCameraIntrinsics(CameraBoardSocket::CAM_B), pinholeK(800, 640, 400));
    // Half the size in both directions, so focal length and principal point are halved too.
    expectMatrixNear(h.getCameraIntrinsics(CameraBoardSocket::CAM_B, 640, 400), pinholeK(400, 320, 200));
    // A height of -1 is derived from the width: 640 / 1280 = 0.5, which gives 400 rows and the
    // same matrix as above.
    expectMatrixNear(h.getCameraIntrinsics(CameraBoardSocket::CAM_B, 640, -1), pinholeK(400, 320, 200));
    // Scaled by 0.6 (the larger ratio), the width cropped from 768 to 640.
    expectMatrixNear(h.getCameraIntrinsics(CameraBoardSocket::CAM_B, 640, 480), pinholeK(480, 320, 240));
    // With the last argument false the aspect ratio is not kept: x is scaled by 640 / 1280 = 0.5
    // and y by 480 / 800 = 0.6, and nothing is cropped. The focal lengths then differ, 400 and
    // 480.
    expectMatrixNear(h.getCameraIntrinsics(CameraBoardSocket::CAM_B, 640, 480, {}, {}, false), {{400, 0, 320}, {0, 480, 240}, {0, 0, 1}});
    // Cropping alone moves the principal point by the top left corner, 640 - 10 and 400 - 20, and
    // leaves the focal length untouched.
    expectMatrixNear(h.getCameraIntrinsics(CameraBoardSocket::CAM_B, -1, -1, vnt::Point2f(10, 20), vnt::Point2f(110, 220)), pinholeK(800, 630, 380));
    expectMatrixNear(h.getCameraIntrinsics(CameraBoardSocket::CAM_B, std::make_tuple(640, 400)), pinholeK(400, 320, 200));
    expectMatrixNear(h.getCameraIntrinsics(CameraBoardSocket::CAM_B, vnt::Size2f(640, 400)), pinholeK(400, 320, 200));
    // The right edge at 2000 lies outside the 1280 pixels of the image. A bad argument gives
    // invalid_argument, while a camera without calibration, as below, gives runtime_error.
    EXPECT_THROW(h.getCameraIntrinsics(CameraBoardSocket::CAM_B, -1, -1, vnt::Point2f(10, 20), vnt::Point2f(2000, 220)), std::invalid_argument);
    EXPECT_THROW(h.getCameraIntrinsics(CameraBoardSocket::CAM_D), std::runtime_error);

    // 2 atan(640 / 800) in degrees.
    EXPECT_NEAR(h.getFov(CameraBoardSocket::CAM_B, false), 77.3196f, 1e-3);
    // By default the stored angle is returned; false, as above, computes it from the width and the
    // focal length.
    EXPECT_FLOAT_EQ(h.getFov(CameraBoardSocket::CAM_B), 77.3f);
    auto fisheye = h;
    fisheye.setCameraType(CameraBoardSocket::CAM_B, vnt::CameraModel::Fisheye);
    // A fisheye lens maps angle to radius linearly, so the full angle is width / f = 1280 / 800 =
    // 1.6 rad, about 91.67 degrees, instead of the 77.32 of the perspective model.
    EXPECT_NEAR(fisheye.getFov(CameraBoardSocket::CAM_B, false), 1280.0 / 800.0 * 180.0 / 3.14159265358979, 1e-3);
    EXPECT_EQ(fisheye.getDistortionCoefficients(CameraBoardSocket::CAM_B).size(), 14u);  // stored as given
}

// A record filled with values that a careless conversion would change: integer limits, float
// limits, non-ASCII text and mixed units. It need not describe a consistent device, so tests that
// load it through a handler turn validation off.
EepromData fullRecord() {
    auto data = threeCameras().getEepromData();
    data.version = 7;
    data.productName = "Product";
    data.boardCustom = "custom";
    data.boardName = "BOARD";
    data.boardRev = "R1M0E0";
    data.boardConf = "conf";
    data.hardwareConf = "F0-FV00";
    data.deviceName = "device-ü";
    data.batchName = "legacy";
    // 2^64 - 1 has no exact double, so it survives only if the number stays an unsigned 64-bit
    // integer all the way.
    data.batchTime = std::numeric_limits<std::uint64_t>::max();
    data.boardOptions = 0xFFFFFFFFu;
    auto& b = data.cameraData[CameraBoardSocket::CAM_B];
    b.lensPosition = 255;
    b.width = 65535;
    // 0.1 has no exact binary form, and the last two are the largest finite float and the smallest
    // normal one. Each must come back bit for bit.
    b.distortionCoeff = {0.1f, -0.2f, 1e-7f, 3.4028235e38f, 1.17549435e-38f};
    b.cameraType = vnt::CameraModel::Fisheye;
    b.specHfovDeg = 0.1f;
    b.extrinsics.toDeviceId = "other";
    // Only this camera's link is in millimetres, so a unit that is dropped or taken from a
    // neighbour shows.
    b.extrinsics.lengthUnit = LengthUnit::MILLIMETER;
    data.stereoRectificationData = {IDENTITY, ROT_Z_90, CameraBoardSocket::CAM_B, CameraBoardSocket::CAM_C};
    data.housingExtrinsics = vnt::Extrinsics(ROT_Z_90, vnt::Point3f(0.3f, 0.7f, -1.1f), CameraBoardSocket::CAM_A);
    data.miscellaneousData = {0, 1, 255};
    data.stereoUseSpecTranslation = false;
    data.stereoEnableDistortionCorrection = true;
    data.verticalCameraSocket = CameraBoardSocket::CAM_D;
    data.imuCalibrationParams.noise.name = "imu";
    // The accelerometer and the gyroscope get different values at different positions, so swapping
    // the two sensors or their axes changes the record.
    data.imuCalibrationParams.noise.accelerometer.y.randomWalk = 0.013f;
    data.imuCalibrationParams.noise.gyroscope.z.biasStability = 2.5e-5f;
    data.imuCalibrationParams.accelerometer[1][3] = 0.02f;
    data.imuCalibrationParams.gyroscope[2][0] = -0.001f;
    return data;
}

TEST(CalibrationHandler, JsonFormRoundTripsExactly) {
    const auto data = fullRecord();
    const auto json = vnt::eepromDataToJson(data);
    const auto back = vnt::eepromDataFromJson(json);
    // Comparing two JSON forms cannot notice a field that neither conversion handles, so several
    // fields are also compared in the structs below.
    EXPECT_EQ(vnt::eepromDataToJson(back), json);
    EXPECT_EQ(back.batchTime, data.batchTime);
    EXPECT_EQ(back.cameraData.at(CameraBoardSocket::CAM_B).distortionCoeff, data.cameraData.at(CameraBoardSocket::CAM_B).distortionCoeff);
    EXPECT_EQ(back.cameraData.at(CameraBoardSocket::CAM_B).extrinsics.lengthUnit, LengthUnit::MILLIMETER);
    // Exact float comparison is intended: the number written to JSON must have enough digits to
    // read back as the same float.
    EXPECT_EQ(back.imuCalibrationParams.noise.gyroscope.z.biasStability, 2.5e-5f);
    EXPECT_EQ(back.housingExtrinsics.translation.y, 0.7f);
    EXPECT_EQ(back.verticalCameraSocket, CameraBoardSocket::CAM_D);

    // The process id keeps test runs in parallel from writing to the same file.
    const auto path = std::filesystem::temp_directory_path() / ("calibration-" + std::to_string(::getpid()) + ".json");
    ASSERT_TRUE(CalibrationHandler(data).eepromToJsonFile(path));
    // The false skips validation, which would refuse this record: CAM_B is a fisheye camera with
    // five distortion coefficients where four are expected.
    const CalibrationHandler fromFile(path, false);
    std::filesystem::remove(path);
    EXPECT_EQ(fromFile.eepromToJson(), json);
    // A file that cannot be written is reported by the return value, not by an exception.
    EXPECT_FALSE(CalibrationHandler(data).eepromToJsonFile("/nonexistent-directory/calibration.json"));
}

TEST(CalibrationHandler, RefusesMalformedJsonNamingTheKey) {
    auto json = vnt::eepromDataToJson(fullRecord());
    // The cameras are stored as a list of [socket, data] pairs, so [0][1] is the data of the first
    // camera. 70000 is above 65535, the largest width a record holds, and must be refused, not
    // wrapped to 4464.
    json["cameraData"][0][1]["width"] = 70000;
    try {
        vnt::eepromDataFromJson(json);
        FAIL() << "accepted";
    } catch(const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Calibration JSON: 'cameraData[0][1].width' is out of range");
    }
    // Starts again from a good record, so the socket given as text is the only error left.
    json = vnt::eepromDataToJson(fullRecord());
    json["stereoRectificationData"]["leftCameraSocket"] = "CAM_B";
    EXPECT_THROW(vnt::eepromDataFromJson(json), std::invalid_argument);
    EXPECT_THROW(CalibrationHandler::fromJson(nlohmann::json::array()), std::invalid_argument);
    try {
        // Neither file is created here, yet the error is about the format: this pair of paths is
        // refused without depending on what the files hold.
        CalibrationHandler(std::filesystem::path("old.calib"), std::filesystem::path("board.json"));
        FAIL() << "accepted";
    } catch(const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Unsupported format"), std::string::npos) << e.what();
    }
    EXPECT_THROW(CalibrationHandler(std::filesystem::path("/nonexistent/calibration.json")), std::runtime_error);
}

// Covers two kinds of bad record: links that form a loop, and one record with four separate
// problems that must all be listed at once.
TEST(CalibrationHandler, ValidationReportsEveryProblem) {
    auto loop = threeCameras();
    // Closes the circle B to C to A to B, so no camera is left as the origin.
    loop.setCameraExtrinsics(CameraBoardSocket::CAM_A, CameraBoardSocket::CAM_B, IDENTITY, {1, 0, 0});
    EXPECT_FALSE(loop.validateCameraArray());
    // With false, problems do not throw; the same call without the argument does.
    EXPECT_NO_THROW(loop.validateCalibrationHandler(false));
    try {
        loop.validateCalibrationHandler();
        FAIL() << "accepted";
    } catch(const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("form a loop"), std::string::npos) << e.what();
    }
    // The loop is no obstacle to writing JSON. Loading validates by default and refuses it, and
    // the false below lets it through.
    EXPECT_THROW(CalibrationHandler::fromJson(loop.eepromToJson()), std::runtime_error);
    EXPECT_NO_THROW(CalibrationHandler::fromJson(loop.eepromToJson(), false));
    // Following the links of a loop has no natural end, so the lookup must notice the loop and
    // throw.
    EXPECT_THROW(loop.getCameraExtrinsics(CameraBoardSocket::CAM_A, CameraBoardSocket::CAM_B), std::runtime_error);

    auto data = threeCameras().getEepromData();
    data.cameraData[CameraBoardSocket::CAM_D] = data.cameraData[CameraBoardSocket::CAM_A];  // a second origin
    // Leaves two rows, so the matrix is no longer 3x3.
    data.cameraData[CameraBoardSocket::CAM_B].intrinsicMatrix.pop_back();
    data.cameraData[CameraBoardSocket::CAM_C].cameraType = vnt::CameraModel::Fisheye;
    data.cameraData[CameraBoardSocket::CAM_C].distortionCoeff = {1, 2, 3, 4, 5};
    data.imuExtrinsics.toCameraSocket = CameraBoardSocket::CAM_E;
    // Building a handler from a record does not validate it, which makes it possible to collect
    // the errors afterwards.
    const CalibrationHandler bad(data);
    const auto errors = bad.validationErrors();
    // An assertion, because the lines below index into the list. They also fix the order: links,
    // intrinsics, distortion, IMU.
    ASSERT_EQ(errors.size(), 4u) << ::testing::PrintToString(errors);
    EXPECT_EQ(errors[0], "cameras without an extrinsics link to each other: CAM_A, CAM_B, CAM_C | CAM_D");
    EXPECT_EQ(errors[1], "intrinsic matrix of CAM_B is not 3x3");
    EXPECT_EQ(errors[2], "distortion of CAM_C (Fisheye) has 5 coefficients; 4 expected");
    EXPECT_EQ(errors[3], "IMU extrinsics link to CAM_E, which has no calibration");
    try {
        // CAM_B leads through CAM_C to CAM_A, while CAM_D ends at itself, so no chain joins them.
        // The message names both origins.
        bad.getCameraExtrinsics(CameraBoardSocket::CAM_B, CameraBoardSocket::CAM_D);
        FAIL() << "accepted";
    } catch(const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No extrinsics link between CAM_B and CAM_D: their calibration origins differ (CAM_A and CAM_D)");
    }
    EXPECT_TRUE(threeCameras().validateCameraArray());
    EXPECT_NO_THROW(threeCameras().validateCalibrationHandler());
}

class StereoRectification : public ::testing::TestWithParam<vnt::CameraModel> {};

// Both camera models, with distortion: the coefficients reach OpenCV intact.
INSTANTIATE_TEST_SUITE_P(CalibrationHandler, StereoRectification, ::testing::Values(vnt::CameraModel::Perspective, vnt::CameraModel::Fisheye));

// Rectifies a slightly rotated pair and then checks the geometry itself: points projected through
// both results must share a row, whatever the camera model.
TEST_P(StereoRectification, AlignsRowsAsOpenCvDoes) {
    CalibrationHandler h;
    h.setCameraIntrinsics(CameraBoardSocket::CAM_B, pinholeK(800, 630, 410), 1280, 800);
    h.setCameraIntrinsics(CameraBoardSocket::CAM_C, pinholeK(810, 645, 395), 1280, 800);
    for(const auto socket : {CameraBoardSocket::CAM_B, CameraBoardSocket::CAM_C}) {
        h.setCameraType(socket, GetParam());
        // Only the first four coefficients are non-zero, the number OpenCV's fisheye model uses,
        // so the same list of 14 serves both models.
        h.setDistortionCoefficients(socket, {0.01f, -0.002f, 0.0005f, 0.0001f, 0.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    }
    cv::Matx33d rotation;
    // The vector's direction is the rotation axis and its length the angle: about 0.027 rad, or
    // 1.5 degrees, enough that unrectified rows would not match.
    cv::Rodrigues(cv::Vec3d(0.01, -0.02, 0.015), rotation);
    Matrix r(3, std::vector<float>(3));
    for(int i = 0; i < 3; ++i) {
        for(int j = 0; j < 3; ++j) r[i][j] = static_cast<float>(rotation(i, j));
    }
    h.setCameraExtrinsics(CameraBoardSocket::CAM_B, CameraBoardSocket::CAM_C, r, {-7.5f, 0.1f, 0.05f});
    // This call keeps its result in the handler, while computeStereoRectification below returns
    // one. The two must agree.
    h.rectifyStereoPair(CameraBoardSocket::CAM_B, CameraBoardSocket::CAM_C);
    const auto rect = h.computeStereoRectification(CameraBoardSocket::CAM_B, CameraBoardSocket::CAM_C);
    expectMatrixNear(h.getStereoLeftRectificationRotation(), rect.rotationLeft);
    EXPECT_EQ(h.getStereoRightCameraId(), CameraBoardSocket::CAM_C);

    // Copies into double precision for OpenCV. The column count comes from the first row, so the
    // matrix must not be empty and its rows must have equal length.
    auto toMat = [](const Matrix& m) {
        cv::Mat out(static_cast<int>(m.size()), static_cast<int>(m[0].size()), CV_64F);
        for(int i = 0; i < out.rows; ++i) {
            for(int j = 0; j < out.cols; ++j) out.at<double>(i, j) = m[i][j];
        }
        return out;
    };
    // A scene point lands on the same row of both rectified images.
    const cv::Mat rotationLeft = toMat(rect.rotationLeft), rotationRight = toMat(rect.rotationRight);
    const cv::Mat projectionLeft = toMat(rect.projectionLeft), projectionRight = toMat(rect.projectionRight);
    const cv::Mat extrinsics = toMat(h.getCameraExtrinsics(CameraBoardSocket::CAM_B, CameraBoardSocket::CAM_C));
    // Different depths give different column offsets between the images, but the rows must still
    // agree at each depth.
    for(const cv::Vec3d point : {cv::Vec3d(10, -20, 150), cv::Vec3d(-40, 30, 400), cv::Vec3d(0, 0, 90)}) {
        const cv::Mat left = (cv::Mat_<double>(4, 1) << point[0], point[1], point[2], 1);
        const cv::Mat right = extrinsics * left;
        // Drops the homogeneous 1, since the rectifying rotations are 3x3. The right-hand point
        // was first moved into CAM_C's frame.
        cv::Mat l = rotationLeft * left.rowRange(0, 3), rr = rotationRight * right.rowRange(0, 3);
        cv::Mat pl = projectionLeft * (cv::Mat_<double>(4, 1) << l.at<double>(0), l.at<double>(1), l.at<double>(2), 1);
        cv::Mat pr = projectionRight * (cv::Mat_<double>(4, 1) << rr.at<double>(0), rr.at<double>(1), rr.at<double>(2), 1);
        // Dividing by the third component gives the pixel row. The tolerance of 0.01 pixel leaves
        // room for extrinsics stored as floats.
        EXPECT_NEAR(pl.at<double>(1) / pl.at<double>(2), pr.at<double>(1) / pr.at<double>(2), 1e-2);
    }
    // The stored homographies follow K_right R K^-1.
    const auto [homographyLeft, homographyRight] = h.getStereoRectificationHomographies();
    const cv::Mat kl = toMat(pinholeK(800, 630, 410)), kr = toMat(pinholeK(810, 645, 395));
    // Even the left homography ends in the right camera's matrix, as both rectified images share
    // it, and it begins by undoing the left camera's own.
    const cv::Mat expectedLeft = kr * rotationLeft * kl.inv();
    for(int i = 0; i < 3; ++i) {
        // The tolerance is relative for entries above 1 and absolute below, because pixel offsets
        // are far larger than the rotation-like entries.
        for(int j = 0; j < 3; ++j) EXPECT_NEAR(homographyLeft[i][j], expectedLeft.at<double>(i, j), 1e-3 * std::max(1.0, std::abs(expectedLeft.at<double>(i, j))));
    }
}

// The single-camera handler has calls without a socket argument; its data must still lie under CBA
// in the ordinary record, so that it survives the common JSON form.
TEST(CalibrationHandler, SingleCameraHandlerUsesTheCbaSocket) {
    vnt::CBACalibrationHandler cba;
    EXPECT_FALSE(cba.hasCameraCalibration());
    cba.setCameraIntrinsics(pinholeK(1000, 960, 540), std::make_tuple(1920, 1080));
    cba.setLensPosition(255);
    EXPECT_TRUE(cba.hasCameraCalibration());
    EXPECT_EQ(cba.getEepromData().cameraData.count(CameraBoardSocket::CBA), 1u);
    EXPECT_EQ(cba.getSourceWidth(), 1920);
    // Half of 1920x1080, so 1000, 960 and 540 become 500, 480 and 270.
    expectMatrixNear(cba.getCameraIntrinsics(960, 540), pinholeK(500, 480, 270));
    const auto back = vnt::CBACalibrationHandler::fromJson(cba.eepromToJson());
    EXPECT_EQ(back.getLensPosition(), 255);
}

// The variables are members, so they are set before a test body creates its device and outlive
// that device.
class EmulatedEeprom : public ::testing::Test {
   protected:
    vnt::testing::ScopedEnv emulated{vnt::EMULATED_DEVICES_ENV, "1"};
    vnt::testing::ScopedEnv timeout{vnt::SEARCH_TIMEOUT_ENV, "200"};
};

// Takes a calibration through the emulated device and back, comparing JSON forms so that the whole
// record counts and not just a few getters.
TEST_F(EmulatedEeprom, CalibrationsSurviveTheEepromImage) {
    vnt::Device device(vnt::DeviceInfo("EMULATED-0000000001"));
    const auto factory = device.readFactoryCalibration();
    EXPECT_TRUE(factory.hasCalibrationData());
    EXPECT_NO_THROW(factory.validateCalibrationHandler());
    EXPECT_NEAR(factory.getBaselineDistance(), 7.5f, 1e-5);
    // The raw image decodes to the record the device reads.
    EXPECT_EQ(vnt::eepromDataToJson(vnt::emulated::eepromRecord(device.readCalibrationRaw())), device.readCalibration().eepromToJson());

    auto changed = factory;
    // These fractions are exact in binary, so a difference after reading back would come from the
    // storage and not from rounding.
    changed.setCameraIntrinsics(CameraBoardSocket::CAM_B, pinholeK(801.25f, 640.5f, 399.75f), 1280, 800);
    changed.setDistortionCoefficients(CameraBoardSocket::CAM_B, {0.1f, -0.05f, 0.001f, 0.002f, 0.01f});
    changed.setImuParameters(fullRecord().imuCalibrationParams);
    device.flashCalibration(changed);
    EXPECT_EQ(device.readCalibration().eepromToJson(), changed.eepromToJson());
    // Two stray bytes are no EEPROM image and must raise an error instead of decoding to an empty
    // record.
    EXPECT_THROW(vnt::emulated::eepromRecord({'x', 'y'}), vnt::EepromError);
}

}  // namespace
