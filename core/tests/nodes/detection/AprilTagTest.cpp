// AprilTag detection through the apriltag library on rendered tags, and the node
// in a host pipeline and on an emulated device.
#include <gtest/gtest.h>

#include "GuardedMemory.hpp"
#include "TestSupport.hpp"

#include <opencv2/core.hpp>
#include <vector>

#include "vantrel/device/Device.hpp"
#include "vantrel/device/DeviceDiscovery.hpp"
#include "vantrel/device/EmulatedDevice.hpp"
#include "vantrel/nodes/detection/AprilTag.hpp"
#include "vantrel/pipeline/InputQueue.hpp"
#include "vantrel/pipeline/Pipeline.hpp"

using namespace vnt;
using Family = AprilTagConfig::Family;

namespace {

// A tag of 10 px cells placed at (x, y) of a white 320 x 240 image.
cv::Mat scene(Family family, int id, int x, int y) {
    // The matrix takes rows before columns. White all around the tag gives its dark border the
    // contrast that the detector needs to find the outline.
    cv::Mat image(240, 320, CV_8UC1, cv::Scalar(255));
    const cv::Mat tag = apriltag::render(family, id, 10);
    // The region is a view into the image, so the copy writes straight into it. The tag must fit
    // completely at (x, y), because OpenCV throws for a region that leaves the image.
    tag.copyTo(image(cv::Rect(x, y, tag.cols, tag.rows)));
    return image;
}

}  // namespace

TEST(AprilTagDetection, FindsARenderedTagWithItsCorners) {
    AprilTagConfig config;
    // Detection runs at full resolution, which keeps the corner positions accurate enough for the
    // tolerance of 2 px.
    config.quadDecimate = 1;
    const auto tags = apriltag::detect(scene(Family::TAG_36H11, 7, 40, 30), config);
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].id, 7);
    // The tag is rendered without noise, so its code has to be read without a single corrected
    // bit.
    EXPECT_EQ(tags[0].hamming, 0);
    EXPECT_GT(tags[0].decisionMargin, 0.0f);
    // The black border starts one white cell inside the rendered image.
    EXPECT_NEAR(tags[0].topLeft.x, 40 + 20, 2.0);
    EXPECT_NEAR(tags[0].topLeft.y, 30 + 20, 2.0);
    // Image y grows downwards. These two checks fix the naming of the corners for an upright tag,
    // so a rotated or mirrored order would fail.
    EXPECT_LT(tags[0].topLeft.x, tags[0].topRight.x);
    EXPECT_LT(tags[0].topLeft.y, tags[0].bottomLeft.y);
}

// The detector reads a continuous image where it is: at every width it stays inside one whose last row ends at
// a guard page (decimated or not).
TEST(AprilTagDetection, ReadsNothingPastTheLastRow) {
    std::vector<int> widths;
    // Consecutive widths from 1 to 40 cover every remainder that code working on blocks of 8, 16
    // or 32 pixels can leave at the end of a row.
    for(int w = 1; w <= 40; ++w) widths.push_back(w);
    for(const int w : {130, 161, 322}) widths.push_back(w);
    for(const int decimate : {1, 2}) {
        AprilTagConfig config;
        config.quadDecimate = decimate;
        for(const int width : widths) {
            // An odd height leaves a single row over when the image is halved, which is where a
            // decimating loop could step too far.
            const int height = 17;
            // Exactly width * height bytes, so the rows have no padding and the last pixel is the
            // last usable byte. The matrix below only borrows this memory, so the buffer has to
            // outlive it.
            const vnt::testing::GuardedBytes bytes(static_cast<std::size_t>(width) * height);
            cv::Mat image(height, width, CV_8UC1, bytes.data());
            cv::randu(image, 0, 256);
            // What is found in the noise does not matter. A read beyond the end would hit the
            // guard page and stop the process, so merely returning is the main result.
            EXPECT_NO_THROW(apriltag::detect(image, config)) << width;
        }
    }
}

TEST(AprilTagDetection, OnlyTheConfiguredFamilyIsFound) {
    AprilTagConfig config;
    config.family = Family::TAG_16H5;
    config.quadDecimate = 1;
    const cv::Mat image = scene(Family::TAG_16H5, 3, 100, 80);
    const auto tags = apriltag::detect(image, config);
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].id, 3);
    // The same image is searched again for another family, so an empty result can only come from
    // the family setting and not from an unreadable tag.
    config.family = Family::TAG_36H11;
    EXPECT_TRUE(apriltag::detect(image, config).empty());
    // Only the element type can be the reason here: a 16-bit image is refused before any detection
    // and is not converted silently.
    EXPECT_THROW(apriltag::detect(cv::Mat(4, 4, CV_16UC1), config), std::invalid_argument);
    // TAG_16H5 has just a few dozen codes, so this id has no pattern to draw.
    EXPECT_THROW(apriltag::render(Family::TAG_16H5, 100000, 1), std::invalid_argument);
}

namespace {

// A null device selects a host pipeline; otherwise both the pipeline and the node are bound to the
// given device. The checks are the same, so both ways must behave alike. A failed ASSERT leaves
// only this function, so callers should do nothing after it that relies on success.
void runAprilTag(const std::shared_ptr<Device>& device) {
    Pipeline pipeline = device ? Pipeline(device) : Pipeline(false);
    auto node = device ? pipeline.create<node::AprilTag>(device) : pipeline.create<node::AprilTag>();
    // Set before the start, since this is the configuration the node begins with. The check on
    // outConfig below shows that it was really used.
    node->initialConfig->quadDecimate = 1;
    auto in = node->inputImage.createInputQueue(4, true);
    // The output queues are created before the pipeline starts, so they are in place when the
    // single frame is processed.
    auto out = node->out.createOutputQueue();
    auto config = node->outConfig.createOutputQueue();
    auto passthrough = node->passthroughInputImage.createOutputQueue();
    pipeline.start();
    auto frame = std::make_shared<ImgFrame>();
    frame->setCvFrame(scene(Family::TAG_36H11, 12, 60, 40), FrameType::GRAY8);
    // An arbitrary number other than zero, so a result with a default sequence number cannot pass
    // for one tied to this frame.
    frame->setSequenceNum(9);
    in->send(frame);
    const auto tags = vnt::testing::nextWithin<AprilTags>(*out);
    ASSERT_TRUE(tags);
    ASSERT_EQ(tags->aprilTags.size(), 1u);
    EXPECT_EQ(tags->aprilTags[0].id, 12);
    EXPECT_EQ(tags->getSequenceNum(), 9);
    const auto sent = vnt::testing::nextWithin<AprilTagConfig>(*config);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->quadDecimate, 1);
    EXPECT_TRUE(vnt::testing::nextWithin<ImgFrame>(*passthrough));
    pipeline.stop();
}

}  // namespace

TEST(AprilTagNode, RunsOnTheHost) {
    runAprilTag(nullptr);
}

TEST(AprilTagNode, RunsOnAnEmulatedDevice) {
    // The variables must be set before the Device is constructed, because that is when it searches
    // for devices. They stay in force until the test ends.
    vnt::testing::ScopedEnv emulated{EMULATED_DEVICES_ENV, "1"};
    vnt::testing::ScopedEnv timeout{SEARCH_TIMEOUT_ENV, "200"};
    runAprilTag(std::make_shared<Device>());
}
