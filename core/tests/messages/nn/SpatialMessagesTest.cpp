/*
 * Checks segmentation masks, spatial detections and the two configurations that go with them. A
 * mask is one byte per pixel, where the value is an instance index and 255 is background; areas,
 * centroids, contours and class masks are all derived from those bytes. In a detections message
 * the same index picks an entry of the detection list, whose label then gives the class. Several
 * tests fix what happens when size and bytes disagree, when storage is shared between copies, and
 * when a configuration is out of range.
 */
#include <gtest/gtest.h>

#include "TestSupport.hpp"

#include <stdexcept>
#include <vector>

#include <opencv2/core.hpp>

#include "vantrel/messages/Memory.hpp"
#include "vantrel/messages/nn/ImgDetectionsFilterConfig.hpp"
#include "vantrel/messages/nn/SegmentationMask.hpp"
#include "vantrel/messages/nn/SpatialImgDetections.hpp"
#include "vantrel/messages/nn/SpatialLocationCalculatorConfig.hpp"

using namespace vnt;

namespace {

using vnt::testing::errorText;

// 6 x 4 mask: instance 0 a 2x2 block at (1, 1), instance 1 a 3x1 bar at (3, 3); the rest background.
SegmentationMask handMadeMask() {
    // Starting from 255 makes the untouched pixels background. Rows are stored one after another,
    // so pixel (x, y) is byte y * 6 + x.
    std::vector<std::uint8_t> bytes(24, 255);
    for(int y = 1; y <= 2; ++y)
        for(int x = 1; x <= 2; ++x) bytes[y * 6 + x] = 0;
    for(int x = 3; x <= 5; ++x) bytes[3 * 6 + x] = 1;
    return SegmentationMask(bytes, 6, 4);
}

}  // namespace

TEST(SegmentationMask, AreasCentroidsAndIndices) {
    const SegmentationMask mask = handMadeMask();
    EXPECT_TRUE(mask.hasValidMask());
    EXPECT_EQ(mask.getArea(0), 4u);
    EXPECT_EQ(mask.getArea(1), 3u);
    // An index that does not occur gives an empty optional, not an area of 0.
    EXPECT_FALSE(mask.getArea(7).has_value());
    EXPECT_EQ(mask.getUniqueIndices(), (std::vector<std::uint8_t>{0, 1, 255}));
    const auto centroid = mask.getCentroid(0);
    ASSERT_TRUE(centroid.has_value());
    // The centroid averages pixel indices, (1 + 2) / 2 = 1.5, and is divided by the mask size, so
    // it comes back normalized.
    EXPECT_FLOAT_EQ(centroid->x, 1.5f / 6.0f);
    EXPECT_FLOAT_EQ(centroid->y, 1.5f / 4.0f);
    EXPECT_FALSE(mask.getCentroid(9).has_value());
    const auto byIndex = mask.getMaskByIndex(1);
    EXPECT_EQ(std::count(byIndex.begin(), byIndex.end(), 1), 3);
}

TEST(SegmentationMask, ContoursAndBoxesPerRegion) {
    const SegmentationMask mask = handMadeMask();
    const auto boxes = mask.getBoundingBoxes(0);
    ASSERT_EQ(boxes.size(), 1u);
    // Boxes span whole pixels: columns 1 and 2 cover 1.0 to 3.0, which gives centre 2.0 and width
    // 2.0. The centroid of the same block is 1.5 because it works on pixel indices.
    EXPECT_FLOAT_EQ(boxes[0].center.x, 2.0f);
    EXPECT_FLOAT_EQ(boxes[0].center.y, 2.0f);
    EXPECT_FLOAT_EQ(boxes[0].size.width, 2.0f);
    EXPECT_FLOAT_EQ(boxes[0].size.height, 2.0f);
    const auto bar = mask.getBoundingBoxes(1, true);
    ASSERT_EQ(bar.size(), 1u);
    const auto contours = mask.getContour(0);
    ASSERT_EQ(contours.size(), 1u);
    EXPECT_EQ(contours[0].size(), 4u);  // the four pixels of the block's border
    // A mask with no data yields no contours and does not throw, unlike one whose size contradicts
    // its bytes.
    EXPECT_TRUE(SegmentationMask().getContour(0).empty());
}

TEST(SegmentationMask, LabelsSelectTheirValue) {
    SegmentationMask mask = handMadeMask();
    EXPECT_TRUE(mask.getMaskByLabel("car").empty());
    // A label's position in the list is the mask value it names, so "car" selects the pixels equal
    // to 1.
    mask.setLabels({"person", "car"});
    const auto car = mask.getMaskByLabel("car");
    EXPECT_EQ(car, mask.getMaskByIndex(1));
    EXPECT_TRUE(mask.getMaskByLabel("bike").empty());
}

