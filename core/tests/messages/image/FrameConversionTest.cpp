/*
 * Exercises conversion between camera frame bytes and OpenCV matrices in both directions, plus
 * views that avoid copying. Parameterized suites feed tables of frame types through shared test
 * bodies: images are packed and read back, byte buffers are viewed, and YUV decoding is compared
 * with cv::cvtColor. Plain tests then pin down padded and uneven layouts, channel order, accepted
 * input depths and the text of errors. Random images come from fixed seeds, so a failure repeats
 * with the same data. A frame type added to a table is picked up by the suite that reads it.
 */
#include <gtest/gtest.h>

#include "TestSupport.hpp"

#include <cstring>
#include <opencv2/imgproc.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "CountingMatAllocator.hpp"
#include "GuardedMemory.hpp"
#include "messages/image/SemiPlanarDecode.hpp"
#include "vantrel/messages/image/FrameConversion.hpp"

using vnt::FrameGeometry;
using vnt::FrameType;
using vnt::PackedFrame;
using T = FrameType;

namespace {

using vnt::testing::expectError;
using vnt::testing::geometry;

// The upper bound is exclusive for integer matrices, so callers pass 256 to reach 255. The result
// is freshly allocated and therefore continuous, which several tests rely on when they walk from
// one row into the next by pointer.
cv::Mat randomMat(int rows, int cols, int type, double low, double high, std::uint64_t seed) {
    cv::Mat m(rows, cols, type);
    cv::RNG rng(seed);
    rng.fill(m, cv::RNG::UNIFORM, low, high);
    return m;
}

// A colour image that is constant over each 2x2 block, so chroma subsampling loses nothing.
cv::Mat blockBgr(int rows, int cols, std::uint64_t seed) {
    // Both dimensions must be even: halving an odd size would drop a row or column, and the
    // enlargement would no longer map each small pixel onto exactly one 2x2 block.
    cv::Mat small = randomMat(rows / 2, cols / 2, CV_8UC3, 0, 256, seed);
    cv::Mat big;
    cv::resize(small, big, cv::Size(cols, rows), 0, 0, cv::INTER_NEAREST);
    return big;
}

// Half-float friendly values: multiples of 1/8 below 256 are exact in binary16.
cv::Mat halfExact(int rows, int cols, int channels, std::uint64_t seed) {
    // Integers 0 to 2047 need at most 11 significant bits, which is what binary16 holds. Dividing
    // by 8 only changes the exponent, so 2047 becomes 255.875 without rounding.
    cv::Mat eighths = randomMat(rows, cols, CV_MAKETYPE(CV_32S, channels), 0, 2048, seed);
    cv::Mat f;
    eighths.convertTo(f, CV_32F, 1.0 / 8);
    return f;
}

// Largest absolute difference over all pixels and channels. cv::norm throws when sizes or types
// differ, so a wrongly shaped result cannot pass as equal.
double maxDiff(const cv::Mat& a, const cv::Mat& b) {
    return cv::norm(a, b, cv::NORM_INF);
}

// The span borrows the frame's storage, so the frame has to outlive its use.
std::span<const std::uint8_t> bytes(const PackedFrame& f) {
    return {f.data.data(), f.data.size()};
}

// What a round trip starts from, and how close it must come back.
enum class Input { Bgr,
                   BlockBgr,
                   Gray,
                   Raw,
                   Half3,
                   Half1 };

// One row of the round-trip table. The input kind must suit the frame type: subsampled chroma
// needs BlockBgr, and RAW types deeper than 8 bits need values within their bit depth. Otherwise
// the loss would come from the input and not from the conversion.
struct RoundTrip {
    FrameType type;
    Input input;
    double tolerance;  // largest per-channel difference allowed
};

// Lossless types come back exactly. The YUV types quantise to BT.601 video
// range (219 luma and 224 chroma levels for 256), which costs a few levels.
const RoundTrip kRoundTrips[] = {
    {T::BGR888i, Input::Bgr, 0},
    {T::RGB888i, Input::Bgr, 0},
    {T::BGR888p, Input::Bgr, 0},
    {T::RGB888p, Input::Bgr, 0},
    {T::GRAY8, Input::Gray, 0},
    {T::RAW8, Input::Gray, 0},
    {T::YUV400p, Input::Gray, 0},
    {T::RAW10, Input::Raw, 0},
    {T::RAW12, Input::Raw, 0},
    {T::RAW14, Input::Raw, 0},
    {T::RAW16, Input::Raw, 0},
    {T::GRAYF16, Input::Half1, 0},
    {T::RGBF16F16F16i, Input::Half3, 0},
    {T::BGRF16F16F16i, Input::Half3, 0},
    {T::RGBF16F16F16p, Input::Half3, 0},
    {T::BGRF16F16F16p, Input::Half3, 0},
    {T::YUV444p, Input::Bgr, 3},
    {T::YUV444i, Input::Bgr, 3},
    {T::YUV422p, Input::BlockBgr, 3},
    {T::YUV422i, Input::BlockBgr, 3},
    {T::YUV420p, Input::BlockBgr, 3},
    {T::NV12, Input::BlockBgr, 3},
    {T::NV21, Input::BlockBgr, 3},
};

cv::Mat makeInput(const RoundTrip& c, int rows, int cols) {
    switch(c.input) {
        case Input::Bgr:
            return randomMat(rows, cols, CV_8UC3, 0, 256, 1);
        case Input::BlockBgr:
            return blockBgr(rows, cols, 2);
        case Input::Gray:
            return randomMat(rows, cols, CV_8UC1, 0, 256, 3);
        case Input::Raw:
            // The exclusive bound follows the type's bit depth: RAW10 gives 1 << 10 = 1024, hence
            // values 0 to 1023. Larger samples would be refused by the conversion.
            return randomMat(rows, cols, CV_16UC1, 0, 1 << vnt::framePixelFormat(c.type).significantBits, 4);
        case Input::Half3:
            return halfExact(rows, cols, 3, 5);
        case Input::Half1:
            return halfExact(rows, cols, 1, 6);
    }
    // Reached only for a value outside the enumeration; it also gives the function a return on
    // that path.
    return {};
}

// Supplies the suffix of the generated test name. GoogleTest needs these to be unique and made of
// letters, digits and underscores, so a type may appear only once in the table.
std::string typeName(const ::testing::TestParamInfo<RoundTrip>& info) {
    return std::string(vnt::frameTypeName(info.param.type));
}

}  // namespace

class FrameRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// Packs a 64x48 image, checks geometry and size, then unpacks and compares. Type and size are
// asserted before the difference is taken, because maxDiff needs matching matrices.
TEST_P(FrameRoundTrip, ComesBackWithinTolerance) {
    const RoundTrip& c = GetParam();
    const cv::Mat input = makeInput(c, 48, 64);
    const PackedFrame frame = vnt::convertFromCvFrame(input, c.type);
    EXPECT_EQ(frame.geometry.type, c.type);
    EXPECT_EQ(frame.geometry.width, 64U);
    EXPECT_EQ(frame.geometry.height, 48U);
    EXPECT_EQ(frame.data.size(), vnt::packedFrameSize(c.type, 64, 48));

    const cv::Mat back = vnt::convertToCvFrame(frame.geometry, bytes(frame));
    ASSERT_EQ(back.type(), vnt::cvFrameType(c.type));
    ASSERT_EQ(back.size(), input.size());
    EXPECT_LE(maxDiff(back, input), c.tolerance);
    // The maximum alone would let a constant offset of 3 through. This bounds the mean error per
    // channel as well; the factor 3 holds because the rows with a nonzero tolerance all use
    // three-channel input.
    if(c.tolerance > 0) EXPECT_LE(cv::norm(back, input, cv::NORM_L1) / static_cast<double>(input.total() * 3), 0.6);
}

TEST_P(FrameRoundTrip, ResultIsBornInTheGivenAllocator) {
    const RoundTrip& c = GetParam();
    const PackedFrame frame = vnt::convertFromCvFrame(makeInput(c, 8, 16), c.type);
    // Declared before the inner scope so that it outlives the matrix, whose destructor hands the
    // memory back to it. Exactly one allocation shows that no temporary matrix went through the
    // allocator, and the count after the scope shows the release.
    vnt::test::CountingMatAllocator allocator;
    {
        cv::Mat out = vnt::convertToCvFrame(frame.geometry, bytes(frame), &allocator);
        EXPECT_TRUE(allocator.owns(out));
        EXPECT_EQ(allocator.allocations.load(), 1);
        EXPECT_EQ(out.type(), vnt::cvFrameType(c.type));
    }
    EXPECT_EQ(allocator.deallocations.load(), 1);
}

TEST_P(FrameRoundTrip, WritesIntoPaddedExistingBytes) {
    // The same image written into a frame with padded rows and a header reads back the same.
    const RoundTrip& c = GetParam();
    const cv::Mat input = makeInput(c, 8, 16);
    const FrameGeometry packed = vnt::packedFrameGeometry(c.type, 16, 8);
    // Eight extra bytes per row and a 16-byte header. For BGR888i at width 16 the stride grows
    // from 48 to 56.
    const FrameGeometry padded = geometry(c.type, 16, 8, packed.stride + 8, 16);
    // The largest possible capacity lets the layout check report the required size without failing
    // for lack of bytes. Four more bytes are added behind it, and the 0xAB fill makes a write into
    // the header or past the end visible at the two positions checked below.
    std::vector<std::uint8_t> data(vnt::checkFrameLayout(padded, ~std::size_t{0}).requiredBytes + 4, 0xAB);
    vnt::convertFromCvFrameInto(input, padded, data);
    const cv::Mat viaPadded = vnt::convertToCvFrame(padded, data);
    const PackedFrame reference = vnt::convertFromCvFrame(input, c.type);
    // The comparison is with a packed conversion and not with the input, so the lossy YUV types
    // must match exactly here too.
    EXPECT_EQ(maxDiff(viaPadded, vnt::convertToCvFrame(reference.geometry, bytes(reference))), 0);
    EXPECT_EQ(data[0], 0xAB);  // the header is left alone
    EXPECT_EQ(data.back(), 0xAB);
}

INSTANTIATE_TEST_SUITE_P(AllConvertibleTypes, FrameRoundTrip, ::testing::ValuesIn(kRoundTrips), typeName);

// Expected shape of a view. Interleaved types give rows by columns, while three full-size planes
// give a 3 x 4 x 6 array. Subsampled planes are stacked at luma width: NV12 has 4 + 4 / 2 = 6
// rows, and YUV422p has 24 luma plus 24 chroma bytes, making 8 rows of 6.
struct ViewCase {
    FrameType type;
    std::vector<int> sizes;  // for a 6 x 4 frame
    int cvType;
};

