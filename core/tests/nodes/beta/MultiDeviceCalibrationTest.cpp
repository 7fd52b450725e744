/*
 * Checks chessboard detection and cross-device calibration on rendered images whose true poses are
 * known. Poses are 4 x 4 matrices in centimetres; renderBoard turns one into a camera image, and
 * angleBetween and distanceBetween measure how far a solved transform is from the truth. The node
 * tests push such images into a running pipeline through input queues, steer the node with control
 * messages and wait for results with a timeout. Control order matters: a stopped run takes a reset
 * before the next start has an effect.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include "vantrel/messages/beta/MultiDeviceCalibrationControl.hpp"
#include "vantrel/messages/beta/MultiDeviceCalibrationResult.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/nodes/beta/CalibrationBoard.hpp"
#include "vantrel/nodes/beta/MultiDeviceCalibration.hpp"
#include "vantrel/pipeline/InputQueue.hpp"
#include "vantrel/pipeline/Pipeline.hpp"

namespace {

using vnt::CameraBoardSocket;
using vnt::calibration::ChessboardSpec;

constexpr int WIDTH = 1280, HEIGHT = 800;
const cv::Matx33d K(800, 0, 640, 0, 800, 400, 0, 0, 1);

// The rotation vector's direction is the axis and its length the angle in radians, so {0, 0,
// CV_PI} is a half turn in the image plane. The bottom row stays (0, 0, 0, 1), which lets poses be
// chained by multiplication.
cv::Matx44d pose(cv::Vec3d rodrigues, cv::Vec3d t) {
    cv::Matx33d r;
    cv::Rodrigues(rodrigues, r);
    cv::Matx44d out = cv::Matx44d::eye();
    for(int i = 0; i < 3; ++i) {
        for(int j = 0; j < 3; ++j) out(i, j) = r(i, j);
        out(i, 3) = t[i];
    }
    return out;
}

// One rotation times the transpose of the other is the turn that separates them; the length of its
// Rodrigues vector is that angle, here in degrees.
double angleBetween(const cv::Matx44d& a, const cv::Matx44d& b) {
    const cv::Matx33d ra = a.get_minor<3, 3>(0, 0), rb = b.get_minor<3, 3>(0, 0);
    cv::Vec3d v;
    cv::Rodrigues(ra * rb.t(), v);
    return cv::norm(v) * 180.0 / CV_PI;
}

double distanceBetween(const cv::Matx44d& a, const cv::Matx44d& b) {
    return cv::norm(cv::Vec3d(a(0, 3) - b(0, 3), a(1, 3) - b(1, 3), a(2, 3) - b(2, 3)));
}

// The board as the camera sees it from `cameraFromBoard`: a printed texture (dark top-left square, white margin)
// warped through the homography of its plane, on a grey background.
cv::Mat renderBoard(const ChessboardSpec& board, const cv::Matx44d& cameraFromBoard) {
    constexpr int PX = 40;  // texture pixels per square
    // rows and columns count inner corners, so there is one more square each way; the other two
    // are the margin, one on each side.
    cv::Mat texture((board.rows + 3) * PX, (board.columns + 3) * PX, CV_8U, cv::Scalar(235));
    for(int y = 0; y <= board.rows; ++y) {
        for(int x = 0; x <= board.columns; ++x) {
            if((x + y) % 2 == 0) texture(cv::Rect((x + 1) * PX, (y + 1) * PX, PX, PX)).setTo(25);
        }
    }
    // Texture pixel (centre) to board centimetres: the first inner corner is where squares (0,0) and (1,1) meet.
    const double s = board.squareSizeCm / PX;
    // The 0.5 shifts from pixel centres to pixel edges, and 2 * PX skips the margin and the first
    // square. Texture coordinate 79.5 maps to (79.5 + 0.5 - 80) * s = 0, the first inner corner.
    const cv::Matx33d toBoard(s, 0, (0.5 - 2 * PX) * s, 0, s, (0.5 - 2 * PX) * s, 0, 0, 1);
    // Board points have z = 0, so the third rotation column drops out and the projection shrinks
    // to a 3 x 3 homography.
    const cv::Matx33d plane(cameraFromBoard(0, 0), cameraFromBoard(0, 1), cameraFromBoard(0, 3),
                            cameraFromBoard(1, 0), cameraFromBoard(1, 1), cameraFromBoard(1, 3),
                            cameraFromBoard(2, 0), cameraFromBoard(2, 1), cameraFromBoard(2, 3));
    cv::Mat image;
    // warpPerspective takes the forward map and inverts it itself. Read from the right, the
    // product goes from texture pixels to board centimetres, camera frame and image pixels.
    cv::warpPerspective(texture, image, cv::Mat(K * plane * toBoard), cv::Size(WIDTH, HEIGHT), cv::INTER_AREA, cv::BORDER_CONSTANT, cv::Scalar(128));
    return image;
}

TEST(CalibrationBoard, DetectsTheBoardInOrderAndSolvesItsPose) {
    const ChessboardSpec board;
    // Tilted, far, and turned by half a turn and a quarter turn in the image: the corner order follows the board.
    for(const auto& truth : {pose({0.2, -0.3, 0.1}, {-18, -10, 100}),
                             pose({-0.1, 0.4, 0.0}, {-10, -5, 140}),
                             pose({0.0, 0.1, CV_PI}, {18, 10, 90}),
                             pose({0.1, 0.0, CV_PI / 2}, {10, -18, 110})}) {
        const auto image = renderBoard(board, truth);
        const auto corners = vnt::calibration::detectChessboard(image, board);
        ASSERT_TRUE(corners);
        // Corners listed from the wrong end would still fit a pose, but one turned by 180 degrees,
        // so comparing poses also checks the order.
        const auto solved = vnt::calibration::boardPose(*corners, board, K, cv::Mat());
        // One view of a planar board fixes its tilt to about a tenth of a degree.
        EXPECT_LT(angleBetween(solved, truth), 0.25);
        EXPECT_LT(distanceBetween(solved, truth), 0.2);
    }
    EXPECT_FALSE(vnt::calibration::detectChessboard(cv::Mat(HEIGHT, WIDTH, CV_8U, cv::Scalar(128)), board));
    // With 8 x 6 inner corners the board has 9 x 7 squares, and a half turn maps its colours onto
    // themselves, so the first corner could not be told from the last. A 9 x 6 board swaps dark
    // and light instead; there the zero square size is what gets refused.
    EXPECT_THROW(vnt::calibration::validate(ChessboardSpec{8, 6, 4.0f}), std::invalid_argument);
    EXPECT_THROW(vnt::calibration::validate(ChessboardSpec{9, 6, 0.0f}), std::invalid_argument);
}

TEST(CalibrationBoard, MeanTransformAveragesRotationsAndTranslations) {
    // Opposite turns of 0.02 rad cancel out, and the translations average per axis to ((1 + 3) /
    // 2, (0 + 2) / 2, 0) = (2, 1, 0).
    const auto mean = vnt::calibration::meanTransform({pose({0, 0.02, 0}, {1, 0, 0}), pose({0, -0.02, 0}, {3, 2, 0})});
    EXPECT_LT(angleBetween(mean, cv::Matx44d::eye()), 1e-6);
    EXPECT_LT(distanceBetween(mean, pose({0, 0, 0}, {2, 1, 0})), 1e-9);
}

std::shared_ptr<vnt::ImgFrame> frameOf(const cv::Mat& image, int sequence) {
    auto frame = std::make_shared<vnt::ImgFrame>();
    frame->setCvFrame(image, vnt::ImgFrame::Type::GRAY8);
    frame->setInstanceNum(static_cast<std::uint32_t>(CameraBoardSocket::CAM_A));
    frame->setSequenceNum(sequence);
    // The time depends on the sequence number alone, so frames of both devices with the same
    // number carry the same timestamp.
    frame->setTimestamp(vnt::Buffer::SteadyTimePoint(std::chrono::milliseconds(100 * (sequence + 1))));
    return frame;
}

// Returns null when the queue hands out no message or one of another type; timedOut is dropped, so
// callers check just the pointer.
template <class T>
std::shared_ptr<T> within(vnt::MessageQueue& queue, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    bool timedOut = false;
    return std::dynamic_pointer_cast<T>(queue.get(timeout, timedOut));
}

cv::Matx44d edgeMatrix(const vnt::MultiDeviceExtrinsics& edge) {
    const auto e = edge.extrinsics.withLengthUnit(vnt::LengthUnit::CENTIMETER);
    cv::Matx44d t = cv::Matx44d::eye();
    for(int i = 0; i < 3; ++i) {
        for(int j = 0; j < 3; ++j) t(i, j) = e.rotationMatrix[i][j];
    }
    t(0, 3) = e.translation.x;
    t(1, 3) = e.translation.y;
    t(2, 3) = e.translation.z;
    return t;
}

// Two devices with one camera each; the second sits 20 cm to the right of the first, turned by 10 degrees.
TEST(MultiDeviceCalibrationNode, RecoversTheCrossDeviceTransformFromTheBoard) {
    using Control = vnt::beta::MultiDeviceCalibrationControl;
    const ChessboardSpec board;
    // Maps points from the first camera's frame to the second's: the first camera lies at x = -20
    // as seen from the second.
    const cv::Matx44d secondFromFirst = pose({0, 10 * CV_PI / 180, 0}, {-20, 1.5, 2});
    const std::vector<cv::Matx44d> boardPoses{pose({0.2, -0.3, 0.1}, {-18, -10, 100}), pose({-0.1, 0.2, 0.05}, {-15, -12, 90}), pose({0.05, 0.1, -0.1}, {-20, -8, 120})};

    vnt::Pipeline pipeline(false);
    auto node = pipeline.create<vnt::beta::node::MultiDeviceCalibration>();
    vnt::CalibrationHandler calibration;
    // The same numbers as K, and zero distortion below, because renderBoard projects without any.
    // Other values would move the solved poses away from the truth.
    calibration.setCameraIntrinsics(CameraBoardSocket::CAM_A, {{800, 0, 640}, {0, 800, 400}, {0, 0, 1}}, WIDTH, HEIGHT);
    calibration.setDistortionCoefficients(CameraBoardSocket::CAM_A, std::vector<float>(14, 0.0f));
    std::vector<std::shared_ptr<vnt::InputQueue>> feeds;
    for(const std::string device : {"dev-1", "dev-2"}) {
        feeds.push_back(std::make_shared<vnt::InputQueue>(4, true));
        pipeline.impl()->addInternalNode(feeds.back()->getNode());
        feeds.back()->getNodeOutput().setPossibleDatatypes({{vnt::DatatypeEnum::ImgFrame, false}});
        node->addCamera(device, CameraBoardSocket::CAM_A, feeds.back()->getNodeOutput());
        node->setDeviceCalibration(device, calibration);
    }
    // One sample per board pose, so a single show() can complete a run.
    node->setSampleCount(boardPoses.size());
    auto control = node->inputControl.createInputQueue(4, true);
    auto results = node->calibrationOutput.createOutputQueue();
    pipeline.start();

    int sequence = 0;
    // Sends each board pose as both cameras see it; secondFromFirst * p is the same board in the
    // second camera's frame. sequence is captured by reference and keeps growing, so the three
    // calls stamp 100 to 300, 400 to 600 and 700 to 900 ms.
    auto show = [&] {
        for(const auto& p : boardPoses) {
            feeds[0]->send(frameOf(renderBoard(board, p), sequence));
            feeds[1]->send(frameOf(renderBoard(board, secondFromFirst * p), sequence));
            ++sequence;
        }
    };
    // Stopped before any sample: a result that did not pass; a start after it waits for a reset.
    control->send(Control::start());
    control->send(Control::stop());
    auto stopped = within<vnt::beta::MultiDeviceCalibrationResult>(*results);
    ASSERT_TRUE(stopped);
    EXPECT_FALSE(stopped->passed);
    EXPECT_FALSE(stopped->graph);
    EXPECT_EQ(stopped->info, "Stopped after 0 of 3 samples");
    control->send(Control::start());
    show();
    EXPECT_FALSE(within<vnt::beta::MultiDeviceCalibrationResult>(*results, std::chrono::milliseconds(1500)));

    control->send(Control::reset());
    control->send(Control::start());
    show();
    auto result = within<vnt::beta::MultiDeviceCalibrationResult>(*results);
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->passed) << result->info;
    ASSERT_TRUE(result->graph && result->graph->size() == 1u);
    const auto& edge = result->graph->front();
    EXPECT_EQ(edge.fromDeviceId, "dev-1");
    EXPECT_EQ(edge.extrinsics.toDeviceId, "dev-2");
    EXPECT_EQ(edge.fromSocket, CameraBoardSocket::CAM_A);
    EXPECT_LT(angleBetween(edgeMatrix(edge), secondFromFirst), 0.1);
    EXPECT_LT(distanceBetween(edgeMatrix(edge), secondFromFirst), 0.2);
    EXPECT_LT(result->sampsonError, 0.5);
    EXPECT_GT(result->dataConfidence, 0.6);
    ASSERT_TRUE(result->getHandler());

    // A known distance 10 % longer than the board implies scales the translation.
    const double truthCm = cv::norm(cv::Vec3d(secondFromFirst(0, 3), secondFromFirst(1, 3), secondFromFirst(2, 3)));
    // The true distance is sqrt(20^2 + 1.5^2 + 2^2) = 20.16 cm, so the known one is 22.17. The
    // images stay the same, so a solution that ignored it would be about 2 cm off, far beyond the
    // 0.2 allowed.
    node->setKnownDistance("dev-1", CameraBoardSocket::CAM_A, "dev-2", CameraBoardSocket::CAM_A, static_cast<float>(truthCm * 1.1));
    control->send(Control::reset());
    control->send(Control::start());
    show();
    auto scaled = within<vnt::beta::MultiDeviceCalibrationResult>(*results);
    ASSERT_TRUE(scaled && scaled->passed) << (scaled ? scaled->info : "no result");
    const auto t = scaled->graph->front().extrinsics.translation;
    // The translation is read without a unit conversion, so the check also relies on the result
    // being in centimetres.
    EXPECT_NEAR(std::sqrt(t.x * t.x + t.y * t.y + t.z * t.z), truthCm * 1.1, 0.2);
    pipeline.stop();
}

TEST(MultiDeviceCalibrationNode, FailsWhenDevicesNeverSeeTheBoardTogether) {
    using Control = vnt::beta::MultiDeviceCalibrationControl;
    vnt::Pipeline pipeline(false);
    auto node = pipeline.create<vnt::beta::node::MultiDeviceCalibration>();
    auto feed = std::make_shared<vnt::InputQueue>(4, true);
    pipeline.impl()->addInternalNode(feed->getNode());
    feed->getNodeOutput().setPossibleDatatypes({{vnt::DatatypeEnum::ImgFrame, false}});
    node->addCamera("dev-1", CameraBoardSocket::CAM_A, feed->getNodeOutput());
    // A single sample would complete the run, so a lone frame wrongly taken as one would show up
    // as an early result.
    node->setSampleCount(1);
    EXPECT_THROW(node->setBoard(ChessboardSpec{6, 6, 3.0f}), std::invalid_argument);
    auto control = node->inputControl.createInputQueue(4, true);
    auto results = node->calibrationOutput.createOutputQueue();
    pipeline.start();
    control->send(Control::start());
    feed->send(frameOf(renderBoard(ChessboardSpec{}, pose({0.1, 0.1, 0}, {-18, -10, 100})), 0));
    // One device alone never makes a sample.
    EXPECT_FALSE(within<vnt::beta::MultiDeviceCalibrationResult>(*results, std::chrono::milliseconds(1000)));
    control->send(Control::stop());
    auto stopped = within<vnt::beta::MultiDeviceCalibrationResult>(*results);
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->info, "Stopped after 0 of 1 samples");
    pipeline.stop();
}

}  // namespace
