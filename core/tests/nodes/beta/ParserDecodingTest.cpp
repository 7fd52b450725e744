// Decoding of hand-made network outputs by the face, palm, text, RF-DETR and
// FastSAM decoders, against results worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <opencv2/imgproc.hpp>

#include "vantrel/nodes/beta/FaceDetectionDecoding.hpp"
#include "vantrel/nodes/beta/RotatedBoxDecoding.hpp"
#include "vantrel/nodes/beta/SegmentationDecoding.hpp"

using namespace vnt;
using namespace vnt::beta;
using namespace vnt::beta::parsing;

namespace {

// C order means the last dimension varies fastest: with shape {1, 58, 14}, the 14 values of one
// prior lie next to each other.
void addLayer(NNData& data, const std::string& name, std::vector<std::size_t> shape, const std::vector<float>& values) {
    data.addTensor<float>(name, std::span<const float>(values), std::span<const std::size_t>(shape), TensorInfo::DataType::FP32,
                          TensorInfo::StorageOrder::C);
}

std::vector<float> confidences(const std::vector<ImgDetection>& detections) {
    std::vector<float> result;
    for(const auto& d : detections) result.push_back(d.confidence);
    return result;
}

// Corners are normalized to the image size. They are checked through the centre and size of the
// bounding box and, for xmin and ymax, through the detection's own fields, so the two views of the
// box must agree.
void expectBox(const ImgDetection& d, float x1, float y1, float x2, float y2) {
    const auto box = d.getBoundingBox();
    EXPECT_NEAR(box.center.x - box.size.width / 2, x1, 1e-5);
    EXPECT_NEAR(box.center.y - box.size.height / 2, y1, 1e-5);
    EXPECT_NEAR(box.center.x + box.size.width / 2, x2, 1e-5);
    EXPECT_NEAR(box.center.y + box.size.height / 2, y2, 1e-5);
    EXPECT_NEAR(d.xmin, x1, 1e-5);
    EXPECT_NEAR(d.ymax, y2, 1e-5);
}

// ---- YuNet: a 32 x 32 input has 58 priors (48 at stride 8, 8 at 16, 2 at 32, none at 64).

struct YuNetCase {
    float confidence;
    float iou;
    int maxDetections;
    // Scores in the order the decoder must return them, highest first.
    std::vector<float> expected;
};

class YuNetDecoding : public ::testing::TestWithParam<YuNetCase> {};

// Prior 15 (cell (1, 1), size 10) decodes to the box (3, 6)-(23, 16), score sqrt(0.81 x 1);
// prior 16 (same cell, size 16) to (4, 4)-(20, 20), score 0.8: IoU 160 / 296 = 0.54.
NNData yunetOutputs() {
    // Per prior, loc holds four box values and then five (x, y) keypoints, and the second column
    // of conf is the face score. Priors left at zero score 0 and drop out.
    std::vector<float> loc(58 * 14, 0.0f), conf(58 * 2, 0.0f), iou(58, 0.0f);
    float* l = &loc[15 * 14];
    l[0] = 1.0f;
    l[1] = -1.0f;
    // Offsets are scaled by 0.1 and the prior size, and log sizes by 0.2. For prior 15, centred at
    // (12, 12) with size 10, the centre becomes (12 + 1, 12 - 1) = (13, 11), and the width 10 *
    // exp(0.2 * 5 * ln 2) = 20. The height value stays 0, which keeps the height at 10.
    l[2] = 5.0f * std::log(2.0f);
    // The first keypoint uses the same 0.1 scale: 12 + 0.5 * 0.1 * 10 = 12.5 and 12 - 0.7 * 0.1 *
    // 10 = 11.3. The other four stay on the prior's centre.
    l[4] = 0.5f;
    l[5] = -0.7f;
    conf[15 * 2 + 1] = 0.81f;
    iou[15] = 1.5f;  // clipped to 1
    conf[16 * 2 + 1] = 0.64f;
    iou[16] = 1.0f;
    // sqrt(0.25 x 1) is exactly 0.5, so the cases with threshold 0.5 also show that a score equal
    // to the threshold is dropped.
    conf[20 * 2 + 1] = 0.25f;  // 0.5 at most: under every threshold below
    iou[20] = 1.0f;
    conf[21 * 2 + 1] = 0.9f;  // no IoU score: 0
    NNData data;
    addLayer(data, "loc", {1, 58, 14}, loc);
    addLayer(data, "conf", {1, 58, 2}, conf);
    addLayer(data, "iou", {1, 58, 1}, iou);
    return data;
}

}  // namespace

TEST(YuNetPriors, CountsAndFirstPriorFollowTheModel) {
    // At 320 x 320 the strides 8, 16, 32 and 64 give 40 * 40 * 3 + 20 * 20 * 2 + 10 * 10 * 2 + 5 *
    // 5 * 3 = 4800 + 800 + 200 + 75 priors.
    EXPECT_EQ(yunetPriors(320, 320).size(), 5875u);
    EXPECT_EQ(yunetPriors(32, 32).size(), 58u);
    // With unequal sides the test can tell x and width, divided by 320, from y and height, divided
    // by 240. The first centre is half a stride of 8 into the image.
    const auto first = yunetPriors(320, 240).front();
    EXPECT_FLOAT_EQ(first[0], 4.0f / 320);
    EXPECT_FLOAT_EQ(first[1], 4.0f / 240);
    EXPECT_FLOAT_EQ(first[2], 10.0f / 320);
    EXPECT_FLOAT_EQ(first[3], 10.0f / 240);
    EXPECT_THROW(yunetPriors(0, 10), std::invalid_argument);
}

