// XFeat decoding, matching and pairing on hand-made network outputs.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <tuple>
#include <vector>

#include <xtensor/xarray.hpp>

#include "vantrel/nodes/beta/XFeatDecoding.hpp"

using namespace vnt;
using namespace vnt::beta::parsing;
using Order = TensorInfo::StorageOrder;

namespace {

struct HotPixel {
    std::size_t x, y;
    float logit;
};

// An input of 16 x 8 pixels: keypoint logits of 2 x 1 cells, a 2 x 1 reliability map of ones
// and a 2-channel feature map with cells (3, 4) and (0, 2). Logits not named are 0.
NNData xfeatData(const std::vector<HotPixel>& hot, std::size_t logitChannels = 65) {
    xt::xarray<float> logits = xt::zeros<float>({std::size_t{1}, logitChannels, std::size_t{1}, std::size_t{2}});
    for(const auto& p : hot) logits(0, (p.y % 8) * 8 + p.x % 8, p.y / 8, p.x / 8) = p.logit;
    xt::xarray<float> reliability = xt::ones<float>({1, 1, 1, 2});
    xt::xarray<float> feats = {{{{3.0f, 0.0f}}, {{4.0f, 2.0f}}}};
    NNData data;
    data.addTensor<float>("feats", feats, TensorInfo::DataType::FP32, Order::NCHW);
    data.addTensor<float>("keypoints", logits, TensorInfo::DataType::FP32, Order::NCHW);
    data.addTensor<float>("heatmaps", reliability, TensorInfo::DataType::FP32, Order::NCHW);
    return data;
}

XFeatSettings smallInput(std::uint32_t originalWidth, std::uint32_t originalHeight, std::int32_t maxKeypoints = 4096) {
    XFeatSettings s;
    s.inputSize = {16, 8};
    s.originalSize = XFeatSize{originalWidth, originalHeight};
    s.maxKeypoints = maxKeypoints;
    return s;
}

XFeatFrame frameOf(std::vector<Point2f> positions, std::vector<float> descriptors, std::size_t size = 2) {
    XFeatFrame f;
    f.hasCandidates = true;
    f.scores.assign(positions.size(), 1.0f);
    f.positions = std::move(positions);
    f.descriptorSize = size;
    f.descriptors = std::move(descriptors);
    return f;
}

}  // namespace

TEST(XFeatDecoding, OneKeypointComputedByHand) {
    // Pixel (5, 3) is channel 29 of cell 0; cell 1 (all logits 0) has 1/65 everywhere, below the threshold.
    const XFeatFrame frame = decodeXFeat(xfeatData({{5, 3, 10.0f}}), smallInput(32, 16), "XFeatMonoParser");
    ASSERT_TRUE(frame.hasCandidates);
    ASSERT_EQ(frame.positions.size(), 1u);
    EXPECT_FLOAT_EQ(frame.positions[0].x, 10.0f);
    EXPECT_FLOAT_EQ(frame.positions[0].y, 6.0f);
    // Heat e^10 / (e^10 + 64); the reliability sample at row 3/7 - 1/2 = -1/14 keeps 13/14 of row 0.
    const double heat = std::exp(10.0) / (std::exp(10.0) + 64.0);
    EXPECT_NEAR(frame.scores[0], heat * 13.0 / 14.0, 1e-5);
    // Column 5 * 2/15 - 1/2 = 1/6: 5/6 of the unit cell (0.6, 0.8) and 1/6 of (0, 1), then unit length.
    ASSERT_EQ(frame.descriptorSize, 2u);
    const double dx = 0.5, dy = 5.0 / 6.0 * 0.8 + 1.0 / 6.0, length = std::hypot(dx, dy);
    EXPECT_NEAR(frame.descriptors[0], dx / length, 1e-5);
    EXPECT_NEAR(frame.descriptors[1], dy / length, 1e-5);
}

