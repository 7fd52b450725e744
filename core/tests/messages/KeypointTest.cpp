/*
 * Checks the geometry that moves points between camera images, then the keypoint lists built on
 * it. An image transformation combines a pixel matrix, intrinsics and optional extrinsics; a remap
 * without depth uses only the rotation between cameras, while a projection with depth also uses
 * the translation. The lists add edges that refer to keypoints by index, and their setters have to
 * validate everything before storing anything. One camera matrix and one camera offset recur, so
 * the same expected pixel shift appears for single points and for lists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "vantrel/messages/Keypoint.hpp"
#include "vantrel/messages/image/ImgTransformation.hpp"

using namespace vnt;

namespace {

// Focal length 1000 pixels and principal point (640, 400), the centre of the 1280x800 images used
// below.
const matrix::Matrix3f K = {{{1000, 0, 640}, {0, 1000, 400}, {0, 0, 1}}};

// Returns the text of an std::invalid_argument, or an empty string if the call succeeds. Any other
// exception type passes through and fails the test.
std::string errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch(const std::invalid_argument& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(ImgTransformation, RemapsThroughTheMatrixAndIntrinsics) {
    ImgTransformation source(1280, 800, K);
    ImgTransformation scaled(1280, 800, K);
    // Halves both coordinates. The intrinsics are equal, so this matrix alone accounts for (100,
    // 200) becoming (50, 100).
    scaled.addTransformation({{{0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, 1}}});
    const Point2f p = source.remapPointTo(scaled, Point2f(100, 200));
    EXPECT_NEAR(p.x, 50, 1e-3);
    EXPECT_NEAR(p.y, 100, 1e-3);
    const Point2f back = scaled.remapPointTo(source, p);
    EXPECT_NEAR(back.x, 100, 1e-3);
    // A normalized point comes back normalized for the target size.
    const Point2f n = source.remapPointTo(source, Point2f(0.25f, 0.5f));
    EXPECT_NEAR(n.x, 0.25f, 1e-6);
    EXPECT_NEAR(source.transformPoint(Point2f(10, 20)).x, 10, 1e-6);
    EXPECT_NEAR(scaled.invTransformPoint(Point2f(10, 20)).y, 40, 1e-4);
    // The zero upper-left block makes the matrix singular, and points could not be mapped back
    // through it.
    EXPECT_THROW(scaled.addTransformation({{{0, 0, 0}, {0, 0, 0}, {0, 0, 1}}}), std::runtime_error);
}

TEST(ImgTransformation, ProjectsAtDepthAcrossCameras) {
    // Maps the target into CAM_A's frame, so going from source to target uses the inverse: -10
    // turns into +10 cm.
    const Extrinsics toA({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, Point3f(-10, 0, 0), CameraBoardSocket::CAM_A);
    const ImgTransformation source(1280, 800, K);
    const ImgTransformation target(1280, 800, K, CameraModel::Perspective, {}, toA);
    // The target sees source points shifted by +100 mm along x: 1000 * 100 / depth pixels.
    EXPECT_NEAR(source.projectPointTo(target, Point2f(640, 400), 1500.0f).x, 640 + 1000.0f * 100 / 1500, 1e-3);
    // A third of the depth gives three times the shift: 1000 * 100 / 500 = 200, and 640 + 200 =
    // 840.
    EXPECT_NEAR(source.projectPointTo(target, Point2f(640, 400), 500.0f).x, 840, 1e-3);
    // Without depth only rotation counts: the point stays.
    EXPECT_NEAR(source.remapPointTo(target, Point2f(640, 400)).x, 640, 1e-3);
    const auto m = source.getExtrinsicsTransformationMatrixTo(target, false, LengthUnit::METER);
    // Row 0, column 3 holds the x translation: the same 100 mm, asked for in metres.
    EXPECT_NEAR(m[0][3], 0.1f, 1e-7);
    EXPECT_THROW(source.projectPointTo(target, Point2f(640, 400), -1.0f), std::runtime_error);
}

TEST(Keypoints, EdgeRuleRunsBeforeAnythingIsStored) {
    KeypointsList list({Keypoint(Point3f(0, 0, 0)), Keypoint(Point3f(1, 1, 1)), Keypoint(Point3f(2, 2, 2))}, {{0, 1}});
    EXPECT_EQ(errorOf([&] { list.setEdges({{0, 3}}); }), "Edge index out of range.");
    // Edges are checked in order, so the self-loop in the first one is reported before the bad
    // index in the second.
    EXPECT_EQ(errorOf([&] { list.setEdges({{1, 1}, {0, 9}}); }), "Self-loop edges are not allowed.");
    // Within one edge the range check comes first: with no keypoints, {0, 0} is out of range
    // before it is a self-loop.
    EXPECT_EQ(errorOf([&] { list.setKeypoints(std::vector<Keypoint>{}, {{0, 0}}); }), "Edge index out of range.");
    // After three refused calls, the keypoints and the edge are still those from the constructor.
    EXPECT_EQ(list.keypoints.size(), 3u);
    ASSERT_EQ(list.edges.size(), 1u);
    EXPECT_EQ(list.edges[0][1], 1u);
    EXPECT_THROW(KeypointsList({Keypoint()}, {{0, 1}}), std::invalid_argument);
    // Setting keypoints without edges clears the old edges, which could otherwise point past the
    // new, shorter list.
    list.setKeypoints(std::vector<Point3f>{Point3f(1, 2, 3)});
    EXPECT_TRUE(list.edges.empty());
    // A keypoint made from bare coordinates gets confidence 0, while a default-constructed one has
    // -1.
    EXPECT_EQ(list.keypoints[0].confidence, 0.0f);
    EXPECT_EQ(Keypoint().confidence, -1.0f);
    EXPECT_EQ(SpatialKeypoint(Point2f(1, 2)).confidence, 0.0f);
}

TEST(Keypoints, SpatialTransformConvertsDepthToMillimetres) {
    const Extrinsics toA({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, Point3f(-10, 0, 0), CameraBoardSocket::CAM_A);
    const ImgTransformation source(1280, 800, K);
    const ImgTransformation target(1280, 800, K, CameraModel::Perspective, {}, toA);
    // The first three numbers are image coordinates and the next three spatial ones. The first
    // keypoint has depth 1.5, the second depth 0.
    SpatialKeypointsList list({SpatialKeypoint(640, 400, 5, 0, 0, 1.5f), SpatialKeypoint(100, 100, 6, 1, 2, 0)}, {{0, 1}});
    list.unit = LengthUnit::METER;
    const auto moved = list.transformTo(source, target);
    // 1.5 m has to become 1500 mm before projecting, which gives about 706.67. Taken as 1.5 mm,
    // the shift would be some 66667 pixels.
    EXPECT_NEAR(moved.keypoints[0].imageCoordinates.x, 640 + 1000.0f * 100 / 1500, 1e-3);
    // The 100 mm offset is returned in the list's own unit, hence 0.1.
    EXPECT_NEAR(moved.keypoints[0].spatialCoordinates.x, 0.1f, 1e-6);
    EXPECT_EQ(moved.keypoints[0].imageCoordinates.z, 5.0f);
    EXPECT_EQ(moved.keypoints[1].spatialCoordinates.y, 2.0f);  // no depth: 2D remap only
    EXPECT_NEAR(moved.keypoints[1].imageCoordinates.x, 100, 1e-3);
    EXPECT_EQ(moved.unit, LengthUnit::METER);
    EXPECT_EQ(moved.edges, list.edges);
    // One coordinate for two keypoints is refused, and the unit checked below stays as it was.
    EXPECT_EQ(errorOf([&] { list.setSpatialCoordinates({Point3f()}); }), "Size of spatialCoordinates must match the number of keypoints.");
    EXPECT_EQ(list.unit, LengthUnit::METER);
}
