/*
 * Follows ImgFrame from writing and reading pixels to its timestamps, coordinate remapping,
 * copying and serialisation. setCvFrame stores an OpenCV image in a chosen format and sets the
 * layout fields, while getFrame and getCvFrame read the bytes back through those same fields, so a
 * layout edited by hand must still fit the data. Pixel memory is held through a shared pointer,
 * and several tests check when a write may reuse it and when it must be replaced. The last test
 * turns a depth frame into a coloured one.
 */
#include <gtest/gtest.h>

#include "TestSupport.hpp"

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>

#include "CountingMatAllocator.hpp"
#include "vantrel/messages/image/DepthColorization.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"

using namespace vnt;
using T = FrameType;

namespace {

using vnt::testing::errorText;

// Blue holds the column, green the row and red their sum, so swapped channels, rows or columns
// show up in a comparison: row 1, column 2 is (2, 1, 3). Values wrap above 255, which the small
// sizes used here don't reach.
cv::Mat gradientBgr(int rows, int cols) {
    cv::Mat m(rows, cols, CV_8UC3);
    for(int r = 0; r < rows; ++r)
        for(int c = 0; c < cols; ++c) m.at<cv::Vec3b>(r, c) = cv::Vec3b(static_cast<uchar>(c), static_cast<uchar>(r), static_cast<uchar>(r + c));
    return m;
}

}  // namespace

TEST(ImgFrameDefaults, RecordsStartAsDocumented) {
    const ImgFrame f;
    EXPECT_EQ(f.cam.sensorMode, -1);
    EXPECT_EQ(f.cam.fps, -1.0f);
    EXPECT_FALSE(f.cam.sensorTemperatureC.has_value());
    EXPECT_EQ(f.cam.fsync, ImgFrame::Fsync::NONE);
    EXPECT_EQ(f.fb.type, T::NONE);
    EXPECT_EQ(f.sourceFb.width, 0u);
    EXPECT_EQ(f.event, FrameEvent::NONE);
    EXPECT_FALSE(f.transformation.isValid());
    EXPECT_EQ(f.str(), "ImgFrame(sequenceNum=0, width=0, height=0, type=NONE, size=0)");
}

TEST(ImgFramePixels, SetCvFrameThenGetCvFrameRoundTripsAndSetsTheLayout) {
    ImgFrame f;
    const cv::Mat image = gradientBgr(6, 8);
    // 8 x 6 pixels in separate planes: the stride is 8, each plane takes 48 bytes, and three of
    // them make 144.
    f.setCvFrame(image, T::RGB888p);
    EXPECT_EQ(f.getWidth(), 8u);
    EXPECT_EQ(f.getHeight(), 6u);
    EXPECT_EQ(f.getStride(), 8u);
    EXPECT_EQ(f.fb.p2Offset, 48u);
    EXPECT_EQ(f.getData().size(), 144u);
    const cv::Mat back = f.getCvFrame();
    // NORM_INF is the largest difference of any channel, so 0 means identical. That can be
    // demanded because RGB888p only rearranges the bytes; a subsampled format would lose detail.
    EXPECT_EQ(cv::norm(back, image, cv::NORM_INF), 0.0);
    const cv::Mat view = f.getFrame();
    EXPECT_EQ(view.dims, 3);
    EXPECT_EQ(view.data, f.getData().data());  // no copy
    const cv::Mat copy = f.getFrame(true);
    EXPECT_NE(copy.data, f.getData().data());
}

TEST(ImgFramePixels, ConversionsAllocateThroughTheGivenAllocatorOnce) {
    ImgFrame f;
    f.setCvFrame(gradientBgr(4, 4), T::NV12);
    test::CountingMatAllocator allocator;
    {
        // The inner block matters: the matrix must be destroyed before the deallocation is
        // counted. One allocation also means that no intermediate image went through the
        // allocator.
        const cv::Mat bgr = f.getCvFrame(&allocator);
        EXPECT_EQ(bgr.type(), CV_8UC3);
        EXPECT_EQ(allocator.allocations.load(), 1);
    }
    EXPECT_EQ(allocator.deallocations.load(), 1);
}