TEST(XFeatDecoding, CandidatesSuppressionOrderAndLimit) {
    // Cell 0: a plateau of two equal peaks at (1, 1) and (2, 1), a weaker neighbour at (3, 1)
    // (suppressed) and (6, 6) below the detection threshold. Cell 1: a strong peak at (12, 4).
    const NNData data = xfeatData({{1, 1, 5.0f}, {2, 1, 5.0f}, {3, 1, 4.0f}, {6, 6, 2.0f}, {12, 4, 8.0f}});
    const XFeatFrame all = decodeXFeat(data, smallInput(16, 8), "XFeatMonoParser");
    std::vector<std::pair<float, float>> positions;
    for(const auto& p : all.positions) positions.emplace_back(p.x, p.y);
    // The plateau's pixels differ only in their reliability sample, larger at column 2.
    EXPECT_EQ(positions, (std::vector<std::pair<float, float>>{{12, 4}, {2, 1}, {1, 1}}));
    for(std::size_t k = 1; k < all.scores.size(); ++k) EXPECT_GT(all.scores[k - 1], all.scores[k]);
    EXPECT_GT(all.scores.back(), 0.0f);

    const XFeatFrame two = decodeXFeat(data, smallInput(16, 8, 2), "XFeatMonoParser");
    ASSERT_EQ(two.positions.size(), 2u);
    EXPECT_EQ(two.positions[1].x, 2.0f);
    EXPECT_EQ(two.descriptors.size(), 4u);

    const XFeatFrame none = decodeXFeat(xfeatData({}), smallInput(16, 8), "XFeatMonoParser");
    EXPECT_FALSE(none.hasCandidates);
    EXPECT_TRUE(none.positions.empty());
}

TEST(XFeatDecoding, RefusesWhatDoesNotFit) {
    const NNData data = xfeatData({{5, 3, 10.0f}});
    const std::string parser = "XFeatMonoParser";
    EXPECT_THROW(decodeXFeat(data, smallInput(16, 8, 0), parser), std::invalid_argument);
    XFeatSettings noOriginal = smallInput(16, 8);
    noOriginal.originalSize.reset();
    EXPECT_THROW(decodeXFeat(data, noOriginal, parser), std::invalid_argument);
    XFeatSettings wrongInput = smallInput(16, 8);
    wrongInput.inputSize = {32, 8};
    EXPECT_THROW(decodeXFeat(data, wrongInput, parser), std::runtime_error);
    XFeatSettings missing = smallInput(16, 8);
    missing.outputLayerHeatmaps = "heat";
    EXPECT_THROW(decodeXFeat(data, missing, parser), std::runtime_error);
    EXPECT_THROW(decodeXFeat(xfeatData({}, 63), smallInput(16, 8), parser), std::runtime_error);

    NNData batch = xfeatData({});
    batch.tensors.clear();
    batch.addTensor<float>("feats", xt::xarray<float>(xt::zeros<float>({2, 2, 1, 2})), TensorInfo::DataType::FP32, Order::NCHW);
    batch.addTensor<float>("keypoints", xt::xarray<float>(xt::zeros<float>({1, 65, 1, 2})), TensorInfo::DataType::FP32, Order::NCHW);
    batch.addTensor<float>("heatmaps", xt::xarray<float>(xt::zeros<float>({1, 2, 1, 2})), TensorInfo::DataType::FP32, Order::NCHW);
    EXPECT_THROW(decodeXFeat(batch, smallInput(16, 8), parser), std::runtime_error);
}

TEST(XFeatMatching, MutualNearestNeighboursInReferenceOrder) {
    const float h = std::sqrt(0.5f);
    // Reference A (1, 0), B (0, 1), C (h, h); other X (0, 1), Y (1, 0). C is as close to X as to Y and
    // picks X (the lower index), but X's nearest is B: C has no match.
    const XFeatFrame reference = frameOf({{1, 1}, {2, 2}, {3, 3}}, {1, 0, 0, 1, h, h});
    const XFeatFrame other = frameOf({{10, 10}, {20, 20}}, {0, 1, 1, 0});
    EXPECT_EQ(matchXFeat(reference, other), (std::vector<std::pair<std::size_t, std::size_t>>{{0, 1}, {1, 0}}));

    TrackedFeatures out;
    appendMatches(out, reference, other);
    const auto features = out.trackedFeatures.toVector();
    ASSERT_EQ(features.size(), 4u);
    const std::vector<std::tuple<float, std::uint32_t, std::uint32_t>> expected{{1, 0, 0}, {20, 0, 1}, {2, 1, 0}, {10, 1, 1}};
    for(std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(features[k].position.x, std::get<0>(expected[k])) << k;
        EXPECT_EQ(features[k].id, std::get<1>(expected[k])) << k;
        EXPECT_EQ(features[k].age, std::get<2>(expected[k])) << k;
    }
    EXPECT_TRUE(matchXFeat(reference, frameOf({}, {})).empty());
    EXPECT_THROW(matchXFeat(reference, frameOf({{1, 1}}, {1, 0, 0}, 3)), std::invalid_argument);
}

