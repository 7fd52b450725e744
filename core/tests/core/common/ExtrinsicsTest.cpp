/*
 * Checks matrix inversion and point transformation, the extrinsics built on them, and the defaults
 * of the calibration records. Matrices are nested vectors addressed by row and then column, with
 * the translation in the last column of a 4x4 transform. Most geometric checks multiply a
 * transform by its inverse, or follow a point along two routes, and allow a small float tolerance.
 * Lengths are in centimeters unless a test names another unit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "vantrel/core/common/CalibrationRecords.hpp"
#include "vantrel/core/common/Extrinsics.hpp"
#include "vantrel/core/common/Matrix.hpp"

using namespace vnt;

namespace {

// Rotation about the Z axis for column vectors: a positive angle turns X towards Y.
std::vector<std::vector<float>> rotationZ(float degrees) {
    const float t = degrees * 3.14159265f / 180.0f;
    return {{std::cos(t), -std::sin(t), 0}, {std::sin(t), std::cos(t), 0}, {0, 0, 1}};
}

void expectIdentity(const std::vector<std::vector<float>>& m, float tolerance) {
    // Both loops run to the row count, so the matrix must be square. The 3x3 and 4x4 products in
    // this suite are.
    for(std::size_t i = 0; i < m.size(); i++)
        for(std::size_t j = 0; j < m.size(); j++) EXPECT_NEAR(m[i][j], i == j ? 1.0f : 0.0f, tolerance) << i << "," << j;
}

}  // namespace

TEST(Matrix, InverseAndTransformPoint) {
    // The determinant is 2 * 4 - 4 = 4, so an inverse exists.
    const std::vector<std::vector<float>> m = {{2, 0, 1}, {0, 4, 0}, {1, 0, 1}};
    expectIdentity(matrix::multiply(m, matrix::getMatrixInverse(m)), 1e-6f);
    // The second row is twice the first, so the determinant is 1 * 4 - 2 * 2 = 0. A singular
    // matrix is a runtime_error, while the non-square one below is an invalid_argument.
    EXPECT_THROW(matrix::getMatrixInverse(std::vector<std::vector<float>>{{1, 2}, {2, 4}}), std::runtime_error);
    EXPECT_THROW(matrix::getMatrixInverse(std::vector<std::vector<float>>{{1, 2, 3}}), std::invalid_argument);
    const std::vector<std::vector<float>> t = {{0, -1, 0, 10}, {1, 0, 0, 0}, {0, 0, 1, -5}, {0, 0, 0, 1}};
    // Row by row: x = -2 + 10 = 8, y = 1, z = 3 - 5 = -2.
    const Point3f p = matrix::transformPoint3f(t, Point3f(1, 2, 3));
    EXPECT_FLOAT_EQ(p.x, 8);
    EXPECT_FLOAT_EQ(p.y, 1);
    EXPECT_FLOAT_EQ(p.z, -2);
    // A bare 3x3 rotation has no translation column and is refused rather than extended.
    EXPECT_THROW(matrix::transformPoint3f({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, p), std::invalid_argument);
}

TEST(Extrinsics, TransformationMatrixUnitsAndInverse) {
    Extrinsics e(rotationZ(30), Point3f(100, 0, -50), CameraBoardSocket::CAM_A);
    const auto forward = e.getTransformationMatrix(false, LengthUnit::METER);
    // The stored 100 cm and -50 cm come out as 1 m and -0.5 m. The rotation part has no unit.
    EXPECT_FLOAT_EQ(forward[0][3], 1.0f);
    EXPECT_FLOAT_EQ(forward[2][3], -0.5f);
    EXPECT_EQ(forward[3], (std::vector<float>{0, 0, 0, 1}));
    // Both matrices have to be requested in the same unit, otherwise their translations would not
    // cancel.
    expectIdentity(matrix::multiply(forward, e.getInverseTransformationMatrix(false, LengthUnit::METER)), 1e-5f);
    expectIdentity(matrix::multiply(e.getRotationMatrix(), e.getInverseRotationMatrix()), 1e-6f);
}

TEST(Extrinsics, UnitChangesKeepTheGeometry) {
    Extrinsics e(rotationZ(10), Point3f(10, 20, 30), CameraBoardSocket::CAM_B);
    e.specTranslation = Point3f(1, 2, 3);
    // Returns a converted copy and leaves e in centimeters. Both translations are scaled: 30 cm
    // becomes 300 mm and the spec value 1 cm becomes 10 mm.
    const Extrinsics mm = e.withLengthUnit(LengthUnit::MILLIMETER);
    EXPECT_EQ(mm.lengthUnit, LengthUnit::MILLIMETER);
    EXPECT_FLOAT_EQ(mm.translation.z, 300);
    EXPECT_FLOAT_EQ(mm.specTranslation.x, 10);
    // Equality compares the geometry, so the same lengths in different units count as equal.
    EXPECT_TRUE(mm.isEqualExtrinsics(e));
    // The last argument selects the spec translation. The 1 m given is converted to the object's
    // own unit and stored as 100.
    e.setTranslationVector(Point3f(1, 0, 0), LengthUnit::METER, true);
    EXPECT_FLOAT_EQ(e.specTranslation.x, 100);
    EXPECT_FLOAT_EQ(e.getTranslationVector(true, LengthUnit::INCH)[0], 39.3701f);
    std::vector<std::vector<float>> m = {{1, 0, 0, 0.5f}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    // The setter also converts to the object's unit, so 0.5 m becomes 50 cm. The constructor below
    // adopts the unit it is given and keeps 0.5.
    e.setTransformationMatrix(m, LengthUnit::METER);
    EXPECT_FLOAT_EQ(e.translation.x, 50);
    const Extrinsics split(m, CameraBoardSocket::CAM_C, LengthUnit::METER);
    EXPECT_FLOAT_EQ(split.translation.x, 0.5f);
    EXPECT_THROW(Extrinsics(std::vector<std::vector<float>>{{1}}, CameraBoardSocket::CAM_C), std::invalid_argument);
}

TEST(Extrinsics, Validity) {
    Extrinsics e;
    EXPECT_FALSE(e.hasValidRotationMatrix());
    e.rotationMatrix = rotationZ(73);
    EXPECT_TRUE(e.hasValidRotationMatrix());
    // The axes stay perpendicular and of unit length, but the determinant becomes -1, so an
    // orthogonality test alone would let this through.
    e.rotationMatrix[2][2] = -1;  // a reflection
    EXPECT_FALSE(e.hasValidRotationMatrix());
    e.rotationMatrix = {{2, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    EXPECT_FALSE(e.hasValidRotationMatrix());
    // Comparisons with NaN are false, so the check must demand closeness rather than look for a
    // large deviation.
    e.rotationMatrix = {{NAN, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    EXPECT_FALSE(e.hasValidRotationMatrix());
}

TEST(Extrinsics, EqualityWithinEpsilon) {
    Extrinsics a(rotationZ(5), Point3f(1, 2, 3), CameraBoardSocket::CAM_A);
    Extrinsics b = a;
    // Near 1.0 a float moves in steps of about 1.2e-7, so this adds two steps. The default
    // tolerance accepts that but refuses the 1e-5 difference below.
    b.translation.x += 2e-7f;
    EXPECT_TRUE(a.isEqualExtrinsics(b));
    b.translation.x = 1.00001f;
    EXPECT_FALSE(a.isEqualExtrinsics(b));
    EXPECT_TRUE(a.isEqualExtrinsics(b, 1e-4f));
    b = a;
    b.translation.x = NAN;
    EXPECT_FALSE(a.isEqualExtrinsics(b));
}

TEST(Extrinsics, TransformationBetweenCamerasOfOneSystem) {
    const Extrinsics bToA(rotationZ(10), Point3f(-7.5f, 0, 0), CameraBoardSocket::CAM_A);
    const Extrinsics cToA(rotationZ(-5), Point3f(7.5f, 0.5f, 0), CameraBoardSocket::CAM_A);
    // B to C is the inverse of C to A applied after B to A, which works because both lead to the
    // same camera A.
    const auto bToC = bToA.getExtrinsicsTransformationTo(cToA);
    // A point of B's camera reaches the same place in A directly and via C.
    const Point3f inB(10, -3, 200);
    const Point3f viaC = matrix::transformPoint3f(cToA.getTransformationMatrix(), matrix::transformPoint3f(bToC, inB));
    const Point3f direct = matrix::transformPoint3f(bToA.getTransformationMatrix(), inB);
    EXPECT_NEAR(viaC.x, direct.x, 1e-3);
    EXPECT_NEAR(viaC.y, direct.y, 1e-3);
    EXPECT_NEAR(viaC.z, direct.z, 1e-3);
    expectIdentity(bToA.getExtrinsicsTransformationTo(bToA), 1e-5f);
    // The target socket still matches. The differing device ids alone make the two systems
    // incompatible.
    Extrinsics other = cToA;
    other.toDeviceId = "dev2";
    Extrinsics mine = bToA;
    mine.toDeviceId = "dev1";
    EXPECT_FALSE(mine.hasCompatibleCoordinateSystem(other));
    EXPECT_THROW(mine.getExtrinsicsTransformationTo(other), std::runtime_error);
    // A default-constructed object names no particular target, and that does not count as a
    // conflict with dev2.
    EXPECT_TRUE(Extrinsics().hasCompatibleCoordinateSystem(other));
}

TEST(CalibrationRecords, Defaults) {
    const EepromData eeprom;
    EXPECT_EQ(eeprom.version, 7u);
    EXPECT_TRUE(eeprom.stereoUseSpecTranslation);
    EXPECT_EQ(eeprom.stereoRectificationData.leftCameraSocket, CameraBoardSocket::AUTO);
    EXPECT_EQ(eeprom.housingExtrinsics.lengthUnit, LengthUnit::CENTIMETER);
    // Three rows of four: an identity 3x3 part followed by a zero column, so the default
    // calibration changes nothing.
    const std::vector<std::vector<float>> affine = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    EXPECT_EQ(eeprom.imuCalibrationParams.accelerometer, affine);
    EXPECT_EQ(ImuCalibrationParams().gyroscope, affine);
}