TEST_P(YuNetDecoding, ThresholdsSuppressionAndLimit) {
    const auto& c = GetParam();
    YuNetParserConfig config;
    config.confidenceThreshold = c.confidence;
    config.iouThreshold = c.iou;
    config.maxDetections = c.maxDetections;
    YuNetParserProperties layout;
    layout.inputSize = InputSize{32, 32};
    layout.labelNames = {"Face"};
    YuNetAnchors anchors;
    const auto detections = decodeYuNet(yunetOutputs(), layout, config, anchors);
    const auto scores = confidences(detections);
    ASSERT_EQ(scores.size(), c.expected.size());
    for(std::size_t i = 0; i < scores.size(); ++i) EXPECT_NEAR(scores[i], c.expected[i], 1e-5);
    // Prior 15 survives in each case, so the front element exists and is the same box throughout.
    const auto& best = detections.front();
    expectBox(best, 3.0f / 32, 6.0f / 32, 23.0f / 32, 16.0f / 32);
    EXPECT_EQ(best.label, 0u);
    EXPECT_EQ(best.labelName, "Face");
    const auto points = best.getKeypoints2f();
    ASSERT_EQ(points.size(), 5u);
    // 12.5 and 11.3 pixels truncate to 12 and 11.
    EXPECT_FLOAT_EQ(points[0].x, 12.0f / 32);
    EXPECT_FLOAT_EQ(points[0].y, 11.0f / 32);
    EXPECT_FLOAT_EQ(points[1].x, 12.0f / 32);
    // The decoder fills the caller's anchors object with the priors it used, 58 for this input
    // size.
    EXPECT_EQ(anchors.priors.size(), 58u);
}

INSTANTIATE_TEST_SUITE_P(Cases, YuNetDecoding,
                         ::testing::Values(YuNetCase{0.5f, 0.3f, 5000, {0.9f}}, YuNetCase{0.5f, 0.6f, 5000, {0.9f, 0.8f}},
                                           YuNetCase{0.5f, 0.6f, 0, {0.9f, 0.8f}}, YuNetCase{0.5f, 0.6f, 1, {0.9f}},
                                           YuNetCase{0.85f, 0.6f, 5000, {0.9f}}));

TEST(YuNetDecodingErrors, RefusesWhatDoesNotFit) {
    YuNetParserConfig config;
    YuNetAnchors anchors;
    YuNetParserProperties layout;
    EXPECT_THROW(decodeYuNet(yunetOutputs(), layout, config, anchors), std::runtime_error);  // no input size
    layout.inputSize = InputSize{64, 64};                                                    // 235 priors
    EXPECT_THROW(decodeYuNet(yunetOutputs(), layout, config, anchors), std::runtime_error);
    layout.inputSize = InputSize{32, 32};
    layout.iouOutputLayerName = "missing";
    EXPECT_THROW(decodeYuNet(yunetOutputs(), layout, config, anchors), std::runtime_error);
    layout.iouOutputLayerName.clear();
    // With no names set, the layers are found by what their names contain. A second one with "loc"
    // in it makes the choice ambiguous, and naming the layer settles it.
    auto twoLocs = yunetOutputs();
    addLayer(twoLocs, "loc2", {1}, {0.0f});
    EXPECT_THROW(decodeYuNet(twoLocs, layout, config, anchors), std::runtime_error);
    layout.locOutputLayerName = "loc";
    // The same anchors object has been passed along with a 64 x 64 layout before, and decoding at
    // 32 x 32 must still succeed.
    EXPECT_NO_THROW(decodeYuNet(twoLocs, layout, config, anchors));
}

// ---- SCRFD: a 16 x 16 input at stride 8 with 2 anchors has 8 anchor centres:
// (0, 0) x2, (8, 0) x2, (0, 8) x2, (8, 8) x2.

namespace {

struct SCRFDCase {
    float confidence;
    float iou;
    int maxDetections;
    std::vector<float> expected;
};

class SCRFDDecoding : public ::testing::TestWithParam<SCRFDCase> {};

// Box values are distances from the anchor centre to the left, top, right and bottom edges, in
// units of the stride: 0.5 means 4 pixels. Scores left at 0.1 are under each threshold used. The
// batched flag adds a leading dimension of 1 and leaves the values alone.
NNData scrfdOutputs(bool batched) {
    std::vector<float> score(8, 0.1f), bbox(8 * 4, 0.0f), kps(8 * 10, 0.0f);
    // Anchor 6, centre (8, 8): box (4, 4)-(12, 12), first keypoint (10, 8).
    score[6] = 0.9f;
    std::fill_n(&bbox[6 * 4], 4, 0.5f);
    // Keypoints are offsets in strides too: x = 8 + 0.25 * 8 = 10, while y stays at 8.
    kps[6 * 10] = 0.25f;
    // Anchor 7, same centre: box (4, 4)-(10, 10); IoU with +1 areas 49 / 81.
    score[7] = 0.7f;
    bbox[7 * 4 + 0] = bbox[7 * 4 + 1] = 0.5f;
    bbox[7 * 4 + 2] = bbox[7 * 4 + 3] = 0.25f;
    // Anchors 0 and 2 tie at exactly the threshold: (0, 0)-(8, 8) and (6, 0)-(10, 4), in anchor order.
    score[0] = 0.5f;
    bbox[0 * 4 + 2] = bbox[0 * 4 + 3] = 1.0f;
    score[2] = 0.5f;
    bbox[2 * 4 + 0] = bbox[2 * 4 + 2] = 0.25f;
    bbox[2 * 4 + 3] = 0.5f;
    NNData data;
    const std::size_t b = batched ? 1 : 0;
    auto shape = [&](std::size_t c) { return b ? std::vector<std::size_t>{1, 8, c} : std::vector<std::size_t>{8, c}; };
    addLayer(data, "score_8", shape(1), score);
    addLayer(data, "bbox_8", shape(4), bbox);
    addLayer(data, "kps_8", shape(10), kps);
    return data;
}

SCRFDParserProperties scrfdLayout() {
    SCRFDParserProperties layout;
    layout.inputSize = {16, 16};
    layout.featStrideFpn = {8};
    layout.labelNames = {"Face", "Other"};
    return layout;
}

}  // namespace

