// Spatial locations from hand-made depth frames: the statistics of a region,
// its X and Y from the intrinsics, detections with masks and keypoints, and the
// node in a host pipeline and on an emulated device.
#include <gtest/gtest.h>

#include "TestSupport.hpp"

#include <opencv2/core.hpp>

#include "vantrel/device/Device.hpp"
#include "vantrel/device/DeviceDiscovery.hpp"
#include "vantrel/device/EmulatedDevice.hpp"
#include "vantrel/nodes/detection/SpatialLocationCalculator.hpp"
#include "vantrel/pipeline/InputQueue.hpp"
#include "vantrel/pipeline/Pipeline.hpp"

using namespace vnt;
using spatial::Intrinsics;

namespace {

// Both focal lengths are 4 and the principal point is (4, 3), the middle of the 8 x 6 image, so X
// is (x - 4) * z / 4 and Y is (y - 3) * z / 4, easy to check by hand.
const matrix::Matrix3f K{{{4.0f, 0.0f, 4.0f}, {0.0f, 4.0f, 3.0f}, {0.0f, 0.0f, 1.0f}}};

// 8 x 6 depth image, 2000 everywhere but the 2 x 2 block at (2, 2): 1000, 1200 / 1200, 50.
cv::Mat depthImage() {
    cv::Mat depth(6, 8, CV_16UC1, cv::Scalar(2000));
    // Mat::at takes the row first, so (2, 3) in the next line is the pixel at x = 3, y = 2.
    depth.at<std::uint16_t>(2, 2) = 1000;
    depth.at<std::uint16_t>(2, 3) = 1200;
    depth.at<std::uint16_t>(3, 2) = 1200;
    depth.at<std::uint16_t>(3, 3) = 50;
    return depth;
}

std::shared_ptr<ImgFrame> depthFrame(std::int64_t seq) {
    auto frame = std::make_shared<ImgFrame>();
    frame->setCvFrame(depthImage(), FrameType::RAW16);
    // The transformation carries the intrinsics; frameIntrinsics throws for a frame that lacks
    // them.
    frame->setTransformation(ImgTransformation(8, 6, K));
    frame->setSequenceNum(seq);
    return frame;
}

// The region covers exactly the four special pixels. Step 1 visits them all, while -1 leaves the
// step to the algorithm.
SpatialLocationCalculatorConfigData block(SpatialLocationCalculatorAlgorithm algorithm, std::int32_t step = 1) {
    SpatialLocationCalculatorConfigData region;
    region.roi = Rect(2, 2, 2, 2);
    region.calculationAlgorithm = algorithm;
    region.stepSize = step;
    return region;
}

}  // namespace

TEST(SpatialLocation, StatisticsBetweenTheThresholds) {
    // The intrinsics are given as fx, fy, cx, cy and match K.
    const auto l = spatial::computeSpatialLocation(depthImage(), block(SpatialLocationCalculatorAlgorithm::MEDIAN), Intrinsics{4, 4, 4, 3});
    // 50 is below the lower threshold 100: the values are 1000, 1200, 1200.
    EXPECT_EQ(l.depthAveragePixelCount, 3u);
    EXPECT_EQ(l.depthMin, 1000);
    EXPECT_EQ(l.depthMax, 1200);
    EXPECT_FLOAT_EQ(l.depthAverage, 3400.0f / 3.0f);
    EXPECT_FLOAT_EQ(l.depthMedian, 1200.0f);
    EXPECT_FLOAT_EQ(l.depthMode, 1200.0f);
    // Centre (3, 3): X = (3 - 4) * 1200 / 4, Y = (3 - 3) * 1200 / 4.
    EXPECT_FLOAT_EQ(l.spatialCoordinates.x, -300.0f);
    EXPECT_FLOAT_EQ(l.spatialCoordinates.y, 0.0f);
    EXPECT_FLOAT_EQ(l.spatialCoordinates.z, 1200.0f);
}

