/*
 * Checks the small geometry types: memory layout, length units, time stamps, colors, and the
 * conversion of points, rectangles and rotated rectangles between pixels and fractions of a frame.
 * A value either carries an explicit normalization flag or has its state inferred from its
 * numbers, and much of the suite fixes where that inference draws the line. Expected values are
 * exact where rounding or pass-through is promised, and approximate where trigonometry is
 * involved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>

#include "vantrel/core/common/Color.hpp"
#include "vantrel/core/common/LengthUnit.hpp"
#include "vantrel/core/common/Point3f.hpp"
#include "vantrel/core/common/Point3fRGBA.hpp"
#include "vantrel/core/common/Rect.hpp"
#include "vantrel/core/common/RotatedRect.hpp"
#include "vantrel/core/common/Timestamp.hpp"

using namespace vnt;

// Raw buffers are read through these types, so the members must lie without padding: three floats
// take 12 bytes, then the four color bytes sit at 12 to 15. The static_asserts fail the build, not
// the run.
TEST(ValueTypes, PackedLayouts) {
    static_assert(offsetof(Point3f, z) == 8);
    static_assert(offsetof(Point3fRGBA, r) == 12 && offsetof(Point3fRGBA, a) == 15);
    Point3f points[2] = {{1, 2, 3}, {4, 5, 6}};
    const float* raw = reinterpret_cast<const float*>(points);
    // Float 3 is the x of the second point, which shows that array elements are packed as well.
    EXPECT_EQ(raw[3], 4.0f);
}

TEST(ValueTypes, NormalizationInference) {
    EXPECT_TRUE(Point2f(0.5f, 0.5f).isNormalized());
    // Whole-number pairs such as (0, 1) and the size (1, 1) are taken as pixels, while a pair
    // within range that has a fraction, such as (1, 0.25), counts as normalized.
    EXPECT_FALSE(Point2f(0, 1).isNormalized());
    EXPECT_TRUE(Point2f(1, 0.25f).isNormalized());
    EXPECT_FALSE(Point2f(-0.1f, 0.5f).isNormalized());
    EXPECT_FALSE(Point2f(std::nanf(""), 0.5f).isNormalized());
    // An explicit flag overrides the inference, even for values far above 1.
    EXPECT_TRUE(Point2f(5, 5, true).isNormalized());
    EXPECT_FALSE(Size2f(1, 1).isNormalized());
    EXPECT_TRUE(Size2f(0.5f, 1).isNormalized());
}

TEST(ValueTypes, ColorRange) {
    // A slight overshoot from float arithmetic is tolerated, and NaN is let through as well. 1.01
    // is refused, and the alpha channel is held to the same range.
    EXPECT_NO_THROW(Color(1.0000005f, 0, 0));
    EXPECT_NO_THROW(Color(std::nanf(""), 0, 0));
    try {
        Color(0, 0, 0, 1.01f);
        FAIL();
    } catch(const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Color values should be in range [0.0, 1.0]");
    }
    EXPECT_THROW(Color(-0.5f, 0, 0), std::invalid_argument);
    // Alpha is opaque when three channels are given, but zero in a default-constructed color.
    EXPECT_EQ(Color(0, 0, 0).a, 1.0f);
    EXPECT_EQ(Color().a, 0.0f);
}

TEST(ValueTypes, TimestampTruncatesTowardZero) {
    // -999 ns is less than one microsecond before the epoch. Truncation gives 0, where rounding
    // down would give -1.
    Timestamp t{0, -999};
    EXPECT_EQ(t.getSystemClock().time_since_epoch().count(), 0);
    t = Timestamp{2, 500000000};
    EXPECT_EQ(t.get().time_since_epoch().count(), 2500000000LL);
}

TEST(ValueTypes, LengthUnitScales) {
    // A scale is the number of units in one meter. CUSTOM and values outside the enum fall back to
    // 1, so they behave like meters.
    EXPECT_EQ(lengthUnitScale(LengthUnit::INCH), 39.3701f);
    EXPECT_EQ(lengthUnitScale(LengthUnit::FOOT), 3.28084f);
    EXPECT_EQ(lengthUnitScale(LengthUnit::CUSTOM), 1.0f);
    EXPECT_EQ(lengthUnitScale(static_cast<LengthUnit>(7)), 1.0f);
    EXPECT_EQ(lengthUnitScale(static_cast<LengthUnit>(-1)), 1.0f);  // taken as unsigned: above 5
    EXPECT_FLOAT_EQ(convertLength(150.0f, LengthUnit::CENTIMETER, LengthUnit::MILLIMETER), 1500.0f);
    // Compared exactly: converting to the same unit must not disturb the last bit, which dividing
    // and multiplying by a scale could do.
    EXPECT_EQ(convertLength(0.1f, LengthUnit::METER, LengthUnit::METER), 0.1f);
}

TEST(Rect, NormalizationHasNoLowerBound) {
    EXPECT_TRUE(Rect().isNormalized());
    // The inference looks at the far edges, here -5 + 2 = -3, and not at the width of 2 alone. The
    // next rectangle fails because 0.5 + 0.6 = 1.1 exceeds 1.
    EXPECT_TRUE(Rect(-5, -5, 2, 2).isNormalized());
    EXPECT_FALSE(Rect(0.5f, 0.5f, 0.6f, 0.1f).isNormalized());
    EXPECT_FALSE(Rect(0.1f, 0.1f, 0.1f, 0.1f, false).isNormalized());
}

TEST(Rect, DenormalizeRoundsEachValueHalfAwayFromZero) {
    // Each value is scaled and rounded separately: 0.1 * 15 = 1.5 gives 2 for both x and width.
    // Rounding the right edge, 0.2 * 15 = 3, and subtracting would give a width of 1.
    const Rect r = Rect(0.1f, -0.1f, 0.1f, 0.25f, true).denormalize(15, 10);
    EXPECT_EQ(r.x, 2.0f);       // 1.5
    EXPECT_EQ(r.y, -1.0f);      // -1.0
    EXPECT_EQ(r.width, 2.0f);   // 1.5, not 3 - 2
    EXPECT_EQ(r.height, 3.0f);  // 2.5
    EXPECT_FALSE(r.normalized);
    EXPECT_TRUE(r.hasNormalized);
    EXPECT_EQ(Rect(-0.25f, 0, 0.1f, 0.1f, true).denormalize(10, 10).x, -3.0f);  // -2.5
    // Already in pixels, so the frame size has no effect on x, and the result states its
    // normalization explicitly.
    const Rect absolute(10, 10, 0.5f, 0.5f, false);
    const Rect same = absolute.denormalize(640, 480);
    EXPECT_EQ(same.x, 10.0f);
    EXPECT_TRUE(same.hasNormalized);
}

TEST(Rect, NormalizeAndContains) {
    const Rect n = Rect(160, 240, 320, 120).normalize(640, 480);
    EXPECT_FLOAT_EQ(n.x, 0.25f);
    EXPECT_FLOAT_EQ(n.height, 0.25f);
    EXPECT_TRUE(n.normalized && n.hasNormalized);
    // A zero frame width does not throw here: 0 / 0 gives NaN and 20 / 0 gives infinity.
    // RotatedRect refuses such a frame instead.
    const Rect broken = Rect(0, 0, 20, 10).normalize(0, 10);
    EXPECT_TRUE(std::isnan(broken.x));
    EXPECT_TRUE(std::isinf(broken.width));
    const Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.contains(Point2f(0, 0)));
    // The right and bottom edges lie outside, so rectangles that share an edge never both contain
    // a point on it.
    EXPECT_FALSE(r.contains(Point2f(10, 5)));
    EXPECT_FALSE(r.contains(Point2f(5, 10)));
    // The corners may come in either order: the smaller coordinates become the origin, and the
    // sizes are 3 - 1 = 2 and 4 - 1 = 3.
    const Rect spanned(Point2f(3, 4), Point2f(1, 1));
    EXPECT_EQ(spanned.x, 1.0f);
    EXPECT_EQ(spanned.height, 3.0f);
    EXPECT_FALSE(spanned.hasNormalized);
}

TEST(RotatedRect, MixedNormalizationIsRefused) {
    EXPECT_THROW(RotatedRect(Point2f(0.5f, 0.5f), Size2f(100, 50), 0), std::runtime_error);
    RotatedRect rr(Point2f(100, 100), Size2f(20, 10), 0);
    // The constructor refuses mixed states, but the members are public, so a later assignment can
    // still create one. getPoints has to check again.
    rr.center = Point2f(0.5f, 0.5f, true);
    try {
        rr.getPoints();
        FAIL();
    } catch(const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Cannot determine normalization as size and center have mixed normalization.");
    }
    // The force flag skips the check and scales both parts as if normalized: 0.5 * 640 = 320, and
    // the 20-pixel width becomes 20 * 640 = 12800.
    const RotatedRect forced = rr.denormalize(640, 480, true);
    EXPECT_EQ(forced.center.x, 320.0f);
    EXPECT_EQ(forced.size.width, 12800.0f);
}

// An already normalized rectangle needs no division, yet a zero frame size still throws, so the
// size test must come before the early return.
TEST(RotatedRect, FrameSizeIsTestedFirst) {
    const RotatedRect normalized(Rect(0.25f, 0.25f, 0.5f, 0.5f));
    try {
        normalized.normalize(0, 10);
        FAIL();
    } catch(const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Width and height must be non-zero to denormalize RotatedRect");
    }
    EXPECT_EQ(normalized.normalize(10, 10).center.x, 0.5f);
}

TEST(RotatedRect, CornerOrderAndRotation) {
    const auto corners = RotatedRect(Point2f(10, 20), Size2f(4, 2), 0).getPoints();
    ASSERT_EQ(corners.size(), 4u);
    // Corners run top-left, top-right, bottom-right, bottom-left with y pointing down: 10 ± 2
    // across and 20 ± 1 down.
    const float expected[4][2] = {{8, 19}, {12, 19}, {12, 21}, {8, 21}};
    for(int i = 0; i < 4; i++) {
        EXPECT_EQ(corners[i].x, expected[i][0]);
        EXPECT_EQ(corners[i].y, expected[i][1]);
        EXPECT_TRUE(corners[i].hasNormalized);
        EXPECT_FALSE(corners[i].normalized);
    }
    // A quarter turn swaps the half extents, giving 10 ± 1 and 20 ± 2. The order is min x, min y,
    // max x, max y.
    const auto outer = RotatedRect(Point2f(10, 20), Size2f(4, 2), 90).getOuterRect();
    EXPECT_NEAR(outer[0], 9, 1e-5);
    EXPECT_NEAR(outer[1], 18, 1e-5);
    EXPECT_NEAR(outer[2], 11, 1e-5);
    EXPECT_NEAR(outer[3], 22, 1e-5);
    // Positive angles turn clockwise with y pointing down.
    const auto turned = RotatedRect(Point2f(0, 0), Size2f(4, 2), 90).getPoints();
    // The unrotated top-left corner (-2, -1) lands at (1, -2), so corner 0 follows the rotation
    // and is not re-sorted.
    EXPECT_NEAR(turned[0].x, 1, 1e-5);
    EXPECT_NEAR(turned[0].y, -2, 1e-5);
}

TEST(RotatedRect, OuterRectInFrameWorksInPixels) {
    // In pixels this is 40 by 10 around (100, 50). Turned, it spans 95 to 105 and 30 to 70, hence
    // 0.475 to 0.525 of 200 and 0.3 to 0.7 of 100. Turning the fractions directly would give 0.45
    // to 0.55 across, because the frame is not square.
    const RotatedRect turned(Point2f(0.5f, 0.5f, true), Size2f(0.2f, 0.1f, true), 90);
    const auto inFrame = turned.getOuterRectInFrame(200, 100);
    EXPECT_NEAR(inFrame[0], 0.475f, 1e-6);
    EXPECT_NEAR(inFrame[1], 0.3f, 1e-6);
    EXPECT_NEAR(inFrame[2], 0.525f, 1e-6);
    EXPECT_NEAR(inFrame[3], 0.7f, 1e-6);
    const RotatedRect absolute(Point2f(10, 20), Size2f(4, 2), 33);
    // Pixel input skips the frame conversion, so even a 0 by 0 frame is accepted.
    EXPECT_EQ(absolute.getOuterRectInFrame(0, 0), absolute.getOuterRect());
    const auto [center, size] = RotatedRect(Rect(0.2f, 0.2f, 0.4f, 0.2f)).getOuterCXCYWH();
    EXPECT_NEAR(center.x, 0.4f, 1e-6);
    EXPECT_NEAR(size.height, 0.2f, 1e-6);
    EXPECT_TRUE(size.normalized);
}
