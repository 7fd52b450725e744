/*
 * Holds the frame type functions against a hand-written table of the published values, names and
 * conversions. One test walks that table in step with kFrameTypesInPublishedOrder; others check
 * properties of the whole list, namely that the numbers cover 0 to 33 and that planar and
 * interleaved partners lead back to each other. The last suite passes numbers that name no type
 * and expects neutral answers. A few of these checks also run at compile time.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

#include "vantrel/messages/image/FrameType.hpp"

using vnt::FrameType;

namespace {

// One row of expectations, written out by hand and not computed from the functions under test, so
// that a mistake there can't hide itself here.
struct TypeRow {
    FrameType type;
    int value;
    const char* name;
    // What frameTypeToBpp must return, which is not the average storage per pixel: YUV422i has 1
    // here, although a packed 6 x 4 frame takes 48 bytes, or 2 per pixel.
    int bpp;
    bool interleaved;
    // A type without a counterpart maps to itself in both columns, as NV12 does. A type already in
    // the wanted arrangement also maps to itself.
    FrameType planar;
    FrameType interleavedPartner;
};

using T = FrameType;

// The published pixel-format table, in published order.
const TypeRow kTable[] = {
    {T::YUV422i, 0, "YUV422i", 1, true, T::YUV422p, T::YUV422i},
    {T::YUV444p, 1, "YUV444p", 1, false, T::YUV444p, T::YUV444i},
    {T::YUV420p, 2, "YUV420p", 1, false, T::YUV420p, T::YUV420p},
    {T::YUV422p, 3, "YUV422p", 1, false, T::YUV422p, T::YUV422i},
    {T::YUV400p, 4, "YUV400p", 1, false, T::YUV400p, T::YUV400p},
    {T::RGBA8888, 5, "RGBA8888", 1, false, T::RGBA8888, T::RGBA8888},
    {T::RGB161616, 6, "RGB161616", 2, false, T::RGB161616, T::RGB161616},
    {T::RGB888p, 7, "RGB888p", 1, false, T::RGB888p, T::RGB888i},
    {T::BGR888p, 8, "BGR888p", 1, false, T::BGR888p, T::BGR888i},
    {T::RGB888i, 9, "RGB888i", 3, true, T::RGB888p, T::RGB888i},
    {T::BGR888i, 10, "BGR888i", 3, true, T::BGR888p, T::BGR888i},
    {T::RGBF16F16F16p, 26, "RGBF16F16F16p", 2, false, T::RGBF16F16F16p, T::RGBF16F16F16i},
    {T::BGRF16F16F16p, 27, "BGRF16F16F16p", 2, false, T::BGRF16F16F16p, T::BGRF16F16F16i},
    {T::RGBF16F16F16i, 28, "RGBF16F16F16i", 2, true, T::RGBF16F16F16p, T::RGBF16F16F16i},
    {T::BGRF16F16F16i, 29, "BGRF16F16F16i", 2, true, T::BGRF16F16F16p, T::BGRF16F16F16i},
    {T::GRAY8, 30, "GRAY8", 1, false, T::GRAY8, T::GRAY8},
    {T::GRAYF16, 31, "GRAYF16", 2, false, T::GRAYF16, T::GRAYF16},
    {T::LUT2, 11, "LUT2", 1, false, T::LUT2, T::LUT2},
    {T::LUT4, 12, "LUT4", 1, false, T::LUT4, T::LUT4},
    {T::LUT16, 13, "LUT16", 1, false, T::LUT16, T::LUT16},
    {T::RAW16, 14, "RAW16", 2, false, T::RAW16, T::RAW16},
    {T::RAW14, 15, "RAW14", 2, false, T::RAW14, T::RAW14},
    {T::RAW12, 16, "RAW12", 2, false, T::RAW12, T::RAW12},
    {T::RAW10, 17, "RAW10", 2, false, T::RAW10, T::RAW10},
    {T::RAW8, 18, "RAW8", 1, false, T::RAW8, T::RAW8},
    {T::PACK10, 19, "PACK10", 2, false, T::PACK10, T::PACK10},
    {T::PACK12, 20, "PACK12", 2, false, T::PACK12, T::PACK12},
    {T::YUV444i, 21, "YUV444i", 1, true, T::YUV444p, T::YUV444i},
    {T::NV12, 22, "NV12", 1, false, T::NV12, T::NV12},
    {T::NV21, 23, "NV21", 1, false, T::NV21, T::NV21},
    {T::BITSTREAM, 24, "BITSTREAM", 1, false, T::BITSTREAM, T::BITSTREAM},
    {T::HDR, 25, "HDR", 1, false, T::HDR, T::HDR},
    {T::RAW32, 32, "RAW32", 4, false, T::RAW32, T::RAW32},
    {T::NONE, 33, "NONE", 0, false, T::NONE, T::NONE},
};

// Checked at compile time too: the tables are usable in constant expressions.
static_assert(vnt::frameTypeToBpp(T::RGB888i) == 3 && vnt::frameTypeToBpp(T::NONE) == 0);
// An array read out of bounds is not allowed in a constant expression, so this compiles only if
// the function checks the range before it looks anything up. The next assertion does the same
// below zero.
static_assert(vnt::frameTypeToBpp(static_cast<FrameType>(40)) == 0);
static_assert(vnt::frameTypeToPlanar(static_cast<FrameType>(-1)) == static_cast<FrameType>(-1));

}  // namespace

TEST(FrameType, PublishedTableIsExact) {
    // Must be an ASSERT: the loop indexes both lists with the same i, and a shorter published list
    // would be read past its end.
    ASSERT_EQ(std::size(kTable), vnt::kFrameTypesInPublishedOrder.size());
    for(std::size_t i = 0; i < std::size(kTable); ++i) {
        const TypeRow& row = kTable[i];
        SCOPED_TRACE(row.name);
        // Position and number are separate facts. RGBF16F16F16p has the value 26 but follows
        // directly after BGR888i with 10, so the index can't stand in for the value.
        EXPECT_EQ(vnt::kFrameTypesInPublishedOrder[i], row.type);
        EXPECT_EQ(vnt::frameTypeValue(row.type), row.value);
        EXPECT_TRUE(vnt::isKnownFrameType(row.type));
        EXPECT_EQ(vnt::frameTypeName(row.type), row.name);
        EXPECT_EQ(vnt::describeFrameType(row.type), row.name);
        EXPECT_EQ(vnt::frameTypeToBpp(row.type), row.bpp);
        EXPECT_EQ(vnt::frameTypeIsInterleaved(row.type), row.interleaved);
        EXPECT_EQ(vnt::frameTypeToPlanar(row.type), row.planar);
        EXPECT_EQ(vnt::frameTypeToInterleaved(row.type), row.interleavedPartner);
    }
}

TEST(FrameType, ValuesCoverZeroToThirtyThreeOnce) {
    std::set<int> values;
    for(const FrameType t : vnt::kFrameTypesInPublishedOrder) values.insert(vnt::frameTypeValue(t));
    // 34 distinct integers with a minimum of 0 and a maximum of 33 leave no room for a gap.
    EXPECT_EQ(values.size(), 34U);
    EXPECT_EQ(*values.begin(), 0);
    EXPECT_EQ(*values.rbegin(), 33);
}

TEST(FrameType, PartnersMapBothWays) {
    for(const FrameType t : vnt::kFrameTypesInPublishedOrder) {
        SCOPED_TRACE(vnt::describeFrameType(t));
        if(vnt::frameTypeIsInterleaved(t)) {
            // For example YUV422i goes to YUV422p and must come back as YUV422i.
            EXPECT_EQ(vnt::frameTypeToInterleaved(vnt::frameTypeToPlanar(t)), t);
        } else if(vnt::frameTypeToInterleaved(t) != t) {
            // Starts from the planar side, but only where a partner exists. NV12 maps to itself
            // and is skipped.
            EXPECT_EQ(vnt::frameTypeToPlanar(vnt::frameTypeToInterleaved(t)), t);
        }
    }
}

class UnknownFrameType : public ::testing::TestWithParam<int> {};

// The conversions hand an unknown value back unchanged, the name is empty, and only
// describeFrameType keeps the number readable, as in "unknown type 40".
TEST_P(UnknownFrameType, IsTreatedAsUnknownWithoutReadingTables) {
    const auto t = static_cast<FrameType>(GetParam());
    EXPECT_FALSE(vnt::isKnownFrameType(t));
    EXPECT_EQ(vnt::frameTypeToBpp(t), 0);
    EXPECT_FALSE(vnt::frameTypeIsInterleaved(t));
    EXPECT_EQ(vnt::frameTypeToPlanar(t), t);
    EXPECT_EQ(vnt::frameTypeToInterleaved(t), t);
    EXPECT_TRUE(vnt::frameTypeName(t).empty());
    EXPECT_EQ(vnt::describeFrameType(t), "unknown type " + std::to_string(GetParam()));
}

// 34 is the first number past the last type. The negative values catch a range check that tests
// only the upper end, and INT_MIN and INT_MAX catch arithmetic on the value that would overflow.
INSTANTIATE_TEST_SUITE_P(OutOfRange, UnknownFrameType, ::testing::Values(-1, 34, 40, 63, 64, 1000, INT_MIN, INT_MAX));
