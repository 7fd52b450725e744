// Depth moved into another camera's view: geometry, footprints, the frame's
// metadata and the refusals.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include <opencv2/core.hpp>

#include "nodes/depth/DepthAlignment.hpp"

namespace {

using vnt::CameraBoardSocket;

// The colour camera CAM_A (640x480, f = 400 px) and a depth camera CAM_D (320x240, f = 200 px) 2 cm below it.
vnt::EepromData calibration() {
    vnt::EepromData data;
    const auto camera = [](std::uint16_t w, std::uint16_t h, float f, vnt::Extrinsics extrinsics) {
        vnt::CameraInfo info;
        info.width = w;
        info.height = h;
        info.intrinsicMatrix = {{f, 0.0f, w / 2.0f}, {0.0f, f, h / 2.0f}, {0.0f, 0.0f, 1.0f}};
        info.distortionCoeff.assign(14, 0.0f);
        info.extrinsics = std::move(extrinsics);
        return info;
    };
    const std::vector<std::vector<float>> identity = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    data.cameraData[CameraBoardSocket::CAM_A] = camera(640, 480, 400.0f, vnt::Extrinsics());
    data.cameraData[CameraBoardSocket::CAM_D] = camera(320, 240, 200.0f, vnt::Extrinsics(identity, vnt::Point3f(0, 2.0f, 0), CameraBoardSocket::CAM_A));
    data.cameraData[CameraBoardSocket::CAM_E] = camera(320, 240, 200.0f, vnt::Extrinsics());
    return data;
}

std::shared_ptr<vnt::ImgFrame> frame(CameraBoardSocket socket, const cv::Mat& image, float f) {
    auto out = std::make_shared<vnt::ImgFrame>();
    out->setCvFrame(image, vnt::ImgFrame::Type::RAW16);
    out->setInstanceNum(static_cast<std::uint32_t>(socket));
    out->setSequenceNum(7);
    const auto w = static_cast<float>(image.cols), h = static_cast<float>(image.rows);
    out->setTransformation(vnt::ImgTransformation(image.cols, image.rows, vnt::matrix::Matrix3f{{{f, 0, w / 2}, {0, f, h / 2}, {0, 0, 1}}}));
    return out;
}

// A wall at 2 m with a square at 1 m in the middle of the depth camera's view.
cv::Mat scene() {
    cv::Mat depth(240, 320, CV_16U, cv::Scalar(2000));
    depth(cv::Rect(110, 70, 100, 100)).setTo(1000);
    return depth;
}

}  // namespace

TEST(DepthAlignmentTest, ReprojectsIntoTheTargetViewAtItsSize) {
    const auto target = frame(CameraBoardSocket::CAM_A, cv::Mat(480, 640, CV_16U, cv::Scalar(0)), 400.0f);
    const auto aligned = vnt::depth_align::alignDepthFrame(frame(CameraBoardSocket::CAM_D, scene(), 200.0f), *target, calibration());
    ASSERT_EQ(aligned->getWidth(), 640u);
    ASSERT_EQ(aligned->getHeight(), 480u);
    EXPECT_EQ(aligned->getInstanceNum(), static_cast<std::uint32_t>(CameraBoardSocket::CAM_A));
    EXPECT_EQ(aligned->getSequenceNum(), 7);
    EXPECT_FLOAT_EQ(aligned->getTransformation().getIntrinsicMatrix()[0][0], 400.0f);
    const cv::Mat out = aligned->getFrame();
    // The square spans 100 of 200 px focal length at 1 m: 50 cm, so 200 px in the target, moved down by
    // 400 * 2 cm / 1 m = 8 px (the depth camera sits lower); the wall moves 4 px, so rows 144..146 above the
    // square show wall the depth camera did not see: they stay empty.
    EXPECT_EQ(out.at<std::uint16_t>(240 - 100 + 8 + 2, 320), 1000);
    EXPECT_EQ(out.at<std::uint16_t>(240 + 100 + 8 - 2, 320), 1000);
    EXPECT_EQ(out.at<std::uint16_t>(145, 320), 0);
    EXPECT_EQ(out.at<std::uint16_t>(140, 320), 2000);
    EXPECT_EQ(out.at<std::uint16_t>(240 + 100 + 8 + 2, 320), 2000);
    EXPECT_EQ(out.at<std::uint16_t>(240, 320 - 100 - 2), 2000);
    // The target samples twice as finely: every pixel of the square's inside is filled.
    EXPECT_EQ(cv::countNonZero(out(cv::Rect(230, 160, 180, 180)) != 1000), 0);
}

