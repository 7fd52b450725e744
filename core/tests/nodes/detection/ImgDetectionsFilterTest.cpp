// Detection filtering rounds on hand-made detections, and the node on the host.
#include <gtest/gtest.h>

#include "TestSupport.hpp"

#include <chrono>
#include <thread>

#include <opencv2/core.hpp>

#include "vantrel/nodes/detection/ImgDetectionsFilter.hpp"
#include "vantrel/pipeline/InputQueue.hpp"
#include "vantrel/pipeline/Pipeline.hpp"

using namespace vnt;

namespace {

// Takes the top-left corner in pixels; the false marks the coordinates as not normalized. The box
// stored is described by its centre, so (10, 10, 20, 20) has its centre at (20, 20).
ImgDetection pixelBox(float x, float y, float w, float h, float confidence, std::uint32_t label) {
    return ImgDetection(RotatedRect(Rect(x, y, w, h, false)), confidence, label);
}

// The 100x100 transformation gives the frame in which the pixel boxes are placed. The timestamp is
// a plain offset in milliseconds, which lets a test decide which of several inputs is the newest.
std::shared_ptr<ImgDetections> message(std::vector<ImgDetection> detections, std::int64_t seq = 0, int tsMs = 0) {
    auto m = std::make_shared<ImgDetections>();
    m->detections = detections;
    m->setTransformation(ImgTransformation(100, 100));
    m->setSequenceNum(seq);
    m->setTimestamp(Buffer::SteadyTimePoint(std::chrono::milliseconds(tsMs)));
    return m;
}

// The tests give every box of a round its own confidence, so this list shows both which boxes
// survived and in what order.
std::vector<float> confidences(const ImgDetections& m) {
    std::vector<float> out;
    for(const auto& d : m.detections) out.push_back(d.confidence);
    return out;
}

}  // namespace

TEST(DetectionFilter, LabelsConfidenceAndGeometry) {
    // The areas are 100, 150, 100 and 400. The last box reaches from 90 to 110 and so leaves the
    // 100x100 frame.
    const auto input = message({pixelBox(0, 0, 10, 10, 0.9f, 1), pixelBox(0, 0, 30, 5, 0.5f, 2), pixelBox(50, 50, 10, 10, 0.2f, 1),
                                pixelBox(90, 90, 20, 20, 0.8f, 3)});
    ImgDetectionsFilterConfig config;
    // Stays set for the next steps, so the 0.8 box is missing from all of them until the list is
    // reset.
    config.labelsToReject = std::vector<std::uint32_t>{3};
    EXPECT_EQ(confidences(*detectionfilter::filterRound({input}, config, std::nullopt)), (std::vector<float>{0.9f, 0.5f, 0.2f}));
    config.setConfidenceRange(0.3f, 1.0f);
    EXPECT_EQ(confidences(*detectionfilter::filterRound({input}, config, std::nullopt)), (std::vector<float>{0.9f, 0.5f}));
    config.setWidthRange(20.0f);  // only the 30 x 5 box
    EXPECT_EQ(confidences(*detectionfilter::filterRound({input}, config, std::nullopt)), (std::vector<float>{0.5f}));
    // Called without arguments, the setter removes both limits. The confidence range from above
    // still applies, so the 0.2 box stays out although its area of 100 would pass.
    config.setWidthRange();
    config.setSizeRange(0.0f, 120.0f);  // areas 100 and 150
    EXPECT_EQ(confidences(*detectionfilter::filterRound({input}, config, std::nullopt)), (std::vector<float>{0.9f}));
    config.setSizeRange();
    // An empty list is not the same as no list: it names no label to keep, so nothing passes. Only
    // reset() turns the filter off.
    config.labelsToKeep = std::vector<std::uint32_t>{};
    EXPECT_TRUE(detectionfilter::filterRound({input}, config, std::nullopt)->detections.empty());
    config.labelsToKeep.reset();
    config.labelsToReject.reset();
    config.setConfidenceRange();
    // With the label and confidence limits gone, only the region can drop the 0.8 box. The box
    // from 50 to 60 ends exactly on the edge and stays, so the border counts as inside.
    config.regionOfInterest = Rect(0, 0, 60, 60);  // the box at (90, 90) has corners outside
    EXPECT_EQ(confidences(*detectionfilter::filterRound({input}, config, std::nullopt)), (std::vector<float>{0.9f, 0.5f, 0.2f}));
    // The setter accepts a minimum above the maximum; the contradiction is reported when a round
    // is filtered.
    config.setWidthRange(5.0f, 1.0f);
    EXPECT_THROW(detectionfilter::filterRound({input}, config, std::nullopt), std::invalid_argument);
}

