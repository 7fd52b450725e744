// The pieces of stereo depth: the emulated scene rendered for a calibrated
// pair, rectification and matching of it, post-processing, depth conversion
// and reprojection, and point-cloud deprojection.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include "nodes/depth/StereoEngine.hpp"
#include "vantrel/nodes/camera/SensorEmulation.hpp"
#include "vantrel/nodes/depth/Depth.hpp"
#include "vantrel/nodes/depth/PointCloud.hpp"
#include "vantrel/nodes/depth/StereoDepth.hpp"

namespace {

// Left and right pinhole cameras 7.5 cm apart, 640x400, f = 400 px.
vnt::EepromData pairCalibration() {
    vnt::EepromData data;
    const auto camera = [](vnt::Extrinsics extrinsics) {
        vnt::CameraInfo info;
        info.width = 640;
        info.height = 400;
        // The principal point lies at the exact centre of the 640x400 image and there is no skew,
        // so expected columns and disparities can be worked out by hand from f = 400.
        info.intrinsicMatrix = {{400.0f, 0.0f, 320.0f}, {0.0f, 400.0f, 200.0f}, {0.0f, 0.0f, 1.0f}};
        // All fourteen distortion coefficients are zero, so each view is a plain pinhole image and
        // rectification has no lens bending to undo.
        info.distortionCoeff.assign(14, 0.0f);
        info.extrinsics = std::move(extrinsics);
        return info;
    };
    const std::vector<std::vector<float>> identity = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Only the left camera carries a link, towards CAM_C, with its translation in centimetres. The
    // right camera keeps default extrinsics and so ends the chain, which means that a lookup
    // starting from CAM_C has to use this one link too.
    data.cameraData[vnt::CameraBoardSocket::CAM_B] = camera(vnt::Extrinsics(identity, vnt::Point3f(-7.5f, 0, 0), vnt::CameraBoardSocket::CAM_C));
    data.cameraData[vnt::CameraBoardSocket::CAM_C] = camera(vnt::Extrinsics());
    data.stereoRectificationData.leftCameraSocket = vnt::CameraBoardSocket::CAM_B;
    data.stereoRectificationData.rightCameraSocket = vnt::CameraBoardSocket::CAM_C;
    return data;
}

// Only positive values count, because 0 marks a pixel without disparity or depth. The region must
// lie inside a CV_32F matrix, since the reads go straight to its coordinates.
float medianOf(const cv::Mat& values, const cv::Rect& region) {
    std::vector<float> v;
    for(int y = region.y; y < region.y + region.height; ++y)
        for(int x = region.x; x < region.x + region.width; ++x)
            if(values.at<float>(y, x) > 0) v.push_back(values.at<float>(y, x));
    // A region without one valid pixel gives 0, which lies far from the values expected by the
    // callers, so a failed match shows up as a failed comparison.
    if(v.empty()) return 0.0f;
    // A partial sort is enough to put the middle element in place. With an even count it is the
    // upper of the two middle values: of 4 values, the third smallest.
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

}  // namespace

TEST(StereoEngineTest, PosesFollowTheExtrinsicsBothWays) {
    const auto poses = vnt::stereo::cameraPoses(pairCalibration(), vnt::CameraBoardSocket::CAM_C);
    ASSERT_EQ(poses.count(vnt::CameraBoardSocket::CAM_B), 1u);
    // Seen from the right camera, the left one sits 7.5 cm to its left.
    EXPECT_NEAR(poses.at(vnt::CameraBoardSocket::CAM_B).position[0], -7.5, 1e-9);
    // The requested views are half the calibrated size, so the intrinsics have to be scaled with
    // them: 400 px * 320 / 640 gives the 200 px checked below. The translation is a physical
    // length and stays at -7.5.
    const auto pair = vnt::stereo::pairFromCalibration(pairCalibration(), vnt::CameraBoardSocket::CAM_B, vnt::CameraBoardSocket::CAM_C, {320, 200}, {320, 200});
    ASSERT_TRUE(pair);
    EXPECT_NEAR(pair->T[0], -7.5, 1e-9);
    EXPECT_NEAR(pair->left.K(0, 0), 200.0, 1e-9);
    // The calibration holds no CAM_A, and a pair that cannot be built comes back empty instead of
    // throwing.
    EXPECT_FALSE(vnt::stereo::pairFromCalibration(pairCalibration(), vnt::CameraBoardSocket::CAM_B, vnt::CameraBoardSocket::CAM_A, {320, 200}, {320, 200}));
}

// Runs the whole chain on one calibration: render both views, rectify, match, then convert to
// depth. Renderer and matcher take their geometry from the same data, so the expected disparities
// follow from the scene's distances alone.
TEST(StereoEngineTest, TheRenderedSceneMatchesToItsKnownDepth) {
    const auto calibration = pairCalibration();
    const auto leftView = vnt::camera::sceneViewOf(calibration, vnt::CameraBoardSocket::CAM_B, 640, 400);
    const auto rightView = vnt::camera::sceneViewOf(calibration, vnt::CameraBoardSocket::CAM_C, 640, 400);
    ASSERT_TRUE(leftView && rightView);
    // The sign is opposite to the -7.5 of the pose test: there the left camera was seen from the
    // right one, here the right camera's own place in the scene is read.
    EXPECT_NEAR(rightView->position[0], 7.5, 1e-9);
    const cv::Mat left = vnt::camera::renderScene(640, 400, *leftView, false);
    const cv::Mat right = vnt::camera::renderScene(640, 400, *rightView, false);
    const auto pair = vnt::stereo::pairFromCalibration(calibration, vnt::CameraBoardSocket::CAM_B, vnt::CameraBoardSocket::CAM_C, left.size(), right.size());
    ASSERT_TRUE(pair);
    const auto rect = vnt::stereo::makeRectifier(*pair, left.size(), 0.0);
    EXPECT_NEAR(rect.baselineCm, 7.5, 1e-9);
    // Each view goes through its own pair of maps. Swapping them would apply one camera's
    // rectification to the other's image. The last argument is 0 for both.
    const cv::Mat rl = vnt::stereo::remapGrey(left, rect.leftMapX, rect.leftMapY, 0);
    const cv::Mat rr = vnt::stereo::remapGrey(right, rect.rightMapX, rect.rightMapY, 0);
    vnt::StereoDepthConfig config;
    const auto matched = vnt::stereo::matchPair(rl, rr, config);
    // The panel at 1 m: 400 px * 7.5 cm / 100 cm = 30 px; the wall at 2 m: 15 px.
    EXPECT_NEAR(medianOf(matched.disparity, {300, 180, 60, 40}), 30.0f, 0.5f);
    // This region lies left of the panel and sees only the wall. At twice the distance the
    // disparity halves, which a matcher returning one constant value could not satisfy together
    // with the line above.
    EXPECT_NEAR(medianOf(matched.disparity, {100, 180, 60, 40}), 15.0f, 0.5f);
    // Focal length and baseline come from the rectifier and not from the raw calibration, because
    // disparities are measured in the rectified images. With 30 px this is 400 * 7.5 / 30 = 100
    // cm, returned as 1 m.
    const cv::Mat metres = vnt::stereo::disparityToMetres(matched.disparity, rect.rectifiedK(0, 0), rect.baselineCm);
    // Half a pixel of error at 30 px moves the depth to 3000 / 29.5 = 101.7 cm, so this tolerance
    // of 2 cm agrees with the 0.5 px allowed for the disparity.
    EXPECT_NEAR(medianOf(metres, {300, 180, 60, 40}), 1.0f, 0.02f);
    EXPECT_EQ(vnt::stereo::encodeDepth(metres, vnt::LengthUnit::MILLIMETER, 1.0f).type(), CV_16U);
}

// On a constant image every candidate position fits equally well, so no disparity can be
// preferred. The matcher must then leave 0 at every pixel and not settle on an arbitrary
// candidate.
TEST(StereoEngineTest, UntexturedPairsGiveNoDisparity) {
    cv::Mat flat(100, 200, CV_8U, cv::Scalar(128));
    vnt::StereoDepthConfig config;
    const auto matched = vnt::stereo::matchPair(flat, flat, config);
    EXPECT_EQ(cv::countNonZero(matched.disparity), 0);
}

TEST(StereoEngineTest, MatchingCostFollowsTheLocalContrast) {
    // A faint smooth texture, so the contrast term is neither 0 nor 255; the right view is the left shifted by 12 pixels.
    cv::Mat noise(60, 332, CV_8U);
    // A fixed seed gives the same texture on every run, so the per-pixel comparison below is
    // repeatable.
    cv::RNG(7).fill(noise, cv::RNG::UNIFORM, 0, 256);
    cv::Mat texture;
    cv::GaussianBlur(noise, texture, cv::Size(0, 0), 2.0);
    // The grey values are squeezed into 100 to 130, which keeps the standard deviation of a 5x5
    // block small. With strong contrast the exponential would round to 0 nearly everywhere and the
    // formula would go untested.
    cv::normalize(texture, texture, 100, 130, cv::NORM_MINMAX);
    const cv::Mat left = texture(cv::Rect(12, 0, 320, 60)).clone();
    const cv::Mat right = texture(cv::Rect(0, 0, 320, 60)).clone();
    vnt::StereoDepthConfig config;
    config.algorithmControl.enableLeftRightCheck = false;
    config.costMatching.confidenceThreshold = 255;
    const auto matched = vnt::stereo::matchPair(left, right, config);
    // Each matched pixel's cost is 255 * exp(-sd / 4), sd the standard deviation of its 5x5 block (edges reflected).
    cv::Mat padded;
    // Two pixels are added on each side, so the block that starts at (x, y) in the padded image is
    // centred on (x, y) of the left view. At x = 0 it covers the left view's columns -2 to 2, the
    // negative ones being reflections.
    cv::copyMakeBorder(left, padded, 2, 2, 2, 2, cv::BORDER_REFLECT_101);
    int compared = 0;
    for(int y = 0; y < left.rows; ++y) {
        for(int x = 0; x < left.cols; ++x) {
            if(matched.disparity.at<float>(y, x) <= 0.0f) {
                // Pixels without a disparity carry the highest cost a byte can hold, so the cost
                // map alone already marks them as worthless.
                EXPECT_EQ(matched.cost.at<std::uint8_t>(y, x), 255);
                continue;
            }
            cv::Scalar mean, sd;
            cv::meanStdDev(padded(cv::Rect(x, y, 5, 5)), mean, sd);
            // For example, a block with sd 4 gives 255 * exp(-1) = 93.8, so 94 is expected. One
            // grey step of tolerance covers rounding differences between the two calculations.
            EXPECT_NEAR(matched.cost.at<std::uint8_t>(y, x), std::round(255.0 * std::exp(-sd[0] / 4.0)), 1.0) << x << "," << y;
            ++compared;
        }
    }
    // Without a minimum number of matched pixels the loop could pass having checked no formula at
    // all. More than a quarter of the 320x60 view, 4800 pixels, must have been compared.
    EXPECT_GT(compared, static_cast<int>(left.total() / 4));
}

// A view as wide as the search reaches (shift + range), or narrower, is refused with the sizes; one pixel wider is matched.
struct ViewWidthCase {
    const char* name;
    int width;
    // Doubles the range of 96, so the widest refused view becomes 192.
    bool extended;
    // Cuts the range to 64.
    bool disparity64;
    // A positive shift adds to the range, so 10 + 96 makes 106 the widest refused view. A negative
    // one adds nothing.
    int shift;
    bool leftRightCheck;
    bool matched;
};

class StereoViewWidth : public ::testing::TestWithParam<ViewWidthCase> {};

TEST_P(StereoViewWidth, NarrowViewsAreRefusedBeforeMatching) {
    const ViewWidthCase& c = GetParam();
    // Twelve rows in every case, so the refusal can be recognised below by a text such as "95x12".
    cv::Mat view(12, c.width, CV_8U);
    cv::RNG(3).fill(view, cv::RNG::UNIFORM, 0, 256);
    vnt::StereoDepthConfig config;
    config.algorithmControl.enableExtended = c.extended;
    config.algorithmControl.enableLeftRightCheck = c.leftRightCheck;
    config.algorithmControl.disparityShift = c.shift;
    if(c.disparity64) config.costMatching.disparityWidth = vnt::StereoDepthConfig::CostMatching::DisparityWidth::DISPARITY_64;
    if(c.matched) {
        const auto matched = vnt::stereo::matchPair(view, view, config);
        // The view is matched against itself, and only the size is checked: the result covers the
        // full view, including columns where part of the search falls outside the image.
        EXPECT_EQ(matched.disparity.size(), view.size());
        return;
    }
    try {
        vnt::stereo::matchPair(view, view, config);
        // Reaching this line means that no exception came, and the failure then names the width.
        FAIL() << "a " << c.width << " pixel wide view was matched";
    } catch(const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(std::to_string(c.width) + "x12"), std::string::npos) << e.what();
    }
}

