/*
 * Checks stereo rotation recalibration on a synthetic camera pair whose true geometry is known,
 * first through the plain functions and then through two pipeline nodes. A scene is rendered with
 * the true rotation, while the code under test is given a calibration turned a further 0.3
 * degrees, so a correct result must come back to within 0.05 degrees of the truth. The node tests
 * feed the same kind of images and commands through queues and read the answers as messages, where
 * a null stands for a timeout or a wrong type. Lengths are in centimetres, and the scene, the
 * calibration and the expected values have to agree on that.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <thread>

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/messages/other/DynamicCalibrationControl.hpp"
#include "vantrel/messages/other/DynamicCalibrationResults.hpp"
#include "vantrel/nodes/camera/AutoCalibration.hpp"
#include "vantrel/nodes/camera/DynamicCalibration.hpp"
#include "vantrel/nodes/camera/StereoRecalibration.hpp"
#include "vantrel/pipeline/InputQueue.hpp"
#include "vantrel/pipeline/Pipeline.hpp"

namespace {

using vnt::CameraBoardSocket;
using Matrix = std::vector<std::vector<float>>;

constexpr int WIDTH = 1280, HEIGHT = 800;
// Focal length 800 px with the principal point at the centre of the 1280x800 image. The 640, 400
// and 800 written out in renderScene are these same values, so they have to change together.
const cv::Matx33d K(800, 0, 640, 0, 800, 400, 0, 0, 1);

Matrix rows(const cv::Matx33d& m) {
    Matrix out(3, std::vector<float>(3));
    for(int i = 0; i < 3; ++i) {
        for(int j = 0; j < 3; ++j) out[i][j] = static_cast<float>(m(i, j));
    }
    return out;
}

// The vector's direction is the axis and its length the angle in radians: {0.002, -0.004, 0.003}
// has length 0.0054, a turn of about 0.31 degrees.
cv::Matx33d rotation(cv::Vec3d rodrigues) {
    cv::Matx33d r;
    cv::Rodrigues(rodrigues, r);
    return r;
}

// a * b.t() is the turn left over between the two rotations, and the length of its Rodrigues
// vector is the angle. Equal rotations leave the identity and give 0.
double angleBetween(const cv::Matx33d& a, const cv::Matx33d& b) {
    cv::Vec3d v;
    cv::Rodrigues(a * b.t(), v);
    return cv::norm(v) * 180.0 / CV_PI;
}

// Both cameras share K and have no distortion, so r and t alone make the geometry. The link is
// stored from CAM_B to CAM_C and not the other way round, which the refusal test relies on when it
// swaps the sockets.
vnt::CalibrationHandler calibration(const cv::Matx33d& r, cv::Vec3d t) {
    vnt::CalibrationHandler h;
    for(auto socket : {CameraBoardSocket::CAM_B, CameraBoardSocket::CAM_C}) {
        h.setCameraIntrinsics(socket, rows(K), WIDTH, HEIGHT);
        h.setDistortionCoefficients(socket, std::vector<float>(14, 0.0f));
    }
    h.setCameraExtrinsics(CameraBoardSocket::CAM_B, CameraBoardSocket::CAM_C, rows(r), {float(t[0]), float(t[1]), float(t[2])});
    return h;
}

// Textured patches at random depths (1 to 5 m), drawn with subpixel placement into both images.
std::pair<cv::Mat, cv::Mat> renderScene(const cv::Matx33d& r, cv::Vec3d t) {
    // The fixed seed repeats the places and depths of the patches on each call. Their texture
    // comes from cv::randu, which draws from OpenCV's own generator and not from this one.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    cv::Mat left(HEIGHT, WIDTH, CV_8U, cv::Scalar(0)), right(HEIGHT, WIDTH, CV_8U, cv::Scalar(0));
    auto place = [](cv::Mat& image, const cv::Mat& patch, cv::Point2d at) {
        // Three spare pixels on each side leave room for the subpixel shift. For a 17 px patch at
        // x = 100.25, size is 23, x0 is 100 - 11 = 89 and the shift is 100.25 - 89 - 8.5 = 2.75;
        // it stays between 2.5 and 3.5, so the patch fits in the square.
        const int size = patch.cols + 6;
        const int x0 = static_cast<int>(std::floor(at.x)) - size / 2, y0 = static_cast<int>(std::floor(at.y)) - size / 2;
        // A patch that would cross the border is dropped from this image alone, so the other view
        // may show it without a counterpart.
        if(x0 < 0 || y0 < 0 || x0 + size >= image.cols || y0 + size >= image.rows) return;
        const cv::Matx23d shift(1, 0, at.x - x0 - patch.cols / 2.0, 0, 1, at.y - y0 - patch.rows / 2.0);
        cv::Mat warped;
        cv::warpAffine(patch, warped, shift, cv::Size(size, size), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(0));
        cv::Mat roi = image(cv::Rect(x0, y0, size, size));
        // Taking the maximum keeps the black margin of one patch from erasing its neighbours;
        // where patches overlap, the brighter pixel wins regardless of depth.
        cv::max(roi, warped, roi);
    };
    for(int i = 0; i < 500; ++i) {
        const double z = 100 + 400 * unit(random);
        // Choosing the pixel first and scaling by z / 800 spreads the points evenly over the left
        // image at any depth. In the right image the 7.5 cm baseline moves a point by 800 * 7.5 /
        // 100 = 60 px at 1 m and by 12 px at 5 m, before the small rotation.
        const cv::Vec3d point((unit(random) * WIDTH - 640) * z / 800, (unit(random) * HEIGHT - 400) * z / 800, z);
        cv::Mat patch(17, 17, CV_8U);
        cv::randu(patch, 0, 255);
        // The light blur gives the noise gradients that survive linear interpolation, as the two
        // views sample the patch at different subpixel shifts.
        cv::GaussianBlur(patch, patch, cv::Size(3, 3), 0.8);
        const cv::Vec3d inLeft = K * point, inRight = K * (r * point + t);
        place(left, patch, {inLeft[0] / inLeft[2], inLeft[1] / inLeft[2]});
        place(right, patch, {inRight[0] / inRight[2], inRight[1] / inRight[2]});
    }
    return {left, right};
}

// The matches are found once and reused for the true, the perturbed and the corrected calibration,
// so differences in the measured errors come from the calibration alone.
TEST(StereoRecalibration, DetectsAndCorrectsAPerturbedRotation) {
    const cv::Matx33d truth = rotation({0.002, -0.004, 0.003});
    const cv::Vec3d baseline(-7.5, 0.0, 0.0);
    const auto [left, right] = renderScene(truth, baseline);
    const auto matches = vnt::calibration::matchFeatures(left, right);
    // Stops the test here, since the errors measured below say little when they rest on few
    // matches.
    ASSERT_GT(matches.left.size(), 100u);

    const auto good = vnt::calibration::assessStereoCalibration(calibration(truth, baseline), CameraBoardSocket::CAM_B, CameraBoardSocket::CAM_C, matches);
    EXPECT_LT(good.rectificationErrorPx, 0.5);
    EXPECT_GT(good.coverage, 0.25);

    // A pitch of 0.3 degrees moves the rows by about 4 pixels.
    const cv::Matx33d perturbed = rotation({0.3 * CV_PI / 180, 0, 0}) * truth;
    const auto bad = calibration(perturbed, baseline);
    const auto badQuality = vnt::calibration::assessStereoCalibration(bad, CameraBoardSocket::CAM_B, CameraBoardSocket::CAM_C, matches);
    EXPECT_GT(badQuality.rectificationErrorPx, 2.0);
    EXPECT_GT(badQuality.sampsonErrorPx, good.sampsonErrorPx);

    const auto fixed = vnt::calibration::recalibrateStereoRotation(bad, CameraBoardSocket::CAM_B, CameraBoardSocket::CAM_C, matches);
    ASSERT_TRUE(fixed);
    const auto recovered = fixed->getCameraRotationMatrix(CameraBoardSocket::CAM_B, CameraBoardSocket::CAM_C);
    cv::Matx33d r;
    for(int i = 0; i < 3; ++i) {
        for(int j = 0; j < 3; ++j) r(i, j) = recovered[i][j];
    }
    EXPECT_LT(angleBetween(r, truth), 0.05);
    // The correction may change the rotation but has to keep the length of the translation it was
    // given.
    EXPECT_NEAR(fixed->getBaselineDistance(CameraBoardSocket::CAM_B, CameraBoardSocket::CAM_C, false), 7.5, 1e-4);
    const auto fixedQuality = vnt::calibration::assessStereoCalibration(*fixed, CameraBoardSocket::CAM_B, CameraBoardSocket::CAM_C, matches);
    EXPECT_LT(fixedQuality.rectificationErrorPx, 0.5);
}

// Two kinds of refusal are kept apart: too few matches give an empty optional, while a pair
// without a stored link in the asked direction throws. Assessing without matches is no error and
// reports zero inliers.
TEST(StereoRecalibration, RefusesWithoutADirectLinkOrEnoughMatches) {
    const auto h = calibration(cv::Matx33d::eye(), {-7.5, 0, 0});
    EXPECT_FALSE(vnt::calibration::recalibrateStereoRotation(h, CameraBoardSocket::CAM_B, CameraBoardSocket::CAM_C, {}));
    EXPECT_THROW(vnt::calibration::recalibrateStereoRotation(h, CameraBoardSocket::CAM_C, CameraBoardSocket::CAM_B, {}), std::runtime_error);
    EXPECT_EQ(vnt::calibration::assessStereoCalibration(h, CameraBoardSocket::CAM_B, CameraBoardSocket::CAM_C, {}).inliers, 0);
}

// The socket travels as the frame's instance number. Frames made with the default time carry equal
// timestamps; the streaming feeder passes its own times, the same for both frames of a set.
std::shared_ptr<vnt::ImgFrame> grayFrame(const cv::Mat& image, CameraBoardSocket socket, std::chrono::milliseconds at = std::chrono::milliseconds(1000)) {
    auto frame = std::make_shared<vnt::ImgFrame>();
    frame->setCvFrame(image, vnt::ImgFrame::Type::GRAY8);
    frame->setInstanceNum(static_cast<std::uint32_t>(socket));
    frame->setTimestamp(vnt::Buffer::SteadyTimePoint(at));
    return frame;
}

cv::Matx33d stereoRotation(const vnt::CalibrationHandler& h) {
    const auto m = h.getCameraRotationMatrix(CameraBoardSocket::CAM_B, CameraBoardSocket::CAM_C);
    cv::Matx33d r;
    for(int i = 0; i < 3; ++i) {
        for(int j = 0; j < 3; ++j) r(i, j) = m[i][j];
    }
    return r;
}

// Waits up to 10 seconds for the next message. A message of another type is taken off the queue
// and comes back as null, just as a missing one does, so callers assert the pointer before using
// it.
template <class T>
std::shared_ptr<T> within(vnt::MessageQueue& queue) {
    bool timedOut = false;
    auto message = queue.get(std::chrono::seconds(10), timedOut);
    return std::dynamic_pointer_cast<T>(message);
}

// The steps build on each other inside one running node: the calibration applied and the images
// loaded early on serve the later commands until resetData. Each answer is read before the next
// command goes out, which ties it to its request.
TEST(DynamicCalibrationNode, RecalibratesAPerturbedPairFromImages) {
    using Control = vnt::DynamicCalibrationControl;
    const cv::Matx33d truth = rotation({0.002, -0.004, 0.003});
    const cv::Vec3d baseline(-7.5, 0.0, 0.0);
    const auto [leftImage, rightImage] = renderScene(truth, baseline);
    const auto bad = calibration(rotation({0.3 * CV_PI / 180, 0, 0}) * truth, baseline);

    vnt::Pipeline pipeline(false);
    auto node = pipeline.create<vnt::node::DynamicCalibration>();
    auto left = node->left.createInputQueue(4, true);
    auto right = node->right.createInputQueue(4, true);
    auto control = node->inputControl.createInputQueue(8, true);
    auto results = node->calibrationOutput.createOutputQueue();
    auto coverage = node->coverageOutput.createOutputQueue();
    auto quality = node->qualityOutput.createOutputQueue();
    auto metrics = node->metricsOutput.createOutputQueue();
    pipeline.start();

    // Sent before a calibration has been applied: the node has to answer with a message that
    // carries a reason and no data, not stay silent. The text is compared whole, so rewording it
    // in the node breaks this test.
    control->send(Control::calibrate());
    auto refused = within<vnt::DynamicCalibrationResult>(*results);
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->calibrationData);
    EXPECT_EQ(refused->info, "No calibration to start from: apply one first");

    control->send(Control::applyCalibration(bad));
    left->send(grayFrame(leftImage, CameraBoardSocket::CAM_B));
    right->send(grayFrame(rightImage, CameraBoardSocket::CAM_C));
    // Sent after both frames are queued, as this command takes the pair in; the coverage message
    // that follows shows it was processed.
    control->send(Control::loadImage());
    auto covered = within<vnt::CoverageData>(*coverage);
    ASSERT_TRUE(covered);
    EXPECT_GT(covered->meanCoverage, 0.1f);

    control->send(Control::calibrationQuality());
    auto judged = within<vnt::CalibrationQuality>(*quality);
    ASSERT_TRUE(judged && judged->qualityData) << (judged ? judged->info : "no message");
    // The calibration in use was turned by +0.3 degrees about x, so the proposed change has to
    // turn it back by the same amount.
    EXPECT_NEAR(judged->qualityData->rotationChange[0], -0.3f, 0.05f);
    EXPECT_LT(judged->qualityData->sampsonErrorNew, judged->qualityData->sampsonErrorCurrent);

    control->send(Control::calibrate());
    auto result = within<vnt::DynamicCalibrationResult>(*results);
    ASSERT_TRUE(result && result->calibrationData) << (result ? result->info : "no message");
    const auto recovered = result->calibrationData->newCalibration.getCameraRotationMatrix(CameraBoardSocket::CAM_B, CameraBoardSocket::CAM_C);
    cv::Matx33d r;
    for(int i = 0; i < 3; ++i) {
        for(int j = 0; j < 3; ++j) r(i, j) = recovered[i][j];
    }
    EXPECT_LT(angleBetween(r, truth), 0.05);

    // The recovered and the perturbed calibration are judged one after the other on the same
    // loaded images. The bounds of 0.6 and 0.4 leave a gap, so the two scores have to be clearly
    // apart.
    control->send(Control::computeCalibrationMetrics(result->calibrationData->newCalibration));
    auto goodMetrics = within<vnt::CalibrationMetrics>(*metrics);
    control->send(Control::computeCalibrationMetrics(bad));
    auto badMetrics = within<vnt::CalibrationMetrics>(*metrics);
    ASSERT_TRUE(goodMetrics && badMetrics);
    EXPECT_GT(goodMetrics->calibrationConfidence, 0.6);
    EXPECT_LT(badMetrics->calibrationConfidence, 0.4);

    // With the data dropped, the command that succeeded above has to answer again without a
    // calibration.
    control->send(Control::resetData());
    control->send(Control::calibrate());
    auto empty = within<vnt::DynamicCalibrationResult>(*results);
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->calibrationData);
    pipeline.stop();
}

// Runs an auto-calibration node on the host over the rendered pair (sent as a stream of synchronised sets) until it reports.
// The results it sends: `count` of them (each within a minute), then any more that come within `thenWait`.
std::vector<std::shared_ptr<vnt::AutoCalibrationResult>> autoCalibrateCycles(const std::optional<vnt::CalibrationHandler>& start,
                                                                             double calibrationThreshold,
                                                                             vnt::AutoCalibrationConfig::Mode mode,
                                                                             std::size_t count,
                                                                             std::chrono::milliseconds thenWait) {
    // The tests below build their starting calibrations and expected rotations from these same
    // numbers, so a change here has to be made there too.
    const cv::Matx33d truth = rotation({0.002, -0.004, 0.003});
    const auto [leftImage, rightImage] = renderScene(truth, {-7.5, 0.0, 0.0});
    vnt::Pipeline pipeline(false);
    // Without a start value the pipeline gets no calibration from here, which is the case the
    // failing test asks for.
    if(start) pipeline.impl()->setEepromData(start->getEepromData());
    auto node = pipeline.create<vnt::node::AutoCalibration>();
    auto config = node->getInitialConfig();
    config->maxImagesPerRecalibration = 2;
    config->validationSetSize = 1;
    config->calibrationConfidenceThreshold = calibrationThreshold;
    config->flashCalibration = false;
    config->mode = mode;
    config->sleepingTime = 0;
    auto left = node->sync->inputs["left"].createInputQueue(2, false);
    auto right = node->sync->inputs["right"].createInputQueue(2, false);
    auto results = node->output.createOutputQueue();
    pipeline.start();
    // Written by this thread and read by the feeder, hence atomic.
    std::atomic<bool> feeding{true};
    std::thread feeder([&] {
        for(int i = 1; feeding; ++i) {
            // Both frames of a set carry the same timestamp, 40 ms after the set before, so they
            // can be paired. The images stay the same throughout; the times alone advance.
            left->send(grayFrame(leftImage, CameraBoardSocket::CAM_B, std::chrono::milliseconds(40 * i)));
            right->send(grayFrame(rightImage, CameraBoardSocket::CAM_C, std::chrono::milliseconds(40 * i)));
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
    });
    std::vector<std::shared_ptr<vnt::AutoCalibrationResult>> out;
    // The first null ends the loop, whether it comes early or after `count` results. With count 1
    // and thenWait 1500 ms, the second wait lasts 1.5 s and a surplus result would make the size
    // 2; with count 2, a timeout on the first wait returns an empty list.
    for(bool more = true; more;) {
        bool timedOut = false;
        auto result = std::dynamic_pointer_cast<vnt::AutoCalibrationResult>(results->get(out.size() < count ? std::chrono::seconds(60) : thenWait, timedOut));
        if(result) out.push_back(result);
        more = result != nullptr;
    }
    // The feeder uses the queues and locals by reference, so it is told to end and joined before
    // the pipeline stops and they go out of scope.
    feeding = false;
    feeder.join();
    pipeline.stop();
    return out;
}

// One ON_START cycle's result.
std::shared_ptr<vnt::AutoCalibrationResult> autoCalibrate(const std::optional<vnt::CalibrationHandler>& start, double calibrationThreshold) {
    const auto results = autoCalibrateCycles(start, calibrationThreshold, vnt::AutoCalibrationConfig::Mode::ON_START, 1, std::chrono::milliseconds(0));
    return results.empty() ? nullptr : results.front();
}

TEST(AutoCalibrationNode, CorrectsAPerturbedPairInOneCycle) {
    const cv::Matx33d truth = rotation({0.002, -0.004, 0.003});
    const auto bad = calibration(rotation({0.3 * CV_PI / 180, 0, 0}) * truth, {-7.5, 0.0, 0.0});
    // Uses the threshold a default config carries, so the test follows that default if it changes.
    const auto result = autoCalibrate(bad, vnt::AutoCalibrationConfig().calibrationConfidenceThreshold);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->passed);
    EXPECT_GT(result->calibrationConfidence, 0.9);
    EXPECT_GT(result->dataConfidence, vnt::node::AutoCalibration::DEFAULT_DATA_CONFIDENCE);
    EXPECT_LT(angleBetween(stereoRotation(result->calibration), truth), 0.05);
}

TEST(AutoCalibrationNode, FailsACycleBelowTheThresholdsOrWithoutACalibration) {
    // The starting calibration is already exact, so the threshold of 1.01 is what makes the cycle
    // fail; the confidence still has to be reported above 0.
    const auto strict = autoCalibrate(calibration(rotation({0.002, -0.004, 0.003}), {-7.5, 0.0, 0.0}), 1.01);
    ASSERT_TRUE(strict);
    EXPECT_FALSE(strict->passed);
    EXPECT_GT(strict->calibrationConfidence, 0.0);
    // A missing calibration still has to produce a result, failed and with confidence 0, and not a
    // timeout.
    const auto none = autoCalibrate(std::nullopt, 0.5);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->passed);
    EXPECT_EQ(none->calibrationConfidence, 0.0);
}

TEST(AutoCalibrationNode, RunsOneCycleOnStartAndRepeatsContinuously) {
    using Mode = vnt::AutoCalibrationConfig::Mode;
    const cv::Matx33d truth = rotation({0.002, -0.004, 0.003});
    const auto bad = calibration(rotation({0.3 * CV_PI / 180, 0, 0}) * truth, {-7.5, 0.0, 0.0});
    // The further 1.5 s of waiting, with frames still coming in, is what would reveal a second
    // cycle.
    EXPECT_EQ(autoCalibrateCycles(bad, 0.9, Mode::ON_START, 1, std::chrono::milliseconds(1500)).size(), 1u);
    // Cycles repeat while the node runs, each from the calibration the one before applied.
    const auto cycles = autoCalibrateCycles(bad, 0.9, Mode::CONTINUOUS, 2, std::chrono::milliseconds(0));
    // At least two, as the loop goes on collecting results that are already waiting after the
    // second.
    ASSERT_GE(cycles.size(), 2u);
    for(const auto& result : cycles) {
        EXPECT_TRUE(result->passed);
        EXPECT_LT(angleBetween(stereoRotation(result->calibration), truth), 0.05);
    }
}

}  // namespace
