/*
 * Checks how a Tracklet, and a Tracklets message that holds them, are carried from one image
 * transformation to another. The tests build a source and a target ImgTransformation, remap a
 * hand-placed box and compare it with numbers worked out by hand. Crop, scale, flip and rotation
 * act in the image plane, while the camera pairs add extrinsics, so that depth and length unit
 * matter too. Tracklet::transform changes the tracklet in place; Tracklets::transformTo returns a
 * remapped copy and needs setTransformation to have been called before it.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "TestSupport.hpp"
#include "vantrel/messages/other/Tracklets.hpp"

namespace {

using vnt::ImgTransformation;
using vnt::LengthUnit;
using vnt::Point3f;
using vnt::Rect;
using vnt::Tracklet;
using vnt::Tracklets;

void expectRect(const Rect& r, float x, float y, float width, float height, float tolerance = 1e-3f) {
    EXPECT_NEAR(r.x, x, tolerance);
    EXPECT_NEAR(r.y, y, tolerance);
    EXPECT_NEAR(r.width, width, tolerance);
    EXPECT_NEAR(r.height, height, tolerance);
}

// The spatial point lies on the optical axis (x = y = 0), so a sideways shift seen after a
// transform comes from the cameras alone. The default depth of 0 stands for "no depth known".
Tracklet trackletAt(const Rect& roi, float depth = 0.0f) {
    Tracklet t;
    t.roi = roi;
    t.spatialCoordinates = Point3f(0.0f, 0.0f, depth);
    return t;
}

// Two pinhole cameras (f = 500 px, centre (320, 200)); the target camera sits
// 10 cm along -x of the source, so a point d mm away moves 50000 / d pixels right.
ImgTransformation camera(float xCentimetres, std::vector<std::vector<float>> rotation = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}) {
    ImgTransformation t(640, 400, vnt::matrix::Matrix3f{{{500, 0, 320}, {0, 500, 200}, {0, 0, 1}}});
    // The translation is in centimetres while tracklets default to millimetres, so -10 here has to
    // show up as a shift of 100 in the spatial coordinates.
    t.setExtrinsics(vnt::Extrinsics(std::move(rotation), Point3f(xCentimetres, 0, 0), vnt::CameraBoardSocket::CAM_A));
    return t;
}

TEST(Tracklets, DefaultsAreLostTrackletsInMillimetres) {
    const Tracklet t;
    EXPECT_EQ(t.status, Tracklet::TrackingStatus::LOST);
    EXPECT_FALSE(t.velocity.has_value());
    EXPECT_FALSE(t.speed.has_value());
    const Tracklets message;
    EXPECT_EQ(message.unit, LengthUnit::MILLIMETER);
    EXPECT_TRUE(message.tracklets.empty());
    EXPECT_FALSE(message.getTransformation().has_value());
    EXPECT_EQ(message.getDatatype(), vnt::DatatypeEnum::Tracklets);
}

TEST(Tracklets, CropAndScaleMoveTheBoxByHand) {
    const ImgTransformation source(1280, 800);
    ImgTransformation target(1280, 800);
    target.addCrop(100, 0, 1080, 800).addScale(0.5f, 0.5f);  // x' = (x - 100) / 2, y' = y / 2; 540 x 400

    // The corners (300, 200) and (500, 300) land on (100, 100) and (200, 150). The depth of 1500
    // must not matter, as both transformations share one camera position.
    Tracklet pixels = trackletAt(Rect(300, 200, 200, 100, false), 1500.0f);
    pixels.transform(source, target);
    expectRect(pixels.roi, 100, 100, 100, 50);
    EXPECT_FALSE(pixels.roi.isNormalized());

    Tracklet normalized = trackletAt(Rect(300.0f / 1280, 200.0f / 800, 200.0f / 1280, 100.0f / 800, true));
    normalized.transform(source, target);
    // A normalized box is divided by the size of the target, 540 x 400, and no longer by the 1280
    // x 800 it came in with.
    expectRect(normalized.roi, 100.0f / 540, 100.0f / 400, 100.0f / 540, 50.0f / 400, 1e-5f);
    EXPECT_TRUE(normalized.roi.isNormalized());
}

TEST(Tracklets, FlipAndQuarterTurnMoveTheBoxByHand) {
    const ImgTransformation source(1280, 800);
    ImgTransformation flipped(1280, 800);
    flipped.addFlipHorizontal();  // x' = 1280 - x
    Tracklet t = trackletAt(Rect(300, 200, 200, 100, false));
    t.transform(source, flipped);
    // The left edge 300 goes to 980 and the right edge 500 to 780, so the new x is the smaller of
    // the two mapped corners. Mapping just the top-left corner would give 980.
    expectRect(t.roi, 780, 200, 200, 100);

    ImgTransformation turned(1280, 800);
    turned.addRotation(90.0f, vnt::Point2f(640, 400, false));
    // A quarter turn about the box's own centre swaps width and height: 40 x 80 around (640, 400)
    // starts at (620, 360). The result is the same for either direction of turn.
    Tracklet box = trackletAt(Rect(600, 380, 80, 40, false), 900.0f);  // centred on the pivot
    box.transform(source, turned);
    expectRect(box.roi, 620, 360, 40, 80);
}

TEST(Tracklets, TheBoxIsProjectedAtTheTrackletsDepth) {
    const ImgTransformation source = camera(0.0f);
    const ImgTransformation target = camera(-10.0f);
    Tracklet near = trackletAt(Rect(300, 180, 40, 40, false), 1000.0f);
    near.transform(source, target);
    expectRect(near.roi, 350, 180, 40, 40);
    EXPECT_NEAR(near.spatialCoordinates.x, 100.0f, 1e-3f);
    EXPECT_NEAR(near.spatialCoordinates.z, 1000.0f, 1e-3f);

    // The same box twice as far away moves half as much; the unit is honoured.
    Tracklet far = trackletAt(Rect(300, 180, 40, 40, false), 2.0f);
    // 2 m is 2000 mm, so the shift is 50000 / 2000 = 25 pixels, and the 10 cm baseline comes back
    // as 0.1 in the caller's unit. Read as millimetres, the same depth would give a shift of 25000
    // pixels.
    far.transform(source, target, LengthUnit::METER);
    expectRect(far.roi, 325, 180, 40, 40);
    EXPECT_NEAR(far.spatialCoordinates.x, 0.1f, 1e-6f);
    EXPECT_NEAR(far.spatialCoordinates.z, 2.0f, 1e-6f);

    // Without a depth the corners follow their viewing rays: no parallax.
    Tracklet flat = trackletAt(Rect(300, 180, 40, 40, false), 0.0f);
    flat.transform(source, target);
    expectRect(flat.roi, 300, 180, 40, 40);
}

TEST(Tracklets, VelocityTurnsWithTheCameras) {
    const ImgTransformation source = camera(0.0f, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}});  // a quarter turn about the optical axis
    const ImgTransformation target = camera(0.0f);
    Tracklet t = trackletAt(Rect(310, 190, 20, 20, false), 1000.0f);
    t.velocity = Point3f(1, 0, 0);
    t.speed = 1.0f;
    t.transform(source, target);
    ASSERT_TRUE(t.velocity.has_value());
    // The source rotation takes (1, 0, 0) to (0, 1, 0) and the target's is the identity, so the
    // velocity ends up along y. A rotation keeps lengths, hence the unchanged speed.
    EXPECT_NEAR(t.velocity->x, 0.0f, 1e-6f);
    EXPECT_NEAR(t.velocity->y, 1.0f, 1e-6f);
    EXPECT_EQ(t.speed, 1.0f);
    // The 20 x 20 box around the centre turns into itself.
    expectRect(t.roi, 310, 190, 20, 20);
}

TEST(Tracklets, UnitsThatCannotBeConvertedAreRefusedWithoutChange) {
    const ImgTransformation source(1280, 800);
    Tracklet t = trackletAt(Rect(300, 200, 200, 100, false), 5.0f);
    // Source and target are the same here, so the refusal has to come from the unit itself and not
    // from a failed remap.
    EXPECT_THROW(t.transform(source, source, LengthUnit::CUSTOM), std::invalid_argument);
    EXPECT_THROW(t.transform(source, source, static_cast<LengthUnit>(17)), std::invalid_argument);
    // With a tolerance of 0 the box must be exactly as it was: the unit has to be checked before
    // the first write to the tracklet.
    expectRect(t.roi, 300, 200, 200, 100, 0.0f);
}

TEST(Tracklets, TransformToRemapsACopyAndTakesTheTarget) {
    Tracklets message;
    message.tracklets = std::vector<Tracklet>{trackletAt(Rect(300, 200, 200, 100, false), 1000.0f)};
    ImgTransformation target(1280, 800);
    target.addFlipHorizontal();
    // The whole message text is compared, so a change of its wording has to be made here as well.
    EXPECT_EQ(vnt::testing::errorText([&] { message.transformTo(target); }),
              "Tracklets has no transformation to remap from; set one with setTransformation first");

    message.setTransformation(ImgTransformation(1280, 800));
    const Tracklets moved = message.transformTo(target);
    expectRect(moved.tracklets[0].roi, 780, 200, 200, 100);
    // The tolerance of 0 shows that the original message keeps its box to the last bit while the
    // copy is flipped.
    expectRect(message.tracklets[0].roi, 300, 200, 200, 100, 0.0f);
    ASSERT_TRUE(moved.getTransformation().has_value());
    // The copy carries the target as its own transformation, so it can serve as the source of a
    // further transformTo.
    EXPECT_TRUE(moved.getTransformation()->isEqualTransformation(target));
}

TEST(Tracklets, TextFormsNameTheTracklets) {
    Tracklets message;
    Tracklet t = trackletAt(Rect(1, 2, 3, 4, false), 5.0f);
    t.id = 7;
    t.status = Tracklet::TrackingStatus::TRACKED;
    t.speed = 2.5f;
    message.tracklets = std::vector<Tracklet>{t};
    // An unset optional is left out of the text: speed was set and appears, velocity was not and
    // has no entry.
    EXPECT_EQ(message.str(),
              "Tracklets(sequenceNum=0, tracklets=[Tracklet(id=7, label=0, age=0, status=TRACKED, roi=(1, 2, 3, 4), "
              "spatialCoordinates=(0, 0, 5), speed=2.5)])");
}

}  // namespace