TEST(ImgFramePixels, WritersReuseMemoryHeldAloneAndReplaceSharedMemory) {
    ImgFrame f;
    f.setCvFrame(gradientBgr(4, 4), T::BGR888i);
    // A raw pointer on purpose. Keeping f.data in a second shared pointer here would make the
    // memory shared and force the next write to replace it.
    const std::uint8_t* before = f.getData().data();
    f.setCvFrame(gradientBgr(4, 4) / 2, T::BGR888i);
    EXPECT_EQ(f.getData().data(), before);  // held alone: written in place

    const std::shared_ptr<Memory> reader = f.data;  // a view, another message, a copy in progress
    // Copies the contents before the write, so that the check below can tell whether the old
    // holder's bytes were touched.
    const std::vector<std::uint8_t> seen(reader->getData().begin(), reader->getData().end());
    f.setCvFrame(gradientBgr(4, 4), T::BGR888i);
    EXPECT_NE(f.data, reader);
    EXPECT_EQ(std::vector<std::uint8_t>(reader->getData().begin(), reader->getData().end()), seen);

    ImgFrame other;
    other.setCvFrame(gradientBgr(4, 4) / 3, T::BGR888i);
    f.copyDataFrom(other);
    // The bytes are copied, not the pointer, so later writes to one frame can't reach the other.
    EXPECT_NE(f.data, other.data);
    EXPECT_EQ(cv::norm(f.getCvFrame(), other.getCvFrame(), cv::NORM_INF), 0.0);

    // 2 * 3 samples of 2 bytes make 12 bytes. 258 is 0x0102, stored low byte first on a
    // little-endian machine as 2, 1.
    f.setFrame(cv::Mat(2, 3, CV_16UC1, cv::Scalar(258)));
    EXPECT_EQ(f.getData().size(), 12u);
    EXPECT_EQ(f.getData()[0], 2);
    EXPECT_EQ(f.getData()[1], 1);
    EXPECT_EQ(f.getWidth(), 4u);  // setFrame leaves the layout alone
}

TEST(ImgFramePixels, DeclaredGeometryMustFitTheStoredBytes) {
    ImgFrame f;
    f.setCvFrame(gradientBgr(4, 4), T::BGR888i);
    // Five rows of 4 BGR pixels need 60 bytes, but only 48 are stored.
    f.fb.height = 5;
    EXPECT_NE(errorText([&] { f.getFrame(); }).find("need"), std::string::npos);
    EXPECT_THROW(f.getCvFrame(), std::runtime_error);
    f.fb.height = 4;
    f.fb.type = static_cast<T>(40);
    EXPECT_NE(errorText([&] { f.getCvFrame(); }).find("unknown type 40"), std::string::npos);
    f.fb.type = static_cast<T>(-3);
    EXPECT_THROW(f.getFrame(), std::runtime_error);
    // Printing must work even when the type is invalid, so str() falls back to the bare number
    // instead of throwing.
    EXPECT_EQ(f.str(), "ImgFrame(sequenceNum=0, width=4, height=4, type=-3, size=48)");
    f.fb.type = T::BITSTREAM;
    EXPECT_NE(errorText([&] { f.getCvFrame(); }).find("BITSTREAM"), std::string::npos);
    // The format has to be refused before any memory or layout is touched, or the frame would be
    // left half changed.
    EXPECT_THROW(f.setCvFrame(gradientBgr(2, 2), T::PACK10), std::runtime_error);
    EXPECT_EQ(f.getData().size(), 48u);  // a refused write changes nothing
}

TEST(ImgFrameGeometry, PlaneStridesAndHeights) {
    ImgFrame f;
    f.setCvFrame(gradientBgr(4, 6), T::NV12);
    // The plane stride is the distance in bytes from one plane to the next, not from row to row: 6
    // * 4 = 24 for the luma plane.
    EXPECT_EQ(f.getPlaneStride(), 24u);
    EXPECT_EQ(f.getPlaneStride(0), 24u);
    EXPECT_EQ(f.getPlaneStride(1), 24u);  // the last plane: stride x height
    EXPECT_EQ(f.getPlaneHeight(), 4u);
    EXPECT_FLOAT_EQ(f.getBytesPerPixel(), 1.5f);
    ImgFrame padded;
    padded.setType(T::NV12).setSize(6, 4).setStride(8);
    padded.fb.p2Offset = 40;
    // The distance comes from the declared offset, so padding rows count: 40 / 8 gives a plane
    // height of 5, although the image has 4 rows.
    EXPECT_EQ(padded.getPlaneStride(), 40u);
    EXPECT_EQ(padded.getPlaneHeight(), 5u);
    // A default frame has stride 0, and the height must come out as 0 without a division by it.
    EXPECT_EQ(ImgFrame().getPlaneHeight(), 0u);
}

