// The processing steps behind the device processing nodes and the alignment
// and stitching nodes, on known images.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "TestSupport.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/nodes/processing/EdgeDetector.hpp"
#include "vantrel/nodes/processing/FeatureTracker.hpp"
#include "vantrel/nodes/processing/FrameAlignment.hpp"
#include "vantrel/nodes/processing/Stitching.hpp"
#include "vantrel/nodes/processing/Warp.hpp"

using vnt::FrameType;
using vnt::ImgFrame;
using vnt::ImgTransformation;

namespace {

// The transformation is passed separately from the pixels, so a frame can declare a size or a
// camera that its image does not have.
std::shared_ptr<ImgFrame> frameWith(const cv::Mat& image, FrameType type, const ImgTransformation& transformation) {
    auto frame = std::make_shared<ImgFrame>();
    frame->setCvFrame(image, type);
    frame->setTransformation(transformation);
    return frame;
}

// A camera of 64x48 pixels, focal length 40, looking along the common frame's Z axis turned by `yawDegrees`, at `x` millimetres.
ImgTransformation cameraAt(float yawDegrees, float x = 0.0f) {
    // The matrix turns about the Y axis: at 30 degrees it sends the optical axis (0, 0, 1) to
    // (0.5, 0, 0.87), so a positive yaw looks towards +X and a negative one towards -X. The
    // principal point (32, 24) is the centre of the 64x48 image.
    const float r = yawDegrees * static_cast<float>(CV_PI) / 180.0f;
    const vnt::matrix::Matrix3f k{{{40, 0, 32}, {0, 40, 24}, {0, 0, 1}}};
    const vnt::Extrinsics extrinsics({{std::cos(r), 0, std::sin(r)}, {0, 1, 0}, {-std::sin(r), 0, std::cos(r)}}, vnt::Point3f(x, 0, 0),
                                     vnt::CameraBoardSocket::CAM_A, vnt::LengthUnit::MILLIMETER);
    return ImgTransformation(64, 48, k, vnt::CameraModel::Perspective, {}, extrinsics);
}

}  // namespace

TEST(EdgeDetection, SobelMagnitudeOfAStep) {
    cv::Mat grey(8, 8, CV_8U, cv::Scalar(0));
    // Columns 4 to 7 become 50, so the edge lies between columns 3 and 4. The small step keeps the
    // response of 200 below 255, where 8 bits would saturate. All rows are equal, so the vertical
    // gradient adds nothing.
    grey.colRange(4, 8).setTo(50);
    const cv::Mat edges = vnt::detectEdges(grey, {});
    EXPECT_EQ(edges.at<uchar>(4, 3), 200);  // |(1 0 -1; 2 0 -2; 1 0 -1) * step| = 4 * 50
    EXPECT_EQ(edges.at<uchar>(4, 0), 0);
    vnt::EdgeDetectorConfig::EdgeDetectorConfigData bad;
    // One row of two values is not the 3x3 kernel the filter works with, so the configuration is
    // refused.
    bad.sobelFilterHorizontalKernel = {{1, 2}};
    EXPECT_THROW(vnt::detectEdges(grey, bad), std::invalid_argument);
}

TEST(WarpMesh, CornersOfTheGridSitOnTheOutputCorners) {
    // An identity mesh over a 10x10 input drawn onto a 20x20 output: a plain scaling by 2.
    const std::vector<vnt::Point2f> mesh{{0, 0}, {10, 0}, {0, 10}, {10, 10}};
    // The mesh lists its points row by row, and each point is the input position drawn at that
    // grid node of the output.
    const auto [mapX, mapY] = vnt::warpMeshMaps(mesh, 2, 2, cv::Size(20, 20));
    // Output pixel 0 covers [0, 1): centre 0.5, input 0.25, OpenCV index -0.25.
    EXPECT_NEAR(mapX.at<float>(0, 0), -0.25f, 1e-5);
    // The centre of output pixel 19 is 19.5, which is 9.75 in the input and 9.25 as an index,
    // since OpenCV counts from pixel centres.
    EXPECT_NEAR(mapY.at<float>(19, 19), 9.25f, 1e-5);
    // A 3x2 grid needs 6 points and the mesh has 4.
    EXPECT_THROW(vnt::warpMeshMaps(mesh, 3, 2, cv::Size(4, 4)), std::invalid_argument);
}