// The cases come in pairs around each limit: 96 by default, 64 with the short range, 192 when
// extended, 106 with a shift of 10. One case at 96 turns the left-right check off, which shows
// that the refusal does not depend on that check. The shift of -5 is matched at 97 because the
// limit stays at 96.
INSTANTIATE_TEST_SUITE_P(StereoEngineTest,
                         StereoViewWidth,
                         ::testing::Values(ViewWidthCase{"OnePixel", 1, false, false, 0, true, false},
                                           ViewWidthCase{"Narrow", 80, false, false, 0, true, false},
                                           ViewWidthCase{"OneShort", 95, false, false, 0, true, false},
                                           ViewWidthCase{"AsWideAsTheSearch", 96, false, false, 0, false, false},
                                           ViewWidthCase{"OneWider", 97, false, false, 0, true, true},
                                           ViewWidthCase{"Range64AtItsEdge", 64, false, true, 0, true, false},
                                           ViewWidthCase{"Range64OneWider", 65, false, true, 0, true, true},
                                           ViewWidthCase{"ExtendedAtItsEdge", 192, true, false, 0, true, false},
                                           ViewWidthCase{"ExtendedOneWider", 193, true, false, 0, true, true},
                                           ViewWidthCase{"ShiftedAtItsEdge", 106, false, false, 10, true, false},
                                           ViewWidthCase{"ShiftedOneWider", 107, false, false, 10, true, true},
                                           ViewWidthCase{"NegativeShiftCountsAsNone", 97, false, false, -5, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StereoEngineTest, ViewsOfDifferentSizesAreRefused) {
    // Both widths lie well above the default limit of 96, so the single column of difference is
    // what gets refused.
    const cv::Mat left(40, 200, CV_8U, cv::Scalar(7)), right(40, 199, CV_8U, cv::Scalar(7));
    EXPECT_THROW(vnt::stereo::matchPair(left, right, vnt::StereoDepthConfig{}), std::runtime_error);
}

TEST(StereoEngineTest, FiltersRunInTheConfiguredOrder) {
    vnt::StereoDepthConfig config;
    config.postProcessing.decimationFilter.decimationFactor = 2;
    config.postProcessing.decimationFilter.decimationMode = vnt::StereoDepthConfig::PostProcessing::DecimationFilter::DecimationMode::NON_ZERO_MEAN;
    cv::Mat disparity(4, 4, CV_32F, cv::Scalar(10.0f));
    disparity.at<float>(0, 0) = 0.0f;
    disparity.at<float>(0, 1) = 13.0f;
    vnt::stereo::PostProcessor post;
    // The filters work in place: the caller's matrix is replaced by the decimated one, which is
    // why its size is checked afterwards. The second matrix is left empty here.
    post.apply(disparity, cv::Mat(), config);
    ASSERT_EQ(disparity.size(), cv::Size(2, 2));
    EXPECT_FLOAT_EQ(disparity.at<float>(0, 0), 11.0f);  // mean of 13, 10, 10 (the zero left out)
    // The temporal filter keeps a value for a pixel that goes invalid (persistency).
    config.postProcessing.decimationFilter.decimationFactor = 1;
    config.postProcessing.temporalFilter.enable = true;
    config.postProcessing.temporalFilter.persistencyMode = vnt::filters::params::TemporalFilter::PersistencyMode::PERSISTENCY_INDEFINITELY;
    // The temporal filter carries values from one call to the next, so both frames have to pass
    // through the same processor. A new one starts without the 2x2 result left over from the
    // decimation above.
    vnt::stereo::PostProcessor temporal;
    cv::Mat first(2, 2, CV_32F, cv::Scalar(20.0f));
    temporal.apply(first, cv::Mat(), config);
    // The whole second frame is invalid, so a 20 in it can only have come from the first.
    cv::Mat second(2, 2, CV_32F, cv::Scalar(0.0f));
    temporal.apply(second, cv::Mat(), config);
    EXPECT_FLOAT_EQ(second.at<float>(1, 1), 20.0f);
}

// A frame's depth conversion runs beside the matching of the next frame. OpenCV has one parallel region per
// process: a conversion that held it would leave every loop the matcher starts meanwhile to one thread, which
// shows as the loop's body called once with the whole range.
TEST(StereoEngineTest, DepthConversionLeavesOpenCVsParallelRegionToTheMatcher) {
    // With a single thread every loop runs as one whole range, and the check at the end would fail
    // whatever the conversion does.
    if(cv::getNumThreads() < 2) GTEST_SKIP() << "OpenCV runs on one thread here";
    const cv::Mat disparity(800, 1280, CV_32F, cv::Scalar(12.5f));
    std::atomic<bool> matching{true};
    std::atomic<int> conversions{0};
    // The thread works on locals captured by reference, so it has to be joined before they go out
    // of scope. No ASSERT may stand between here and the join: an early return would destroy a
    // running thread object and end the process.
    std::thread tail([&] {
        while(matching) {
            // A constant 12.5 px with f = 800 and 7.5 cm is 4.8 m. The value matters little; the
            // 1280x800 size gives the conversion enough work to overlap the loops below.
            cv::Mat metres = vnt::stereo::disparityToMetres(disparity, 800.0, 7.5);
            vnt::stereo::limitDepthRange(metres, 1000.0, 100.0, 65535.0);
            (void)vnt::stereo::encodeDepth(metres, vnt::LengthUnit::MILLIMETER, 1.0f);
            ++conversions;
        }
    });
    int onOneThread = 0;
    int loops = 0;
    // Loops until the conversion has run a few times: a loaded machine may start the thread late.
    while(loops < 200 || conversions < 3) {
        // Set from inside the loop body, which may run on a worker thread, hence atomic. It is
        // fresh for each loop so that one bad loop counts once.
        std::atomic<bool> whole{false};
        // OpenCV splits 64 items between at least two threads when the region is free. If another
        // caller holds it, the body gets 0 to 64 in one call.
        cv::parallel_for_(cv::Range(0, 64), [&](const cv::Range& range) {
            if(range.start == 0 && range.end == 64) whole = true;
        });
        onOneThread += whole ? 1 : 0;
        ++loops;
        // Room between loops, as the matcher leaves between its own, for the conversion to start one.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // The flag must be cleared before the join, or the conversion thread would never leave its
    // loop.
    matching = false;
    tail.join();
    EXPECT_EQ(onOneThread, 0) << "of " << loops << " loops beside " << conversions << " conversions";
}

TEST(StereoEngineTest, ReprojectionMovesDepthIntoAnotherCamera) {
    cv::Mat metres(10, 10, CV_32F, cv::Scalar(0));
    metres.at<float>(5, 5) = 2.0f;
    const cv::Matx33d k(10, 0, 5, 0, 10, 5, 0, 0, 1);
    // A camera 20 cm to the right sees the point 1 px further left.
    const cv::Mat out = vnt::stereo::reprojectDepth(metres, k, k, {10, 10}, cv::Matx33d::eye(), cv::Vec3d(-20, 0, 0));
    EXPECT_FLOAT_EQ(out.at<float>(5, 4), 2.0f);
    // Nothing lands on the old position, and such a pixel reads 0, meaning no depth.
    EXPECT_FLOAT_EQ(out.at<float>(5, 5), 0.0f);
}

TEST(PointCloudDeprojectTest, OrganizedAndPackedWithThreadsAgree) {
    // Three of the twelve values of this 4x3 depth image are zero, which leaves nine valid points.
    // The zeros are spread over all rows, so rows hold different numbers of points.
    const std::vector<std::uint16_t> depth = {0, 100, 200, 300, 400, 0, 600, 700, 800, 900, 0, 1000};
    const vnt::pointcloud::Intrinsics k{2, 2, 1, 1};
    const std::array<std::array<float, 4>, 4> identity{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    // In packed form the place of a point depends on how many valid ones came before it, also in
    // rows handled by other threads. Each thread count must therefore give the same count and
    // order.
    for(unsigned threads : {1u, 2u, 3u}) {
        std::vector<vnt::Point3f> packed(12), organized(12);
        // The output buffer has room for all twelve pixels, since the number of valid ones is
        // known only from the return value.
        EXPECT_EQ(vnt::pointcloud::deproject(depth.data(), 4, 3, 4, k, 1.0f, identity, false, threads, packed.data()), 9u);
        // Organized output keeps one point per pixel, zeros included, so it reports 12 and index 5
        // still belongs to pixel (1, 1). The factor 0.001 turns a depth of 1000 into 1.0.
        EXPECT_EQ(vnt::pointcloud::deproject(depth.data(), 4, 3, 4, k, 0.001f, identity, true, threads, organized.data()), 12u);
        // Pixel (0, 0) has no depth, so the first packed point comes from pixel (1, 0) with depth
        // 100.
        EXPECT_FLOAT_EQ(packed[0].x, 0.0f);  // (1 - 1) * 100 / 2
        EXPECT_FLOAT_EQ(packed[0].z, 100.0f);
        EXPECT_FLOAT_EQ(packed[8].x, 1000.0f);  // (3 - 1) * 1000 / 2
        EXPECT_FLOAT_EQ(packed[8].y, 500.0f);
        EXPECT_FLOAT_EQ(organized[5].z, 0.0f);
        EXPECT_FLOAT_EQ(organized[11].z, 1.0f);
    }
}

// The nodes are built without a pipeline or device, so their defaults have to be readable before
// either exists.
TEST(DepthNodesTest, DefaultsOfPropertiesAndPresets) {
    vnt::node::StereoDepth stereo;
    EXPECT_EQ(stereo.properties().numFramesPool, 3);
    EXPECT_EQ(stereo.properties().mesh.stepWidth, 16);
    stereo.setDefaultProfilePreset(vnt::node::StereoDepth::PresetMode::FAST_DENSITY);
    EXPECT_FALSE(stereo.initialConfig->getSubpixel());
    vnt::node::PointCloud cloud;
    EXPECT_EQ(cloud.properties().numFramesPool, 4);
    EXPECT_EQ(cloud.properties().numThreads, 2u);
    EXPECT_TRUE(cloud.runOnHost());
    vnt::node::GPUStereo gpu;
    EXPECT_EQ(gpu.properties().initialConfig.confidenceThreshold, 10);
    // The editable configuration is an object of its own and not a pointer into the properties, so
    // writing to one does not change the other by itself.
    EXPECT_NE(gpu.initialConfig.get(), &gpu.properties().initialConfig);
    vnt::node::Vpp vpp;
    EXPECT_EQ(vpp.properties().numFramesPool, 4);
    EXPECT_THROW(vnt::node::Depth::getSupportedAlgorithms(nullptr), std::runtime_error);
    // The cast makes a value that matches no supported model; it has to be refused with an
    // exception and not answered with some default size.
    EXPECT_THROW(vnt::node::NeuralDepth::getInputSize(static_cast<vnt::DeviceModelZoo>(99)), std::invalid_argument);
}
