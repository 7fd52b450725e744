// The virtual projection pattern: painted consistently into both views where
// the guidance is, and what it is for: matching finds textureless surfaces.
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>

#include <opencv2/imgproc.hpp>

#include "nodes/depth/ProjectionPattern.hpp"
#include "nodes/depth/StereoEngine.hpp"
#include "vantrel/device/EmulatedDeviceState.hpp"
#include "vantrel/nodes/camera/SensorEmulation.hpp"

namespace {

// Disparity and panel mask both belong to the left view, so they can be combined pixel by pixel.
struct ScenePair {
    cv::Mat left, right, disparity, panel;
};

// The emulated left and right cameras at 640x400, the panel's texture wiped out in both, and the true disparity.
ScenePair texturelessPanel() {
    const auto calibration = vnt::emulated::factoryCalibration("test");
    const auto leftView = vnt::camera::sceneViewOf(calibration, vnt::CameraBoardSocket::CAM_B, 640, 400);
    const auto rightView = vnt::camera::sceneViewOf(calibration, vnt::CameraBoardSocket::CAM_C, 640, 400);
    ScenePair pair;
    pair.left = vnt::camera::renderScene(640, 400, *leftView, false);
    pair.right = vnt::camera::renderScene(640, 400, *rightView, false);
    const auto leftHit = vnt::camera::traceScene(640, 400, *leftView);
    const auto rightHit = vnt::camera::traceScene(640, 400, *rightView);
    // Each view is wiped with its own mask, because the panel lies on different columns in the two
    // images. The same flat grey in both leaves matching nothing to hold on to inside the panel.
    pair.left.setTo(128, leftHit.panel);
    pair.right.setTo(128, rightHit.panel);
    pair.panel = leftHit.panel;
    // The cameras are parallel and 7.5 cm apart: d = f B / Z.
    pair.disparity = leftView->fx * 7.5 / leftHit.depthCm;
    return pair;
}

// Share of the region's pixels with a disparity above 0; zero counts as not found. The region must
// not be empty, or the division gives NaN.
double validShare(const cv::Mat& disparity, const cv::Mat& region) {
    return static_cast<double>(cv::countNonZero((disparity > 0) & region)) / cv::countNonZero(region);
}

}  // namespace

TEST(ProjectionPatternTest, MatchingThePatternedPairFindsTheTexturelessPanel) {
    const ScenePair scene = texturelessPanel();
    cv::Mat inner;
    // Takes 7 pixels off each edge of the panel, so that matches helped by the texture around it
    // do not count.
    cv::erode(scene.panel, inner, cv::Mat::ones(15, 15, CV_8U));
    vnt::StereoDepthConfig matching;
    const auto raw = vnt::stereo::matchPair(scene.left, scene.right, matching);
    std::mt19937 rng(1);
    // The true disparity serves as guidance, with an empty confidence map. The seeded generator
    // makes the pattern repeatable.
    const auto [left, right] = vnt::vpp::apply(scene.left, scene.right, scene.disparity, cv::Mat(), vnt::VppConfig(), rng);
    const auto patterned = vnt::stereo::matchPair(left, right, matching);
    EXPECT_LT(validShare(raw.disparity, inner), 0.2);
    EXPECT_GT(validShare(patterned.disparity, inner), 0.8);
    // And the disparity found there is the panel's: 381.4 px * 7.5 cm / 100 cm = 28.6 px.
    cv::Mat found = patterned.disparity.clone();
    // Clearing everything outside the panel lets the sum divided by the non-zero count give the
    // mean over the matched pixels; unmatched zeros add to neither.
    found.setTo(0, ~inner);
    const double expected = cv::mean(scene.disparity, inner)[0];
    EXPECT_NEAR(cv::sum(found)[0] / cv::countNonZero(found), expected, 0.5);
}

TEST(ProjectionPatternTest, EachPatchIsPaintedAtXInTheLeftViewAndAtXMinusDInTheRight) {
    const cv::Mat flat(60, 80, CV_8U, cv::Scalar(100));
    const cv::Mat disparity(60, 80, CV_32F, cv::Scalar(7.0f));
    vnt::VppConfig config;
    config.blending = 1.0f;
    config.distanceGamma = 0.0f;
    std::mt19937 rng(3);
    // Flat images and a constant disparity of 7 px make the painted pattern the sole difference
    // from the input.
    const auto [left, right] = vnt::vpp::apply(flat, flat, disparity, cv::Mat(), config, rng);
    EXPECT_GT(cv::countNonZero(left != flat), 1000);
    // Left column 7 has to equal right column 0, and so on for 80 - 7 = 73 columns. The first 7
    // left columns are left out, as their counterpart would lie at a negative x.
    EXPECT_EQ(cv::countNonZero(left(cv::Rect(7, 0, 73, 60)) != right(cv::Rect(0, 0, 73, 60))), 0);
}