// The fixture holds nothing of its own; it only carries the motion estimator type to GetParam().
// It shares its name with the tracker class, which is why the tracker is written as
// vnt::FeatureTracking.
class FeatureTracking : public ::testing::TestWithParam<vnt::FeatureTrackerConfig::MotionEstimator::Type> {};

TEST_P(FeatureTracking, FollowsMovingCornersKeepingTheirIds) {
    cv::Mat image(120, 160, CV_8U, cv::Scalar(0));
    // Six separate 10x10 squares, 22 pixels apart and staggered over three heights. The last one
    // ends at x = 134 and the lowest at y = 79, so the shift by (3, 1) pushes none of them out of
    // the 160x120 image.
    for(int i = 0; i < 6; ++i) cv::rectangle(image, cv::Rect(15 + i * 22, 30 + (i % 3) * 20, 10, 10), cv::Scalar(255), -1);
    cv::GaussianBlur(image, image, cv::Size(3, 3), 0);
    vnt::FeatureTrackerConfig config;
    // Six squares with four corners give the 24 features. The minimum distance of 5 is below the
    // 10 pixel side, so corners of one square don't displace each other.
    config.cornerDetector.numTargetFeatures = 24;
    config.featureMaintainer.minimumDistanceBetweenFeatures = 5.0f;
    config.motionEstimator.type = GetParam();
    // The same tracker must see both images: it keeps the features of the first call, and the
    // second call follows them and hands their ids on.
    vnt::FeatureTracking tracking;
    const auto first = tracking.track(image, config);
    ASSERT_FALSE(first.empty());
    cv::Mat moved;
    // warpAffine takes this as the map from source to destination, so the content moves 3 pixels
    // right and 1 down.
    const cv::Matx23d shift(1, 0, 3, 0, 1, 1);
    cv::warpAffine(image, moved, shift, image.size());
    const auto second = tracking.track(moved, config);
    int followed = 0;
    // Features are paired by id, since their order and number may differ between the calls. One
    // that was lost finds no partner and is skipped.
    for(const auto& before : first) {
        for(const auto& after : second) {
            if(after.id != before.id) continue;
            ++followed;
            EXPECT_NEAR(after.position.x, before.position.x + 3, 0.5);
            EXPECT_NEAR(after.position.y, before.position.y + 1, 0.5);
            EXPECT_EQ(after.age, before.age + 1);
        }
    }
    // Without this count the test would pass with no feature followed at all. With 24 features at
    // least 13 must keep their id.
    EXPECT_GT(followed, static_cast<int>(first.size()) / 2);
}

INSTANTIATE_TEST_SUITE_P(MotionEstimators, FeatureTracking,
                         ::testing::Values(vnt::FeatureTrackerConfig::MotionEstimator::Type::LUCAS_KANADE_OPTICAL_FLOW,
                                           vnt::FeatureTrackerConfig::MotionEstimator::Type::HW_MOTION_ESTIMATION));

// The grid was used as given: 65536 cells a side overflowed the cell count to 0 (a division by zero), 2^31 - 1 never ended.
TEST(FeatureTracking, CornerGridOutsideItsRangeIsRefusedWhereItIsSet) {
    // 0 and 5 are small values that must be refused too, next to the two huge ones.
    for(const std::int32_t cells : {0, 5, 65536, 0x7FFFFFFF}) {
        SCOPED_TRACE(cells);
        vnt::FeatureTrackerConfig::CornerDetector detector;
        detector.cellGridDimension = cells;
        vnt::FeatureTrackerConfig config;
        EXPECT_THROW(config.setCornerDetector(detector), std::invalid_argument);
        // The setter throws before it stores anything, so the default of 4 stays in place.
        EXPECT_EQ(config.cornerDetector.cellGridDimension, 4);
        // A record that bypassed the setter is held in range by the tracker itself.
        config.cornerDetector.cellGridDimension = cells;
        vnt::FeatureTracking tracking;
        EXPECT_TRUE(tracking.track(cv::Mat(48, 64, CV_8U, cv::Scalar(0)), config).empty());  // a blank image has no corners
    }
}