TEST(SCRFDAnchorCentres, RowMajorRepeatedPerAnchor) {
    // The input size is width first: 24 x 16 at stride 8 is 3 columns by 2 rows, times 2 anchors.
    // Index 2 is therefore the second column, and index 6 opens the second row.
    const auto centres = scrfdAnchorCentres({24, 16}, 8, 2);
    ASSERT_EQ(centres.size(), 12u);
    EXPECT_EQ(centres[2], (std::array<float, 2>{8.0f, 0.0f}));
    EXPECT_EQ(centres[6], (std::array<float, 2>{0.0f, 8.0f}));
    // Zero anchors per cell gives the same count as one, not an empty list.
    EXPECT_EQ(scrfdAnchorCentres({24, 16}, 8, 0).size(), 6u);
    EXPECT_EQ(scrfdAnchorCentres({24, 16}, 8, 1).size(), 6u);
    EXPECT_THROW(scrfdAnchorCentres({24, 16}, 0, 1), std::invalid_argument);
}

TEST_P(SCRFDDecoding, ThresholdsSuppressionTiesAndLimit) {
    const auto& c = GetParam();
    SCRFDParserConfig config;
    config.confidenceThreshold = c.confidence;
    config.iouThreshold = c.iou;
    config.maxDetections = c.maxDetections;
    for(const bool batched : {true, false}) {
        SCRFDAnchors anchors;
        const auto detections = decodeSCRFD(scrfdOutputs(batched), scrfdLayout(), config, anchors);
        // Exact comparison works because the scores pass through the decoder unchanged. Those
        // equal to the threshold 0.5 are kept here, unlike in the YuNet decoder.
        EXPECT_EQ(confidences(detections), c.expected);
        const auto& best = detections.front();
        expectBox(best, 0.25f, 0.25f, 0.75f, 0.75f);
        EXPECT_EQ(best.labelName, "Face");
        EXPECT_FLOAT_EQ(best.getKeypoints2f().at(0).x, 10.0f / 16);
        EXPECT_FLOAT_EQ(best.getKeypoints2f().at(0).y, 0.5f);
        // Holds just for the two cases that end with the tied scores. Anchor 0 must come before
        // anchor 2, so an unstable sort could break this check.
        if(detections.size() >= 3 && detections[2].confidence == 0.5f) {
            expectBox(detections[c.expected.size() - 2], 0.0f, 0.0f, 0.5f, 0.5f);
            expectBox(detections.back(), 6.0f / 16, 0.0f, 10.0f / 16, 0.25f);
        }
    }
}

// Anchor 7 overlaps anchor 6 by 49 / 81 = 0.60, so it falls at limit 0.5 and survives at 0.7. The
// tied boxes overlap each other and the best box by less than 0.2, so suppression leaves them
// alone.
INSTANTIATE_TEST_SUITE_P(Cases, SCRFDDecoding,
                         ::testing::Values(SCRFDCase{0.5f, 0.5f, 100, {0.9f, 0.5f, 0.5f}},
                                           SCRFDCase{0.5f, 0.7f, 100, {0.9f, 0.7f, 0.5f, 0.5f}}, SCRFDCase{0.5f, 0.7f, 2, {0.9f, 0.7f}},
                                           SCRFDCase{0.6f, 0.5f, 100, {0.9f}}));

TEST(SCRFDDecodingErrors, RefusesWhatDoesNotFit) {
    SCRFDParserConfig config;
    SCRFDAnchors anchors;
    auto layout = scrfdLayout();
    layout.numAnchors = 1;  // 4 centres for 8 scores
    EXPECT_THROW(decodeSCRFD(scrfdOutputs(true), layout, config, anchors), std::runtime_error);
    layout = scrfdLayout();
    layout.featStrideFpn = {8, 16};  // no score_16
    EXPECT_THROW(decodeSCRFD(scrfdOutputs(true), layout, config, anchors), std::runtime_error);
    layout = scrfdLayout();
    layout.outputLayerNames = {"score_8", "bbox_8"};
    EXPECT_THROW(decodeSCRFD(scrfdOutputs(true), layout, config, anchors), std::runtime_error);
    // The layer list is still one name short, yet the error is now invalid_argument, so the stride
    // is checked before the layers.
    layout.featStrideFpn = {-8};
    EXPECT_THROW(decodeSCRFD(scrfdOutputs(true), layout, config, anchors), std::invalid_argument);
}

// ---- Palm detection at scale 192: 2016 anchors.