// One condition under which nothing may be painted. `configure` is a plain function pointer, so
// the lambdas given for it cannot capture; `name` becomes part of the test's name and has to be
// unique and made of letters and digits.
struct Gate {
    const char* name;
    void (*configure)(vnt::VppConfig&, cv::Mat& confidence);
};

class ProjectionPatternGateTest : public testing::TestWithParam<Gate> {};

// The confidence map stays empty unless the gate fills it, and it then has to match the 40x40
// images. Both counts are non-negative, so a sum of 0 proves both views unchanged.
TEST_P(ProjectionPatternGateTest, LeavesThePairUntouched) {
    const cv::Mat flat(40, 40, CV_8U, cv::Scalar(90));
    const cv::Mat disparity(40, 40, CV_32F, cv::Scalar(4.0f));
    vnt::VppConfig config;
    cv::Mat confidence;
    GetParam().configure(config, confidence);
    std::mt19937 rng(5);
    const auto [left, right] = vnt::vpp::apply(flat, flat, disparity, confidence, config, rng);
    EXPECT_EQ(cv::countNonZero(left != flat) + cv::countNonZero(right != flat), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Gates, ProjectionPatternGateTest,
    testing::Values(Gate{"NoBlending", [](vnt::VppConfig& c, cv::Mat&) { c.blending = 0.0f; }},
                    Gate{"LowConfidence", [](vnt::VppConfig&, cv::Mat& conf) { conf = cv::Mat(40, 40, CV_32F, cv::Scalar(0.2f)); }},
                    Gate{"TexturedOnlyWithInjection",
                         [](vnt::VppConfig& c, cv::Mat&) { c.injectionParameters.textureThreshold = 0.0f; }}),
    [](const testing::TestParamInfo<Gate>& info) { return std::string(info.param.name); });

// One guidance object serves all the frames, and the return to the first size shows that nothing
// kept from the smaller one leaks into the result.
TEST(DepthGuidanceTest, FollowsThePairAndSizeOfEachFrame) {
    const auto calibration = vnt::emulated::factoryCalibration("test");
    vnt::vpp::DepthGuidance guidance(calibration);
    const auto frame = [](vnt::CameraBoardSocket socket, const cv::Mat& image) {
        vnt::ImgFrame out;
        out.setCvFrame(image, vnt::ImgFrame::Type::RAW16);
        out.setInstanceNum(static_cast<std::uint32_t>(socket));
        return out;
    };
    // A wall at 1 m seen by the emulated pair (7.5 cm apart), at two sizes in turn: d = f B / Z with f at each size.
    for(const cv::Size size : {cv::Size(640, 400), cv::Size(320, 200), cv::Size(640, 400)}) {
        const cv::Mat image(size, CV_16U, cv::Scalar(1000));
        const auto left = frame(vnt::CameraBoardSocket::CAM_B, image);
        const auto right = frame(vnt::CameraBoardSocket::CAM_C, image);
        const double focal = vnt::stereo::pairFromCalibration(calibration, vnt::CameraBoardSocket::CAM_B, vnt::CameraBoardSocket::CAM_C, size, size)->left.K(0, 0);
        // The left frame is passed as the depth too, so the depth is already in the left camera's
        // view.
        const cv::Mat disparity = guidance(left, right, left, size);
        // Has to stop the test on a mismatch, since the pixel access below does not fit a map of
        // another size.
        ASSERT_EQ(disparity.size(), size);
        // The factor 10 turns the baseline into millimetres, the unit of the depth. With a focal
        // length of 381.4 px at 640 wide this is 28.6 px, and half of that at 320.
        EXPECT_NEAR(disparity.at<float>(size.height / 2, size.width / 2), focal * 7.5 * 10.0 / 1000.0, 0.05);
    }
    // An unusable socket has to throw, even after the same object has served a valid pair.
    const auto unlinked = frame(vnt::CameraBoardSocket::CAM_H, cv::Mat(400, 640, CV_16U, cv::Scalar(1000)));
    EXPECT_THROW(guidance(unlinked, unlinked, unlinked, cv::Size(640, 400)), std::runtime_error);
}
