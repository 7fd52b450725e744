// ImageManip: planning a configuration (sizes, matrices, transformations),
// applying it to real pixels, and the node in a host pipeline.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include <opencv2/imgproc.hpp>

#include "vantrel/messages/image/ImageManipConfig.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/nodes/processing/ImageManip.hpp"
#include "vantrel/nodes/processing/ImageManipOperations.hpp"
#include "vantrel/pipeline/InputQueue.hpp"
#include "vantrel/pipeline/Pipeline.hpp"

using namespace std::chrono_literals;
using vnt::FrameType;
using vnt::ImageManipConfig;
using vnt::ImgFrame;
using vnt::ImgTransformation;

namespace {

using Mode = ImageManipConfig::ResizeMode;

// A BGR image whose pixel (x, y) is (x, y, 7) so positions can be read back.
cv::Mat positionsImage(int width, int height) {
    // cv::Mat takes rows before columns, hence height first. The casts to uchar wrap at 256, so a
    // position reads back unambiguously only while both sides stay at or below 256 pixels.
    cv::Mat image(height, width, CV_8UC3);
    for(int y = 0; y < height; ++y)
        for(int x = 0; x < width; ++x) image.at<cv::Vec3b>(y, x) = cv::Vec3b(static_cast<uchar>(x), static_cast<uchar>(y), 7);
    return image;
}

// The transformation is set to the picture's own size, so planning starts from the real pixels.
// The sequence number 42 is a marker that the crop and flip test looks for on the output.
std::shared_ptr<ImgFrame> frameOf(const cv::Mat& image, FrameType type) {
    auto frame = std::make_shared<ImgFrame>();
    frame->setCvFrame(image, type);
    frame->setTransformation(ImgTransformation(static_cast<std::size_t>(image.cols), static_cast<std::size_t>(image.rows)));
    frame->setSequenceNum(42);
    return frame;
}

// Plans without touching pixels and returns the planned size. Along the way it checks that the
// transformation carried by the plan reports the same size as the plan; these checks don't stop
// the test, so the pair is returned either way.
std::pair<std::uint32_t, std::uint32_t> plannedSize(const ImageManipConfig& config, std::size_t w, std::size_t h) {
    const auto plan = vnt::planImageManip(config, ImgTransformation(w, h));
    const auto [tw, th] = plan.transformation.getSize();
    EXPECT_EQ(tw, plan.width);
    EXPECT_EQ(th, plan.height);
    return {plan.width, plan.height};
}

}  // namespace

TEST(ImageManipPlan, SizesOfOperationsAndResizeModes) {
    struct Case {
        const char* name;
        std::function<void(ImageManipConfig&)> configure;
        std::uint32_t width, height;
    };
    // All sizes start from 640x480. The normalized crop takes 0.5 * 640 = 320 by 0.25 * 480 = 120,
    // a quarter turn swaps the sides, and with height 0 the height follows the width: 320 / 640 *
    // 480 = 240.
    const std::vector<Case> cases{
        {"nothing", [](ImageManipConfig&) {}, 640, 480},
        {"crop", [](ImageManipConfig& c) { c.addCrop(10, 20, 100, 50); }, 100, 50},
        {"normalized crop", [](ImageManipConfig& c) { c.addCrop(vnt::Rect(0.25f, 0.5f, 0.5f, 0.25f), true); }, 320, 120},
        {"scale", [](ImageManipConfig& c) { c.addScale(0.5f); }, 320, 240},
        {"rotate 90", [](ImageManipConfig& c) { c.addRotateDeg(90.0f); }, 480, 640},
        {"stretch", [](ImageManipConfig& c) { c.setOutputSize(300, 300); }, 300, 300},
        {"letterbox", [](ImageManipConfig& c) { c.setOutputSize(300, 300, Mode::LETTERBOX); }, 300, 300},
        {"width only", [](ImageManipConfig& c) { c.setOutputSize(320, 0); }, 320, 240},
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Operations add up within a configuration, so each case needs a fresh one.
        ImageManipConfig config;
        c.configure(config);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(plannedSize(config, 640, 480), (std::pair{c.width, c.height}));
    }
}