namespace {

// Stride 8 gives 24 * 24 cells with 2 anchors each, stride 16 gives 12 * 12 cells with 6: 1152 +
// 864 = 2016.
constexpr std::size_t kPalmAnchors = 2016;

// Anchor 504 (cell (12, 10) at stride 8, centre (100, 84)): box centre (104, 80), 40 x 30,
// wrist below the middle finger (angle 0), raw score 2. Anchor 1548 (stride 16, cell
// (6, 5) after the 1152 anchors of stride 8): centre (104, 88), 20 x 20, wrist left of
// the middle finger (angle 90), raw score 1; IoU with the first 0.27. Anchor 505: the
// first box 16 pixels to the right (IoU 0.43), raw score 0.5.
NNData palmOutputs(std::size_t anchors = kPalmAnchors) {
    // The raw scores are logits, so the fill of -10 becomes about 0.00005 after the sigmoid and
    // such anchors drop out.
    std::vector<float> boxes(anchors * 18, 0.0f), scores(anchors, -10.0f);
    const auto put = [&](std::size_t i, float score, std::array<float, 4> box, std::array<float, 4> wristAndMiddle) {
        // A smaller anchor count would otherwise make the writes below run past the vectors.
        if(i >= anchors) return;
        scores[i] = score;
        // Each anchor has 18 values in pixels: box offset and size first, then (x, y) keypoints.
        // Slots 4 and 5 hold the wrist, 8 and 9 the middle finger; slots 6 and 7 stay zero.
        // Positions are relative to the anchor centre.
        float* r = &boxes[i * 18];
        std::copy(box.begin(), box.end(), r);
        r[4] = wristAndMiddle[0];
        r[5] = wristAndMiddle[1];
        r[8] = wristAndMiddle[2];
        r[9] = wristAndMiddle[3];
    };
    put(504, 2.0f, {4.0f, -4.0f, 40.0f, 30.0f}, {0.0f, 20.0f, 0.0f, -20.0f});
    put(505, 0.5f, {20.0f, -4.0f, 40.0f, 30.0f}, {0.0f, 20.0f, 0.0f, -20.0f});
    // The 0.27 overlap with the first box comes from the 40 x 30 size, before it is made square:
    // 20 * 17 = 340 shared pixels over 1200 + 400 - 340 = 1260.
    put(1548, 1.0f, {0.0f, 0.0f, 20.0f, 20.0f}, {-10.0f, 0.0f, 10.0f, 0.0f});
    NNData data;
    addLayer(data, "scores", {1, anchors, 1}, scores);
    addLayer(data, "boxes", {1, anchors, 18}, boxes);
    return data;
}

struct PalmCase {
    float confidence;
    float iou;
    int maxDetections;
    std::vector<float> expected;
};

class PalmDecoding : public ::testing::TestWithParam<PalmCase> {};

float sigmoidOf(float x) {
    return 1.0f / (1.0f + std::exp(-x));
}

}  // namespace

TEST(PalmAnchors, FollowTheSsdLayers) {
    const auto anchors = palmAnchors(192);
    ASSERT_EQ(anchors.size(), kPalmAnchors);
    EXPECT_EQ(palmAnchors(128).size(), 896u);
    EXPECT_FLOAT_EQ(anchors[0][0], 0.5f / 24);
    // Both anchors of a cell share one centre, so indices 0 and 1 are equal.
    EXPECT_EQ(anchors[0], anchors[1]);
    // Index 504 is (10 * 24 + 12) * 2, so its centre is (12.5, 10.5) cells of 24. Index 1548 is
    // 1152 + (5 * 12 + 6) * 6, which gives (6.5, 5.5) cells of 12.
    EXPECT_FLOAT_EQ(anchors[504][0], 12.5f / 24);
    EXPECT_FLOAT_EQ(anchors[504][1], 10.5f / 24);
    EXPECT_FLOAT_EQ(anchors[1152][0], 0.5f / 12);
    EXPECT_FLOAT_EQ(anchors[1548][0], 6.5f / 12);
    EXPECT_FLOAT_EQ(anchors[1548][1], 5.5f / 12);
    EXPECT_THROW(palmAnchors(0), std::invalid_argument);
}

TEST_P(PalmDecoding, RotatedSquaresSuppressionAndLimit) {
    const auto& c = GetParam();
    MPPalmDetectionParserConfig config;
    config.confidenceThreshold = c.confidence;
    config.iouThreshold = c.iou;
    config.maxDetections = c.maxDetections;
    MPPalmDetectionParserProperties layout;
    layout.labelNames = {"Palm"};
    const auto detections = decodePalms(palmOutputs(), layout, config);
    const auto scores = confidences(detections);
    ASSERT_EQ(scores.size(), c.expected.size());
    for(std::size_t i = 0; i < scores.size(); ++i) EXPECT_NEAR(scores[i], c.expected[i], 1e-6);
    const auto box = detections[0].getBoundingBox();
    EXPECT_NEAR(box.center.x, 104.0f / 192, 1e-6);
    EXPECT_NEAR(box.center.y, 80.0f / 192, 1e-6);
    EXPECT_NEAR(box.size.width, 40.0f / 192, 1e-6);
    // The 40 x 30 input box comes out as a square on its longer side, so the height is 40 as well.
    EXPECT_NEAR(box.size.height, 40.0f / 192, 1e-6);
    EXPECT_NEAR(box.angle, 0.0f, 1e-4);
    EXPECT_EQ(detections[0].labelName, "Palm");
    // The turned palm is recognised by its score, as the case limited to one detection does not
    // contain it.
    for(const auto& d : detections) {
        if(std::abs(d.confidence - sigmoidOf(1.0f)) < 1e-6) {
            EXPECT_NEAR(d.getBoundingBox().angle, 90.0f, 1e-4);
            EXPECT_NEAR(d.getBoundingBox().center.x, 104.0f / 192, 1e-6);
            EXPECT_NEAR(d.getBoundingBox().center.y, 88.0f / 192, 1e-6);
        }
    }
}