class FrameView : public ::testing::TestWithParam<ViewCase> {};

TEST_P(FrameView, PackedFrameIsViewedWithoutCopy) {
    const ViewCase& c = GetParam();
    std::vector<std::uint8_t> data(vnt::packedFrameSize(c.type, 6, 4));
    // Since 7 is odd, the pattern repeats only after 256 bytes. The largest frame here has 6 * 4 *
    // 3 * 2 = 144, so each byte is distinct and a misplaced one shows up.
    for(std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7);
    const cv::Mat view = vnt::getFrameView(geometry(c.type, 6, 4), data);
    EXPECT_EQ(view.type(), c.cvType);
    // Asserted, because the loop below indexes the expected sizes by the view's dimension count.
    ASSERT_EQ(view.dims, static_cast<int>(c.sizes.size()));
    for(int d = 0; d < view.dims; ++d) EXPECT_EQ(view.size[d], c.sizes[static_cast<std::size_t>(d)]);
    // Pointer equality is the proof that nothing was copied. The view does not own these bytes, so
    // the vector must stay alive and unresized while it is used.
    EXPECT_EQ(view.data, data.data());
    EXPECT_TRUE(view.isContinuous());
    EXPECT_EQ(vnt::copyMatBytes(view), data);
}

INSTANTIATE_TEST_SUITE_P(
    AllReadableTypes, FrameView,
    ::testing::Values(ViewCase{T::BGR888i, {4, 6}, CV_8UC3}, ViewCase{T::RGB888i, {4, 6}, CV_8UC3},
                      ViewCase{T::YUV444i, {4, 6}, CV_8UC3}, ViewCase{T::YUV422i, {4, 6}, CV_8UC2},
                      ViewCase{T::GRAY8, {4, 6}, CV_8UC1}, ViewCase{T::RAW8, {4, 6}, CV_8UC1},
                      ViewCase{T::YUV400p, {4, 6}, CV_8UC1}, ViewCase{T::RAW10, {4, 6}, CV_16UC1},
                      ViewCase{T::RAW16, {4, 6}, CV_16UC1}, ViewCase{T::GRAYF16, {4, 6}, CV_16FC1},
                      ViewCase{T::RGBF16F16F16i, {4, 6}, CV_16FC3}, ViewCase{T::BGRF16F16F16i, {4, 6}, CV_16FC3},
                      ViewCase{T::BGR888p, {3, 4, 6}, CV_8UC1}, ViewCase{T::RGB888p, {3, 4, 6}, CV_8UC1},
                      ViewCase{T::YUV444p, {3, 4, 6}, CV_8UC1}, ViewCase{T::RGBF16F16F16p, {3, 4, 6}, CV_16FC1},
                      ViewCase{T::BGRF16F16F16p, {3, 4, 6}, CV_16FC1}, ViewCase{T::NV12, {6, 6}, CV_8UC1},
                      ViewCase{T::NV21, {6, 6}, CV_8UC1}, ViewCase{T::YUV420p, {6, 6}, CV_8UC1},
                      ViewCase{T::YUV422p, {8, 6}, CV_8UC1}),
    [](const auto& info) { return std::string(vnt::frameTypeName(info.param.type)); });

TEST(FrameView, PaddedRowsAreViewedWithTheirStride) {
    // Three full strides plus the 12 pixel bytes of the last row, which shows that the final row
    // may lack its padding.
    std::vector<std::uint8_t> data(20 * 3 + 12, 0);
    data[20 + 3] = 42;  // row 1, pixel 1, blue
    const cv::Mat view = vnt::getFrameView(geometry(T::BGR888i, 4, 4, 20), data);
    EXPECT_EQ(view.data, data.data());
    EXPECT_EQ(view.step[0], 20U);
    EXPECT_EQ(view.at<cv::Vec3b>(1, 1)[0], 42);
}

