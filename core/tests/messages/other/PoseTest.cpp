/*
 * Checks the conversions between quaternions, Euler angles and the 4 by 4 matrix in which a pose
 * is stored. Constructors write the matrix and the getters derive their results from it, so
 * several tests go in by one form and out by another. Input that describes no rotation fails at
 * construction for a quaternion, but only on reading for a matrix. Odometry adds a velocity to the
 * same pose.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <tuple>

#include "TestSupport.hpp"
#include "vantrel/messages/other/Odometry.hpp"
#include "vantrel/messages/other/TransformData.hpp"

namespace {

using vnt::Odometry;
using vnt::Point3d;
using vnt::Quaterniond;
using vnt::TransformData;
using vnt::pose::Matrix3d;
constexpr double kPi = std::numbers::pi;

// A tolerance is needed even for quarter turns, because the cosine of the double nearest to pi/2
// is about 6e-17 and not 0.
void expectMatrixNear(const Matrix3d& a, const Matrix3d& b, double tolerance) {
    for(int i = 0; i < 3; ++i) {
        for(int j = 0; j < 3; ++j) EXPECT_NEAR(a[i][j], b[i][j], tolerance) << "element " << i << "," << j;
    }
}

// Takes the upper left 3 by 3 block, leaving out the translation column and the last row.
Matrix3d rotationOf(const TransformData& t) {
    Matrix3d r{};
    for(int i = 0; i < 3; ++i) {
        for(int j = 0; j < 3; ++j) r[i][j] = t.transform.matrix[i][j];
    }
    return r;
}

TEST(Pose, DefaultIsTheIdentityPose) {
    const TransformData t;
    for(int i = 0; i < 4; ++i) {
        for(int j = 0; j < 4; ++j) EXPECT_EQ(t.transform.matrix[i][j], i == j ? 1.0 : 0.0);
    }
    const Quaterniond q = t.getQuaternion();
    EXPECT_EQ(std::tie(q.qx, q.qy, q.qz, q.qw), std::make_tuple(0.0, 0.0, 0.0, 1.0));
    const Point3d e = t.getRotationEuler();
    EXPECT_EQ(std::tie(e.x, e.y, e.z), std::make_tuple(0.0, 0.0, 0.0));
    EXPECT_EQ(t.getDatatype(), vnt::DatatypeEnum::TransformData);
}

TEST(Pose, EulerAnglesTurnAboutTheFixedAxesInRollPitchYawOrder) {
    // yaw turns x onto y, pitch turns z onto x, roll turns y onto z (right-handed).
    expectMatrixNear(rotationOf(TransformData(0, 0, 0, 0, 0, kPi / 2)), Matrix3d{{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}}, 1e-15);
    expectMatrixNear(rotationOf(TransformData(0, 0, 0, 0, kPi / 2, 0)), Matrix3d{{{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}}, 1e-15);
    expectMatrixNear(rotationOf(TransformData(0, 0, 0, kPi / 2, 0, 0)), Matrix3d{{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}}, 1e-15);
    // R = Rz(yaw) Ry(pitch) Rx(roll): roll is applied first.
    const Matrix3d composed = rotationOf(TransformData(0, 0, 0, kPi / 2, 0, kPi / 2));
    expectMatrixNear(composed, Matrix3d{{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}}, 1e-15);
}

TEST(Pose, QuaternionAndEulerFormsAgree) {
    const double angle = 0.7;
    // The scalar part comes last, and a turn by an angle uses the sine and cosine of half of it,
    // here 0.35.
    const TransformData fromQuaternion(1, 2, 3, 0, 0, std::sin(angle / 2), std::cos(angle / 2));
    const TransformData fromEuler(1, 2, 3, 0, 0, angle);
    expectMatrixNear(rotationOf(fromQuaternion), rotationOf(fromEuler), 1e-15);
    const Point3d t = fromQuaternion.getTranslation();
    EXPECT_EQ(std::tie(t.x, t.y, t.z), std::make_tuple(1.0, 2.0, 3.0));
    EXPECT_EQ(fromQuaternion.transform.matrix[3], (std::array<double, 4>{0, 0, 0, 1}));
}

TEST(Pose, QuaternionsRoundTripThroughTheMatrix) {
    // The samples make each of the four components the largest in turn, and include a four-way tie
    // and a nearly zero turn. Each qw is positive, so the sign comes back unchanged.
    const Quaterniond samples[] = {{0.1, -0.2, 0.3, 0.9}, {0.5, 0.5, 0.5, 0.5}, {-0.7, 0.1, 0.05, 0.2}, {0.0, 0.999, 0.0, 0.0447}, {0.3, -0.3, -0.8, 0.4}, {1e-9, 0.0, 0.0, 1.0}};
    for(const Quaterniond& s : samples) {
        // The samples need not have unit length. The pose normalises them, so the expected result
        // is each component divided by this length.
        const double n = std::sqrt(s.qx * s.qx + s.qy * s.qy + s.qz * s.qz + s.qw * s.qw);
        const Quaterniond q = TransformData(0, 0, 0, s.qx, s.qy, s.qz, s.qw).getQuaternion();
        EXPECT_NEAR(q.qx, s.qx / n, 1e-14);
        EXPECT_NEAR(q.qy, s.qy / n, 1e-14);
        EXPECT_NEAR(q.qz, s.qz / n, 1e-14);
        EXPECT_NEAR(q.qw, s.qw / n, 1e-14);
    }
}

TEST(Pose, QuaternionResultsHaveANonNegativeScalarPart) {
    // q and -q are one rotation; the result is the one with qw >= 0.
    const Quaterniond q = TransformData(0, 0, 0, 0.1, 0.2, 0.3, -0.9).getQuaternion();
    const double n = std::sqrt(0.01 + 0.04 + 0.09 + 0.81);
    EXPECT_NEAR(q.qx, -0.1 / n, 1e-14);
    EXPECT_NEAR(q.qw, 0.9 / n, 1e-14);
    // A half turn (qw = 0) comes back as the same axis.
    const Quaterniond half = TransformData(0, 0, 0, 0, 0, 1, 0).getQuaternion();
    // With qw at 0 both signs describe the same turn and neither is preferred, so only the size of
    // qz is checked.
    EXPECT_NEAR(std::fabs(half.qz), 1.0, 1e-15);
    EXPECT_NEAR(half.qw, 0.0, 1e-15);
}

TEST(Pose, EulerAnglesRoundTripThroughTheMatrix) {
    // The loops stay inside plus or minus pi for roll and yaw, and pi/2 for pitch. Beyond those
    // limits a different set of angles describes the same rotation and the comparison would fail.
    for(double roll = -3.0; roll <= 3.0; roll += 0.75) {
        for(double pitch = -1.5; pitch <= 1.5; pitch += 0.5) {
            for(double yaw = -3.1; yaw <= 3.1; yaw += 0.62) {
                const Point3d e = TransformData(0, 0, 0, roll, pitch, yaw).getRotationEuler();
                EXPECT_NEAR(e.x, roll, 1e-12);
                EXPECT_NEAR(e.y, pitch, 1e-12);
                EXPECT_NEAR(e.z, yaw, 1e-12);
            }
        }
    }
}

TEST(Pose, GimbalLockReportsTheTurnAsYaw) {
    for(const double pitch : {kPi / 2, -kPi / 2}) {
        // With pitch at a quarter turn, roll and yaw act about the same line and cannot be told
        // apart. Only yaw minus roll (0.2) survives at +pi/2, and yaw plus roll (0.8) at -pi/2, so
        // roll is reported as 0.
        const TransformData t(0, 0, 0, 0.3, pitch, 0.5);
        const Point3d e = t.getRotationEuler();
        EXPECT_EQ(e.x, 0.0);
        EXPECT_NEAR(e.y, pitch, 1e-12);
        // Same rotation, whatever the split between roll and yaw.
        expectMatrixNear(vnt::pose::rotationFromEuler(e.x, e.y, e.z), rotationOf(t), 1e-12);
    }
}

TEST(Pose, MatrixFormsKeepTheMatrixExactly) {
    std::array<std::array<double, 4>, 4> m{};
    for(int i = 0; i < 4; ++i) {
        // Sixteen different values that form no rotation show that the matrix is stored as given,
        // without normalising.
        for(int j = 0; j < 4; ++j) m[i][j] = i * 4 + j + 0.25;
    }
    EXPECT_EQ(TransformData(m).transform.matrix, m);
    vnt::Transform t;
    t.matrix = m;
    EXPECT_EQ(TransformData(t).transform.matrix, m);
    // And a pose built from a quaternion reads back from its own matrix.
    const TransformData pose(4, 5, 6, 0.2, 0.4, 0.1, 0.8);
    const Quaterniond q = TransformData(pose.transform).getQuaternion();
    const Quaterniond p = pose.getQuaternion();
    // Exact equality is expected because both results are computed from identical matrix entries.
    EXPECT_EQ(std::tie(q.qx, q.qy, q.qz, q.qw), std::tie(p.qx, p.qy, p.qz, p.qw));
}

TEST(Pose, AQuaternionThatIsNoRotationIsRefused) {
    // A quaternion of length 0 has no direction to normalise, and a NaN would spread through the
    // whole matrix, so the constructor throws.
    EXPECT_THROW(TransformData(0, 0, 0, 0.0, 0.0, 0.0, 0.0), std::invalid_argument);
    EXPECT_THROW(TransformData(0, 0, 0, NAN, 0.0, 0.0, 1.0), std::invalid_argument);
    EXPECT_THROW(Odometry(0, 0, 0, 0, 0, 0, 0, Point3d()), std::invalid_argument);
}

TEST(Pose, AMatrixWithoutRotationHasNoAnglesButATranslation) {
    vnt::Transform zero;  // all zeros
    // Row 1, column 3 holds the y translation, which stays readable although the rotation block is
    // all zeros.
    zero.matrix[1][3] = 7.0;
    const TransformData t(zero);
    // A position of 0 means the message starts with this text; whatever follows is left open.
    EXPECT_EQ(vnt::testing::errorText([&] { t.getQuaternion(); }).find("TransformData holds no rotation"), 0u);
    EXPECT_THROW(t.getRotationEuler(), std::runtime_error);
    EXPECT_EQ(t.getTranslation().y, 7.0);
    EXPECT_NE(t.str().find("matrix=[[0, 0, 0, 0], [0, 0, 0, 7]"), std::string::npos) << t.str();
}

TEST(Pose, OdometryAddsAVelocityToThePose) {
    const Odometry plain;
    EXPECT_EQ(plain.getDatatype(), vnt::DatatypeEnum::Odometry);
    EXPECT_EQ(std::tie(plain.velocity.x, plain.velocity.y, plain.velocity.z), std::make_tuple(0.0, 0.0, 0.0));
    EXPECT_EQ(plain.getQuaternion().qw, 1.0);

    // The quaternion (0, 0, 0, 2) has length 2 and is normalised, so qw reads back as 1.
    const Odometry moving(1, 2, 3, 0, 0, 0, 2, Point3d(0.5, -1, 2));
    EXPECT_EQ(moving.getTranslation().z, 3.0);
    EXPECT_EQ(moving.getQuaternion().qw, 1.0);
    EXPECT_EQ(moving.velocity.y, -1.0);
    EXPECT_EQ(moving.str(), "Odometry(x=1, y=2, z=3, qx=0, qy=0, qz=0, qw=1, velocity=(0.5, -1, 2))");

    std::vector<std::uint8_t> metadata;
    vnt::DatatypeEnum type{};
    moving.serialize(metadata, type);
    EXPECT_EQ(type, vnt::DatatypeEnum::Odometry);
    const std::string text(metadata.begin(), metadata.end());
    // The JSON form writes whole numbers as -1.0, while the text form above prints -1.
    EXPECT_NE(text.find("\"velocity\":[0.5,-1.0,2.0]"), std::string::npos) << text;
    // The first row ends in the x translation, 1. The search stops there and leaves the other rows
    // unchecked.
    EXPECT_NE(text.find("\"matrix\":[[1.0,0.0,0.0,1.0]"), std::string::npos) << text;
}

}  // namespace