// The sigmoids of 2, 1 and 0.5 are about 0.88, 0.73 and 0.62. IoU limit 0.3 removes the shifted
// copy with its 0.43 overlap, and confidence 0.7 removes it by score.
INSTANTIATE_TEST_SUITE_P(Cases, PalmDecoding,
                         ::testing::Values(PalmCase{0.5f, 0.5f, 100, {sigmoidOf(2.0f), sigmoidOf(1.0f), sigmoidOf(0.5f)}},
                                           PalmCase{0.5f, 0.3f, 100, {sigmoidOf(2.0f), sigmoidOf(1.0f)}},
                                           PalmCase{0.5f, 0.5f, 1, {sigmoidOf(2.0f)}},
                                           PalmCase{0.7f, 0.5f, 100, {sigmoidOf(2.0f), sigmoidOf(1.0f)}}));

TEST(PalmDecodingErrors, RefusesWhatDoesNotFit) {
    MPPalmDetectionParserConfig config;
    MPPalmDetectionParserProperties layout;
    layout.scale = 128;
    EXPECT_THROW(decodePalms(palmOutputs(), layout, config), std::runtime_error);  // 896 anchors
    layout.scale = 192;
    layout.outputLayerNames = {"scores"};
    EXPECT_THROW(decodePalms(palmOutputs(), layout, config), std::runtime_error);
    // Explicit names work in this order as well, although the message holds the scores first.
    layout.outputLayerNames = {"boxes", "scores"};
    EXPECT_EQ(decodePalms(palmOutputs(), layout, config).size(), 3u);
    // Two layers of the same shape leave nothing to tell the scores from the boxes.
    NNData same;
    addLayer(same, "a", {4, 18}, std::vector<float>(72));
    addLayer(same, "b", {4, 18}, std::vector<float>(72));
    layout.outputLayerNames.clear();
    EXPECT_THROW(decodePalms(same, layout, config), std::runtime_error);
}

// ---- Text detection.

namespace {

// With a single channel both layouts hold the same values in the same order; just the shape tells
// the decoder which dimensions are rows and columns.
NNData textMap(const cv::Mat& probability, bool channelsLast) {
    std::vector<float> values(probability.begin<float>(), probability.end<float>());
    NNData data;
    const auto rows = static_cast<std::size_t>(probability.rows);
    const auto cols = static_cast<std::size_t>(probability.cols);
    addLayer(data, "map", channelsLast ? std::vector<std::size_t>{1, rows, cols, 1} : std::vector<std::size_t>{1, 1, rows, cols}, values);
    return data;
}

PPTextDetectionParserProperties textLayer(const std::string& name) {
    PPTextDetectionParserProperties settings;
    settings.outputLayerName = name;
    return settings;
}

// Text of probability 0.9 on rows 8-15, columns 10-29; a 5 x 5 blob (too small);
// a faint 12 x 30 region of 0.3 (inside the mask, under the confidence).
cv::Mat textScene() {
    cv::Mat p(48, 64, CV_32FC1, cv::Scalar(0.0f));
    p(cv::Rect(10, 8, 20, 8)).setTo(0.9f);
    p(cv::Rect(50, 2, 5, 5)).setTo(0.9f);
    p(cv::Rect(20, 30, 30, 12)).setTo(0.3f);
    return p;
}

}  // namespace

TEST(TextDecoding, RectanglesScoredGrownAndNormalized) {
    for(const bool channelsLast : {false, true}) {
        PPTextDetectionParserConfig config;
        const auto detections = decodeTextRegions(textMap(textScene(), channelsLast), textLayer(""), config);
        ASSERT_EQ(detections.size(), 1u);
        const auto& d = detections[0];
        // The dilated mask has a rim of zero-probability pixels. Averaging over them too would
        // pull the score well below 0.9, so this also checks that the rim stays out.
        EXPECT_NEAR(d.confidence, 0.9f, 1e-5);
        const auto box = d.getBoundingBox();
        // The dilated mask spans columns 10-30 and rows 8-16: a 20 x 8 rectangle of pixel centres.
        EXPECT_NEAR(box.center.x, 20.0f / 64, 1e-5);
        EXPECT_NEAR(box.center.y, 12.0f / 48, 1e-5);
        // Each side grows by sqrt(2), which doubles the area: 20 x 8 pixels become about 28.3 x
        // 11.3. Width is divided by 64 columns and height by 48 rows.
        EXPECT_NEAR(box.size.width, 20.0f * std::sqrt(2.0f) / 64, 1e-5);
        EXPECT_NEAR(box.size.height, 8.0f * std::sqrt(2.0f) / 48, 1e-5);
        EXPECT_EQ(box.angle, 0.0f);
        EXPECT_EQ(d.label, 0u);
        EXPECT_TRUE(d.labelName.empty());
    }
}

TEST(TextDecoding, ThresholdsAndLimitChooseTheCandidates) {
    PPTextDetectionParserConfig config;
    config.confidenceThreshold = 0.2f;  // the faint region passes
    EXPECT_EQ(decodeTextRegions(textMap(textScene(), false), textLayer("map"), config).size(), 2u);
    // The limit cuts by contour size, not by score: the 0.3 region wins over the smaller one with
    // 0.9.
    config.maxDetections = 1;  // only the largest contour (the faint region) remains
    const auto largest = decodeTextRegions(textMap(textScene(), false), textLayer("map"), config);
    ASSERT_EQ(largest.size(), 1u);
    EXPECT_NEAR(largest[0].confidence, 0.3f, 1e-5);
    config = PPTextDetectionParserConfig();
    config.maskThreshold = 0.95f;  // nothing in the mask
    EXPECT_TRUE(decodeTextRegions(textMap(textScene(), false), textLayer(""), config).empty());
}