TEST(FrameAlignment, ATargetDeclaringASizePastTheBoundIsRefused) {
    const cv::Mat pixels(2, 8, CV_8U, cv::Scalar(0));
    const auto input = frameWith(pixels, FrameType::GRAY8, ImgTransformation(8, 2));
    // The pixels are only 8x2; the refusal therefore shows that the output size is taken from the
    // target's transformation, not from its image.
    const auto target = frameWith(pixels, FrameType::GRAY8, ImgTransformation(16385, 2));
    EXPECT_EQ(vnt::testing::refusalText([&] { vnt::alignFrame(*input, *target, {}); }), "Align: the output size 16385x2 is outside 1 to 16384 pixels a side");
    vnt::FrameAlignmentOptions options;
    // A size in the options takes the place of the target's own 8x2, as the refused size in the
    // text below shows.
    options.width = 2;
    options.height = 60000;
    EXPECT_EQ(vnt::testing::refusalText([&] { vnt::alignFrame(*input, *frameWith(pixels, FrameType::GRAY8, ImgTransformation(8, 2)), options); }),
              "Align: the output size 2x60000 is outside 1 to 16384 pixels a side");
}

TEST(FrameAlignment, IdenticalCamerasOnlyScale) {
    cv::Mat image(48, 64, CV_8UC3);
    cv::randu(image, 0, 255);
    const auto input = frameWith(image, FrameType::BGR888i, cameraAt(0));
    // The black target supplies only the geometry; if its pixels reached the output, the
    // comparison with the input would fail.
    const auto target = frameWith(cv::Mat(48, 64, CV_8UC3, cv::Scalar::all(0)), FrameType::BGR888i, cameraAt(0));
    const auto aligned = vnt::alignFrame(*input, *target, {});
    // NORM_INF is the largest single difference, so 0 means that every pixel came through
    // unchanged. Equal intrinsics and poses make the mapping the identity, with nothing to
    // interpolate.
    EXPECT_EQ(cv::norm(aligned->getCvFrame(), image, cv::NORM_INF), 0.0);
}

TEST(FrameAlignment, AStaticPlaneShiftsByTheDisparity) {
    // The input camera sits 50 mm to the right; a plane at 1000 mm shifts by f * b / z = 2 pixels.
    cv::Mat image(48, 64, CV_8U, cv::Scalar(0));
    image.col(30).setTo(255);
    const auto input = frameWith(image, FrameType::GRAY8, cameraAt(0, 50.0f));
    const auto target = frameWith(cv::Mat(48, 64, CV_8U, cv::Scalar(0)), FrameType::GRAY8, cameraAt(0));
    vnt::FrameAlignmentOptions options;
    // The plane's depth is in millimetres, like the camera offset: 40 * 50 / 1000 = 2.
    options.staticDepthPlane = 1000;
    const cv::Mat aligned = vnt::alignFrame(*input, *target, options)->getCvFrame();
    EXPECT_EQ(aligned.at<uchar>(24, 32), 255);
    EXPECT_EQ(aligned.at<uchar>(24, 30), 0);
}