TEST(DetectionFilter, SortCapAndRenumberedMask) {
    // Three identical boxes with the same label in one input. All three survive below when no cap
    // is set, because duplicates are merged only between different inputs.
    auto input = message({pixelBox(0, 0, 10, 10, 0.3f, 1), pixelBox(0, 0, 10, 10, 0.9f, 1), pixelBox(0, 0, 10, 10, 0.6f, 1)});
    cv::Mat mask(2, 3, CV_8UC1);
    // A mask pixel holds the index of its detection in the message, and 255 marks background.
    mask.at<std::uint8_t>(0, 0) = 0;
    mask.at<std::uint8_t>(0, 1) = 1;
    mask.at<std::uint8_t>(0, 2) = 2;
    mask.at<std::uint8_t>(1, 0) = 255;
    mask.at<std::uint8_t>(1, 1) = 255;
    mask.at<std::uint8_t>(1, 2) = 255;
    input->setCvSegmentationMask(mask);
    ImgDetectionsFilterConfig config;
    // Dropping the 0.3 box moves the others up: index 1 becomes 0 and index 2 becomes 1. The mask
    // has to follow, and the pixel of the dropped box turns into 255; otherwise it would point at
    // the wrong detection.
    config.maxDetections = 2;  // the two most confident, in their order
    const auto capped = detectionfilter::filterRound({input}, config, std::nullopt);
    EXPECT_EQ(confidences(*capped), (std::vector<float>{0.9f, 0.6f}));
    const auto renumbered = capped->getCvSegmentationMask();
    ASSERT_TRUE(renumbered.has_value());
    EXPECT_EQ(renumbered->at<std::uint8_t>(0, 0), 255);
    EXPECT_EQ(renumbered->at<std::uint8_t>(0, 1), 0);
    EXPECT_EQ(renumbered->at<std::uint8_t>(0, 2), 1);
    config.sortByConfidence = true;
    config.maxDetections.reset();
    EXPECT_EQ(confidences(*detectionfilter::filterRound({input}, config, std::nullopt)), (std::vector<float>{0.9f, 0.6f, 0.3f}));
    // Zero is a real limit and gives an empty message. Only an unset value means no cap.
    config.maxDetections = 0;
    EXPECT_TRUE(detectionfilter::filterRound({input}, config, std::nullopt)->detections.empty());
}

TEST(DetectionFilter, DuplicatesBetweenInputs) {
    const auto a = message({pixelBox(10, 10, 20, 20, 0.6f, 1), pixelBox(60, 60, 10, 10, 0.5f, 2)}, 1, 10);
    // The second box has exactly the place of the 0.6 box in the other input but a different
    // label, so it must not count as its duplicate.
    const auto b = message({pixelBox(12, 10, 20, 20, 0.8f, 1), pixelBox(10, 10, 20, 20, 0.7f, 2)}, 2, 20);
    ImgDetectionsFilterConfig config;
    const auto nms = detectionfilter::filterRound({a, b}, config, std::nullopt);
    // The label-1 pair overlaps (IoU 0.82): the more confident one stays; label 2 boxes are apart.
    EXPECT_EQ(confidences(*nms), (std::vector<float>{0.5f, 0.8f, 0.7f}));
    EXPECT_EQ(nms->getSequenceNum(), 2);  // the newest host timestamp
    config.overlapMode = ImgDetectionsFilterConfig::OverlapMode::AVERAGE;
    const auto averaged = detectionfilter::filterRound({a, b}, config, std::nullopt);
    ASSERT_EQ(averaged->detections.size(), 3u);
    // The merged box is the mean weighted by confidence: centres 20 and 22 with weights 0.6 and
    // 0.8 give 29.6 / 1.4 = 21.14, nearer to the more confident one.
    EXPECT_NEAR(averaged->detections[1].getBoundingBox().center.x, (0.6 * 20 + 0.8 * 22) / 1.4, 1e-3);
    config.overlapMode = ImgDetectionsFilterConfig::OverlapMode::OFF;
    // With the overlap step off, both boxes of the overlapping pair stay, giving 2 + 2.
    EXPECT_EQ(detectionfilter::filterRound({a, b}, config, std::nullopt)->detections.size(), 4u);
}