TEST(SpatialLocation, TheAlgorithmChoosesZ) {
    const Intrinsics intrinsics{4, 4, 4, 3};
    const cv::Mat depth = depthImage();
    EXPECT_FLOAT_EQ(spatial::computeSpatialLocation(depth, block(SpatialLocationCalculatorAlgorithm::MIN), intrinsics).spatialCoordinates.z, 1000.0f);
    EXPECT_FLOAT_EQ(spatial::computeSpatialLocation(depth, block(SpatialLocationCalculatorAlgorithm::MAX), intrinsics).spatialCoordinates.z, 1200.0f);
    // The mean of 1000, 1200 and 1200 is about 1133.3, a value no pixel has, so it cannot be
    // confused with the minimum or the maximum.
    EXPECT_FLOAT_EQ(spatial::computeSpatialLocation(depth, block(SpatialLocationCalculatorAlgorithm::AVERAGE), intrinsics).spatialCoordinates.z,
                    3400.0f / 3.0f);
    // The automatic step of MEDIAN is 2: only (2, 2) of the block is sampled.
    EXPECT_EQ(spatial::computeSpatialLocation(depth, block(SpatialLocationCalculatorAlgorithm::MEDIAN, -1), intrinsics).depthAveragePixelCount, 1u);
    auto narrow = block(SpatialLocationCalculatorAlgorithm::MEDIAN);
    // The raised lower threshold now excludes 1000 along with 50, which leaves the two pixels of
    // 1200.
    narrow.depthThresholds = {1100, 1300};
    EXPECT_EQ(spatial::computeSpatialLocation(depth, narrow, intrinsics).depthAveragePixelCount, 2u);
    // No pixel lies in this range. The result is then a count of zero and a zero depth, not an
    // exception or a division by zero.
    narrow.depthThresholds = {5000, 6000};
    const auto none = spatial::computeSpatialLocation(depth, narrow, intrinsics);
    EXPECT_EQ(none.depthAveragePixelCount, 0u);
    EXPECT_FLOAT_EQ(none.spatialCoordinates.z, 0.0f);
}

TEST(SpatialLocation, RegionsAreClippedAndNormalizedOnesScaled) {
    SpatialLocationCalculatorConfigData region = block(SpatialLocationCalculatorAlgorithm::AVERAGE);
    region.roi = Rect(6, 4, 10, 10);  // beyond the image: 2 x 2 pixels of 2000 remain
    const auto clipped = spatial::computeSpatialLocation(depthImage(), region, Intrinsics{4, 4, 4, 3});
    EXPECT_EQ(clipped.depthAveragePixelCount, 4u);
    // Scaled by the image size this is 0.25 * 8 = 2 across and 2 / 6 * 6 = 2 down, and the 50 is
    // again filtered out, hence three pixels.
    region.roi = Rect(0.25f, 2.0f / 6.0f, 0.25f, 2.0f / 6.0f, true);  // the block again
    EXPECT_EQ(spatial::computeSpatialLocation(depthImage(), region, Intrinsics{4, 4, 4, 3}).depthAveragePixelCount, 3u);
    // Depth is expected as 16-bit values, so an 8-bit image is refused before any statistics are
    // taken.
    EXPECT_THROW(spatial::computeSpatialLocation(cv::Mat(2, 2, CV_8UC1), region, Intrinsics{}), std::invalid_argument);
}

TEST(SpatialLocation, DetectionsUseTheirInstancePixelsAndKeypoints) {
    ImgDetections detections;
    ImgDetection d(RotatedRect(Rect(0.25f, 2.0f / 6.0f, 0.25f, 2.0f / 6.0f, true)), 0.9f, 3);
    // The false marks the keypoint as given in pixels, although the box of the same detection is
    // normalized.
    d.setKeypoints(std::vector<Point2f>{Point2f(0.0f, 0.0f, false)});
    detections.detections = std::vector<ImgDetection>{d};
    // In the mask, 255 means no instance and any other value is the index of a detection, so the 0
    // set next refers to the first one.
    cv::Mat mask(6, 8, CV_8UC1, cv::Scalar(255));
    mask.at<std::uint8_t>(2, 3) = 0;  // only the 1200 at (3, 2) belongs to the instance
    detections.setCvSegmentationMask(mask);
    detections.setSequenceNum(7);
    SpatialLocationCalculatorConfig config;
    // The instance owns a single pixel at (3, 2). Step 1 makes sure it is visited, as a step of 2
    // starting at (2, 2) would jump over it.
    config.globalStepSize = 1;
    // A radius of 0 reads only the pixel under the keypoint.
    config.globalKeypointRadius = 0;
    const auto frame = depthFrame(7);
    const auto result = spatial::computeSpatialDetections(detections, *frame, config);
    ASSERT_EQ(result->detections.size(), 1u);
    const SpatialImgDetection& s = result->detections[0];
    EXPECT_EQ(s.label, 3u);
    EXPECT_FLOAT_EQ(s.spatialCoordinates.z, 1200.0f);
    // The mapped region is in pixels: 0.25 of the 8 columns is 2.
    EXPECT_EQ(s.boundingBoxMapping.roi.width, 2.0f);
    ASSERT_EQ(s.getKeypoints().size(), 1u);
    EXPECT_FLOAT_EQ(s.getKeypoints()[0].spatialCoordinates.z, 2000.0f);  // the depth at pixel (0, 0)
    // X = (0 - 4) * 2000 / 4.
    EXPECT_FLOAT_EQ(s.getKeypoints()[0].spatialCoordinates.x, -2000.0f);
    EXPECT_EQ(result->getSequenceNum(), 7);
    EXPECT_TRUE(result->getCvSegmentationMask().has_value());  // passed through
    // The median cannot show the difference, because it is 1200 with the mask and without it. The
    // minimum below can: the whole box includes the 1000 pixel, while the masked instance holds
    // only 1200.
    config.useSegmentation = false;
    EXPECT_FLOAT_EQ(spatial::computeSpatialDetections(detections, *frame, config)->detections[0].spatialCoordinates.z, 1200.0f);
    config.globalCalculationAlgorithm = SpatialLocationCalculatorAlgorithm::MIN;
    EXPECT_FLOAT_EQ(spatial::computeSpatialDetections(detections, *frame, config)->detections[0].spatialCoordinates.z, 1000.0f);
}