TEST(ImageManipPlan, TransformationMapsPointsLikeThePixels) {
    ImageManipConfig config;
    config.addCrop(100, 50, 200, 100).addFlipHorizontal().setOutputSize(100, 100, Mode::LETTERBOX);
    const auto plan = vnt::planImageManip(config, ImgTransformation(640, 480));
    // Crop to 200x100 at (100, 50), mirror, scale by 0.5 into 100x50 and centre it vertically (25 px bars).
    const vnt::Point2f mapped = plan.transformation.transformPoint(vnt::Point2f(120.0f, 60.0f));
    // The crop takes (120, 60) to (20, 10), the mirror turns x into 200 - 20 = 180, and the scale
    // min(100 / 200, 100 / 100) = 0.5 gives x = 90 and y = 5 + 25 = 30.
    EXPECT_NEAR(mapped.x, (200.0f - 20.0f) * 0.5f, 1e-3);
    EXPECT_NEAR(mapped.y, 10.0f * 0.5f + 25.0f, 1e-3);
    const auto& m = plan.matrix;  // the same through the plan's own matrix
    // The matrix is 3x3 in row order and maps input to output in homogeneous coordinates; dividing
    // by w makes the comparison independent of the matrix's overall factor.
    const double w = m[6] * 120.0 + m[7] * 60.0 + m[8];
    EXPECT_NEAR((m[0] * 120.0 + m[1] * 60.0 + m[2]) / w, mapped.x, 1e-3);
    EXPECT_NEAR((m[3] * 120.0 + m[4] * 60.0 + m[5]) / w, mapped.y, 1e-3);
}

TEST(ImageManipPlan, RejectsOperationsWithoutUsableValues) {
    ImageManipConfig crop;
    crop.addCrop(0, 0, 0, 10);
    EXPECT_THROW(vnt::planImageManip(crop, ImgTransformation(64, 64)), std::invalid_argument);
    ImageManipConfig scale;
    scale.addScale(-1.0f);
    EXPECT_THROW(vnt::planImageManip(scale, ImgTransformation(64, 64)), std::invalid_argument);
    ImageManipConfig singular;
    // The first two rows are zero, so the determinant is 0 and the matrix has no inverse.
    singular.addTransformPerspective({0, 0, 0, 0, 0, 0, 0, 0, 1});
    EXPECT_THROW(vnt::planImageManip(singular, ImgTransformation(64, 64)), std::invalid_argument);
}

// Planning sizes nothing yet: a plan past the image bound is refused before the warp allocates its output.
TEST(ImageManipPlan, RefusesSizesPastTheImageBound) {
    struct Case {
        const char* name;
        std::function<void(ImageManipConfig&)> configure;
    };
    // On the 8x2 input the scale asks for 8 * 2100 = 16800 columns; both crops ask for 16385, one
    // more than the largest accepted side.
    const std::vector<Case> cases{
        {"scale", [](ImageManipConfig& c) { c.addScale(2100.0f, 1.0f); }},
        {"crop", [](ImageManipConfig& c) { c.addCrop(0, 0, 16385, 1); }},
        {"rotated crop", [](ImageManipConfig& c) { c.addCropRotatedRect(vnt::RotatedRect(vnt::Point2f(4, 1), vnt::Size2f(16385, 1), 0.0f)); }},
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageManipConfig config;
        c.configure(config);
        EXPECT_THROW(vnt::planImageManip(config, ImgTransformation(8, 2)), std::invalid_argument);
    }
    ImageManipConfig largest;
    // 8 * 2048 = 16384 lands exactly on the bound, which is still allowed.
    largest.addScale(2048.0f, 1.0f);
    EXPECT_EQ(plannedSize(largest, 8, 2), (std::pair<std::uint32_t, std::uint32_t>{16384, 2}));
    // The setter refuses by itself, before any planning. A 0 leaves a side open but does not
    // excuse the other side from the bound.
    EXPECT_THROW(ImageManipConfig().setOutputSize(16385, 1), std::invalid_argument);
    EXPECT_THROW(ImageManipConfig().setOutputSize(0, 65535), std::invalid_argument);
    EXPECT_EQ(ImageManipConfig().setOutputSize(16384, 0).getOutputWidth(), 16384u);
}

