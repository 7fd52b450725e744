/*
 * Pins down how a pixel format, a frame size and an optional stride and plane offsets turn into a
 * byte layout. The parameterised packed tests take each row of a table through the stride, size
 * and layout calls, then through a buffer one byte too small. A second parameterised suite covers
 * type values that have no layout. The remaining tests feed hand-made geometries to
 * checkFrameLayout and expect either exact offsets and byte counts or an error whose text names
 * the offending value. Refusal tests mostly hand over far more bytes than needed, so that the rule
 * under test is the one that fails.
 */
#include <gtest/gtest.h>

#include "TestSupport.hpp"

#include <stdexcept>
#include <string>
#include <vector>

#include "vantrel/messages/image/FrameGeometry.hpp"

using vnt::FrameGeometry;
using vnt::FrameType;
using T = FrameType;

namespace {

using vnt::testing::expectError;
using vnt::testing::geometry;

// One expected packed layout. p2 and p3 are byte offsets from the start of the data, and 0 stands
// for a plane the format doesn't have: NV12 has p2 = 24 but p3 = 0, because its chroma shares one
// plane.
struct PackedCase {
    FrameType type;
    std::uint32_t stride;
    std::size_t size;
    std::uint32_t p2;
    std::uint32_t p3;
};

// 6 x 4 frames.
const PackedCase kPacked[] = {
    {T::BGR888i, 18, 72, 0, 0},
    {T::RGB888i, 18, 72, 0, 0},
    {T::BGR888p, 6, 72, 24, 48},
    {T::RGB888p, 6, 72, 24, 48},
    {T::YUV444p, 6, 72, 24, 48},
    {T::YUV444i, 18, 72, 0, 0},
    {T::YUV422i, 12, 48, 0, 0},
    {T::YUV422p, 6, 48, 24, 36},
    {T::YUV420p, 6, 36, 24, 30},
    {T::NV12, 6, 36, 24, 0},
    {T::NV21, 6, 36, 24, 0},
    {T::GRAY8, 6, 24, 0, 0},
    {T::RAW8, 6, 24, 0, 0},
    {T::YUV400p, 6, 24, 0, 0},
    {T::RAW10, 12, 48, 0, 0},
    {T::RAW12, 12, 48, 0, 0},
    {T::RAW14, 12, 48, 0, 0},
    {T::RAW16, 12, 48, 0, 0},
    {T::GRAYF16, 12, 48, 0, 0},
    {T::RGBF16F16F16i, 36, 144, 0, 0},
    {T::BGRF16F16F16i, 36, 144, 0, 0},
    {T::RGBF16F16F16p, 12, 144, 48, 96},
    {T::BGRF16F16F16p, 12, 144, 48, 96},
};

}  // namespace

class PackedGeometry : public ::testing::TestWithParam<PackedCase> {};

TEST_P(PackedGeometry, StrideOffsetsAndSize) {
    const PackedCase& c = GetParam();
    const FrameGeometry g = vnt::packedFrameGeometry(c.type, 6, 4);
    EXPECT_EQ(g.stride, c.stride);
    EXPECT_EQ(g.p1Offset, 0U);
    EXPECT_EQ(g.p2Offset, c.p2);
    EXPECT_EQ(g.p3Offset, c.p3);
    EXPECT_EQ(vnt::packedFrameSize(c.type, 6, 4), c.size);
    EXPECT_EQ(vnt::packedFrameStride(c.type, 6), c.stride);

    // The frame has 6 * 4 = 24 pixels, so the average bytes per pixel must give the size back:
    // NV12 at 1.5 gives 36. The average may be fractional, hence the comparison as doubles.
    EXPECT_DOUBLE_EQ(vnt::frameBytesPerPixel(c.type) * 24, static_cast<double>(c.size));

    // The packed geometry, and the same with stride and offsets left at 0, fit exactly that many bytes.
    for(const FrameGeometry& declared : {g, geometry(c.type, 6, 4)}) {
        const vnt::FrameLayout layout = vnt::checkFrameLayout(declared, c.size);
        EXPECT_EQ(layout.requiredBytes, c.size);
        EXPECT_TRUE(layout.isPacked());
        // One byte less must fail, which proves that requiredBytes is the exact minimum and not a
        // generous estimate.
        EXPECT_THROW(vnt::checkFrameLayout(declared, c.size - 1), std::runtime_error);
    }
}