TEST(SpatialLocation, FramesWithoutIntrinsicsAreRefused) {
    // Built without a transformation, unlike the frames from depthFrame.
    ImgFrame frame;
    frame.setCvFrame(depthImage(), FrameType::RAW16);
    EXPECT_THROW(spatial::frameIntrinsics(frame), std::runtime_error);
    const auto k = spatial::frameIntrinsics(*depthFrame(0));
    EXPECT_FLOAT_EQ(k.fx, 4.0f);
    EXPECT_FLOAT_EQ(k.cy, 3.0f);
}

namespace {

// Drives both paths of one node, configured regions and incoming detections, on the host for a
// null device and on the given device otherwise.
void runCalculator(const std::shared_ptr<Device>& device) {
    Pipeline pipeline = device ? Pipeline(device) : Pipeline(false);
    auto calculator = device ? pipeline.create<node::SpatialLocationCalculator>(device) : pipeline.create<node::SpatialLocationCalculator>();
    // Added before the start so that the first depth frame is already measured against it. The
    // expected z of 1200 and x of -300 are those of the statistics test.
    calculator->initialConfig->addROI(*std::make_unique<SpatialLocationCalculatorConfigData>(block(SpatialLocationCalculatorAlgorithm::MEDIAN)));
    auto depthIn = calculator->inputDepth.createInputQueue(4, true);
    auto detectionsIn = calculator->inputDetections.createInputQueue(4, true);
    auto out = calculator->out.createOutputQueue();
    auto spatialOut = calculator->outputDetections.createOutputQueue();
    auto passthrough = calculator->passthroughDepth.createOutputQueue();
    pipeline.start();
    // The depth frame goes first and its results are awaited before the detections are sent, so
    // the node has already handled the frame they belong to.
    depthIn->send(depthFrame(5));
    const auto data = vnt::testing::nextWithin<SpatialLocationCalculatorData>(*out);
    ASSERT_TRUE(data);
    ASSERT_EQ(data->spatialLocations.size(), 1u);
    EXPECT_FLOAT_EQ(data->spatialLocations[0].spatialCoordinates.z, 1200.0f);
    EXPECT_FLOAT_EQ(data->spatialLocations[0].spatialCoordinates.x, -300.0f);
    EXPECT_EQ(data->getSequenceNum(), 5);
    ASSERT_TRUE(vnt::testing::nextWithin<ImgFrame>(*passthrough));
    auto detections = std::make_shared<ImgDetections>();
    // In pixels this box spans columns 0 and 1 and rows 0 and 1, clear of the special block, so
    // every sample is 2000.
    detections->detections = std::vector<ImgDetection>{ImgDetection(RotatedRect(Rect(0.0f, 0.0f, 0.25f, 1.0f / 3.0f, true)), 0.8f, 1)};
    // Uses the same sequence number as the depth frame sent above, so the two belong together.
    detections->setSequenceNum(5);
    detectionsIn->send(detections);
    const auto spatialDetections = vnt::testing::nextWithin<SpatialImgDetections>(*spatialOut);
    ASSERT_TRUE(spatialDetections);
    ASSERT_EQ(spatialDetections->detections.size(), 1u);
    EXPECT_FLOAT_EQ(spatialDetections->detections[0].spatialCoordinates.z, 2000.0f);
    pipeline.stop();
}

}  // namespace

TEST(SpatialLocationCalculatorNode, RunsOnTheHost) {
    runCalculator(nullptr);
}

TEST(SpatialLocationCalculatorNode, RunsOnAnEmulatedDevice) {
    // The environment has to be prepared before the Device below is constructed.
    vnt::testing::ScopedEnv emulated{EMULATED_DEVICES_ENV, "1"};
    vnt::testing::ScopedEnv timeout{SEARCH_TIMEOUT_ENV, "200"};
    runCalculator(std::make_shared<Device>());
}