TEST(ImageManipApply, CropsFlipsAndConvertsRealPixels) {
    const auto input = frameOf(positionsImage(64, 48), FrameType::BGR888i);
    ImageManipConfig config;
    // The crop covers columns 10 to 29 and rows 5 to 14, so the mirror puts column 29 first.
    // Neighbouring pixels differ by only 1, so an offset of a single pixel would already fail the
    // exact comparisons below.
    config.addCrop(10, 5, 20, 10).addFlipHorizontal().setFrameType(FrameType::BGR888p);
    const auto out = vnt::applyImageManip(*input, config);
    EXPECT_EQ(out->getType(), FrameType::BGR888p);
    EXPECT_EQ(out->getWidth(), 20u);
    EXPECT_EQ(out->getHeight(), 10u);
    EXPECT_EQ(out->getSequenceNum(), 42);
    // The planar output is read back as interleaved BGR, which the Vec3b access needs. at() takes
    // the row first, so (9, 19) is x = 19, y = 9.
    const cv::Mat bgr = out->getCvFrame();
    // Output (0, 0) is input (29, 5) after the mirror; (19, 9) is (10, 14).
    EXPECT_EQ(bgr.at<cv::Vec3b>(0, 0), cv::Vec3b(29, 5, 7));
    EXPECT_EQ(bgr.at<cv::Vec3b>(9, 19), cv::Vec3b(10, 14, 7));
}

TEST(ImageManipApply, LetterboxPadsWithTheBackground) {
    const auto input = frameOf(cv::Mat(20, 40, CV_8UC3, cv::Scalar(200, 100, 50)), FrameType::BGR888i);
    ImageManipConfig config;
    // The scale is min(40 / 40, 40 / 20) = 1, so the picture keeps its size and fills rows 10 to
    // 29, between two bars of 10 rows. Pure green reads the same in RGB and BGR order.
    config.setOutputSize(40, 40, Mode::LETTERBOX).setBackgroundColor(0, 255, 0);
    const cv::Mat bgr = vnt::applyImageManip(*input, config)->getCvFrame();
    ASSERT_EQ(bgr.size(), cv::Size(40, 40));
    EXPECT_EQ(bgr.at<cv::Vec3b>(2, 20), cv::Vec3b(0, 255, 0));  // bar (rows 0..9)
    EXPECT_EQ(bgr.at<cv::Vec3b>(20, 20), cv::Vec3b(200, 100, 50));
    EXPECT_EQ(bgr.at<cv::Vec3b>(37, 20), cv::Vec3b(0, 255, 0));
}