TEST(DepthAlignmentTest, DepthAlreadyInTheViewPassesAsItIs) {
    const auto depth = frame(CameraBoardSocket::CAM_D, scene(), 200.0f);
    EXPECT_EQ(vnt::depth_align::alignDepthFrame(depth, *depth, calibration()), depth);
}

TEST(DepthAlignmentTest, RefusesUnlinkedCamerasAndOtherTypes) {
    const auto depth = frame(CameraBoardSocket::CAM_D, scene(), 200.0f);
    const auto unlinked = frame(CameraBoardSocket::CAM_E, cv::Mat(240, 320, CV_16U), 200.0f);
    EXPECT_THROW(vnt::depth_align::alignDepthFrame(depth, *unlinked, calibration()), std::runtime_error);
    auto grey = std::make_shared<vnt::ImgFrame>();
    grey->setCvFrame(cv::Mat(240, 320, CV_8U, cv::Scalar(1)), vnt::ImgFrame::Type::GRAY8);
    grey->setInstanceNum(static_cast<std::uint32_t>(CameraBoardSocket::CAM_D));
    const auto target = frame(CameraBoardSocket::CAM_A, cv::Mat(480, 640, CV_16U), 400.0f);
    EXPECT_THROW(vnt::depth_align::alignDepthFrame(grey, *target, calibration()), std::runtime_error);
}

TEST(DepthAlignmentTest, SensorViewUndoesTheTargetsCrop) {
    auto target = frame(CameraBoardSocket::CAM_A, cv::Mat(480, 640, CV_16U), 400.0f);
    auto t = target->getTransformation();
    t.addCrop(160, 120, 320, 240);
    target->setTransformation(t);
    target->setSize(320, 240);
    const auto view = vnt::depth_align::sensorView(target, 320);
    EXPECT_EQ(view->getWidth(), 320u);
    EXPECT_EQ(view->getHeight(), 240u);
    EXPECT_FLOAT_EQ(view->getTransformation().getIntrinsicMatrix()[0][0], 200.0f);
    EXPECT_FLOAT_EQ(view->getTransformation().getIntrinsicMatrix()[0][2], 160.0f);
}

TEST(DepthAlignmentTest, PosesKeptAcrossFramesAlignAsWorkedOutPerFrame) {
    const vnt::EepromData data = calibration();
    vnt::depth_align::CalibratedPoses poses(data);
    const auto colour = frame(CameraBoardSocket::CAM_A, cv::Mat(480, 640, CV_16U, cv::Scalar(0)), 400.0f);
    const auto depth = frame(CameraBoardSocket::CAM_D, scene(), 200.0f);
    // Depth from CAM_A into CAM_D's view too: the kept poses are per camera depth comes from.
    const auto colourDepth = frame(CameraBoardSocket::CAM_A, cv::Mat(480, 640, CV_16U, cv::Scalar(1500)), 400.0f);
    const auto same = [](const std::shared_ptr<vnt::ImgFrame>& a, const std::shared_ptr<vnt::ImgFrame>& b) {
        return cv::countNonZero(a->getFrame() != b->getFrame()) == 0;
    };
    for(int i = 0; i < 3; ++i) {
        EXPECT_TRUE(same(vnt::depth_align::alignDepthFrame(depth, *colour, poses), vnt::depth_align::alignDepthFrame(depth, *colour, data)));
        EXPECT_TRUE(same(vnt::depth_align::alignDepthFrame(colourDepth, *depth, poses), vnt::depth_align::alignDepthFrame(colourDepth, *depth, data)));
    }
}