TEST(ImgFrameTime, ExposureOffsetsMoveTheEndOfExposureTimestamps) {
    ImgFrame f;
    f.cam.exposureTimeUs = 10000;
    f.setTimestamp(Buffer::SteadyTimePoint(std::chrono::seconds(5)));
    f.setTimestampDevice(Buffer::SteadyTimePoint(std::chrono::seconds(7)));
    EXPECT_EQ(f.getTimestamp(CameraExposureOffset::END), f.getTimestamp());
    // Timestamps mark the end of exposure. START goes back by the full 10 ms, 5000 - 10 = 4990,
    // and MIDDLE by half of it, 7000 - 5 = 6995.
    EXPECT_EQ(f.getTimestamp(CameraExposureOffset::START).time_since_epoch(), std::chrono::milliseconds(4990));
    EXPECT_EQ(f.getTimestampDevice(CameraExposureOffset::MIDDLE).time_since_epoch(), std::chrono::milliseconds(6995));
    // The system timestamp is optional. Until one is set, an offset must not produce a value from
    // nothing.
    EXPECT_FALSE(f.getTimestampSystem(CameraExposureOffset::START).has_value());
    f.setTimestampSystem(Buffer::SystemTimePoint(std::chrono::seconds(100)));
    EXPECT_EQ(f.getTimestampSystem(CameraExposureOffset::START)->time_since_epoch(), std::chrono::microseconds(99990000));
    EXPECT_EQ(f.getExposureTime(), std::chrono::microseconds(10000));
}

TEST(ImgFrameRemap, UsesTheTransformationOrScalesBetweenTheSizes) {
    ImgFrame f;
    // Without a transformation or any sizes there is nothing to scale by, so this throws instead
    // of dividing by zero.
    EXPECT_THROW(f.remapPointFromSource(Point2f(1, 1, false)), std::runtime_error);
    // No transformation is set, so mapping falls back to the ratio of the sizes, here one half on
    // both axes: (100, 200) becomes (50, 100), and the way back doubles.
    f.setSourceSize(1920, 1080).setSize(960, 540);
    const Point2f p = f.remapPointFromSource(Point2f(100, 200, false));
    EXPECT_NEAR(p.x, 50, 1e-4);
    EXPECT_NEAR(p.y, 100, 1e-4);
    const Rect r = f.remapRectToSource(Rect(10, 10, 20, 30, false));
    EXPECT_NEAR(r.x, 20, 1e-4);
    EXPECT_NEAR(r.height, 60, 1e-4);
    // Normalised coordinates are fractions of the image, so plain scaling leaves them as they are.
    const Rect n = f.remapRectFromSource(Rect(0.25f, 0.25f, 0.5f, 0.5f, true));
    EXPECT_TRUE(n.isNormalized());
    EXPECT_NEAR(n.x, 0.25, 1e-6);

    ImgTransformation t(1920, 1080);
    // Keeps the right half of the source, so source x = 1000 lands at 1000 - 960 = 40.
    t.addCrop(960, 0, 960, 1080);
    f.setTransformation(t);
    // The frame size must match the size the transformation ends with, 960 x 1080, for
    // validateTransformations to agree.
    f.setSize(960, 1080);
    EXPECT_TRUE(f.validateTransformations());
    EXPECT_NEAR(f.remapPointFromSource(Point2f(1000, 5, false)).x, 40, 1e-4);
    EXPECT_NEAR(f.remapPointToSource(Point2f(40, 5, false)).x, 1000, 1e-4);
    ImgFrame whole;
    whole.setTransformation(ImgTransformation(1920, 1080));
    EXPECT_NEAR(ImgFrame::remapPointBetweenFrames(Point2f(40, 5, false), f, whole).x, 1000, 1e-4);
    const Rect between = ImgFrame::remapRectBetweenFrames(Rect(0, 0, 10, 10, false), whole, f);
    // The left edge of the whole image lies outside the crop. The result stays negative and is not
    // clipped, so callers have to expect coordinates beyond the frame.
    EXPECT_NEAR(between.x, -960, 1e-3);
    f.setSize(100, 100);
    EXPECT_FALSE(f.validateTransformations());
}