TEST(ImgDetectionsFilterNode, FiltersRoundsOnTheHost) {
    Pipeline pipeline(false);
    auto filter = pipeline.create<node::ImgDetectionsFilter>();
    EXPECT_TRUE(filter->runOnHost());
    // Only a minimum is given, and it is set before the start so that it already holds for the
    // first round.
    filter->initialConfig->setConfidenceRange(0.5f);
    auto in = filter->inputs["cam"].createInputQueue(4, true);
    auto config = filter->inputConfig.createInputQueue(4, true);
    auto out = filter->out.createOutputQueue();
    pipeline.start();
    in->send(message({pixelBox(0, 0, 10, 10, 0.9f, 1), pixelBox(0, 0, 10, 10, 0.2f, 1)}));
    const auto first = vnt::testing::nextWithin<ImgDetections>(*out);
    ASSERT_TRUE(first);
    EXPECT_EQ(confidences(*first), (std::vector<float>{0.9f}));
    // The message replaces the whole configuration and does not add to it. Its confidence range is
    // back at the default, which is why the 0.2 box can pass later.
    auto replacement = std::make_shared<ImgDetectionsFilterConfig>();
    replacement->labelsToKeep = std::vector<std::uint32_t>{7};
    config->send(replacement);
    // The two input queues are independent: the configuration arrives with one of the next rounds.
    std::vector<float> kept;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Each pass sends one message and takes one result, so the queues do not fill up. The old
    // configuration gives {0.9} and the new one {0.2}; any other list would mean a mixture of the
    // two and ends the test.
    while(std::chrono::steady_clock::now() < deadline && kept != std::vector<float>{0.2f}) {
        in->send(message({pixelBox(0, 0, 10, 10, 0.9f, 1), pixelBox(0, 0, 10, 10, 0.2f, 7)}));
        const auto next = vnt::testing::nextWithin<ImgDetections>(*out);
        ASSERT_TRUE(next);
        kept = confidences(*next);
        if(kept == std::vector<float>{0.2f}) break;
        ASSERT_EQ(kept, (std::vector<float>{0.9f}));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Fails if the time ran out while the old configuration was still in use.
    EXPECT_EQ(kept, (std::vector<float>{0.2f}));
    pipeline.stop();
}

TEST(ImgDetectionsFilterNode, RefusesUnmatchedSourceMasksAndBadConfigurationsAtStart) {
    {
        // The inner scope destroys this pipeline before the second one is built.
        Pipeline pipeline(false);
        auto filter = pipeline.create<node::ImgDetectionsFilter>();
        filter->inputs["a"].createInputQueue();
        // The mask is linked under a name that no detection input has, so there would be no boxes
        // to apply it to. The error names the key to make the wrong link easy to find.
        filter->inputSourceMasks["b"].createInputQueue();
        EXPECT_TRUE(filter->runOnHost());
        vnt::testing::expectError([&] { pipeline.start(); }, {"inputSourceMasks['b'] is linked but inputs['b'] is not"});
    }
    Pipeline pipeline(false);
    auto filter = pipeline.create<node::ImgDetectionsFilter>();
    filter->inputs["a"].createInputQueue();
    // Written straight into the field, so no setter can object; the value has to be checked when
    // the pipeline starts.
    filter->initialConfig->overlapIouThreshold = -1.0f;
    vnt::testing::expectError([&] { pipeline.start(); }, {"overlapIouThreshold"});
}

// A 100x100 output; `visible` marks the shown part of a mask of `size` x `size` (scaled to the output).
cv::Mat sourceMask(int size, cv::Rect visible) {
    cv::Mat mask(size, size, CV_8UC1, cv::Scalar(0));
    // The visible part is given in output coordinates and scaled to the mask: at size 50, a strip
    // of 10x100 becomes 5x50. The results are cut to whole pixels, so the sizes used should divide
    // evenly.
    const double s = size / 100.0;
    mask(cv::Rect(static_cast<int>(visible.x * s), static_cast<int>(visible.y * s), static_cast<int>(visible.width * s),
                  static_cast<int>(visible.height * s)))
        .setTo(255);
    return mask;
}

class SourceMaskScale : public ::testing::TestWithParam<int> {};

TEST_P(SourceMaskScale, BoxesWithoutVisiblePixelsAreDropped) {
    // The first and third boxes lie within columns 0 to 10 and the second starts at column 50, so
    // only the second has no visible pixel under the strip.
    const auto input = message({pixelBox(0, 0, 10, 10, 0.9f, 1), pixelBox(50, 50, 10, 10, 0.5f, 1), pixelBox(0, 90, 10, 10, 0.4f, 2)});
    const cv::Mat mask = sourceMask(GetParam(), cv::Rect(0, 0, 10, 100));  // the left tenth
    const ImgDetectionsFilterConfig config;
    // There is one mask for each input, in the same order.
    EXPECT_EQ(confidences(*detectionfilter::filterRound({input}, config, std::nullopt, {mask})), (std::vector<float>{0.9f, 0.4f}));
    // An empty matrix stands for an input without a mask, so all of its boxes count as visible and
    // none is dropped.
    EXPECT_EQ(confidences(*detectionfilter::filterRound({input}, config, std::nullopt, {cv::Mat()})), (std::vector<float>{0.9f, 0.5f, 0.4f}));
}

// The second size is half the output, which checks that boxes are scaled to the mask before their
// pixels are looked up. Both sizes must keep the same boxes.
INSTANTIATE_TEST_SUITE_P(DetectionFilter, SourceMaskScale, ::testing::Values(100, 50));

TEST(DetectionFilter, VisibleFractionLeadsDuplicatesAndWeighsAverages) {
    const auto a = message({pixelBox(10, 10, 20, 20, 0.9f, 1)});
    const auto b = message({pixelBox(12, 10, 20, 20, 0.6f, 1)});
    // Only rows 0 to 19 are visible, while a's box covers rows 10 to 29, so 10 of its 20 rows
    // count and its fraction is 0.5.
    const cv::Mat half = sourceMask(100, cv::Rect(0, 0, 100, 20));  // the top half of a's box
    const cv::Mat all = sourceMask(100, cv::Rect(0, 0, 100, 100));
    ImgDetectionsFilterConfig config;
    EXPECT_EQ(confidences(*detectionfilter::filterRound({a, b}, config, std::nullopt)), (std::vector<float>{0.9f}));
    // The ranking uses confidence times visible fraction: 0.9 * 0.5 = 0.45 loses to 0.6 * 1, which
    // reverses the result without masks. The survivor still reports its own confidence of 0.6.
    EXPECT_EQ(confidences(*detectionfilter::filterRound({a, b}, config, std::nullopt, {half, all})), (std::vector<float>{0.6f}));
    config.overlapMode = ImgDetectionsFilterConfig::OverlapMode::AVERAGE;
    const auto averaged = detectionfilter::filterRound({a, b}, config, std::nullopt, {half, all});
    ASSERT_EQ(averaged->detections.size(), 1u);
    // Weights 0.9 * 0.5 and 0.6 * 1: centre x (0.45 * 20 + 0.6 * 22) / 1.05.
    const auto box = averaged->detections[0].getBoundingBox();
    EXPECT_NEAR(box.center.x, (0.45 * 20 + 0.6 * 22) / 1.05, 1e-4);
    // Both boxes have their centre at y = 20. Hiding the lower half of a's box changes its weight
    // but does not trim the box, so the average stays at 20.
    EXPECT_NEAR(box.center.y, 20.0, 1e-4);
}