TEST(StitchingComposer, CalibratedPanoramaOfTwoCameras) {
    vnt::StitchingProperties settings;
    settings.seamFinder = vnt::StitchingProperties::SeamFinder::NONE;
    settings.cameraModel = vnt::CameraModel::Cylindrical;
    vnt::StitchingComposer composer(settings);
    // Plain blue on the left and plain red on the right, so the colour of a panorama pixel tells
    // which camera it came from.
    const auto left = frameWith(cv::Mat(48, 64, CV_8UC3, cv::Scalar(255, 0, 0)), FrameType::BGR888i, cameraAt(-30));
    const auto right = frameWith(cv::Mat(48, 64, CV_8UC3, cv::Scalar(0, 0, 255)), FrameType::BGR888i, cameraAt(30));
    const auto panorama = composer.compose({left, right});
    const cv::Mat bgr = panorama->getCvFrame();
    // About 2 x 30 degrees apart plus one field of view each (2 atan(32 / 40) = 77 degrees): wider than one input.
    EXPECT_GT(bgr.cols, 64);
    // The middle row is used because a cylindrical projection bends the top and bottom edges of a
    // flat picture, which can leave the corners of the panorama uncovered.
    const int row = bgr.rows / 2;
    EXPECT_EQ(bgr.at<cv::Vec3b>(row, 2), cv::Vec3b(255, 0, 0));
    EXPECT_EQ(bgr.at<cv::Vec3b>(row, bgr.cols - 3), cv::Vec3b(0, 0, 255));
    // The masks follow the order of the inputs. The left camera spans about -69 to 9 degrees and
    // the right one -9 to 69, so column 2 belongs to the left input alone.
    const auto masks = composer.sourceMasks();
    ASSERT_EQ(masks.size(), 2u);
    EXPECT_EQ(masks[0]->getCvFrame().at<uchar>(row, 2), 255);
    EXPECT_EQ(masks[1]->getCvFrame().at<uchar>(row, 2), 0);
    EXPECT_EQ(panorama->getTransformation().getDistortionModel(), vnt::CameraModel::Cylindrical);
}

TEST(StitchingComposer, PlanarProjectionNeedsAPlane) {
    vnt::StitchingProperties planar;
    planar.mode = vnt::StitchingProperties::Mode::PLANAR_PROJECTION;
    const auto a = frameWith(cv::Mat(48, 64, CV_8UC3, cv::Scalar::all(1)), FrameType::BGR888i, cameraAt(0));
    // Construction and compose() are both inside the check, so it holds whichever of them refuses
    // the settings.
    EXPECT_THROW(vnt::StitchingComposer(planar).compose({a, a}), std::runtime_error);
}

// Two cameras 50 mm apart looking along Z at the plane z = 1 m: each sees 1600 x 1200 mm of it, 25 mm a pixel at best.
TEST(StitchingComposer, AutomaticViewFramesWhatTheInputsSeeOfThePlane) {
    vnt::StitchingProperties settings;
    settings.mode = vnt::StitchingProperties::Mode::PLANAR_PROJECTION;
    settings.seamFinder = vnt::StitchingProperties::SeamFinder::NONE;
    // 100 cm is the 1000 mm plane. Read as 100 mm, a pixel would cover 2.5 mm and the view would
    // be (160 + 50) / 2.5 = 84 columns wide instead of 66. The second vector has length 2, so the
    // result must not depend on its being a unit vector.
    settings.plane = vnt::StitchingProperties::Plane{vnt::Point3f(0, 0, 100), vnt::Point3f(0, 0, 2), vnt::LengthUnit::CENTIMETER};
    const auto left = frameWith(cv::Mat(48, 64, CV_8UC3, cv::Scalar(255, 0, 0)), FrameType::BGR888i, cameraAt(0, 0));
    const auto right = frameWith(cv::Mat(48, 64, CV_8UC3, cv::Scalar(0, 0, 255)), FrameType::BGR888i, cameraAt(0, 50));
    const cv::Mat view = vnt::StitchingComposer(settings).compose({left, right})->getCvFrame();
    // The cameras see -800 to 800 mm and -750 to 850 mm, together 1650 mm or 66 columns; the
    // height of 1200 mm gives 48 rows. One pixel is left for rounding.
    EXPECT_NEAR(view.cols, 1650 / 25, 1);
    EXPECT_NEAR(view.rows, 1200 / 25, 1);
    // Only the outer 50 mm on either side, 2 columns, are seen by a single camera, so the samples
    // have to stay this close to the edge.
    EXPECT_EQ(view.at<cv::Vec3b>(view.rows / 2, 1), cv::Vec3b(255, 0, 0));
    EXPECT_EQ(view.at<cv::Vec3b>(view.rows / 2, view.cols - 2), cv::Vec3b(0, 0, 255));
    // A smaller bound coarsens the view instead of cutting it.
    settings.maxViewWidth = 33;
    // 1650 mm over 33 columns is 50 mm a pixel. The same scale applies to the height, hence 24
    // rows.
    const cv::Mat bounded = vnt::StitchingComposer(settings).compose({left, right})->getCvFrame();
    EXPECT_EQ(bounded.cols, 33);
    EXPECT_NEAR(bounded.rows, 1200 / 50, 1);
}