// The type name becomes the test name suffix. GoogleTest accepts only unique names of letters,
// digits and underscores here, so a new row needs a type of its own with such a name.
INSTANTIATE_TEST_SUITE_P(AllReadableTypes, PackedGeometry, ::testing::ValuesIn(kPacked),
                         [](const auto& info) { return std::string(vnt::frameTypeName(info.param.type)); });

// The parameter is an int and not a FrameType, so that numbers outside the enumerators, such as -1
// or 40, can be listed beside real ones.
class TypeWithoutLayout : public ::testing::TestWithParam<int> {};

TEST_P(TypeWithoutLayout, IsRefusedByName) {
    const auto type = static_cast<FrameType>(GetParam());
    EXPECT_EQ(vnt::findFramePixelFormat(type), nullptr);
    EXPECT_EQ(vnt::frameBytesPerPixel(type), 0.0);
    const std::string name = vnt::describeFrameType(type);
    // 1 << 20 bytes is plenty for 4 x 4 pixels, so the refusal can only come from the type and not
    // from a short buffer.
    expectError([&] { vnt::checkFrameLayout(geometry(type, 4, 4), 1 << 20); }, {name});
    expectError([&] { vnt::packedFrameGeometry(type, 4, 4); }, {name});
    // Even an empty frame of such a type is refused: the type itself is wrong.
    expectError([&] { vnt::checkFrameLayout(geometry(type, 0, 0), 0); }, {name});
}

// Mixes named types that have no layout with numbers that name no type. Both groups must end in
// the same kind of error, carrying the text from describeFrameType.
INSTANTIATE_TEST_SUITE_P(Types, TypeWithoutLayout,
                         ::testing::Values(static_cast<int>(T::LUT2), static_cast<int>(T::LUT4), static_cast<int>(T::LUT16),
                                           static_cast<int>(T::PACK10), static_cast<int>(T::PACK12), static_cast<int>(T::BITSTREAM),
                                           static_cast<int>(T::HDR), static_cast<int>(T::RGBA8888), static_cast<int>(T::RGB161616),
                                           static_cast<int>(T::RAW32), static_cast<int>(T::NONE), -1, 34, 40, INT32_MAX));

TEST(FrameGeometry, UnknownTypeIsNamedAsUnknown) {
    expectError([] { vnt::checkFrameLayout(geometry(static_cast<FrameType>(40), 4, 4), 1000); }, {"unknown type 40"});
}

TEST(FrameGeometry, TooFewBytesNamesWhatIsNeeded) {
    // NV12 needs 640 * 480 * 3 / 2 = 460800 bytes. The message has to state the format, the size,
    // the need and what was given.
    expectError([] { vnt::checkFrameLayout(geometry(T::NV12, 640, 480), 1000); },
                {"NV12 640x480", "460800 bytes", "holds 1000"});
}

TEST(FrameGeometry, LastRowNeedsNoPadding) {
    // 4 pixels of BGR are 12 bytes; the stride is 16; the last row ends at 16 + 12.
    const FrameGeometry g = geometry(T::BGR888i, 4, 2, 16);
    EXPECT_EQ(vnt::checkFrameLayout(g, 28).requiredBytes, 28U);
    EXPECT_THROW(vnt::checkFrameLayout(g, 27), std::runtime_error);
    // Packed would mean a stride of 12, so the 16-byte stride alone makes this layout unpacked,
    // even though the last row carries no padding.
    EXPECT_FALSE(vnt::checkFrameLayout(g, 28).isPacked());
}