TEST(TextDecoding, TurnedTextKeepsItsAngle) {
    cv::Mat p(100, 100, CV_32FC1, cv::Scalar(0.0f));
    cv::Point2f corners[4];
    cv::RotatedRect(cv::Point2f(50, 50), cv::Size2f(60, 16), 30.0f).points(corners);
    // Conversion to cv::Point rounds the corners to whole pixels, which is why angle, size and
    // score get wide tolerances below.
    std::vector<cv::Point> polygon(corners, corners + 4);
    cv::fillConvexPoly(p, polygon, cv::Scalar(0.8f));
    PPTextDetectionParserConfig config;
    const auto detections = decodeTextRegions(textMap(p, false), textLayer(""), config);
    ASSERT_EQ(detections.size(), 1u);
    const auto box = detections[0].getBoundingBox();
    EXPECT_NEAR(box.angle, 30.0f, 1.0f);
    // The angle is delivered in whole degrees.
    EXPECT_EQ(box.angle, std::round(box.angle));
    // The map is 100 pixels wide, so multiplying by 100 turns the normalized width back into
    // pixels. Dilation makes the 60 about 61 before the growth by sqrt(2), giving roughly 86.
    EXPECT_NEAR(box.size.width * 100, 61.0f * std::sqrt(2.0f), 4.0f);
    EXPECT_NEAR(detections[0].confidence, 0.8f, 0.05f);
}

TEST(TextDecodingErrors, RefusesWhatDoesNotFit) {
    PPTextDetectionParserConfig config;
    NNData wrong;
    // Two channels cannot be read as a single probability map.
    addLayer(wrong, "map", {1, 2, 4, 4}, std::vector<float>(32));
    EXPECT_THROW(decodeTextRegions(wrong, textLayer(""), config), std::runtime_error);
    auto two = textMap(textScene(), false);
    addLayer(two, "other", {1}, {0.0f});
    EXPECT_THROW(decodeTextRegions(two, textLayer(""), config), std::runtime_error);
    EXPECT_EQ(decodeTextRegions(two, textLayer("map"), config).size(), 1u);
}

// ---- RF-DETR: three queries, two classes.

namespace {

// Query 0: box (0.2, 0.2)-(0.8, 0.8), class 1 (sigmoid(1)); query 1: box (0, 0)-(0.5, 0.5),
// class 0 (sigmoid(2)); query 2: sigmoid(-3), under the threshold.
NNData rfdetrOutputs(bool masks) {
    NNData data;
    // Boxes are centre and size, normalized: 0.5 -/+ 0.6 / 2 gives 0.2 and 0.8 for query 0.
    addLayer(data, "dets", {1, 3, 4}, {0.5f, 0.5f, 0.6f, 0.6f, 0.25f, 0.25f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 1.0f});
    // Two class logits per query; the larger one sets both label and score. Query 0 has -2 and 1,
    // so it becomes class 1 with sigmoid(1) = 0.73.
    addLayer(data, "labels", {1, 3, 2}, {-2.0f, 1.0f, 2.0f, 0.0f, -3.0f, -3.0f});
    if(masks) {
        // 4 x 4 mask logits: query 1 all in, query 0 all in but (2, 2) at exactly 0.5.
        std::vector<float> logits(3 * 16, 5.0f);
        // Row 2, column 2 of query 0's mask. A logit of 0 is a probability of exactly 0.5, which
        // does not count as inside, while 5 gives 0.993.
        logits[0 * 16 + 2 * 4 + 2] = 0.0f;
        addLayer(data, "masks", {1, 3, 4, 4}, logits);
    }
    return data;
}

}  // namespace

TEST(RFDETRDecoding, ScoresLabelsOrderAndNames) {
    RFDETRParserConfig config;
    RFDETRParserProperties layout;
    layout.labelNames = {"cat"};
    // Without a mask layer the input size may stay unset, and the segmentation comes back empty.
    const auto result = decodeRFDETR(rfdetrOutputs(false), layout, config);
    EXPECT_TRUE(result.segmentation.empty());
    ASSERT_EQ(result.detections.size(), 2u);
    // Detections are ordered by score, so query 1 with 0.88 comes before query 0 with 0.73.
    const auto& first = result.detections[0];
    EXPECT_FLOAT_EQ(first.confidence, sigmoidOf(2.0f));
    EXPECT_EQ(first.label, 0u);
    EXPECT_EQ(first.labelName, "cat");
    expectBox(first, 0.0f, 0.0f, 0.5f, 0.5f);
    const auto& second = result.detections[1];
    EXPECT_EQ(second.label, 1u);
    // The single name covers label 0 only; a label past the list gets a generated name. An empty
    // list leaves the names empty, as checked below.
    EXPECT_EQ(second.labelName, "class_1");
    expectBox(second, 0.2f, 0.2f, 0.8f, 0.8f);

    layout.labelNames.clear();
    config.maxDetections = 1;
    const auto limited = decodeRFDETR(rfdetrOutputs(false), layout, config);
    ASSERT_EQ(limited.detections.size(), 1u);
    EXPECT_TRUE(limited.detections[0].labelName.empty());
    config.maxDetections = 300;
    config.confidenceThreshold = sigmoidOf(2.0f);  // strictly above: nothing
    EXPECT_TRUE(decodeRFDETR(rfdetrOutputs(false), layout, config).detections.empty());
}

