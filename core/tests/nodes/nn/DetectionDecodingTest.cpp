// Detection decoding of hand-made YOLO tensors: keypoints in both row layouts,
// instance masks from prototypes, and the errors of unusable options.
#include <gtest/gtest.h>

#include <array>
#include <limits>

#include <xtensor/xarray.hpp>
#include <xtensor/xbuilder.hpp>
#include <xtensor/xmanipulation.hpp>
#include <xtensor/xtensor.hpp>

#include "nodes/nn/DetectionDecoding.hpp"

namespace {

using vnt::DetectionParserOptions;
using vnt::NNData;
using vnt::TensorInfo;
using vnt::node::detection_decoding::decode;

// Rows of a one-class pose head without objectness: box (input pixels), score, two keypoints (x, y, confidence).
xt::xarray<float> poseRows() {
    // Only the first row is meant to survive: the second scores 0.2, below the 0.5 the pose tests
    // decode with, so a single detection also shows that the threshold is applied.
    xt::xarray<float> rows = {{50, 40, 20, 40, 0.9f, 45, 30, 0.8f, 55, 50, 0.6f}, {10, 10, 10, 10, 0.2f, 0, 0, 0, 0, 0, 0}};
    // Eleven attributes a row: 4 for the box, 1 class score and 2 keypoints of 3 values. The
    // leading 1 is the batch dimension.
    rows.reshape({1, 2, 11});
    return rows;
}

// A complete, usable set of options for poseRows(). The refusal test starts from a copy and spoils
// one part of it, so a change here must keep the set valid or those cases would throw for another
// reason.
DetectionParserOptions poseOptions() {
    DetectionParserOptions options;
    options.classNames = std::vector<std::string>{"fish"};
    options.classes = 1;
    options.decodeKeypoints = true;
    options.nKeypoints = 2;
    // Edges refer to keypoints by index, so with two keypoints only 0 and 1 may appear.
    options.keypointEdges = {{0, 1}};
    options.keypointLabelNames = {"head", "tail"};
    return options;
}

// The parameter says whether the tensor is transposed so that attributes come before rows.
class PoseLayout : public ::testing::TestWithParam<bool> {};

// Both layouts must give the same detection, down to its keypoints and edges, so one set of
// expectations serves both parameters.
TEST_P(PoseLayout, KeypointsAreNormalizedAndLabelled) {
    NNData data;
    xt::xarray<float> rows = poseRows();
    if(GetParam()) {
        // xt::transpose gives a view over rows, so the result is evaluated into an array of its
        // own before rows is replaced.
        xt::xarray<float> transposed = xt::transpose(rows, {0, 2, 1});  // [1, attributes, rows]
        rows = transposed;
    }
    // The storage order given is CHW for both layouts, so it does not tell them apart: the decoder
    // has to find the attribute axis by other means, here 11 long against 2 rows.
    data.addTensor<float>("output", rows, TensorInfo::DataType::FP32, TensorInfo::StorageOrder::CHW);
    // The input is 100 x 100 pixels, so a normalized value is the pixel value divided by 100.
    const auto result = decode(data, poseOptions(), 100, 100, {0.5f, 0.5f});
    ASSERT_EQ(result->detections.size(), 1u);
    const auto& d = result->detections[0];
    EXPECT_EQ(d.labelName, "fish");
    EXPECT_NEAR(d.confidence, 0.9f, 1e-6);
    // The box is stored as centre and size, and comes out as corners: x runs from (50 - 20 / 2) /
    // 100 = 0.4 to (50 + 10) / 100 = 0.6, y from (40 - 40 / 2) / 100 = 0.2 to (40 + 20) / 100 =
    // 0.6.
    EXPECT_NEAR(d.xmin, 0.4f, 1e-6);
    EXPECT_NEAR(d.ymin, 0.2f, 1e-6);
    EXPECT_NEAR(d.xmax, 0.6f, 1e-6);
    EXPECT_NEAR(d.ymax, 0.6f, 1e-6);
    const auto keypoints = d.getKeypoints();
    ASSERT_EQ(keypoints.size(), 2u);
    // Keypoints are scaled by the input size like the box, but are not relative to it: 45 / 100
    // and 30 / 100.
    EXPECT_NEAR(keypoints[0].imageCoordinates.x, 0.45f, 1e-6);
    EXPECT_NEAR(keypoints[0].imageCoordinates.y, 0.3f, 1e-6);
    EXPECT_NEAR(keypoints[0].confidence, 0.8f, 1e-6);
    EXPECT_EQ(keypoints[0].labelName, "head");
    EXPECT_NEAR(keypoints[1].imageCoordinates.x, 0.55f, 1e-6);
    EXPECT_NEAR(keypoints[1].imageCoordinates.y, 0.5f, 1e-6);
    // A keypoint's label is its position in the row, which also picks its name from
    // keypointLabelNames.
    EXPECT_EQ(keypoints[1].label, 1u);
    EXPECT_EQ(keypoints[1].labelName, "tail");
    ASSERT_EQ(d.getEdges().size(), 1u);
    EXPECT_EQ(d.getEdges()[0], (std::array<std::uint32_t, 2>{0, 1}));
    // Segmentation was not asked for, so no mask may be attached.
    EXPECT_FALSE(result->getMaskData());
}

INSTANTIATE_TEST_SUITE_P(DetectionDecoding, PoseLayout, ::testing::Values(false, true), [](const auto& info) {
    return info.param ? std::string("AttributesFirst") : std::string("RowsFirst");
});

// Two detections with objectness and two mask coefficients over 4x4 prototypes: the first (class 0, 0.9) covers
// the left half and uses prototype 0 (positive everywhere); the second (class 1, 0.8) covers x in [1, 4] and uses
// prototype 1 (positive in the top half). Boxes are in pixels of a `size` x `size` input.
NNData segmentationData(int size) {
    NNData data;
    // Coordinates below are written in units of one prototype cell; s turns them into input
    // pixels, 1 for a 4 pixel input and 2 for 8.
    const float s = static_cast<float>(size) / 4.0f;
    // Nine attributes: box, objectness, two class scores, two mask coefficients. In cells the
    // boxes cover x 0 to 2 and x 1 to 4 at full height. They share 4 of 16 cells, an overlap of
    // 0.25, which is under the 0.5 passed to decode, so both detections stay.
    xt::xarray<float> rows = {{1 * s, 2 * s, 2 * s, 4 * s, 1, 0.9f, 0.1f, 1, 0}, {2.5f * s, 2 * s, 3 * s, 4 * s, 1, 0.2f, 0.8f, 0, 1}};
    rows.reshape({1, 2, 9});
    // Both prototypes start as ones; the loop then turns the lower two rows of prototype 1
    // negative. With coefficients (1, 0) and (0, 1), each detection's mask is simply its own
    // prototype.
    xt::xarray<float> protos = xt::ones<float>(std::vector<std::size_t>{1, 2, 4, 4});
    for(int y = 2; y < 4; ++y) {
        for(int x = 0; x < 4; ++x) protos(0, 1, y, x) = -1.0f;
    }
    data.addTensor<float>("output", rows, TensorInfo::DataType::FP32, TensorInfo::StorageOrder::CHW);
    data.addTensor<float>("protos", protos, TensorInfo::DataType::FP32, TensorInfo::StorageOrder::NCHW);
    return data;
}

// One input size and the mask expected for it. A pixel holds the index of a detection in the
// result, or 255 where no detection covers it.
struct MaskCase {
    const char* name;
    int size;
    std::vector<std::vector<int>> rows;  // the distinct rows of the expected mask, top to bottom, each repeated size / 4 times
};

class InstanceMask : public ::testing::TestWithParam<MaskCase> {};

// The boxes overlap in the second quarter of the width. The expected masks give those pixels to
// detection 0, the more confident one, even where prototype 1 is positive too.
TEST_P(InstanceMask, PixelsHoldTheIndexOfTheirDetection) {
    DetectionParserOptions options;
    options.classes = 2;
    options.decodeSegmentation = true;
    const auto& c = GetParam();
    const auto result = decode(segmentationData(c.size), options, c.size, c.size, {0.5f, 0.5f});
    ASSERT_EQ(result->detections.size(), 2u);
    EXPECT_EQ(result->detections[0].label, 0u);
    EXPECT_EQ(result->detections[1].label, 1u);
    const auto mask = result->getCvSegmentationMask();
    ASSERT_TRUE(mask);
    ASSERT_EQ(mask->rows, c.size);
    ASSERT_EQ(mask->cols, c.size);
    // Each listed row stands for this many mask rows: 4 / 4 = 1 for the small case, 8 / 2 = 4 for
    // the resized one. The mask height must be a multiple of the listed rows, or y / repeat would
    // run past them.
    const int repeat = c.size / static_cast<int>(c.rows.size());
    for(int y = 0; y < c.size; ++y) {
        for(int x = 0; x < c.size; ++x) EXPECT_EQ(mask->at<std::uint8_t>(y, x), c.rows[y / repeat][x]) << "at " << x << ", " << y;
    }
}

// 8x8: bilinear resizing keeps prototype 1 positive down to row 3 (0.75 * 1 + 0.25 * -1), negative from row 4.
INSTANTIATE_TEST_SUITE_P(DetectionDecoding,
                         InstanceMask,
                         ::testing::Values(MaskCase{"PrototypeSize", 4, {{0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 255, 255}, {0, 0, 255, 255}}},
                                           MaskCase{"Resized", 8, {{0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 0, 255, 255, 255, 255}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Options that contradict themselves or the tensor must end in a std::runtime_error instead of a
// partial result.
TEST(DetectionDecoding, UnusableOptionsAreRefused) {
    NNData pose;
    pose.addTensor<float>("output", poseRows(), TensorInfo::DataType::FP32, TensorInfo::StorageOrder::CHW);
    auto options = poseOptions();
    // Keypoints are to be decoded, but their number is not given.
    options.nKeypoints.reset();
    EXPECT_THROW(decode(pose, options, 100, 100, {0.5f, 0.5f}), std::runtime_error);
    options = poseOptions();
    // Keypoint 2 does not exist when there are two keypoints, numbered 0 and 1.
    options.keypointEdges = {{0, 2}};
    EXPECT_THROW(decode(pose, options, 100, 100, {0.5f, 0.5f}), std::runtime_error);
    options = poseOptions();
    options.decodeKeypoints = false;
    options.decodeSegmentation = true;
    EXPECT_THROW(decode(pose, options, 100, 100, {0.5f, 0.5f}), std::runtime_error);  // no prototypes
    options.decodeSegmentation = false;
    // Four keypoints would need 4 + 1 + 4 * 3 = 17 attributes, and the rows hold 11.
    options.nKeypoints = 4;  // more keypoints than the rows hold
    options.decodeKeypoints = true;
    options.keypointEdges.clear();
    EXPECT_THROW(decode(pose, options, 100, 100, {0.5f, 0.5f}), std::runtime_error);
}

// Six anchors of five classes, boxes far apart: the best class per anchor, the first of equals, a NaN never best.
struct ClassCase {
    const char* name;
    bool attributesLast;
    TensorInfo::DataType type;
};

class BestClass : public ::testing::TestWithParam<ClassCase> {};

// Scores of the expected detections are sums of a few powers of two, such as 0.9375 = 15 / 16.
// They survive the half precision case unchanged, which is what lets the test compare floats
// exactly. New scores that are expected back should keep to such values.
TEST_P(BestClass, EachAnchorTakesItsFirstHighestClass) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<std::vector<float>> scores = {{0.1f, 0.9375f, 0.2f, 0.0f, 0.0f},
                                                    {0.75f, 0.5f, 0.75f, 0.1f, 0.0f},  // a tie: class 0
                                                    {0.0f, 0.0f, 0.0f, 0.0f, 0.625f},
                                                    {0.2f, 0.1f, 0.3f, 0.4f, 0.3f},  // below the threshold
                                                    {0.5f, nan, 0.875f, 0.0f, 0.0f},
                                                    {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}};
    // Nine attributes: four for the box and five class scores, with no objectness between them.
    xt::xarray<float> rows = xt::zeros<float>({std::size_t{1}, scores.size(), std::size_t{9}});
    for(std::size_t r = 0; r < scores.size(); ++r) {
        // Centres lie 100 pixels apart and boxes are 10 wide, so none overlap and suppression
        // cannot remove an anchor. The last centre, 520, still lies inside the 640 pixel input.
        rows(0, r, 0) = 20.0f + 100.0f * static_cast<float>(r);
        rows(0, r, 1) = 20.0f;
        rows(0, r, 2) = rows(0, r, 3) = 10.0f;
        for(std::size_t c = 0; c < 5; ++c) rows(0, r, 4 + c) = scores[r][c];
    }
    if(!GetParam().attributesLast) {
        xt::xarray<float> transposed = xt::transpose(rows, {0, 2, 1});  // [1, attributes, anchors]
        rows = transposed;
    }
    NNData data;
    data.addTensor<float>("output", rows, GetParam().type, TensorInfo::StorageOrder::CHW);
    DetectionParserOptions options;
    options.classes = 5;
    // A threshold of 0.45 drops the fourth anchor, whose best score is 0.4, and the last one,
    // which is all zeros.
    const auto detections = decode(data, options, 640, 40, {0.45f, 0.5f});
    std::vector<std::pair<std::uint32_t, float>> got;
    for(const auto& d : detections->detections) got.emplace_back(d.label, d.confidence);
    // Detections come by falling confidence, not in anchor order: anchors 0, 4, 1 and 2. Anchor 4
    // finds class 2 although a NaN stands before it, and the tie in anchor 1 goes to class 0.
    EXPECT_EQ(got, (std::vector<std::pair<std::uint32_t, float>>{{1, 0.9375f}, {2, 0.875f}, {0, 0.75f}, {4, 0.625f}}));
}

INSTANTIATE_TEST_SUITE_P(DetectionDecoding,
                         BestClass,
                         ::testing::Values(ClassCase{"AnchorsLastFloat", false, TensorInfo::DataType::FP32},
                                           ClassCase{"AttributesLastFloat", true, TensorInfo::DataType::FP32},
                                           ClassCase{"AnchorsLastHalf", false, TensorInfo::DataType::FP16}),
                         [](const auto& info) { return std::string(info.param.name); });

// One SSD row beside a good one: what is dropped is counted, a box partly outside the input is clipped, a label is
// kept exactly or dropped.
struct SsdRowCase {
    const char* name;
    // The label is at index 1, the confidence at 2, and the corners xmin, ymin, xmax, ymax follow
    // from 3, already normalized.
    std::array<float, 7> row;
    bool kept;
    std::array<float, 4> corners;  // of the kept row
    std::uint32_t label;
};

class SsdRow : public ::testing::TestWithParam<SsdRowCase> {};

// The good row scores 0.8 and the tested row 0.7, so the good one is detection 0 and a kept row is
// detection 1.
TEST_P(SsdRow, BadRowsAreDroppedAndCounted) {
    const SsdRowCase& c = GetParam();
    xt::xarray<float> rows = {{0, 1, 0.8f, 0.1f, 0.1f, 0.4f, 0.5f}, {0, 0, 0, 0, 0, 0, 0}};
    for(std::size_t i = 0; i < 7; ++i) rows(1, i) = c.row[i];
    rows.reshape({1, 1, 2, 7});
    NNData data;
    data.addTensor<float>("out", rows, TensorInfo::DataType::FP32, TensorInfo::StorageOrder::CHW);
    DetectionParserOptions options;
    options.nnFamily = DetectionNetworkType::MOBILENET;
    // A start value no case expects, so the test notices if decode leaves the count unwritten,
    // even where 0 is due.
    std::size_t dropped = 99;
    // The input size can be 0 x 0 because SSD corners are not divided by it.
    const auto detections = decode(data, options, 0, 0, {0.5f, 0.5f}, &dropped);
    // Only a row that passes the threshold and is then refused counts as dropped; a weak row is
    // passed over before its label matters.
    const bool aboveThreshold = c.row[2] > 0.5f;
    EXPECT_EQ(dropped, c.kept || !aboveThreshold ? 0u : 1u);
    ASSERT_EQ(detections->detections.size(), c.kept ? 2u : 1u);
    EXPECT_EQ(detections->detections[0].label, 1u);
    if(!c.kept) return;
    const auto& d = detections->detections[1];
    EXPECT_EQ(d.label, c.label);
    EXPECT_FLOAT_EQ(d.xmin, c.corners[0]);
    EXPECT_FLOAT_EQ(d.ymin, c.corners[1]);
    EXPECT_FLOAT_EQ(d.xmax, c.corners[2]);
    EXPECT_FLOAT_EQ(d.ymax, c.corners[3]);
}

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Clipping to 0..1 turns -0.25 into 0 and 1.5 into 1, while a box from x 1.1 to 1.4 has nothing
// left inside. Labels must be whole and fit 32 unsigned bits: 2147483648 is beyond a signed int
// yet kept, 4294967040 is the largest float below 2^32 and kept, and 2^32 itself is dropped.
INSTANTIATE_TEST_SUITE_P(DetectionDecoding,
                         SsdRow,
                         ::testing::Values(SsdRowCase{"Inverted", {0, 2, 0.7f, 0.8f, 0.6f, 0.6f, 0.9f}, false, {}, 0},
                                           SsdRowCase{"ZeroArea", {0, 2, 0.7f, 0.6f, 0.6f, 0.9f, 0.6f}, false, {}, 0},
                                           SsdRowCase{"NotANumber", {0, 2, 0.7f, 0.6f, kNan, 0.9f, 0.9f}, false, {}, 0},
                                           SsdRowCase{"Infinite", {0, 2, 0.7f, 0.6f, 0.6f, kInf, 0.9f}, false, {}, 0},
                                           SsdRowCase{"OutsideTheInput", {0, 2, 0.7f, 1.1f, 0.6f, 1.4f, 0.9f}, false, {}, 0},
                                           SsdRowCase{"PartlyOutside", {0, 2, 0.7f, -0.25f, 0.6f, 0.5f, 1.5f}, true, {0.0f, 0.6f, 0.5f, 1.0f}, 2},
                                           SsdRowCase{"LabelTwoToThe31", {0, 2147483648.0f, 0.7f, 0.6f, 0.6f, 0.9f, 0.9f}, true, {0.6f, 0.6f, 0.9f, 0.9f}, 2147483648u},
                                           SsdRowCase{"LabelLargestFloat", {0, 4294967040.0f, 0.7f, 0.6f, 0.6f, 0.9f, 0.9f}, true, {0.6f, 0.6f, 0.9f, 0.9f}, 4294967040u},
                                           SsdRowCase{"LabelTwoToThe32", {0, 4294967296.0f, 0.7f, 0.6f, 0.6f, 0.9f, 0.9f}, false, {}, 0},
                                           SsdRowCase{"LabelNegative", {0, -5, 0.7f, 0.6f, 0.6f, 0.9f, 0.9f}, false, {}, 0},
                                           SsdRowCase{"LabelFraction", {0, 2.5f, 0.7f, 0.6f, 0.6f, 0.9f, 0.9f}, false, {}, 0},
                                           SsdRowCase{"LabelNotANumber", {0, kNan, 0.7f, 0.6f, 0.6f, 0.9f, 0.9f}, false, {}, 0},
                                           SsdRowCase{"BelowTheThresholdIsNotCounted", {0, -5, 0.2f, 0.8f, 0.6f, 0.6f, 0.9f}, false, {}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