TEST(ImgFrameCopies, MetadataCloneAndSerialisation) {
    ImgFrame f;
    f.setCvFrame(gradientBgr(4, 6), T::YUV420p);
    f.setSequenceNum(42);
    f.cam.exposureTimeUs = 1234;
    f.cam.sensorTemperatureC = 36.5f;
    f.event = FrameEvent::READOUT_END;
    f.setInstanceNum(2).setCategory(7).setSourceSize(1920, 1080);
    f.transformation = ImgTransformation(1920, 1080, 6, 4);

    ImgFrame meta;
    meta.setMetadata(f);
    EXPECT_EQ(meta.getSequenceNum(), 42);
    EXPECT_EQ(meta.getWidth(), 6u);
    EXPECT_EQ(meta.cam.sensorTemperatureC, 36.5f);
    // Metadata includes the layout fields, so this frame declares 6 x 4 pixels while holding none.
    EXPECT_TRUE(meta.getData().empty());

    const auto clone = f.clone();
    EXPECT_NE(clone->data, f.data);
    EXPECT_EQ(clone->getCategory(), 7u);
    EXPECT_EQ(cv::norm(clone->getCvFrame(), f.getCvFrame(), cv::NORM_INF), 0.0);

    ImgFrame back;
    back.deserializeProto(f.serializeProto());
    EXPECT_EQ(back.getSequenceNum(), 42);
    EXPECT_EQ(back.getType(), T::YUV420p);
    EXPECT_EQ(back.cam.exposureTimeUs, 1234);
    EXPECT_EQ(back.event, FrameEvent::READOUT_END);
    EXPECT_TRUE(back.transformation.isEqualTransformation(f.transformation));
    // YUV420p lost detail when the frame was written, but both sides decode the same stored bytes,
    // so the results must still match exactly.
    EXPECT_EQ(cv::norm(back.getCvFrame(), f.getCvFrame(), cv::NORM_INF), 0.0);
    EXPECT_THROW(back.deserializeProto({1, 2, 3}), std::runtime_error);
    // Input that can't be parsed must leave the message as it was, so the number from the earlier
    // success is still there.
    EXPECT_EQ(back.getSequenceNum(), 42);
}

TEST(ImgFrameColorization, DepthFramesBecomeBgrFramesWithTheirMetadata) {
    ImgFrame depth;
    cv::Mat ramp(2, 4, CV_16UC1);
    // Each column gets one depth: 1000, 2000, 3000 and 4000. The first and last are the ends of
    // the range passed below.
    for(int c = 0; c < 4; ++c) ramp.col(c).setTo(cv::Scalar(1000 * (c + 1)));
    // Zero marks a pixel without a measurement. Only row 0 is changed, so row 1 still has 1000 in
    // its first column for the colour check.
    ramp.at<std::uint16_t>(0, 0) = 0;
    depth.setCvFrame(ramp, T::RAW16);
    depth.setSequenceNum(9);
    const ImgFrame colored = utility::colorizeDepthFrame(depth, 1000.0f, 4000.0f, cv::COLORMAP_JET, false);
    EXPECT_EQ(colored.getType(), T::BGR888i);
    EXPECT_EQ(colored.getSequenceNum(), 9);
    EXPECT_EQ(colored.getWidth(), 4u);
    const cv::Mat bgr = colored.getCvFrame();
    EXPECT_EQ(bgr.at<cv::Vec3b>(0, 0), cv::Vec3b(0, 0, 0));  // invalid depth is black
    // Looks up the two end colours through OpenCV itself: depth 1000 must map to index 0 and depth
    // 4000 to index 255.
    cv::Mat index(1, 2, CV_8UC1);
    index.at<std::uint8_t>(0, 0) = 0;
    index.at<std::uint8_t>(0, 1) = 255;
    cv::Mat expected;
    cv::applyColorMap(index, expected, cv::COLORMAP_JET);
    EXPECT_EQ(bgr.at<cv::Vec3b>(1, 0), expected.at<cv::Vec3b>(0, 0));
    EXPECT_EQ(bgr.at<cv::Vec3b>(1, 3), expected.at<cv::Vec3b>(0, 1));
    ImgFrame colour;
    colour.setCvFrame(gradientBgr(2, 2), T::BGR888i);
    // Colour input is refused, because its bytes can't be read as depth values.
    EXPECT_THROW(utility::colorizeDepthFrame(colour), std::runtime_error);
}