TEST(FrameGeometry, StrideShorterThanARowIsRefused) {
    // A BGR row of 4 pixels takes 4 * 3 = 12 bytes, so a stride of 11 would make rows overlap. For
    // NV12 the luma row of 8 bytes sets the limit.
    expectError([] { vnt::checkFrameLayout(geometry(T::BGR888i, 4, 2, 11), 1000); }, {"stride 11", "12 bytes"});
    expectError([] { vnt::checkFrameLayout(geometry(T::NV12, 8, 2, 7), 1000); }, {"stride 7"});
}

TEST(FrameGeometry, SubsampledTypesNeedEvenSizes) {
    expectError([] { vnt::checkFrameLayout(geometry(T::NV12, 5, 4), 1000); }, {"even width and height"});
    expectError([] { vnt::checkFrameLayout(geometry(T::YUV420p, 4, 3), 1000); }, {"even width and height"});
    expectError([] { vnt::checkFrameLayout(geometry(T::YUV422i, 3, 4), 1000); }, {"even width"});
    // YUV422p halves chroma only across the width, so an odd height of 3 is fine. BGR888i has no
    // subsampling and takes odd sizes both ways.
    EXPECT_NO_THROW(vnt::checkFrameLayout(geometry(T::YUV422p, 4, 3), 1000));
    EXPECT_NO_THROW(vnt::checkFrameLayout(geometry(T::BGR888i, 3, 3), 1000));
}

TEST(FrameGeometry, SixteenBitSamplesMustBeAligned) {
    // The row needs 8 bytes, so a stride of 9 is long enough and fails only because it is odd:
    // every second row would start in the middle of a 16-bit sample.
    expectError([] { vnt::checkFrameLayout(geometry(T::RAW16, 4, 2, 9), 1000); }, {"stride 9", "2-byte"});
    expectError([] { vnt::checkFrameLayout(geometry(T::RAW16, 4, 2, 8, 3), 1000); }, {"offset 3"});
    // The first plane ends at 8 * 2 = 16, so offset 17 overlaps nothing and is refused for being
    // odd.
    expectError([] { vnt::checkFrameLayout(geometry(T::RGBF16F16F16p, 4, 2, 8, 0, 17), 1000); }, {"plane 2 offset 17"});
    // Backing the bytes with 16-bit words guarantees an even start address, which makes bytes + 1
    // certainly odd. The 32 bytes also cover the shifted span, which ends at byte 31.
    std::vector<std::uint16_t> words(16);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(words.data());
    EXPECT_NO_THROW(vnt::checkFrameLayout(geometry(T::RAW16, 4, 2), std::span<const std::uint8_t>(bytes, 30)));
    // Same geometry and length as the accepted call above. Only the address differs, so the span
    // overload must look at the pointer as well as the size.
    expectError([&] { vnt::checkFrameLayout(geometry(T::RAW16, 4, 2), std::span<const std::uint8_t>(bytes + 1, 30)); },
                {"not aligned"});
}

TEST(FrameGeometry, ExplicitPlaneOffsetsAreUsedAndChecked) {
    // NV12 4x2 with a 16-byte header and the chroma plane at 64.
    const FrameGeometry g = geometry(T::NV12, 4, 2, 8, 16, 64);
    const vnt::FrameLayout layout = vnt::checkFrameLayout(g, 68);
    EXPECT_EQ(layout.planes[0].offset, 16U);
    EXPECT_EQ(layout.planes[1].offset, 64U);
    // Interleaved chroma keeps the full luma stride of 8. Its single row holds two 2-byte pairs,
    // so rowBytes is 4 and the data ends at 64 + 4 = 68.
    EXPECT_EQ(layout.planes[1].stride, 8U);
    EXPECT_EQ(layout.planes[1].rows, 1U);
    EXPECT_EQ(layout.planes[1].rowBytes, 4U);
    EXPECT_EQ(layout.requiredBytes, 68U);
    EXPECT_FALSE(layout.isPacked());
    EXPECT_THROW(vnt::checkFrameLayout(g, 67), std::runtime_error);

    // A plane offset far past the data is caught, not read.
    expectError([] { vnt::checkFrameLayout(geometry(T::YUV420p, 4, 2, 0, 0, 0, 0xFFFFFFF0U), 12); }, {"holds 12"});
}