TEST(RFDETRDecoding, InstanceMaskClaimsPixelsByScore) {
    RFDETRParserConfig config;
    RFDETRParserProperties layout;
    layout.inputSize = {{8, 8}};
    const auto result = decodeRFDETR(rfdetrOutputs(true), layout, config);
    ASSERT_EQ(result.detections.size(), 2u);
    ASSERT_EQ(result.segmentation.size(), cv::Size(8, 8));
    // Query 1 (index 0) covers mask cells (0-1, 0-1); query 0 (index 1) cells (1-2, 1-2)
    // without (2, 2) and loses (1, 1) to index 0. Each mask cell is 2 x 2 pixels.
    cv::Mat expected(8, 8, CV_8UC1, cv::Scalar(255));
    expected(cv::Rect(0, 0, 4, 4)).setTo(0);
    expected(cv::Rect(4, 2, 2, 2)).setTo(1);
    expected(cv::Rect(2, 4, 2, 2)).setTo(1);
    EXPECT_EQ(cv::countNonZero(result.segmentation != expected), 0);
}

TEST(RFDETRDecodingErrors, RefusesWhatDoesNotFit) {
    RFDETRParserConfig config;
    RFDETRParserProperties layout;
    EXPECT_THROW(decodeRFDETR(rfdetrOutputs(true), layout, config), std::runtime_error);  // no input size
    layout.outputLayerNames = {"dets"};
    EXPECT_THROW(decodeRFDETR(rfdetrOutputs(false), layout, config), std::runtime_error);
    NNData mismatched;
    addLayer(mismatched, "dets", {1, 3, 4}, std::vector<float>(12));
    addLayer(mismatched, "labels", {1, 2, 2}, std::vector<float>(4));
    layout.outputLayerNames.clear();
    EXPECT_THROW(decodeRFDETR(mismatched, layout, config), std::runtime_error);
    NNData badMasks = rfdetrOutputs(false);
    // Two masks for three queries. The input size is set below so that its absence cannot be what
    // throws.
    addLayer(badMasks, "masks", {1, 2, 4, 4}, std::vector<float>(32));
    layout.inputSize = {{8, 8}};
    EXPECT_THROW(decodeRFDETR(badMasks, layout, config), std::runtime_error);
}

// ---- FastSAM: one stride-8 head of 16 x 16 cells (a 128 x 128 input), one prototype.

namespace {

struct Cell {
    int x, y;
    // Box edges are distances from the cell centre in cells of 8 pixels. Cell (5, 5) has its
    // centre at 5.5 * 8 = 44, so 1.5 on each side reaches from 32 to 56.
    float left, top, right, bottom, score, coefficient;
};

NNData fastsamOutputs(const std::vector<Cell>& cells, std::size_t grid = 16, std::size_t channels = 6) {
    // Values are stored plane by plane: channel c of cell (x, y) is at c * plane + y * grid + x.
    // The channels are four distances, the score and one class.
    const std::size_t plane = grid * grid;
    std::vector<float> yolo(channels * plane, 0.0f), coefficients(plane, 0.0f);
    for(const auto& c : cells) {
        const std::size_t i = static_cast<std::size_t>(c.y) * grid + static_cast<std::size_t>(c.x);
        yolo[i] = c.left;
        yolo[plane + i] = c.top;
        yolo[2 * plane + i] = c.right;
        yolo[3 * plane + i] = c.bottom;
        yolo[4 * plane + i] = c.score;
        // A class value of 1 leaves the cell's score as the final confidence.
        yolo[5 * plane + i] = 1.0f;
        coefficients[i] = c.coefficient;
    }
    NNData data;
    addLayer(data, "output1_yolov8", {1, channels, grid, grid}, yolo);
    addLayer(data, "output1_masks", {1, 1, grid, grid}, coefficients);
    // The prototype is 5 everywhere, so a coefficient of 1 gives a mask probability of sigmoid(5)
    // = 0.993 at each pixel, and an instance fills its whole box.
    addLayer(data, "protos_output", {1, 1, 32, 32}, std::vector<float>(32 * 32, 5.0f));
    return data;
}

// A: (32, 32)-(56, 56), 0.9. B: (36, 36)-(60, 60), 0.8, IoU with A 0.53. C: (4, 4)-(28, 28),
// snapped to (0, 0), 0.7. D: under the threshold.
const std::vector<Cell> kCells{{5, 5, 1.5f, 1.5f, 1.5f, 1.5f, 0.9f, 1.0f},
                               {6, 6, 2.0f, 2.0f, 1.0f, 1.0f, 0.8f, 1.0f},
                               {1, 1, 1.0f, 1.0f, 2.0f, 2.0f, 0.7f, 1.0f},
                               {12, 12, 1.0f, 1.0f, 1.0f, 1.0f, 0.3f, 1.0f}};

FastSAMParserProperties fastsamLayout() {
    FastSAMParserProperties layout;
    layout.yoloOutputs = {"output1_yolov8"};
    layout.maskOutputs = {"output1_masks"};
    return layout;
}

struct FastSAMCase {
    const char* name;
    // Changes a default config, so each case lists just the settings it depends on.
    std::function<void(FastSAMParserConfig&)> configure;
    // Expected values at (40, 40), (33, 33), (58, 58), (2, 2), (100, 100).
    std::array<int, 5> expected;
};

class FastSAMDecoding : public ::testing::TestWithParam<FastSAMCase> {};

using Prompt = FastSAMParserConfig::Prompt;

}  // namespace