TEST(FrameView, UnevenPlanesGiveAPackedCopy) {
    // NV12 8x4 with padded rows and a gap before the chroma plane.
    const cv::Mat stacked = randomMat(6, 8, CV_8UC1, 0, 256, 11);
    // Luma starts at byte 4 with a stride of 10, so a matrix with one step would need chroma at 4
    // + 4 * 10 = 44. It starts at 60 instead, so no single view can cover both planes.
    const FrameGeometry g = geometry(T::NV12, 8, 4, 10, 4, 60);
    std::vector<std::uint8_t> data(60 + 10 + 8, 0);
    for(int r = 0; r < 4; ++r) std::memcpy(&data[4 + 10 * r], stacked.ptr(r), 8);
    for(int r = 0; r < 2; ++r) std::memcpy(&data[60 + 10 * r], stacked.ptr(4 + r), 8);
    const cv::Mat view = vnt::getFrameView(g, data);
    // The data pointer must lie outside the source buffer, which tells a copy from a view whose
    // contents merely happen to match.
    EXPECT_FALSE(view.data >= data.data() && view.data < data.data() + data.size());
    EXPECT_EQ(maxDiff(view, stacked), 0);
    EXPECT_FALSE(vnt::describeFrameView(vnt::checkFrameLayout(g, data.size())).zeroCopy);

    // Planar RGB with unevenly spaced planes.
    const FrameGeometry planar = geometry(T::RGB888p, 2, 1, 0, 0, 5, 7);
    const std::vector<std::uint8_t> p = {1, 2, 0, 0, 0, 3, 4, 5, 6};
    const cv::Mat pv = vnt::getFrameView(planar, p);
    EXPECT_EQ(vnt::copyMatBytes(pv), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
}

// Zero width or zero height counts as empty in both reading directions. Going the other way, an
// empty matrix keeps the requested type but produces zero geometry and no bytes, with no error.
TEST(FrameView, EmptyFrameGivesEmptyMatrices) {
    const std::vector<std::uint8_t> none;
    EXPECT_TRUE(vnt::getFrameView(geometry(T::NV12, 0, 0), none).empty());
    EXPECT_TRUE(vnt::convertToCvFrame(geometry(T::BGR888i, 640, 0), none).empty());
    const PackedFrame f = vnt::convertFromCvFrame(cv::Mat(), T::NV12);
    EXPECT_EQ(f.geometry.type, T::NV12);
    EXPECT_EQ(f.geometry.width, 0U);
    EXPECT_TRUE(f.data.empty());
}

// The same bytes through OpenCV's own conversion: identical results.
struct OpenCvCase {
    FrameType type;
    // The 4:2:0 types stack chroma under luma, so 48 rows become 48 * 3 / 2 = 72; interleaved
    // types keep 48.
    int rows;  // of the matrix OpenCV reads, for a 64 x 48 frame
    int cvType;
    int code;
};

class AgainstOpenCv : public ::testing::TestWithParam<OpenCvCase> {};

// Random bytes are used directly as the encoded frame, so sample combinations that no real colour
// would produce are decoded too. The match must be exact, including rounding and clamping.
TEST_P(AgainstOpenCv, SameBytesSameResult) {
    const OpenCvCase& c = GetParam();
    const cv::Mat src = randomMat(c.rows, 64, c.cvType, 0, 256, 21);
    const std::vector<std::uint8_t> data = vnt::copyMatBytes(src);
    cv::Mat expected;
    cv::cvtColor(src, expected, c.code);
    const cv::Mat got = vnt::convertToCvFrame(geometry(c.type, 64, 48), data);
    EXPECT_EQ(got.type(), CV_8UC3);
    EXPECT_EQ(maxDiff(got, expected), 0);
}

INSTANTIATE_TEST_SUITE_P(Conversions, AgainstOpenCv,
                         ::testing::Values(OpenCvCase{T::NV12, 72, CV_8UC1, cv::COLOR_YUV2BGR_NV12},
                                           OpenCvCase{T::NV21, 72, CV_8UC1, cv::COLOR_YUV2BGR_NV21},
                                           OpenCvCase{T::YUV420p, 72, CV_8UC1, cv::COLOR_YUV2BGR_I420},
                                           OpenCvCase{T::YUV422i, 48, CV_8UC2, cv::COLOR_YUV2BGR_YUY2},
                                           OpenCvCase{T::RGB888i, 48, CV_8UC3, cv::COLOR_RGB2BGR}),
                         [](const auto& info) { return std::string(vnt::frameTypeName(info.param.type)); });

TEST(AgainstOpenCv, PaddedLayoutsMatchPackedOnes) {
    const cv::Mat stacked = randomMat(72, 64, CV_8UC1, 0, 256, 22);
    cv::Mat nv12, i420;
    cv::cvtColor(stacked, nv12, cv::COLOR_YUV2BGR_NV12);
    cv::cvtColor(stacked, i420, cv::COLOR_YUV2BGR_I420);

    // NV12: rows padded to 80 bytes, a 32-byte header, 160 bytes between the planes.
    {
        // The chroma plane starts at 32 + 3840 + 160 = 4032. Only 64 of each 80 bytes are filled,
        // so a decoder that ignored the stride or the offset would read zeros and differ.
        const FrameGeometry g = geometry(T::NV12, 64, 48, 80, 32, 32 + 80 * 48 + 160);
        std::vector<std::uint8_t> data(g.p2Offset + 80 * 24, 0);
        for(int r = 0; r < 48; ++r) std::memcpy(&data[32 + 80 * r], stacked.ptr(r), 64);
        for(int r = 0; r < 24; ++r) std::memcpy(&data[g.p2Offset + 80 * r], stacked.ptr(48 + r), 64);
        EXPECT_EQ(maxDiff(vnt::convertToCvFrame(g, data), nv12), 0);
    }
    // I420: rows padded to 80 bytes, chroma rows to 40.
    {
        // Only the luma stride is passed; the chroma stride follows as half of it. U then starts
        // at 80 * 48 = 3840 and V at 3840 + 40 * 24 = 4800.
        const FrameGeometry g = geometry(T::YUV420p, 64, 48, 80);
        std::vector<std::uint8_t> data(80 * 48 + 2 * 40 * 24, 0);
        const std::uint8_t* u = stacked.ptr(48);
        // In the packed source a chroma row is 32 bytes, so the U plane fills 768 bytes, or 12
        // matrix rows of 64. Stepping through it by pointer depends on the matrix being
        // continuous.
        const std::uint8_t* v = u + 32 * 24;
        for(int r = 0; r < 48; ++r) std::memcpy(&data[80 * r], stacked.ptr(r), 64);
        for(int r = 0; r < 24; ++r) {
            std::memcpy(&data[80 * 48 + 40 * r], u + 32 * r, 32);
            std::memcpy(&data[80 * 48 + 40 * 24 + 40 * r], v + 32 * r, 32);
        }
        EXPECT_EQ(maxDiff(vnt::convertToCvFrame(g, data), i420), 0);
    }
}

// NV12 and NV21 decode on a path of their own; every luma value meets every
// chroma pair here, through its 32-pixel steps and the scalar tail after them.
class SemiPlanarAgainstOpenCv : public ::testing::TestWithParam<FrameType> {};

// Uses the block index as a counter: its low 16 bits give the chroma pair and the bits above
// choose four neighbouring luma values for the 2x2 block. For c = 131077 = 2 * 65536 + 5 the pair
// is (5, 0) and the luma values are 8, 9, 10 and 11.
TEST_P(SemiPlanarAgainstOpenCv, EveryValueCombinationMatches) {
    const FrameType type = GetParam();
    const int w = 4094, h = 4100;  // 4094 = 127 steps of 32 and a tail of 30
    cv::Mat stacked(h * 3 / 2, w, CV_8UC1);
    const int chromaCols = w / 2;
    for(int cr = 0; cr < h / 2; ++cr) {
        for(int cc = 0; cc < chromaCols; ++cc) {
            // The frame has 2047 * 2050 = 4196350 blocks and 64 * 65536 = 4194304 are needed. The
            // last 2046 wrap to luma 0 to 3 and repeat earlier combinations. A smaller frame would
            // leave some combinations out.
            const int c = cr * chromaCols + cc;  // 64 x 65536 blocks: each pair with all 256 luma values
            stacked.at<std::uint8_t>(h + cr, 2 * cc) = static_cast<std::uint8_t>(c);
            stacked.at<std::uint8_t>(h + cr, 2 * cc + 1) = static_cast<std::uint8_t>(c >> 8);
            for(int k = 0; k < 4; ++k) {
                stacked.at<std::uint8_t>(2 * cr + k / 2, 2 * cc + k % 2) = static_cast<std::uint8_t>((c >> 16) * 4 + k);
            }
        }
    }
    cv::Mat expected;
    cv::cvtColor(stacked, expected, type == T::NV12 ? cv::COLOR_YUV2BGR_NV12 : cv::COLOR_YUV2BGR_NV21);
    const std::vector<std::uint8_t> data = vnt::copyMatBytes(stacked);
    EXPECT_EQ(maxDiff(vnt::convertToCvFrame(geometry(type, w, h), data), expected), 0);
}

TEST_P(SemiPlanarAgainstOpenCv, NarrowAndPaddedFramesMatch) {
    const FrameType type = GetParam();
    const int code = type == T::NV12 ? cv::COLOR_YUV2BGR_NV12 : cv::COLOR_YUV2BGR_NV21;
    // Widths 2 and 30 are tail only, 32 is one full step with no tail, and 34 and 66 leave a tail
    // of 2 after one and two steps.
    for(const int w : {2, 30, 32, 34, 66}) {
        const int h = 6, stride = w + 14;
        const cv::Mat stacked = randomMat(h * 3 / 2, w, CV_8UC1, 0, 256, 23 + w);
        cv::Mat expected;
        cv::cvtColor(stacked, expected, code);
        // Luma and chroma share the stride, so the frame is 9 rows of it. The padding stays zero
        // and must not reach the result.
        std::vector<std::uint8_t> data(static_cast<std::size_t>(stride) * h * 3 / 2, 0);
        for(int r = 0; r < h * 3 / 2; ++r) std::memcpy(&data[static_cast<std::size_t>(stride) * r], stacked.ptr(r), w);
        EXPECT_EQ(maxDiff(vnt::convertToCvFrame(geometry(type, w, h, stride), data), expected), 0) << "width " << w;
    }
}

// A frame's memory ends with its last chroma row, and the array decoded into with its last pixel: the 32-pixel
// steps and the tail after them stay inside both, whatever the width. An odd width is refused before decoding.
TEST_P(SemiPlanarAgainstOpenCv, DecodesWithinTheFramesBytes) {
    const FrameType type = GetParam();
    const int code = type == T::NV12 ? cv::COLOR_YUV2BGR_NV12 : cv::COLOR_YUV2BGR_NV21;
    std::vector<int> widths;
    // Covers each width up to 40, so tails of different lengths occur both alone and after one
    // 32-pixel step; the wider ones add runs of many steps.
    for(int w = 1; w <= 40; ++w) widths.push_back(w);
    for(const int w : {130, 322, 1282, 4094}) widths.push_back(w);
    for(const int w : widths) {
        const int h = 4;
        // Exactly the packed size: with h = 4 it is 6 * w bytes, a whole number for odd widths
        // too. No spare bytes follow the last chroma row.
        const vnt::testing::GuardedBytes data(static_cast<std::size_t>(w) * h * 3 / 2);
        if(w % 2 != 0) {
            // The buffer is large enough for the odd width, so the refusal is about the width
            // itself and not about missing bytes.
            EXPECT_THROW(vnt::convertToCvFrame(geometry(type, w, h), std::span<const std::uint8_t>(data.data(), data.size())), std::runtime_error) << "width " << w;
            continue;
        }
        const cv::Mat stacked = randomMat(h * 3 / 2, w, CV_8UC1, 0, 256, 29 + w);
        std::memcpy(data.data(), stacked.data, data.size());
        cv::Mat expected;
        cv::cvtColor(stacked, expected, code);
        EXPECT_EQ(maxDiff(vnt::convertToCvFrame(geometry(type, w, h), std::span<const std::uint8_t>(data.data(), data.size())), expected), 0) << "width " << w;
        const vnt::testing::GuardedBytes out(static_cast<std::size_t>(w) * h * 3);
        // Wraps the exactly sized output, so the decoder writes straight into it. The call above
        // allocates its own matrix and would not test the output bound.
        cv::Mat bgr(h, w, CV_8UC3, out.data());
        const cv::Mat y(h, w, CV_8UC1, data.data());
        // Chroma follows the w * 4 luma bytes directly and is described as half-size pairs, the
        // form in which the decoder takes it.
        const cv::Mat uv(h / 2, w / 2, CV_8UC2, data.data() + static_cast<std::ptrdiff_t>(w) * h);
        // The decoder reports through its return value whether it did the work; the pixels are
        // compared only when it returns true.
        if(vnt::yuv::decodeSemiPlanar(y, uv, type == T::NV21, bgr)) EXPECT_EQ(maxDiff(bgr, expected), 0) << "width " << w;
    }
}

INSTANTIATE_TEST_SUITE_P(Types, SemiPlanarAgainstOpenCv, ::testing::Values(T::NV12, T::NV21),
                         [](const auto& info) { return std::string(info.param == T::NV12 ? "NV12" : "NV21"); });

TEST(AgainstOpenCv, OwnYuvDecodersAgreeWithOpenCvMatrix) {
    // I420 samples spread to 4:4:4 and 4:2:2 decode like OpenCV's I420 decoder.
    const int w = 64, h = 48;
    const cv::Mat stacked = randomMat(h * 3 / 2, w, CV_8UC1, 0, 256, 23);
    cv::Mat expected;
    cv::cvtColor(stacked, expected, cv::COLOR_YUV2BGR_I420);
    const std::uint8_t* y = stacked.data;
    const std::uint8_t* u = y + w * h;
    const std::uint8_t* v = u + w * h / 4;

    std::vector<std::uint8_t> p444(3 * w * h), i444(3 * w * h), p422(2 * w * h);
    for(int r = 0; r < h; ++r) {
        for(int x = 0; x < w; ++x) {
            // Index of the chroma sample shared by a 2x2 block: row 3, column 5 gives 1 * 32 + 2 =
            // 34. Repeating it over the block leaves the colours unchanged, so the denser formats
            // should decode to the same image, with one level allowed for rounding.
            const int c = (r / 2) * (w / 2) + x / 2;
            const int px = r * w + x;
            p444[px] = y[px];
            p444[w * h + px] = u[c];
            p444[2 * w * h + px] = v[c];
            i444[3 * px] = y[px];
            i444[3 * px + 1] = u[c];
            i444[3 * px + 2] = v[c];
            p422[px] = y[px];
            // 4:2:2 halves chroma only across, so each I420 chroma row lands in two rows here.
            // Horizontal neighbours write the same sample twice, which is harmless. U occupies w *
            // h / 2 bytes, and V follows it.
            p422[w * h + r * (w / 2) + x / 2] = u[c];
            p422[w * h + w * h / 2 + r * (w / 2) + x / 2] = v[c];
        }
    }
    EXPECT_LE(maxDiff(vnt::convertToCvFrame(geometry(T::YUV444p, w, h), p444), expected), 1);
    EXPECT_LE(maxDiff(vnt::convertToCvFrame(geometry(T::YUV444i, w, h), i444), expected), 1);
    EXPECT_LE(maxDiff(vnt::convertToCvFrame(geometry(T::YUV422p, w, h), p422), expected), 1);
}

TEST(AgainstOpenCv, OwnYuvEncodersAgreeWithOpenCvMatrix) {
    const cv::Mat bgr = blockBgr(48, 64, 24);
    cv::Mat i420;
    cv::cvtColor(bgr, i420, cv::COLOR_BGR2YUV_I420);
    const cv::Mat yRef = i420.rowRange(0, 48);
    const PackedFrame p444 = vnt::convertFromCvFrame(bgr, T::YUV444p);
    const PackedFrame yuyv = vnt::convertFromCvFrame(bgr, T::YUV422i);
    // The matrix constructor wants a mutable pointer, but the bytes are only read. These 48 rows
    // cover just the first plane, which is luma.
    const cv::Mat y444(48, 64, CV_8UC1, const_cast<std::uint8_t*>(p444.data.data()));
    EXPECT_LE(maxDiff(y444, yRef), 1);

    // YUYV: Y0 U Y1 V; on 2x2-constant colour its chroma is OpenCV's I420 chroma.
    const std::uint8_t* u = i420.ptr(48);
    const std::uint8_t* v = u + 32 * 24;
    int worst = 0;
    for(int r = 0; r < 48; ++r) {
        for(int x = 0; x < 64; x += 2) {
            // Each pair of pixels takes four bytes, so a row is 128 bytes: row 2, column 4 starts
            // at byte 264 and matches I420 chroma sample 32 + 2 = 34.
            const std::uint8_t* q = &yuyv.data[static_cast<std::size_t>(r * 128 + x * 2)];
            const int c = (r / 2) * 32 + x / 2;
            worst = std::max({worst, std::abs(q[0] - yRef.at<std::uint8_t>(r, x)), std::abs(q[2] - yRef.at<std::uint8_t>(r, x + 1)),
                              std::abs(q[1] - u[c]), std::abs(q[3] - v[c])});
        }
    }
    EXPECT_LE(worst, 1);
}

TEST(FrameConversion, ChannelOrderInMemory) {
    const cv::Mat bgr(1, 2, CV_8UC3, cv::Scalar(1, 2, 3));
    EXPECT_EQ(vnt::convertFromCvFrame(bgr, T::BGR888i).data, (std::vector<std::uint8_t>{1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(vnt::convertFromCvFrame(bgr, T::RGB888i).data, (std::vector<std::uint8_t>{3, 2, 1, 3, 2, 1}));
    EXPECT_EQ(vnt::convertFromCvFrame(bgr, T::BGR888p).data, (std::vector<std::uint8_t>{1, 1, 2, 2, 3, 3}));
    EXPECT_EQ(vnt::convertFromCvFrame(bgr, T::RGB888p).data, (std::vector<std::uint8_t>{3, 3, 2, 2, 1, 1}));

    // The input is in BGR order, so an RGB type must store 3, 2, 1. The three halves are viewed as
    // one row of single values to see memory order without going through the reverse conversion.
    const PackedFrame rgbHalf = vnt::convertFromCvFrame(cv::Mat(1, 1, CV_32FC3, cv::Scalar(1.0, 2.0, 3.0)), T::RGBF16F16F16i);
    const cv::Mat halves(1, 3, CV_16FC1, const_cast<std::uint8_t*>(rgbHalf.data.data()));
    cv::Mat asFloat;
    halves.convertTo(asFloat, CV_32F);
    EXPECT_EQ(asFloat.at<float>(0, 0), 3.0f);
    EXPECT_EQ(asFloat.at<float>(0, 2), 1.0f);

    // NV21 stores V before U: its chroma bytes are NV12's swapped.
    const cv::Mat img = blockBgr(2, 2, 31);
    const PackedFrame nv12 = vnt::convertFromCvFrame(img, T::NV12);
    const PackedFrame nv21 = vnt::convertFromCvFrame(img, T::NV21);
    // A 2x2 frame has four luma bytes, so its single chroma pair sits at bytes 4 and 5.
    EXPECT_EQ(nv12.data[4], nv21.data[5]);
    EXPECT_EQ(nv12.data[5], nv21.data[4]);
    // With equal U and V the swap checks above would pass whatever the order, so the chosen colour
    // must have different ones.
    EXPECT_NE(nv12.data[4], nv12.data[5]);
    cv::Mat i420;
    cv::cvtColor(img, i420, cv::COLOR_BGR2YUV_I420);
    EXPECT_EQ(nv12.data[4], i420.data[4]);  // U
    EXPECT_EQ(nv12.data[5], i420.data[5]);  // V
}

TEST(FrameConversion, GreyAndEightBitInputs) {
    const cv::Mat bgr = randomMat(4, 6, CV_8UC3, 0, 256, 41);
    cv::Mat gray;
    cv::cvtColor(bgr, gray, cv::COLOR_BGR2GRAY);
    const PackedFrame g8 = vnt::convertFromCvFrame(bgr, T::GRAY8);
    EXPECT_EQ(g8.data, vnt::copyMatBytes(gray));

    // Grey into a colour type: every channel the grey value.
    const PackedFrame planar = vnt::convertFromCvFrame(gray, T::BGR888p);
    cv::Mat back = vnt::convertToCvFrame(planar.geometry, bytes(planar));
    cv::Mat expected;
    cv::cvtColor(gray, expected, cv::COLOR_GRAY2BGR);
    EXPECT_EQ(maxDiff(back, expected), 0);

    // BGRA drops alpha.
    cv::Mat bgra;
    cv::cvtColor(bgr, bgra, cv::COLOR_BGR2BGRA);
    EXPECT_EQ(vnt::convertFromCvFrame(bgra, T::BGR888i).data, vnt::copyMatBytes(bgr));

    // 8-bit into RAW: shifted to the bit depth.
    const cv::Mat level(2, 2, CV_8UC1, cv::Scalar(200));
    // The shift is the bit depth minus 8: 200 << 2 = 800 for RAW10, up to 200 << 8 = 51200 for
    // RAW16.
    const std::initializer_list<std::pair<FrameType, int>> shifted = {{T::RAW10, 800}, {T::RAW12, 3200}, {T::RAW14, 12800}, {T::RAW16, 51200}};
    for(const auto& [type, value] : shifted) {
        const PackedFrame raw = vnt::convertFromCvFrame(level, type);
        EXPECT_EQ(vnt::convertToCvFrame(raw.geometry, bytes(raw)).at<std::uint16_t>(1, 1), value);
    }

    // 8-bit into half floats keeps the numbers.
    const PackedFrame half = vnt::convertFromCvFrame(level, T::GRAYF16);
    EXPECT_EQ(vnt::convertToCvFrame(half.geometry, bytes(half)).at<float>(0, 1), 200.0f);
    const PackedFrame half3 = vnt::convertFromCvFrame(level, T::BGRF16F16F16p);
    // A single grey channel is also spread over the three colour planes on the float path.
    EXPECT_EQ(vnt::convertToCvFrame(half3.geometry, bytes(half3)).at<cv::Vec3f>(1, 0), cv::Vec3f(200, 200, 200));
}

TEST(FrameConversion, NonContiguousInputIsRead) {
    const cv::Mat big = randomMat(20, 30, CV_8UC3, 0, 256, 51);
    // The region's rows hold 48 bytes but lie 90 apart, so code that treated the input as one
    // block would mix in neighbouring pixels. The clone is continuous and gives the bytes that
    // copying must yield.
    const cv::Mat roi = big(cv::Rect(3, 2, 16, 8));
    ASSERT_FALSE(roi.isContinuous());
    const PackedFrame f = vnt::convertFromCvFrame(roi, T::BGR888p);
    EXPECT_EQ(maxDiff(vnt::convertToCvFrame(f.geometry, bytes(f)), roi), 0);
    EXPECT_EQ(vnt::copyMatBytes(roi), vnt::copyMatBytes(roi.clone()));
}

TEST(FrameConversion, UnsupportedTypesAreNamed) {
    const std::vector<std::uint8_t> data(1024, 0);
    const cv::Mat img(4, 4, CV_8UC3, cv::Scalar::all(0));
    // The four entry points must each refuse these types and name the type in the message. The
    // buffer is generous and the image is plain 8-bit colour, so the type is what they have to
    // object to.
    for(const FrameType t : {T::LUT2, T::PACK10, T::BITSTREAM, T::HDR, T::RGBA8888, T::RGB161616, T::RAW32, T::NONE}) {
        const std::string name(vnt::frameTypeName(t));
        expectError([&] { vnt::convertToCvFrame(geometry(t, 4, 4), data); }, {name});
        expectError([&] { vnt::getFrameView(geometry(t, 4, 4), data); }, {name});
        expectError([&] { vnt::convertFromCvFrame(img, t); }, {name});
        expectError([&] { vnt::cvFrameType(t); }, {name});
    }
    // Values outside the enumeration have no name, so the number itself is reported, negative ones
    // included.
    expectError([&] { vnt::convertToCvFrame(geometry(static_cast<FrameType>(40), 4, 4), data); }, {"unknown type 40"});
    expectError([&] { vnt::convertFromCvFrame(img, static_cast<FrameType>(-3)); }, {"unknown type -3"});
}

TEST(FrameConversion, BadGeometryIsRefusedBeforeReading) {
    const std::vector<std::uint8_t> data(100, 0);
    // The layout needs 640 * 480 * 3 = 921600 bytes against the 100 supplied; the error quotes
    // both figures.
    expectError([&] { vnt::convertToCvFrame(geometry(T::BGR888i, 640, 480), data); }, {"921600 bytes", "holds 100"});
    // Luma alone spans 7 * 16 + 8 = 120 bytes with this stride.
    expectError([&] { vnt::getFrameView(geometry(T::NV12, 8, 8, 16), data); }, {"holds 100"});
    // A frame this small would fit in 100 bytes, so the odd width must be the reason given.
    expectError([&] { vnt::convertToCvFrame(geometry(T::YUV420p, 7, 4), data); }, {"even"});
    std::vector<std::uint8_t> out(10);
    expectError([&] { vnt::convertFromCvFrameInto(cv::Mat(4, 4, CV_8UC3), geometry(T::BGR888i, 4, 4), out); }, {"holds 10"});
}

TEST(FrameConversion, UnsuitableImagesAreRefused) {
    expectError([] { vnt::convertFromCvFrame(cv::Mat(4, 4, CV_16UC3, cv::Scalar::all(1)), T::BGR888i); },
                {"BGR888i", "16-bit unsigned image with 3 channels"});
    expectError([] { vnt::convertFromCvFrame(cv::Mat(4, 4, CV_8UC2, cv::Scalar::all(1)), T::NV12); }, {"2 channels"});
    expectError([] { vnt::convertFromCvFrame(cv::Mat(4, 4, CV_32FC1, cv::Scalar::all(1)), T::GRAY8); }, {"32-bit float"});
    // 1024 is the first value that needs an eleventh bit. It is refused, not truncated, and 1023
    // just below still passes.
    expectError([] { vnt::convertFromCvFrame(cv::Mat(4, 4, CV_16UC1, cv::Scalar::all(1024)), T::RAW10); },
                {"value 1024", "RAW10", "1023"});
    EXPECT_NO_THROW(vnt::convertFromCvFrame(cv::Mat(4, 4, CV_16UC1, cv::Scalar::all(1023)), T::RAW10));
    // The middle columns form a non-continuous view, so the range check has to follow the row step
    // as well.
    const cv::Mat wide(4, 8, CV_16UC1, cv::Scalar::all(5000));
    expectError([&] { vnt::convertFromCvFrame(wide.colRange(2, 6), T::RAW12); }, {"value 5000", "RAW12", "4095"});
    EXPECT_NO_THROW(vnt::convertFromCvFrame(cv::Mat(4, 4, CV_16UC1, cv::Scalar::all(65535)), T::RAW16));
    expectError([] { vnt::convertFromCvFrame(cv::Mat(5, 4, CV_8UC3), T::NV12); }, {"even width and height"});
    const int sizes[] = {2, 3, 4};
    expectError([&] { vnt::convertFromCvFrame(cv::Mat(3, sizes, CV_8UC1), T::GRAY8); }, {"3 dimensions"});
    std::vector<std::uint8_t> data(48);
    // 48 bytes are more than the 4 * 3 * 3 = 36 the geometry needs, so the mismatch in height is
    // what gets reported.
    expectError([&] { vnt::convertFromCvFrameInto(cv::Mat(4, 4, CV_8UC3), geometry(T::BGR888i, 4, 3), data); },
                {"4x4 image does not match", "4x3"});
}
