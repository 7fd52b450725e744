// The depth filters on small hand-made depth images with hand-computed results, and the
// depth-confidence filter node on the host.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/nodes/sensors/DepthFilters.hpp"
#include "vantrel/nodes/sensors/ToFDepthConfidenceFilter.hpp"
#include "vantrel/pipeline/InputQueue.hpp"
#include "vantrel/pipeline/Pipeline.hpp"

namespace df = vnt::depthfilters;

namespace {

// The Mat only points into the vector, which is gone once the function returns, so clone() has to
// copy the values. They are given row by row, and there must be rows * cols of them, since OpenCV
// does not check the length.
cv::Mat depthOf(int rows, int cols, std::vector<std::uint16_t> values) {
    return cv::Mat(rows, cols, CV_16UC1, values.data()).clone();
}

// Lists the values in the row order that depthOf takes, so results can be compared with plain
// lists.
std::vector<std::uint16_t> valuesOf(const cv::Mat& m) {
    std::vector<std::uint16_t> out;
    for(int y = 0; y < m.rows; ++y)
        for(int x = 0; x < m.cols; ++x) out.push_back(m.at<std::uint16_t>(y, x));
    return out;
}

}  // namespace

TEST(DepthFilters, MedianReplicatesBordersAndRemovesASpike) {
    const cv::Mat grid = depthOf(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    // Corner window with replicated borders: 1 1 2 / 1 1 2 / 4 4 5 -> 2.
    EXPECT_EQ(df::median(grid, 3).at<std::uint16_t>(0, 0), 2);
    EXPECT_EQ(df::median(grid, 3).at<std::uint16_t>(1, 1), 5);
    // The ramp rises by 1 per column, so column 4 holds 5 around the spike. For kernel 5 the
    // window has five each of 3 and 4, then four remaining 5s at places 11 to 14; the median is
    // the 13th of 25 and stays 5.
    for(int kernel : {5, 7}) {
        cv::Mat ramp(9, 9, CV_16UC1);
        for(int y = 0; y < 9; ++y)
            for(int x = 0; x < 9; ++x) ramp.at<std::uint16_t>(y, x) = static_cast<std::uint16_t>(x + 1);
        ramp.at<std::uint16_t>(4, 4) = 1000;
        const cv::Mat out = df::median(ramp, kernel);
        EXPECT_EQ(out.at<std::uint16_t>(4, 4), 5) << kernel;  // the spike is gone
        // Repeating the border makes 15 of the 25 values in the corner window equal to 1. Padding
        // with zeros would give 0 here instead.
        EXPECT_EQ(out.at<std::uint16_t>(0, 0), 1) << kernel;  // a ramp stays a ramp
        EXPECT_EQ(out.at<std::uint16_t>(8, 8), 9) << kernel;
    }
    // An even kernel has no centre pixel, and the next call passes 8-bit data where 16-bit depth
    // is needed.
    EXPECT_THROW(df::median(grid, 4), std::invalid_argument);
    EXPECT_THROW(df::median(cv::Mat::zeros(2, 2, CV_8UC1), 3), std::invalid_argument);
}

TEST(DepthFilters, SpeckleRemovesSmallBlobsOfSimilarDepth) {
    // Zeros are holes and separate the blobs. The size limit of 3 is inclusive: the blob of three
    // 300s is removed, while the one of four 200s stays.
    const cv::Mat in = depthOf(4, 5, {100, 100, 0, 200, 200,  //
                                      0, 0, 0, 200, 200,      //
                                      0, 0, 0, 0, 0,          //
                                      300, 300, 300, 310, 0});
    // Blobs: {100,100} (2), {200 x4} (4), {300 x3} (3), {310} (1: differs by more than 2).
    EXPECT_EQ(valuesOf(df::speckle(in, 3, 2)), (std::vector<std::uint16_t>{0, 0, 0, 200, 200, 0, 0, 0, 200, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // With a threshold of 10 the bottom row is one blob of 4 and stays.
    EXPECT_EQ(valuesOf(df::speckle(in, 3, 10)).back(), 0);
    // Index 15 is the first value of the last row (3 * 5 + 0); the last value checked above is the
    // hole, which stays 0.
    EXPECT_EQ(valuesOf(df::speckle(in, 3, 10))[15], 300);
}

TEST(DepthFilters, SpatialSmoothsWithinStepsAndKeepsEdges) {
    df::SpatialParams p;
    // Radius 0 turns hole filling off, so this part shows smoothing alone.
    p.holeFillingRadius = 0;
    p.alpha = 0.5f;
    // The steps of 2 lie within delta and are averaged; the jump from 102 to 200 is beyond it and
    // stays sharp. Halves round up.
    p.delta = 3;
    // Forward: 101 (mean of 102 and 100), edge kept at 200, 201; backward: 200.5 -> 201, 100.5 -> 101.
    EXPECT_EQ(valuesOf(df::spatial(depthOf(1, 4, {100, 102, 200, 202}), p)), (std::vector<std::uint16_t>{101, 101, 201, 201}));
    p.alpha = 1.0f;  // no smoothing: only the holes change
    p.holeFillingRadius = 2;
    // Holes are filled from the left, at most 2 pixels deep: 100 reaches two of the three holes,
    // the third stays 0, and the 50 on the right fills nothing.
    EXPECT_EQ(valuesOf(df::spatial(depthOf(1, 5, {100, 0, 0, 0, 50}), p)), (std::vector<std::uint16_t>{100, 100, 100, 0, 50}));
    // Columns are smoothed too.
    p.alpha = 0.5f;
    p.holeFillingRadius = 0;
    // With a single column only the vertical pass can act: down gives 100, 101, then up turns
    // 100.5 into 101.
    EXPECT_EQ(valuesOf(df::spatial(depthOf(2, 1, {100, 102}), p)), (std::vector<std::uint16_t>{101, 101}));
}

TEST(DepthFilters, TemporalAveragesAndPersistsAsTheModeSays) {
    df::TemporalFilter filter;
    df::TemporalParams p;
    p.alpha = 0.5f;
    p.delta = 10;
    p.persistency = df::Persistency::VALID_2_IN_LAST_4;
    std::vector<std::uint16_t> got;
    // The count looks at the four frames before the current one. The third hole still has two
    // valid frames there and outputs 102; the fourth has only one and outputs 0. Held outputs do
    // not count as valid frames.
    for(std::uint16_t in : {100, 104, 0, 0, 0, 0, 500}) got.push_back(filter.apply(depthOf(1, 1, {in}), p).at<std::uint16_t>(0, 0));
    // 104 is within delta of 100: (104 + 100) / 2. Then the last valid output persists while
    // at least 2 of the last 4 frames were valid; a jump beyond delta is taken as it is.
    EXPECT_EQ(got, (std::vector<std::uint16_t>{100, 102, 102, 102, 102, 0, 500}));

    // The filter keeps its history between calls, so this part starts with a new one.
    df::TemporalFilter off;
    p.persistency = df::Persistency::OFF;
    // The result is not needed; the call only gives the filter a valid value that it could hold on
    // to.
    off.apply(depthOf(1, 1, {100}), p);
    EXPECT_EQ(off.apply(depthOf(1, 1, {0}), p).at<std::uint16_t>(0, 0), 0);
}

TEST(DepthFilters, DecimationPerMode) {
    // Two 2x2 blocks: {0, 10, 20, 30} and {7, 7, 7, 9}. Skipping takes the top left pixel even
    // when it is a hole. The other modes leave the 0 out: the median of 10, 20, 30 is 20, and the
    // mean is 60 / 3 = 20. In the second block 30 / 4 = 7.5 rounds to 8.
    const cv::Mat in = depthOf(2, 4, {0, 10, 7, 7, 20, 30, 7, 9});
    EXPECT_EQ(valuesOf(df::decimate(in, 2, df::DecimationMode::PIXEL_SKIPPING)), (std::vector<std::uint16_t>{0, 7}));
    EXPECT_EQ(valuesOf(df::decimate(in, 2, df::DecimationMode::NON_ZERO_MEDIAN)), (std::vector<std::uint16_t>{20, 7}));
    EXPECT_EQ(valuesOf(df::decimate(in, 2, df::DecimationMode::NON_ZERO_MEAN)), (std::vector<std::uint16_t>{20, 8}));
    // Incomplete blocks are dropped: 4 / 3 gives 1 column and 2 / 3 gives 0 rows, so the result is
    // empty rather than an error.
    EXPECT_EQ(df::decimate(in, 3, df::DecimationMode::NON_ZERO_MEAN).size(), cv::Size(1, 0));
    EXPECT_THROW(df::decimate(in, 0, df::DecimationMode::NON_ZERO_MEAN), std::invalid_argument);
}

TEST(DepthFilters, ConfidenceThresholdsTheAmplitude) {
    const cv::Mat depth = depthOf(1, 3, {1000, 2000, 3000});
    cv::Mat amplitude8 = (cv::Mat_<std::uint8_t>(1, 3) << 255, 10, 26);
    // 10/255 = 0.039 and 26/255 = 0.102 against 0.1; confidence scaled by 65535/255 = 257.
    auto result = df::confidence(depth, amplitude8, 0.1f);
    EXPECT_EQ(valuesOf(result.filteredDepth), (std::vector<std::uint16_t>{1000, 0, 3000}));
    // The confidence is kept for the pixel whose depth was removed as well: 10 * 257 = 2570.
    EXPECT_EQ(valuesOf(result.confidence), (std::vector<std::uint16_t>{65535, 2570, 6682}));
    // 16-bit amplitudes are measured against 65535, so 32768 is just above 0.5 and passes.
    const cv::Mat amplitude16 = depthOf(1, 3, {65535, 0, 32768});
    EXPECT_EQ(valuesOf(df::confidence(depth, amplitude16, 0.5f).filteredDepth), (std::vector<std::uint16_t>{1000, 0, 3000}));
    // Depth and amplitude must have the same size; here 3 columns meet 2.
    EXPECT_THROW(df::confidence(depth, depthOf(1, 2, {1, 2}), 0.1f), std::invalid_argument);
}

namespace {

// The sequence number is what the node pairs depth and amplitude by, so the caller chooses it.
std::shared_ptr<vnt::ImgFrame> frameOf(const cv::Mat& m, vnt::ImgFrame::Type type, std::int64_t seq) {
    auto f = std::make_shared<vnt::ImgFrame>();
    f->setCvFrame(m, type);
    f->setSequenceNum(seq);
    return f;
}

// Waits up to 5 seconds. A timeout is recorded as a failure but does not end the test, and a
// message of another type comes back as null.
std::shared_ptr<vnt::ImgFrame> nextFrame(vnt::MessageQueue& queue) {
    bool timedOut = false;
    auto message = queue.get(std::chrono::milliseconds(5000), timedOut);
    EXPECT_FALSE(timedOut);
    return std::dynamic_pointer_cast<vnt::ImgFrame>(message);
}

}  // namespace

TEST(ToFDepthConfidenceFilterNode, PairsFramesBySequenceAndAppliesTheCurrentThreshold) {
    vnt::Pipeline pipeline(false);
    auto filter = pipeline.create<vnt::node::ToFDepthConfidenceFilter>();
    EXPECT_TRUE(filter->runOnHost());
    filter->build(vnt::ImageFiltersPresetMode::TOF_LOW_RANGE);
    // The preset sets the threshold that the first pair is measured with: at 0.2 the amplitude 40
    // (0.157) drops its depth and 60 (0.235) keeps it.
    EXPECT_FLOAT_EQ(filter->initialConfig->confidenceThreshold, 0.2f);
    auto depthIn = filter->depth.createInputQueue(4, true);
    auto amplitudeIn = filter->amplitude.createInputQueue(4, true);
    auto depthOut = filter->filteredDepth.createOutputQueue(4, true);
    auto confidenceOut = filter->confidence.createOutputQueue(4, true);
    pipeline.start();
    const cv::Mat depth = depthOf(1, 3, {1000, 2000, 3000});
    const cv::Mat amplitude = (cv::Mat_<std::uint8_t>(1, 3) << 255, 40, 60);  // 0.157 and 0.235
    depthIn->send(frameOf(depth, vnt::ImgFrame::Type::RAW16, 1));             // no partner: dropped
    depthIn->send(frameOf(depth, vnt::ImgFrame::Type::RAW16, 2));
    amplitudeIn->send(frameOf(amplitude, vnt::ImgFrame::Type::RAW8, 2));
    auto out = nextFrame(*depthOut);
    ASSERT_TRUE(out);
    // The first output already carries number 2, so the lone depth frame 1 neither produced an
    // output nor was paired with amplitude 2.
    EXPECT_EQ(out->getSequenceNum(), 2);
    EXPECT_EQ(out->getType(), vnt::ImgFrame::Type::RAW16);
    EXPECT_EQ(valuesOf(out->getFrame(true)), (std::vector<std::uint16_t>{1000, 0, 3000}));
    // The 8-bit amplitudes are widened by 257: 40 gives 10280 and 60 gives 15420.
    EXPECT_EQ(valuesOf(nextFrame(*confidenceOut)->getFrame(true)), (std::vector<std::uint16_t>{65535, 10280, 15420}));

    // Straight into the node's configuration input, so it is there before the next pair: each input queue
    // forwards on a thread of its own, in no order across queues.
    auto config = std::make_shared<vnt::ToFDepthConfidenceFilterConfig>();
    config->confidenceThreshold = 0.5f;
    filter->inputConfig.send(config);
    depthIn->send(frameOf(depth, vnt::ImgFrame::Type::RAW16, 3));
    amplitudeIn->send(frameOf(amplitude, vnt::ImgFrame::Type::RAW8, 3));
    // At 0.5 only the full amplitude of 255 still passes; the third depth, kept before at 0.235,
    // is now removed.
    EXPECT_EQ(valuesOf(nextFrame(*depthOut)->getFrame(true)), (std::vector<std::uint16_t>{1000, 0, 0}));
    pipeline.stop();
}