TEST_P(FastSAMDecoding, PromptsSelectTheInstances) {
    FastSAMParserConfig config;
    GetParam().configure(config);
    const auto mask = decodeFastSAM(fastsamOutputs(kCells), fastsamLayout(), config);
    ASSERT_EQ(mask.size(), cv::Size(128, 128));
    // The probes are, in order: a point in both A and B, one in A alone, one in B alone, one that
    // C covers only after snapping to the corner, and the centre of D, which must stay background
    // (255).
    const std::array<cv::Point, 5> probes{{{40, 40}, {33, 33}, {58, 58}, {2, 2}, {100, 100}}};
    for(std::size_t i = 0; i < probes.size(); ++i) {
        EXPECT_EQ(mask.at<std::uint8_t>(probes[i]), GetParam().expected[i]) << "at " << probes[i];
    }
}

// By default B is suppressed by A, leaving A as 0 and C as 1. IoU limit 0.6 keeps B as 1 and moves
// C to 2, and B then overwrites A where they overlap. Mask confidence 0.999 is above the 0.993 of
// the masks, so nothing remains. Confidence 0.75 drops C with its 0.7.
INSTANTIATE_TEST_SUITE_P(
    Cases, FastSAMDecoding,
    ::testing::Values(FastSAMCase{"Everything", [](FastSAMParserConfig&) {}, {0, 0, 255, 1, 255}},
                      FastSAMCase{"EverythingLaterOverwrite", [](FastSAMParserConfig& c) { c.iouThreshold = 0.6f; }, {1, 0, 1, 2, 255}},
                      FastSAMCase{"MaskConfidence", [](FastSAMParserConfig& c) { c.maskConfidence = 0.999f; }, {255, 255, 255, 255, 255}},
                      FastSAMCase{"Confidence", [](FastSAMParserConfig& c) { c.confidenceThreshold = 0.75f; }, {0, 0, 255, 255, 255}},
                      FastSAMCase{"BoundingBox",
                                  [](FastSAMParserConfig& c) {
                                      c.prompt = Prompt::BOUNDING_BOX;
                                      // This box overlaps C alone, with IoU 784 / 900 = 0.87,
                                      // since A starts at 32. The chosen instance is written as 0.
                                      c.boundingBox = std::array<std::int32_t, 4>{0, 0, 30, 30};
                                  },
                                  {255, 255, 255, 0, 255}},
                      FastSAMCase{"PointAdds",
                                  [](FastSAMParserConfig& c) {
                                      // Keeps B alive, so that the point lies in two instances.
                                      // Label 1 joins them under the single value 0, which
                                      // therefore also shows at the probes only one of them
                                      // covers.
                                      c.iouThreshold = 0.6f;
                                      c.prompt = Prompt::POINT;
                                      c.points = std::pair{40, 40};
                                      c.pointLabel = 1;
                                  },
                                  {0, 0, 0, 255, 255}},
                      FastSAMCase{"PointSubtracts",
                                  [](FastSAMParserConfig& c) {
                                      c.prompt = Prompt::POINT;
                                      c.points = std::pair{40, 40};
                                      // Label 0 takes away the instance under the point, and no
                                      // other point adds one, so the whole mask is background.
                                      c.pointLabel = 0;
                                  },
                                  {255, 255, 255, 255, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FastSAMDecoding, NearWholeImageBoxBecomesTheWholeImage) {
    // An 80 x 80 grid (640 x 640): the box (21, 10)-(640, 640) snaps to (21, 0)-(640, 640),
    // whose IoU with the image is 0.97.
    FastSAMParserConfig config;
    // The cell centre is 40.5 * 8 = 324: left is 324 - 303 = 21, top 324 - 314 = 10, right and
    // bottom 324 + 316 = 640. The top is near enough to the border to snap, the left is not.
    const auto mask = decodeFastSAM(fastsamOutputs({{40, 40, 37.875f, 39.25f, 39.5f, 39.5f, 0.9f, 1.0f}}, 80), fastsamLayout(), config);
    ASSERT_EQ(mask.size(), cv::Size(640, 640));
    // Background would be 255, so a count of zero means that the 21 columns left of the box are
    // covered too.
    EXPECT_EQ(cv::countNonZero(mask), 0);  // all instance 0
}

TEST(FastSAMDecodingErrors, RefusesWhatDoesNotFit) {
    FastSAMParserConfig config;
    auto layout = fastsamLayout();
    // Four distances, the score and two classes make 7, but the layer has 6.
    layout.numClasses = 2;  // 7 channels expected
    EXPECT_THROW(decodeFastSAM(fastsamOutputs(kCells), layout, config), std::runtime_error);
    layout = fastsamLayout();
    layout.yoloOutputs = {"output1_yolov8", "output2_yolov8"};
    EXPECT_THROW(decodeFastSAM(fastsamOutputs(kCells), layout, config), std::runtime_error);
    layout = fastsamLayout();
    layout.maskOutputs = {};  // the message's "mask" layers stand in
    EXPECT_NO_THROW(decodeFastSAM(fastsamOutputs(kCells), layout, config));
    layout.protosOutput = "protos";
    EXPECT_THROW(decodeFastSAM(fastsamOutputs(kCells), layout, config), std::runtime_error);
    // The layout is valid again, so the failures below come from the prompt: first points, then a
    // box that was never set.
    layout = fastsamLayout();
    config.prompt = Prompt::POINT;
    EXPECT_THROW(decodeFastSAM(fastsamOutputs(kCells), layout, config), std::runtime_error);
    config.prompt = Prompt::BOUNDING_BOX;
    EXPECT_THROW(decodeFastSAM(fastsamOutputs(kCells), layout, config), std::runtime_error);
    // Left and right are both 0, so the box is set but has no width.
    config.boundingBox = std::array<std::int32_t, 4>{0, 0, 0, 30};
    EXPECT_THROW(decodeFastSAM(fastsamOutputs(kCells), layout, config), std::runtime_error);
}