TEST(ImageManipApply, Nv12ResizeMatchesTheBgrPath) {
    cv::Mat image(96, 128, CV_8UC3);
    cv::randu(image, 0, 255);
    cv::GaussianBlur(image, image, cv::Size(9, 9), 3.0);  // smooth, so chroma subsampling loses little
    // The BGR picture is stored as NV12 here; its even sides suit chroma kept once per 2x2 pixels.
    const auto input = frameOf(image, FrameType::NV12);
    ImageManipConfig config;
    config.setOutputSize(64, 64, Mode::LETTERBOX).setFrameType(FrameType::BGR888p);
    const auto out = vnt::applyImageManip(*input, config);
    EXPECT_EQ(out->getType(), FrameType::BGR888p);
    // The same through BGR: decode first, then resize.
    cv::Mat reference(64, 64, CV_8UC3, cv::Scalar::all(0));
    // 128x96 fits 64x64 at a scale of 0.5, giving 64x48 with bars of 8 rows. The destination view
    // already has the requested size and type, so resize writes into the reference instead of
    // allocating a new image. Decoding the same NV12 frame puts the chroma loss on both sides.
    cv::resize(input->getCvFrame(), reference(cv::Rect(0, 8, 64, 48)), cv::Size(64, 48), 0, 0, cv::INTER_LINEAR);
    cv::Mat difference;
    cv::absdiff(out->getCvFrame(), reference, difference);
    // This is the mean absolute difference of the first channel over the whole output, bars
    // included, so it tolerates rounding but not a shifted picture.
    EXPECT_LT(cv::mean(difference)[0], 3.0);
}

TEST(ImageManipApply, ColormapTurnsGreyIntoColour) {
    cv::Mat grey(8, 8, CV_8UC1);
    // The levels run from 0 to 7 * 32 = 224, within 8 bits; col() shares the image's pixels, so
    // setTo writes into it.
    for(int x = 0; x < 8; ++x) grey.col(x).setTo(x * 32);
    const auto input = frameOf(grey, FrameType::GRAY8);
    ImageManipConfig config;
    // No output type is requested, yet the result must leave GRAY8, since one channel cannot hold
    // the mapped colours.
    config.setColormap(vnt::Colormap::JET);
    const auto out = vnt::applyImageManip(*input, config);
    EXPECT_EQ(out->getType(), FrameType::BGR888i);
    const cv::Mat bgr = out->getCvFrame();
    EXPECT_NE(bgr.at<cv::Vec3b>(0, 0), bgr.at<cv::Vec3b>(0, 7));
}

TEST(ImageManipNode, ManipulatesFramesOnTheHost) {
    vnt::Pipeline pipeline(false);
    auto manip = pipeline.create<vnt::node::ImageManip>();
    EXPECT_TRUE(manip->runOnHost());
    // This configuration holds until a message reaches inputConfig, so the first frame comes out
    // 32 pixels wide.
    manip->initialConfig->setOutputSize(32, 16);
    auto in = manip->inputImage.createInputQueue();
    auto config = manip->inputConfig.createInputQueue();
    auto out = manip->out.createOutputQueue();
    pipeline.start();
    in->send(frameOf(positionsImage(64, 32), FrameType::BGR888i));
    bool timedOut = false;
    auto first = std::dynamic_pointer_cast<ImgFrame>(out->get(5000ms, timedOut));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getWidth(), 32u);
    auto update = std::make_shared<ImageManipConfig>();
    // No output size is set here, so a width of 8 also shows that the message replaces the initial
    // configuration: had the two been merged, the frame would still be resized to 32.
    update->addCrop(0, 0, 8, 8).setFrameType(FrameType::GRAY8);
    config->send(update);
    std::shared_ptr<ImgFrame> second;
    // The configuration takes effect for the frames after it arrives (it travels on its own queue and thread).
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // One output is read for each frame sent, so old results don't pile up. A timed-out read
    // leaves second null and the loop tries again; the last pass can run past the deadline by its
    // own 5 second wait.
    while((!second || second->getWidth() != 8u) && std::chrono::steady_clock::now() < deadline) {
        in->send(frameOf(positionsImage(64, 32), FrameType::BGR888i));
        second = std::dynamic_pointer_cast<ImgFrame>(out->get(5000ms, timedOut));
        std::this_thread::sleep_for(5ms);
    }
    // The loop also ends at the deadline, so the result has to be checked again here.
    ASSERT_TRUE(second);
    EXPECT_EQ(second->getWidth(), 8u);
    EXPECT_EQ(second->getType(), FrameType::GRAY8);
    pipeline.stop();
}