TEST(SegmentationMask, SizeIsCheckedBeforeAnyPixelIsRead) {
    SegmentationMask mask = handMadeMask();
    // This changes the stated size and leaves the bytes alone: 10000 pixels are claimed and 24 are
    // held. Every accessor that needs rows and columns has to notice this before reading past the
    // end.
    mask.setSize(100, 100);
    EXPECT_FALSE(mask.hasValidMask());
    EXPECT_EQ(errorText([&] { mask.getCvMask(); }), "SegmentationMask is 100x100 pixels but holds 24 bytes");
    EXPECT_FALSE(errorText([&] { mask.getFrame(); }).empty());
    EXPECT_FALSE(errorText([&] { mask.getContour(0); }).empty());
    EXPECT_FALSE(errorText([&] { mask.getCentroid(0); }).empty());
    EXPECT_EQ(mask.getMaskData().size(), 24u);  // raw bytes need no layout
    EXPECT_THROW(mask.setMask(std::vector<std::uint8_t>(5), 2, 2), std::invalid_argument);
}

TEST(SegmentationMask, RewritesNeverTouchSharedStorage) {
    SegmentationMask mask = handMadeMask();
    const SegmentationMask copy(mask);  // shares the storage
    const auto view = mask.getData();
    // Setting the mask must install new storage. Writing in place would change what the copy and
    // the view see; the copy also keeps the old bytes alive, so the view can still be read.
    mask.setMask(std::vector<std::uint8_t>(24, 7), 6, 4);
    EXPECT_EQ(copy.getMaskData(), handMadeMask().getMaskData());
    EXPECT_EQ(view[0], 255);
    mask.setCvMask(cv::Mat(2, 3, CV_8UC1, cv::Scalar(9)));
    EXPECT_EQ(copy.getMaskData()[0], 255);
    // The matrix has 2 rows and 3 columns, and the width comes from the columns.
    EXPECT_EQ(mask.getWidth(), 3u);
    const auto first = mask.prepareMask(2, 2);
    // The returned view points into the message's own storage, so a write through it shows up in
    // the mask.
    first[0] = 5;
    EXPECT_EQ(mask.getMaskData()[0], 5);
    // Holding the old storage keeps its address from being reused, which would make the comparison
    // of pointers below meaningless.
    const std::shared_ptr<const Memory> firstStorage = mask.data;
    mask.prepareMask(2, 2);
    EXPECT_NE(mask.data.get(), firstStorage.get());  // a fresh storage every time
    EXPECT_EQ(mask.getMaskData(), (std::vector<std::uint8_t>{0, 0, 0, 0}));
    EXPECT_THROW(mask.setCvMask(cv::Mat(2, 2, CV_16UC1)), std::invalid_argument);
}

TEST(SpatialImgDetection, BoxFallsBackToLegacyCoordinates) {
    SpatialImgDetection detection;
    // With no box and no legacy corners set there is nothing to build a rectangle from, so both
    // getters throw.
    EXPECT_FALSE(errorText([&] { detection.getBoundingBox(); }).empty());
    EXPECT_FALSE(errorText([&] { detection.getOuterBoundingBox(); }).empty());
    detection.xmin = 0.1f;
    detection.ymin = 0.2f;
    detection.xmax = 0.5f;
    detection.ymax = 0.6f;
    const RotatedRect box = detection.getBoundingBox();
    EXPECT_TRUE(box.isNormalized());
    // The box is rebuilt from the corners: centre (0.1 + 0.5) / 2 = 0.3 and height 0.6 - 0.2 =
    // 0.4.
    EXPECT_FLOAT_EQ(box.center.x, 0.3f);
    EXPECT_FLOAT_EQ(box.size.height, 0.4f);
    // The getter computes the fallback and does not store it in the detection.
    EXPECT_FALSE(static_cast<bool>(detection.boundingBox));
    // Edges join keypoints by index and are refused while there are none, so setKeypoints has to
    // come before setEdges.
    EXPECT_FALSE(errorText([&] { detection.setEdges({{0, 1}}); }).empty());
}

TEST(SpatialImgDetection, KeypointsKeepTheirSpatialPositions) {
    SpatialImgDetection detection(RotatedRect(Rect(10, 10, 20, 20)), Point3f(1, 2, 3), 0.9f, 4);
    detection.setKeypoints(std::vector<Point3f>{{1, 1, 1}, {2, 2, 2}});
    detection.setEdges({{0, 1}});
    EXPECT_EQ(detection.getKeypointSpatialCoordinates().size(), 2u);
    EXPECT_FLOAT_EQ(detection.getKeypointSpatialCoordinates()[1].z, 2.0f);
    const ImgDetection plain = detection.getImgDetection();
    EXPECT_EQ(plain.label, 4u);
    EXPECT_EQ(plain.getEdges().size(), 1u);
    EXPECT_FLOAT_EQ(plain.getBoundingBox().center.x, 20.0f);
}

