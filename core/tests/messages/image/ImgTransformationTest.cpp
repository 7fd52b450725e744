/*
 * Checks, mostly against hand-computed numbers, how an ImgTransformation carries points and
 * rectangles from a source image to the image derived from it and back. The tests append steps
 * such as crops, rotations and paddings, each acting on the output of the steps before it, and
 * then query size, points, masks and fields of view. The camera tests add intrinsics, a distortion
 * model and extrinsics, so that a pixel of one camera becomes a viewing ray and lands in another.
 * The state tests cover validity, equality, rebasing and JSON. Where no number is worked out by
 * hand, a round trip or an undistorted camera serves as the reference.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "vantrel/messages/image/CameraProjection.hpp"
#include "vantrel/messages/image/ImgTransformation.hpp"

using namespace vnt;

namespace {

// Focal length 1000 pixels and principal point (640, 400), the centre of the 1280 x 800 images
// used below. An offset of 100 pixels from the centre is therefore a tangent of 0.1, which keeps
// the expected values easy to work out.
const matrix::Matrix3f K = {{{1000, 0, 640}, {0, 1000, 400}, {0, 0, 1}}};

double degreesOf(double radians) {
    return radians * 180.0 / std::numbers::pi;
}

// The tolerance is absolute and in the point's own units, so normalized points need a much tighter
// one than pixels. The normalized flag is not compared here; tests that care about it check it
// themselves.
void expectPoint(const Point2f& p, double x, double y, double tolerance = 1e-3) {
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
}

}  // namespace

TEST(ImgTransformationSteps, CropFlipScaleAndPaddingMatchHandComputedPoints) {
    ImgTransformation t(1920, 1080);
    t.addCrop(100, 50, 640, 480);
    EXPECT_EQ(t.getSize(), (std::pair<std::size_t, std::size_t>{640, 480}));
    // The crop's corner becomes the new origin: (200 - 100, 150 - 50) = (100, 100).
    expectPoint(t.transformPoint(Point2f(200, 150, false)), 100, 100);
    t.addFlipHorizontal();  // x -> 640 - x
    expectPoint(t.transformPoint(Point2f(200, 150, false)), 540, 100);
    t.addFlipVertical();  // y -> 480 - y
    expectPoint(t.transformPoint(Point2f(200, 150, false)), 540, 380);
    // Points and size scale together: 640 x 480 becomes 320 x 120, and (540, 380) becomes (270,
    // 95).
    t.addScale(0.5f, 0.25f);
    EXPECT_EQ(t.getSize(), (std::pair<std::size_t, std::size_t>{320, 120}));
    expectPoint(t.transformPoint(Point2f(200, 150, false)), 270, 95);
    // All four sides enlarge the image, 320 + 30 + 40 = 390 by 120 + 10 + 20 = 150, but just the
    // left and top amounts move the point: (270 + 30, 95 + 10).
    t.addPadding(10, 20, 30, 40);  // top, bottom, left, right
    EXPECT_EQ(t.getSize(), (std::pair<std::size_t, std::size_t>{390, 150}));
    expectPoint(t.transformPoint(Point2f(200, 150, false)), 300, 105);
    // And back.
    expectPoint(t.invTransformPoint(Point2f(300, 105, false)), 200, 150);
    EXPECT_TRUE(t.isValid());
}

TEST(ImgTransformationSteps, RotationTurnsClockwiseOnScreenAboutThePoint) {
    ImgTransformation t(100, 100);
    t.addRotation(90.0f, Point2f(50, 50, false));
    // Right of the centre goes below it (y points down).
    expectPoint(t.transformPoint(Point2f(60, 50, false)), 50, 60, 1e-4);
    expectPoint(t.transformPoint(Point2f(50, 40, false)), 60, 50, 1e-4);
    // A rotation turns the content inside an unchanged frame; it does not enlarge the image to
    // hold the turned corners.
    EXPECT_EQ(t.getSize(), (std::pair<std::size_t, std::size_t>{100, 100}));
    // A normalized centre is a fraction of the image size.
    ImgTransformation u(200, 100);
    // The centre resolves to (100, 50), and a half turn about it sends the origin to the opposite
    // corner (200, 100).
    u.addRotation(180.0f, Point2f(0.5f, 0.5f, true));
    expectPoint(u.transformPoint(Point2f(0, 0, false)), 200, 100, 1e-4);
}

TEST(ImgTransformationSteps, NormalizedPointsAreFractionsOfTheirImage) {
    ImgTransformation t(1000, 500);
    t.addCrop(0, 0, 500, 250);
    // The input is scaled by the source size and the result divided by the output size. (0.25,
    // 0.25) of 1000 x 500 is pixel (250, 125), which the crop leaves in place, and that is (0.5,
    // 0.5) of 500 x 250.
    const Point2f p = t.transformPoint(Point2f(0.25f, 0.25f, true));
    EXPECT_TRUE(p.isNormalized());
    expectPoint(p, 0.5, 0.5, 1e-6);
    expectPoint(t.invTransformPoint(p), 0.25, 0.25, 1e-6);
}

TEST(ImgTransformationSteps, CompositionsRoundTrip) {
    ImgTransformation t(1280, 800, K);
    t.addCrop(33, 17, 901, 633).addRotation(23.5f, Point2f(400, 300, false)).addScale(0.75f, 1.25f).addFlipHorizontal().addPadding(5, 7, 11, 13);
    // The forward and inverse matrices must stay a matching pair through a chain of mixed steps,
    // so their product is compared with the identity.
    const matrix::Matrix3f product = matrix::multiply(t.getTransformationMatrix(), t.getTransformationMatrixInv());
    for(int i = 0; i < 3; ++i)
        for(int j = 0; j < 3; ++j) EXPECT_NEAR(product[i][j], i == j ? 1.0 : 0.0, 1e-4);
    for(float x : {0.0f, 100.0f, 640.5f, 1279.0f}) {
        for(float y : {3.0f, 400.0f, 799.0f}) {
            const Point2f back = t.invTransformPoint(t.transformPoint(Point2f(x, y, false)));
            expectPoint(back, x, y, 2e-3);
        }
    }
}

TEST(ImgTransformationSteps, BadStepsAreRefusedAndChangeNothing) {
    ImgTransformation t(100, 100);
    EXPECT_THROW(t.addCrop(0, 0, 0, 10), std::invalid_argument);
    // Negative padding cuts rows away. Taking 60 from both top and bottom of a 100-pixel image
    // would leave a height of -20.
    EXPECT_THROW(t.addPadding(-60, -60, 0, 0), std::invalid_argument);
    EXPECT_THROW(t.addScale(0.0f, 1.0f), std::invalid_argument);
    EXPECT_THROW(t.addScale(1.0f, std::nanf("")), std::invalid_argument);
    EXPECT_THROW(t.addRotation(INFINITY, Point2f()), std::invalid_argument);
    // A matrix with a zero determinant has no inverse, and points could not be mapped back. This
    // refusal is a runtime_error, unlike the argument checks above.
    EXPECT_THROW(t.addTransformation({{{0, 0, 0}, {0, 0, 0}, {0, 0, 1}}}), std::runtime_error);
    // Comparing with a fresh object shows that no rejected step left a partial change in the
    // matrices, the size or the crops.
    EXPECT_TRUE(t.isEqualTransformation(ImgTransformation(100, 100)));
    ImgTransformation sizeless;
    // A flip needs the width and a normalized centre needs both extents, so neither can be
    // resolved on an object without a size.
    EXPECT_THROW(sizeless.addFlipHorizontal(), std::runtime_error);
    EXPECT_THROW(sizeless.addRotation(10.0f, Point2f(0.5f, 0.5f, true)), std::runtime_error);
}

TEST(ImgTransformationRects, RectanglesMapThroughTheirCorners) {
    ImgTransformation t(100, 100);
    t.addRotation(90.0f, Point2f(50, 50, false));
    // The centre moves like a point, (60, 50) to (50, 60). Width and height stay 20 x 10, because
    // the quarter turn is carried by the angle and not by swapping the sides.
    const RotatedRect r = t.transformRect(RotatedRect(Point2f(60, 50, false), Size2f(20, 10, false), 0.0f));
    EXPECT_NEAR(r.center.x, 50, 1e-4);
    EXPECT_NEAR(r.center.y, 60, 1e-4);
    EXPECT_NEAR(r.size.width, 20, 1e-4);
    EXPECT_NEAR(r.size.height, 10, 1e-4);
    EXPECT_NEAR(r.angle, 90, 1e-4);
    const RotatedRect back = t.invTransformRect(r);
    EXPECT_NEAR(back.center.x, 60, 1e-4);
    // An angle is unique only up to full turns. The remainder brings a result such as 360 or -360
    // to 0 before the comparison.
    EXPECT_NEAR(std::remainder(back.angle, 360.0), 0, 1e-4);

    ImgTransformation crop(200, 100);
    crop.addCrop(50, 0, 100, 100);
    // In pixels the centre is (100, 50) and the width 50. The crop moves the centre to (50, 50),
    // half of the 100 x 100 output, and the width of 50 is half of the new 100.
    const RotatedRect n = crop.transformRect(RotatedRect(Point2f(0.5f, 0.5f, true), Size2f(0.25f, 0.5f, true), 0.0f));
    EXPECT_TRUE(n.isNormalized());
    EXPECT_NEAR(n.center.x, 0.5, 1e-6);
    EXPECT_NEAR(n.size.width, 0.5, 1e-6);
}

TEST(ImgTransformationMasks, CropsAndPaddingDecideWhatShowsSourceContent) {
    ImgTransformation t(100, 80);
    t.addCrop(20, 10, 40, 30).addPadding(5, 5, 5, 5);  // 50 x 40, content at x 5..45, y 5..35
    ASSERT_EQ(t.getSrcCrops().size(), 1u);
    // Crops are recorded in source coordinates: 20 + 40 / 2 = 40.
    EXPECT_NEAR(t.getSrcCrops()[0].center.x, 40, 1e-4);
    EXPECT_TRUE(t.getDstMaskPt(5, 5));
    // The content range is half open, so column 44 and row 34 are the last inside and column 45 is
    // already padding.
    EXPECT_TRUE(t.getDstMaskPt(44, 34));
    EXPECT_FALSE(t.getDstMaskPt(4, 20));
    EXPECT_FALSE(t.getDstMaskPt(45, 20));
    EXPECT_FALSE(t.getDstMaskPt(50, 0));  // outside the image
    EXPECT_TRUE(t.getSrcMaskPt(20, 10));
    // The crop covers source columns 20 to 59 and rows 10 to 39, which makes (59, 39) its last
    // pixel.
    EXPECT_TRUE(t.getSrcMaskPt(59, 39));
    EXPECT_FALSE(t.getSrcMaskPt(19, 10));
    EXPECT_FALSE(t.getSrcMaskPt(60, 20));
    EXPECT_FALSE(t.getSrcMaskPt(100, 0));  // outside the source
    // Padding alone records no crop; negative padding does.
    ImgTransformation p(100, 80);
    p.addPadding(1, 1, 1, 1);
    EXPECT_TRUE(p.getSrcCrops().empty());
    // Source row y sits at y + 1 after the first padding and at y - 1 after this one. Row 0 falls
    // off the top and row 1 becomes the first visible row, so a crop has to be recorded.
    p.addPadding(-2, 0, 0, 0);
    EXPECT_EQ(p.getSrcCrops().size(), 1u);
    EXPECT_FALSE(p.getSrcMaskPt(10, 0));
    EXPECT_TRUE(p.getSrcMaskPt(10, 1));
}

TEST(ImgTransformationCameras, FieldsOfViewFollowTheIntrinsicsAndTheCrop) {
    ImgTransformation t(1280, 800, K);
    // The half angle is the arctangent of half the extent over the focal length: 640 / 1000 = 0.64
    // across and 400 / 1000 = 0.4 down. The diagonal combines both with hypot.
    EXPECT_NEAR(t.getHFov(), degreesOf(2 * std::atan(0.64)), 1e-3);
    EXPECT_NEAR(t.getVFov(), degreesOf(2 * std::atan(0.4)), 1e-3);
    EXPECT_NEAR(t.getDFov(), degreesOf(2 * std::atan(std::hypot(0.64, 0.4))), 1e-3);
    // The crop keeps columns 320 to 960, centred on the principal point, so the half width falls
    // to 320 and its tangent to 0.32.
    t.addCrop(320, 0, 640, 800);
    EXPECT_NEAR(t.getHFov(), degreesOf(2 * std::atan(0.32)), 1e-3);
    // With the argument set to true, the answer is for the uncropped source image.
    EXPECT_NEAR(t.getHFov(true), degreesOf(2 * std::atan(0.64)), 1e-3);
    // Scaling does not change what the image sees.
    t.addScale(0.5f, 0.5f);
    EXPECT_NEAR(t.getHFov(), degreesOf(2 * std::atan(0.32)), 1e-3);
    EXPECT_THROW(ImgTransformation().getHFov(), std::runtime_error);
}

TEST(ImgTransformationCameras, RemapsBetweenImagesOfOneCameraAndAcrossCameras) {
    ImgTransformation full(1280, 800, K);
    ImgTransformation left(1280, 800, K);
    left.addCrop(0, 0, 640, 800);
    ImgTransformation right(1280, 800, K);
    right.addCrop(640, 0, 640, 800).addScale(0.5f, 0.5f);
    // The point goes back to the shared source and then through the target's steps: (600 - 640) *
    // 0.5 = -20 and 100 * 0.5 = 50. A result outside the target image is returned as it is, not
    // clipped.
    expectPoint(left.remapPointTo(right, Point2f(600, 100, false)), -20, 50);
    expectPoint(right.remapPointTo(full, Point2f(10, 10, false)), 660, 20);
    expectPoint(full.remapPointFrom(right, Point2f(10, 10, false)), 660, 20);
    // A camera turned 90 degrees about its Y axis sees the source's right edge in front.
    const Extrinsics turned({{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}, Point3f(0, 0, 0), CameraBoardSocket::CAM_A);
    const ImgTransformation other(1280, 800, K, CameraModel::Perspective, {}, turned);
    // 45 degrees right of `other` is 45 degrees left of the source.
    const Point2f seen = other.remapPointTo(full, Point2f(640 + 1000, 400, false));
    expectPoint(seen, 640 - 1000, 400, 1e-2);
    const Point2f back = full.remapPointTo(other, seen);
    expectPoint(back, 1640, 400, 1e-2);
}

TEST(ImgTransformationCameras, ProjectionsAndThreeDimensionalRemaps) {
    const Extrinsics shifted({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, Point3f(-10, 0, 0), CameraBoardSocket::CAM_A);
    const ImgTransformation source(1280, 800, K);
    const ImgTransformation target(1280, 800, K, CameraModel::Perspective, {}, shifted);
    expectPoint(source.project3DPoint(Point3f(100, -50, 1000)), 740, 350);
    EXPECT_THROW(source.project3DPoint(Point3f(0, 0, -5)), std::runtime_error);
    // The extrinsics' translation is in centimetres here and the points are in millimetres. The
    // target sits at -10 cm, so the same point is at x = 0 + 100 in its frame.
    const Point3f moved = source.remap3DPointTo(target, Point3f(0, 0, 1000));
    EXPECT_NEAR(moved.x, 100, 1e-3);  // 10 cm
    EXPECT_NEAR(target.remap3DPointFrom(source, Point3f(0, 0, 1000)).x, 100, 1e-3);
    // An offset of 100 at depth 1000 is 100 pixels, giving 640 + 100 = 740.
    expectPoint(source.project3DPointTo(target, Point3f(0, 0, 1000)), 740, 400);
    expectPoint(target.project3DPointFrom(source, Point3f(0, 0, 1000)), 740, 400);
    // A pixel rectangle has no depth of its own, so the caller supplies one. At 2000 the shift of
    // 100 shrinks to 50 pixels, and the size holds because both cameras see the rectangle at the
    // same distance.
    const RotatedRect r = source.projectRectTo(target, RotatedRect(Point2f(640, 400, false), Size2f(100, 50, false), 0.0f), 2000.0f);
    EXPECT_NEAR(r.center.x, 690, 1e-3);
    EXPECT_NEAR(r.size.width, 100, 1e-3);
    const auto tv = source.getTranslationVectorTo(target, false, LengthUnit::METER);
    EXPECT_NEAR(tv[0], 0.1f, 1e-6);
    const auto rot = source.getRotationMatrixTo(target);
    EXPECT_EQ(rot[1][1], 1.0f);
}

TEST(ImgTransformationCameras, DistortedCamerasRoundTripThroughTheirModels) {
    const std::vector<std::pair<CameraModel, std::vector<float>>> models = {
        {CameraModel::Perspective, {-0.25f, 0.08f, 0.001f, -0.0015f, -0.01f}},
        {CameraModel::Perspective, {0.3f, -0.1f, 0.0f, 0.0f, 0.02f, 0.2f, -0.05f, 0.01f, 0.001f, 0.0f, -0.001f, 0.0f}},
        {CameraModel::Fisheye, {0.05f, -0.01f, 0.002f, -0.0005f}},
        {CameraModel::RadialDivision, {-0.2f, 0.01f}},
        {CameraModel::Equirectangular, {}},
        {CameraModel::Cylindrical, {}},
    };
    for(const auto& [model, coefficients] : models) {
        SCOPED_TRACE(static_cast<int>(model));
        const ImgTransformation camera(1280, 800, K, model, coefficients);
        const ImgTransformation pinhole(1280, 800, K);
        for(const Point3f p : {Point3f(100, -50, 1000), Point3f(-300, 200, 900), Point3f(0, 0, 500)}) {
            // Projection applies the distortion, and the remap below has to invert it to recover
            // the ray. Comparing with the pinhole's own projection thus tests both directions of
            // each model.
            const Point2f pixel = camera.project3DPoint(p);
            // The pixel's viewing ray, seen by an undistorted camera, lands where that camera projects p.
            expectPoint(camera.remapPointTo(pinhole, pixel), pinhole.project3DPoint(p).x, pinhole.project3DPoint(p).y, 2e-2);
        }
        const CameraProjection projection(model, coefficients);
        // This part works on rays without intrinsics. An unprojected ray may differ from the
        // original in length, so it is projected again and the image points are compared.
        for(double angle : {0.1, 0.4, 0.7}) {
            const auto m = projection.project(std::sin(angle), 0.2, std::cos(angle));
            ASSERT_TRUE(m.has_value());
            const auto d = projection.unproject((*m)[0], (*m)[1]);
            ASSERT_TRUE(d.has_value());
            const auto again = projection.project((*d)[0], (*d)[1], (*d)[2]);
            ASSERT_TRUE(again.has_value());
            EXPECT_NEAR((*again)[0], (*m)[0], 1e-9);
            EXPECT_NEAR((*again)[1], (*m)[1], 1e-9);
        }
    }
    // Fourteen coefficients with a non-zero thirteenth are refused by the constructor, not
    // ignored.
    EXPECT_THROW(CameraProjection(CameraModel::Perspective, std::vector<float>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.1f, 0}),
                 std::runtime_error);
    // A fisheye sees behind the plane z = 0; a pinhole does not.
    EXPECT_TRUE(CameraProjection(CameraModel::Fisheye, {0.01f}).project(1, 0, -0.1).has_value());
    EXPECT_FALSE(CameraProjection(CameraModel::Perspective, {}).project(1, 0, -0.1).has_value());
}

TEST(ImgTransformationState, ValidityEqualityAndAlignment) {
    EXPECT_FALSE(ImgTransformation().isValid());
    EXPECT_TRUE(ImgTransformation(640, 400).isValid());
    // A zero middle row makes the intrinsics impossible to invert. The object can still be
    // constructed; isValid reports the state, and remapping throws because no ray can be formed.
    const ImgTransformation singular(640, 400, matrix::Matrix3f{{{1, 0, 0}, {0, 0, 0}, {0, 0, 1}}});
    EXPECT_FALSE(singular.isValid());
    EXPECT_THROW(singular.remapPointTo(ImgTransformation(640, 400, K), Point2f(1, 1, false)), std::runtime_error);
    EXPECT_THROW(ImgTransformation(640, 400, K, CameraModel::Perspective, {}).setDistortionModel(static_cast<CameraModel>(9)).getHFov(),
                 std::runtime_error);

    ImgTransformation a(1280, 800, K);
    ImgTransformation b(1280, 800, K);
    EXPECT_TRUE(a.isEqualTransformation(b));
    EXPECT_TRUE(a.isAlignedTo(b));
    b.addCrop(0, 0, 1280, 800);  // the same geometry, but a recorded crop
    EXPECT_FALSE(a.isEqualTransformation(b));
    // Alignment compares the geometry and ignores the crop list, whereas equality takes the list
    // into account.
    EXPECT_TRUE(a.isAlignedTo(b));
    b.addFlipHorizontal();
    EXPECT_FALSE(a.isAlignedTo(b));
    ImgTransformation c(1280, 800, K, CameraModel::Perspective, {},
                        Extrinsics({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, Point3f(5, 0, 0), CameraBoardSocket::CAM_B));
    EXPECT_FALSE(a.isAlignedTo(c));
}

TEST(ImgTransformationState, RebasedExtrinsicsComposeIntoTheNewTarget) {
    // Camera -> CAM_B: 90 degrees about Z and 1 cm along x; CAM_B -> CAM_A: 2 cm along y.
    ImgTransformation t(640, 400, K, CameraModel::Perspective, {},
                        Extrinsics({{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, Point3f(1, 0, 0), CameraBoardSocket::CAM_B));
    // The old extrinsics apply first and the new ones to their result, so the 1 cm becomes 10 mm
    // and 20 mm is added along y. In the reverse order the rotation would also turn the 20 mm, and
    // the translation would be (-10, 0).
    t.rebaseExtrinsics(Extrinsics({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, Point3f(0, 20, 0), CameraBoardSocket::CAM_A, LengthUnit::MILLIMETER));
    const Extrinsics e = t.getExtrinsics();
    EXPECT_EQ(e.toCameraSocket, CameraBoardSocket::CAM_A);
    EXPECT_EQ(e.lengthUnit, LengthUnit::MILLIMETER);
    EXPECT_NEAR(e.translation.x, 10, 1e-4);
    EXPECT_NEAR(e.translation.y, 20, 1e-4);
    EXPECT_EQ(e.rotationMatrix[0][1], -1.0f);
}

TEST(ImgTransformationState, JsonRoundTripKeepsEverything) {
    // The object carries a non-default model, coefficients, extrinsics, crop and rotation, so a
    // field dropped in conversion has a value that can be missed.
    ImgTransformation t(1920, 1080, K, CameraModel::Fisheye, {0.1f, 0.01f},
                        Extrinsics({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, Point3f(1, 2, 3), CameraBoardSocket::CAM_C));
    t.addCrop(10, 20, 300, 200).addRotation(15.0f, Point2f(0.5f, 0.5f, true));
    const nlohmann::json j = t;
    const ImgTransformation back = j.get<ImgTransformation>();
    EXPECT_TRUE(back.isEqualTransformation(t));
    EXPECT_EQ(back.str(), t.str());
}
