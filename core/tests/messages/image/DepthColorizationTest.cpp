/*
 * Checks the conversion of depth images to colour: the linear and logarithmic scales, the
 * automatic range from percentiles, invalid pixels, refused input and the allocator. Expected
 * colours are looked up through paletteEntry, which asks OpenCV for the same colormap, so the
 * tests pin down the index computed for a depth and not hard-coded colours. The last tests cover
 * the overload that takes raw frame bytes with a geometry, using the matrix overload as reference.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

#include "CountingMatAllocator.hpp"
#include "vantrel/messages/image/DepthColorization.hpp"

using vnt::FrameType;
using vnt::utility::colorizeDepthFrame;

namespace {

// Runs a 0 to 255 ramp through the colormap and picks one pixel, which gives the exact BGR value
// for that index. The index must lie in 0 to 255, the width of the ramp.
cv::Vec3b paletteEntry(cv::ColormapTypes colormap, int index) {
    cv::Mat ramp(1, 256, CV_8UC1);
    for(int i = 0; i < 256; ++i) ramp.at<std::uint8_t>(0, i) = static_cast<std::uint8_t>(i);
    cv::Mat colors;
    cv::applyColorMap(ramp, colors, colormap);
    return colors.at<cv::Vec3b>(0, index);
}

// The colour expected for pixels without a valid depth. Entry 0 of the JET map is dark blue, so
// with that map an invalid pixel can be told from one at the near end.
const cv::Vec3b kBlack(0, 0, 0);

// Builds a one-row, single-channel matrix. V must be the element type that the depth code stands
// for, such as std::uint16_t for CV_16U, because at<V> does not convert between types.
template <typename V>
cv::Mat row(int depth, std::initializer_list<V> values) {
    cv::Mat m(1, static_cast<int>(values.size()), depth);
    int i = 0;
    for(V v : values) m.at<V>(0, i++) = v;
    return m;
}

}  // namespace

TEST(DepthColorization, LinearRangeMapsOntoTheColormap) {
    // lo 300, hi 12000: index = round((d - 300) / 11700 * 255), clamped; 0 is no depth.
    const cv::Mat depth = row<std::uint16_t>(CV_16U, {0, 100, 300, 6150, 12000, 20000, 2640});
    const cv::Mat out = colorizeDepthFrame(depth, 300.0f, 12000.0f, cv::COLORMAP_JET, false);
    // Asserted before the reads below, which depend on both the pixel type and the size.
    ASSERT_EQ(out.type(), CV_8UC3);
    ASSERT_EQ(out.size(), depth.size());
    const auto jet = [](int i) { return paletteEntry(cv::COLORMAP_JET, i); };
    EXPECT_EQ(out.at<cv::Vec3b>(0, 0), kBlack);
    // 100 lies below the range but is a real depth, so it is clamped to the first colour and not
    // painted black.
    EXPECT_EQ(out.at<cv::Vec3b>(0, 1), jet(0));
    EXPECT_EQ(out.at<cv::Vec3b>(0, 2), jet(0));
    EXPECT_EQ(out.at<cv::Vec3b>(0, 3), jet(128));  // 127.5 rounds up
    EXPECT_EQ(out.at<cv::Vec3b>(0, 4), jet(255));
    EXPECT_EQ(out.at<cv::Vec3b>(0, 5), jet(255));
    EXPECT_EQ(out.at<cv::Vec3b>(0, 6), jet(51));  // 2340 / 11700 * 255 = 51
}

TEST(DepthColorization, LogarithmicRangeGivesEqualStepsForEqualRatios) {
    // ln(d / 300) / ln(40): a quarter and three quarters of the way in ratio.
    const float quarter = static_cast<float>(300.0 * std::pow(40.0, 0.25));
    // 12000 / 300 = 40, so the two depths are about 754.5 and 4771.6. A linear scale would put the
    // first near index 10 instead of 64.
    const float threeQuarters = static_cast<float>(300.0 * std::pow(40.0, 0.75));
    const cv::Mat depth = row<float>(CV_32F, {quarter, threeQuarters, 300.0f, 12000.0f});
    const cv::Mat out = colorizeDepthFrame(depth, 300.0f, 12000.0f, cv::COLORMAP_TURBO, true);
    EXPECT_EQ(out.at<cv::Vec3b>(0, 0), paletteEntry(cv::COLORMAP_TURBO, 64));   // 63.75
    EXPECT_EQ(out.at<cv::Vec3b>(0, 1), paletteEntry(cv::COLORMAP_TURBO, 191));  // 191.25
    EXPECT_EQ(out.at<cv::Vec3b>(0, 2), paletteEntry(cv::COLORMAP_TURBO, 0));
    EXPECT_EQ(out.at<cv::Vec3b>(0, 3), paletteEntry(cv::COLORMAP_TURBO, 255));
}

TEST(DepthColorization, DefaultsAreJetLogFrom300To12000) {
    // A linear default would give index (754 - 300) / 11700 * 255 = 9.9 for the first pixel, so
    // the value tells the two scales apart.
    const cv::Mat depth = row<std::uint16_t>(CV_16U, {754, 12000, 0});
    const cv::Mat out = colorizeDepthFrame(depth);
    EXPECT_EQ(out.at<cv::Vec3b>(0, 0), paletteEntry(cv::COLORMAP_JET, 64));  // ln(754/300)/ln(40)*255 = 63.7
    EXPECT_EQ(out.at<cv::Vec3b>(0, 1), paletteEntry(cv::COLORMAP_JET, 255));
    EXPECT_EQ(out.at<cv::Vec3b>(0, 2), kBlack);
}

TEST(DepthColorization, PercentilesOfAKnownRamp) {
    // 1..1000 plus invalid pixels: numpy.percentile gives 30.97 and 950.05.
    cv::Mat ramp16(10, 101, CV_16UC1, cv::Scalar(0));
    // 101 columns leave column 100 free for invalid pixels beside the ramp. They start as 0 in the
    // integer image and NaN in this one.
    cv::Mat rampF(10, 101, CV_32FC1, cv::Scalar(std::numeric_limits<float>::quiet_NaN()));
    for(int i = 0; i < 1000; ++i) {
        // i = 999 goes to row 9, column 99 and holds depth 1000.
        ramp16.at<std::uint16_t>(i / 100, i % 100) = static_cast<std::uint16_t>(i + 1);
        rampF.at<float>(i / 100, i % 100) = static_cast<float>(i + 1);
    }
    // Replaces three of the NaNs so that negative, infinite and zero depths must be ignored by the
    // percentiles too.
    rampF.at<float>(0, 100) = -5.0f;
    rampF.at<float>(1, 100) = std::numeric_limits<float>::infinity();
    rampF.at<float>(2, 100) = 0.0f;
    for(const cv::Mat& depth : {ramp16, rampF}) {
        const auto range = vnt::utility::validDepthPercentiles(depth);
        ASSERT_TRUE(range.has_value());
        // These are the 3rd and 95th percentiles with linear interpolation: 1 + 0.03 * 999 = 30.97
        // and 1 + 0.95 * 999 = 950.05. A single invalid pixel let in would shift both.
        EXPECT_NEAR(range->first, 30.97, 1e-3);
        EXPECT_NEAR(range->second, 950.05, 1e-3);

        // No range given: those percentiles bound a linear mapping.
        const cv::Mat out = colorizeDepthFrame(depth, 0.0f, 0.0f, cv::COLORMAP_JET, false);
        // 30 lies just under the lower bound of 30.97 and is clamped; likewise 1000 lies above
        // 950.05 and gets the last colour.
        EXPECT_EQ(out.at<cv::Vec3b>(0, 29), paletteEntry(cv::COLORMAP_JET, 0));    // depth 30
        EXPECT_EQ(out.at<cv::Vec3b>(4, 99), paletteEntry(cv::COLORMAP_JET, 130));  // depth 500: 130.1
        EXPECT_EQ(out.at<cv::Vec3b>(9, 99), paletteEntry(cv::COLORMAP_JET, 255));  // depth 1000
        EXPECT_EQ(out.at<cv::Vec3b>(0, 100), kBlack);
        EXPECT_EQ(out.at<cv::Vec3b>(1, 100), kBlack);
    }
}

TEST(DepthColorization, InvalidPixelsAreBlack) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const cv::Mat depth = row<float>(CV_32F, {nan, inf, -inf, -5.0f, 0.0f, 1000.0f});
    const cv::Mat out = colorizeDepthFrame(depth, 300.0f, 12000.0f, cv::COLORMAP_JET, true);
    for(int i = 0; i < 5; ++i) EXPECT_EQ(out.at<cv::Vec3b>(0, i), kBlack) << i;
    // The valid pixel guards against an output that is black throughout.
    EXPECT_NE(out.at<cv::Vec3b>(0, 5), kBlack);
}

TEST(DepthColorization, NoValidPixelGivesABlackImage) {
    const cv::Mat zeros(4, 4, CV_16UC1, cv::Scalar(0));
    // An upper bound of 0 takes the automatic range, which finds nothing to measure here; 1000
    // takes the given range. Both paths have to end in black.
    for(const float hi : {0.0f, 1000.0f}) {
        const cv::Mat out = colorizeDepthFrame(zeros, 0.0f, hi);
        // countNonZero accepts only one channel, so the three are laid out as one.
        EXPECT_EQ(cv::countNonZero(out.reshape(1)), 0);
    }
    EXPECT_FALSE(vnt::utility::validDepthPercentiles(zeros).has_value());
}

TEST(DepthColorization, ConstantDepthStaysAtTheLowEnd) {
    cv::Mat depth(10, 10, CV_16UC1, cv::Scalar(500));
    // With 99 pixels at 500 and one at 800, both percentiles are 500 and the range has no width.
    // The mapping must not divide by that zero: 500 goes to the first colour and anything above it
    // to the last.
    depth.at<std::uint16_t>(9, 9) = 800;
    const cv::Mat out = colorizeDepthFrame(depth, 0.0f, 0.0f);
    EXPECT_EQ(out.at<cv::Vec3b>(0, 0), paletteEntry(cv::COLORMAP_JET, 0));
    EXPECT_EQ(out.at<cv::Vec3b>(9, 9), paletteEntry(cv::COLORMAP_JET, 255));
}

TEST(DepthColorization, EightBitDepth) {
    // (130 - 10) / 240 * 255 = 127.5, which rounds to 128. 0 means no depth here as well, and 255
    // is clamped to the upper bound.
    const cv::Mat depth = row<std::uint8_t>(CV_8U, {0, 10, 130, 250, 255});
    const cv::Mat out = colorizeDepthFrame(depth, 10.0f, 250.0f, cv::COLORMAP_BONE, false);
    EXPECT_EQ(out.at<cv::Vec3b>(0, 0), kBlack);
    EXPECT_EQ(out.at<cv::Vec3b>(0, 1), paletteEntry(cv::COLORMAP_BONE, 0));
    EXPECT_EQ(out.at<cv::Vec3b>(0, 2), paletteEntry(cv::COLORMAP_BONE, 128));
    EXPECT_EQ(out.at<cv::Vec3b>(0, 3), paletteEntry(cv::COLORMAP_BONE, 255));
    EXPECT_EQ(out.at<cv::Vec3b>(0, 4), paletteEntry(cv::COLORMAP_BONE, 255));
}

TEST(DepthColorization, BadInputsAreRefused) {
    // An empty matrix is not an error; it gives an empty result.
    EXPECT_TRUE(colorizeDepthFrame(cv::Mat()).empty());
    try {
        colorizeDepthFrame(cv::Mat(2, 2, CV_16UC3, cv::Scalar::all(1)));
        // Reached only if nothing was thrown. The explicit try block is there so that the text of
        // the message can be checked as well.
        ADD_FAILURE() << "no exception";
    } catch(const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("single-channel"), std::string::npos) << e.what();
    }
    const cv::Mat depth(2, 2, CV_16UC1, cv::Scalar(1000));
    // 99 and -1 both fall outside the colormap enumeration, one on each side.
    EXPECT_THROW(colorizeDepthFrame(depth, 300.0f, 12000.0f, static_cast<cv::ColormapTypes>(99)), std::invalid_argument);
    EXPECT_THROW(colorizeDepthFrame(depth, 300.0f, 12000.0f, static_cast<cv::ColormapTypes>(-1)), std::invalid_argument);
}

TEST(DepthColorization, ResultIsBornInTheGivenAllocator) {
    vnt::test::CountingMatAllocator allocator;
    const cv::Mat depth(8, 8, CV_16UC1, cv::Scalar(1000));
    const cv::Mat out = colorizeDepthFrame(depth, 300.0f, 12000.0f, cv::COLORMAP_JET, true, &allocator);
    EXPECT_TRUE(allocator.owns(out));
    // Exactly one allocation: the image is written straight into the caller's memory, with no
    // scratch matrix taken from the same allocator.
    EXPECT_EQ(allocator.allocations.load(), 1);
}

TEST(DepthColorization, FrameFormMatchesMatrixForm) {
    // RAW16 4x3 with padded rows.
    cv::Mat depth(3, 4, CV_16UC1);
    // The fixed seed makes the picture the same on every run.
    cv::RNG(7).fill(depth, cv::RNG::UNIFORM, 0, 15000);
    vnt::FrameGeometry g;
    g.type = FrameType::RAW16;
    g.width = 4;
    g.height = 3;
    // A row holds 4 * 2 = 8 bytes, so a stride of 12 leaves 4 bytes of padding. Ignoring the
    // stride would read padding as pixels and shift the later rows.
    g.stride = 12;
    std::vector<std::uint8_t> data(12 * 3, 0);
    for(int r = 0; r < 3; ++r) std::memcpy(&data[static_cast<std::size_t>(12 * r)], depth.ptr(r), 8);
    const vnt::PackedFrame frame = vnt::utility::colorizeDepthFrame(g, data, 0.0f, 0.0f, cv::COLORMAP_JET, true);
    EXPECT_EQ(frame.geometry.type, FrameType::BGR888i);
    EXPECT_EQ(frame.geometry.width, 4U);
    EXPECT_EQ(frame.geometry.height, 3U);
    // Packed output, 4 pixels * 3 bytes. It equals the input stride only by coincidence.
    EXPECT_EQ(frame.geometry.stride, 12U);
    const cv::Mat expected = colorizeDepthFrame(depth, 0.0f, 0.0f, cv::COLORMAP_JET, true);
    // Reading the matrix as one run of 4 * 3 * 3 = 36 bytes relies on its rows being contiguous.
    EXPECT_EQ(frame.data, std::vector<std::uint8_t>(expected.data, expected.data + expected.total() * 3));

    // GRAYF16 reads half floats as depth.
    cv::Mat depthF = (cv::Mat_<float>(1, 3) << 500.0f, 2000.0f, 0.0f);
    cv::Mat halves;
    // 500 and 2000 are exact as half floats, so the conversion loses nothing and both forms must
    // give identical bytes.
    depthF.convertTo(halves, CV_16F);
    g.type = FrameType::GRAYF16;
    g.width = 3;
    g.height = 1;
    // Zero stands for tightly packed rows, here 3 * 2 = 6 bytes, which is the length of the span
    // passed below.
    g.stride = 0;
    const vnt::PackedFrame fromHalf =
        vnt::utility::colorizeDepthFrame(g, std::span<const std::uint8_t>(halves.data, 6), 300.0f, 12000.0f, cv::COLORMAP_JET, true);
    const cv::Mat expectedF = colorizeDepthFrame(depthF, 300.0f, 12000.0f, cv::COLORMAP_JET, true);
    EXPECT_EQ(fromHalf.data, std::vector<std::uint8_t>(expectedF.data, expectedF.data + 9));
}

TEST(DepthColorization, FrameFormRefusesOtherTypesAndBadGeometry) {
    vnt::FrameGeometry g;
    g.type = FrameType::NV12;
    g.width = 4;
    g.height = 4;
    const std::vector<std::uint8_t> data(64, 0);
    try {
        vnt::utility::colorizeDepthFrame(g, data);
        ADD_FAILURE() << "no exception";
    } catch(const std::runtime_error& e) {
        // The message must name the refused type.
        EXPECT_NE(std::string(e.what()).find("NV12"), std::string::npos) << e.what();
    }
    g.type = FrameType::RAW16;
    // 100 * 4 pixels of 2 bytes need 800 bytes, but the data holds 64.
    g.width = 100;
    EXPECT_THROW(vnt::utility::colorizeDepthFrame(g, data), std::runtime_error);
    // A zero width is accepted and gives an empty frame that still carries the output type.
    g.width = 0;
    const vnt::PackedFrame empty = vnt::utility::colorizeDepthFrame(g, data);
    EXPECT_EQ(empty.geometry.type, FrameType::BGR888i);
    EXPECT_TRUE(empty.data.empty());
}