TEST(FrameGeometry, PlanarChromaStrideIsHalfTheStride) {
    // With offsets left at 0 the planes follow from the stride: luma fills 10 * 4 = 40 bytes, and
    // each chroma plane has 2 rows of stride 5, so the third starts at 40 + 10 = 50. Its last row
    // needs only its 2 pixels, hence 50 + 5 + 2.
    const vnt::FrameLayout layout = vnt::checkFrameLayout(geometry(T::YUV420p, 4, 4, 10), 1000);
    EXPECT_EQ(layout.planes[1].stride, 5U);
    EXPECT_EQ(layout.planes[1].offset, 40U);
    EXPECT_EQ(layout.planes[2].offset, 50U);
    EXPECT_EQ(layout.requiredBytes, 50U + 5U + 2U);
}

TEST(FrameGeometry, HugeSizesAreRefusedWithoutOverflow) {
    expectError([] { vnt::checkFrameLayout(geometry(T::BGR888i, 0xFFFFFFFFU, 1), 1U << 30); }, {"at most"});
    // 2^28 x 2^28 x 3 bytes does not wrap around: the required size is reported exactly.
    expectError([] { vnt::checkFrameLayout(geometry(T::BGR888i, 1U << 28, 1U << 28), 100); },
                {std::to_string((std::size_t{1} << 56) * 3), "holds 100"});
    // The stride is even and so passes the alignment rule. The need is 3 * 0xFFFFFFFE + 8 bytes;
    // in 32-bit arithmetic that would wrap to 2 and seem to fit into 100.
    expectError([] { vnt::checkFrameLayout(geometry(T::RAW16, 4, 4, 0xFFFFFFFEU), 100); }, {"holds 100"});
}

TEST(FrameGeometry, EmptyFrameNeedsNoBytes) {
    // A zero in either dimension is enough to be empty. The odd offsets of 999 would break the
    // 16-bit rule in a frame with pixels, but there are no samples to place here.
    for(const auto& g : {geometry(T::NV12, 0, 0), geometry(T::BGR888i, 0, 480), geometry(T::RAW16, 640, 0, 0, 999, 999)}) {
        const vnt::FrameLayout layout = vnt::checkFrameLayout(g, 0);
        EXPECT_TRUE(layout.empty());
        EXPECT_EQ(layout.requiredBytes, 0U);
    }
}

TEST(FrameGeometry, PixelFormatFacts) {
    const vnt::FramePixelFormat& nv12 = vnt::framePixelFormat(T::NV12);
    EXPECT_EQ(nv12.planeCount, 2);
    // An element of the second NV12 plane is a pair of chroma samples, one byte each, not a single
    // sample.
    EXPECT_EQ(nv12.planes[1].bytesPerElement, 2U);
    EXPECT_TRUE(nv12.evenWidth && nv12.evenHeight);
    const vnt::FramePixelFormat& raw10 = vnt::framePixelFormat(T::RAW10);
    // RAW10 is stored unpacked: each sample occupies a 16-bit word of which 10 bits count. Storage
    // size and significant bits must therefore not be derived from each other.
    EXPECT_EQ(raw10.sample, vnt::FrameSampleType::U16);
    EXPECT_EQ(raw10.significantBits, 10U);
    EXPECT_EQ(vnt::framePixelFormat(T::RGBF16F16F16i).planes[0].bytesPerElement, 6U);
    EXPECT_EQ(vnt::framePixelFormat(T::YUV422i).planes[0].bytesPerElement, 2U);
}