TEST(XFeatMatching, ReferenceFollowsTheTrigger) {
    XFeatReferenceMatcher matcher;
    const XFeatFrame a = frameOf({{1, 1}}, {1, 0});
    const XFeatFrame b = frameOf({{5, 5}}, {1, 0});
    XFeatFrame blank;
    NNData source;
    source.setSequenceNum(7);

    // No reference: empty, and no trigger keeps it so.
    EXPECT_TRUE(matcher.process(source, a)->trackedFeatures.empty());
    matcher.trigger();
    // A frame without candidates leaves the trigger pending.
    EXPECT_TRUE(matcher.process(source, blank)->trackedFeatures.empty());
    EXPECT_TRUE(matcher.triggerPending());
    // The triggered frame still yields its own (empty) message, then becomes the reference.
    const auto first = matcher.process(source, a);
    EXPECT_TRUE(first->trackedFeatures.empty());
    EXPECT_EQ(first->getSequenceNum(), 7);
    EXPECT_FALSE(matcher.triggerPending());
    EXPECT_TRUE(matcher.hasReference());
    // Later frames match against it.
    const auto matched = matcher.process(source, b);
    ASSERT_EQ(matched->trackedFeatures.size(), 2u);
    EXPECT_EQ(matched->trackedFeatures.at(0).position.x, 1.0f);
    EXPECT_EQ(matched->trackedFeatures.at(1).position.x, 5.0f);
    // A new trigger swaps the reference after this frame's message.
    matcher.trigger();
    EXPECT_EQ(matcher.process(source, b)->trackedFeatures.at(0).position.x, 1.0f);
    EXPECT_EQ(matcher.process(source, a)->trackedFeatures.at(0).position.x, 5.0f);
}

TEST(XFeatMatching, StereoPairStampsAndSequence) {
    NNData referenceSource, targetSource;
    referenceSource.setSequenceNum(3);
    referenceSource.setTimestamp(Buffer::SteadyTimePoint(std::chrono::milliseconds(10)));
    targetSource.setSequenceNum(9);
    targetSource.setTimestamp(Buffer::SteadyTimePoint(std::chrono::milliseconds(12)));
    const XFeatFrame a = frameOf({{1, 1}}, {1, 0});
    XFeatFrame blank;

    const auto matched = matchStereoPair(referenceSource, a, targetSource, a);
    EXPECT_EQ(matched->trackedFeatures.size(), 2u);
    EXPECT_EQ(matched->getSequenceNum(), 3);
    EXPECT_EQ(matched->getTimestamp(), targetSource.getTimestamp());
    const auto noReference = matchStereoPair(referenceSource, blank, targetSource, blank);
    EXPECT_TRUE(noReference->trackedFeatures.empty());
    EXPECT_EQ(noReference->getTimestamp(), referenceSource.getTimestamp());
    const auto noTarget = matchStereoPair(referenceSource, a, targetSource, blank);
    EXPECT_TRUE(noTarget->trackedFeatures.empty());
    EXPECT_EQ(noTarget->getTimestamp(), targetSource.getTimestamp());
    EXPECT_EQ(noTarget->getSequenceNum(), 3);
}

TEST(XFeatMatching, PairingMonitorMeasuresAgainstTheFramePeriod) {
    using ms = std::chrono::milliseconds;
    auto at = [](int t) { return Buffer::SteadyTimePoint(ms(t)); };
    StereoPairingMonitor monitor;
    EXPECT_FALSE(monitor.check(at(0), at(100)));  // no period known yet
    EXPECT_FALSE(monitor.check(at(33), at(34)));
    EXPECT_TRUE(monitor.check(at(66), at(20)));
    EXPECT_TRUE(monitor.check(at(99), at(140)));
    EXPECT_FALSE(monitor.check(at(132), at(132 + 33)));  // exactly one period is still in step
}