TEST(SpatialImgDetection, TransformBetweenEqualImagesKeepsTheDetection) {
    const matrix::Matrix3f k{{{400.0f, 0.0f, 320.0f}, {0.0f, 400.0f, 240.0f}, {0.0f, 0.0f, 1.0f}}};
    const ImgTransformation camera(640, 480, k);
    SpatialImgDetection detection(RotatedRect(Rect(100, 100, 50, 40)), Point3f(10, 20, 1500), 0.9f, 1);
    detection.transform(camera, camera);
    EXPECT_NEAR(detection.getCenterX(), 125.0f, 1e-3);
    // The product does not depend on which side of the rebuilt rectangle is reported as the width:
    // 50 * 40 = 2000.
    EXPECT_NEAR(detection.getWidth() * detection.getHeight(), 2000.0f, 1e-2);
    EXPECT_NEAR(detection.spatialCoordinates.z, 1500.0f, 1e-3);
    // A custom unit has no fixed ratio to the others, so the coordinates could not be converted.
    EXPECT_THROW(detection.transform(camera, camera, LengthUnit::CUSTOM), std::invalid_argument);
}

TEST(SpatialImgDetections, MaskByClassFollowsTheLabels) {
    SpatialImgDetections message;
    message.detections = std::vector<SpatialImgDetection>{SpatialImgDetection(RotatedRect(Rect(0, 0, 1, 1)), Point3f(), 0.5f, 3),
                                                          SpatialImgDetection(RotatedRect(Rect(0, 0, 1, 1)), Point3f(), 0.5f, 7)};
    cv::Mat mask(2, 2, CV_8UC1, cv::Scalar(255));
    // The value 1 refers to the second detection, whose label is 7. Asking for class 7 therefore
    // returns this one pixel, while the 255 pixels belong to no detection.
    mask.at<std::uint8_t>(0, 1) = 1;
    message.setCvSegmentationMask(mask);
    const auto byClass = message.getCvSegmentationMaskByClass(7);
    ASSERT_TRUE(byClass.has_value());
    EXPECT_EQ(cv::countNonZero(*byClass), 1);
    EXPECT_EQ(byClass->at<std::uint8_t>(0, 1), 1);
    // The message was given no transformation of its own, so there is no image to transform from.
    EXPECT_THROW(message.transformTo(ImgTransformation(2, 2)), std::runtime_error);
}

TEST(SpatialLocationCalculatorConfig, AutomaticStepSizeFollowsTheAlgorithm) {
    // A step of -1 asks for the automatic choice: 2 for median and mode, 1 for the average. An
    // explicit step such as 3 is kept.
    EXPECT_EQ(resolveStepSize(-1, SpatialLocationCalculatorAlgorithm::MEDIAN), 2);
    EXPECT_EQ(resolveStepSize(-1, SpatialLocationCalculatorAlgorithm::MODE), 2);
    EXPECT_EQ(resolveStepSize(-1, SpatialLocationCalculatorAlgorithm::AVERAGE), 1);
    EXPECT_EQ(resolveStepSize(3, SpatialLocationCalculatorAlgorithm::MEDIAN), 3);
    SpatialLocationCalculatorConfig config;
    EXPECT_THROW(config.setBoundingBoxScaleFactor(0.0f), std::invalid_argument);
    EXPECT_THROW(config.setBoundingBoxScaleFactor(1.5f), std::invalid_argument);
    config.setBoundingBoxScaleFactor(0.5f);
    EXPECT_FLOAT_EQ(config.getBoundingBoxScaleFactor(), 0.5f);
}

TEST(ImgDetectionsFilterConfig, ValidationNamesTheFault) {
    ImgDetectionsFilterConfig config;
    EXPECT_TRUE(config.validate());
    EXPECT_FALSE(config.hasGeometryFilters());
    config.setConfidenceRange(0.8f, 0.2f);
    EXPECT_FALSE(config.validate());
    EXPECT_EQ(config.validationError(), "confidence range [0.8, 0.2] is not ordered");
    // Called without arguments, this restores the default range. Each fault is repaired before the
    // next is introduced, so validate has one reason at a time to fail.
    config.setConfidenceRange();
    config.overlapIouThreshold = -1.0f;
    EXPECT_FALSE(config.validate());
    config.overlapIouThreshold = 0.5f;
    // The region of interest has to be in pixels; the same kind of rectangle is refused when it is
    // marked as normalized.
    config.regionOfInterest = Rect(0.0f, 0.0f, 0.5f, 0.5f, true);
    EXPECT_FALSE(config.validate());
    config.regionOfInterest = Rect(0.0f, 0.0f, 50.0f, 50.0f);
    EXPECT_TRUE(config.validate());
    EXPECT_TRUE(config.hasGeometryFilters());
}