// Two overlapping crops of one generated image stitch back into it.
TEST(StitchingComposer, RegistersOverlappingCropsFromTheirContent) {
    cv::Mat image(240, 480, CV_8UC3, cv::Scalar(90, 120, 150));
    // The fixed seed draws the same picture on every run, and the many random shapes give the
    // registration distinct details to match.
    cv::RNG rng(7);
    for(int i = 0; i < 300; ++i) {
        const cv::Point c(rng.uniform(0, 480), rng.uniform(0, 240));
        const cv::Scalar colour(rng.uniform(0, 256), rng.uniform(0, 256), rng.uniform(0, 256));
        if(i % 2) {
            cv::circle(image, c, rng.uniform(3, 15), colour, -1);
        } else {
            cv::rectangle(image, cv::Rect(c, cv::Size(rng.uniform(4, 20), rng.uniform(4, 20))), colour, -1);
        }
    }
    vnt::StitchingProperties settings;
    // With calibration off, the placement has to come from the picture content; the frames below
    // declare only their size.
    settings.useInputCalibration = false;
    settings.cameraModel = vnt::CameraModel::Perspective;
    vnt::StitchingComposer composer(settings);
    // The crops cover columns 0 to 299 and 180 to 479, so they share 120 columns. clone() gives
    // each frame compact pixels of its own instead of a view into the large image.
    const auto left = frameWith(image(cv::Rect(0, 0, 300, 240)).clone(), FrameType::BGR888i, ImgTransformation(300, 240));
    const auto right = frameWith(image(cv::Rect(180, 0, 300, 240)).clone(), FrameType::BGR888i, ImgTransformation(300, 240));
    const auto panorama = composer.compose({left, right});
    ASSERT_NE(panorama, nullptr);
    const cv::Mat bgr = panorama->getCvFrame();
    EXPECT_NEAR(bgr.cols, 480, 4);
    EXPECT_NEAR(bgr.rows, 240, 4);
    // The seam region, found where it is in the original.
    cv::Mat score;
    // The patch covers columns 200 to 279, inside the shared 180 to 299, so it tests the region
    // where both inputs meet. For this method the best match is the maximum, 1 being perfect, and
    // its location is the patch's top left corner.
    cv::matchTemplate(bgr, image(cv::Rect(200, 60, 80, 120)), score, cv::TM_CCOEFF_NORMED);
    double best = 0;
    cv::Point at;
    cv::minMaxLoc(score, nullptr, &best, nullptr, &at);
    EXPECT_GT(best, 0.95);
    EXPECT_NEAR(at.x, 200, 3);
    EXPECT_NEAR(at.y, 60, 3);
    // Unlike the calibrated panorama, one registered from content reports no source masks.
    EXPECT_TRUE(composer.sourceMasks().empty());
    // Inputs without anything in common are never registered.
    vnt::StitchingProperties strict = settings;
    // Two attempts are allowed: the first failed registration returns null so that later frames
    // can try again, the second throws. Both calls must go to the same composer, which keeps the
    // count.
    strict.estimationFrames = 2;
    vnt::StitchingComposer flat(strict);
    const auto blank = frameWith(cv::Mat(240, 300, CV_8UC3, cv::Scalar::all(7)), FrameType::BGR888i, ImgTransformation(300, 240));
    EXPECT_EQ(flat.compose({blank, blank}), nullptr);
    EXPECT_THROW(flat.compose({blank, blank}), std::runtime_error);
}
