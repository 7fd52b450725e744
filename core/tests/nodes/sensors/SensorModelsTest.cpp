// The emulated time-of-flight and thermal modules: the scene's known
// distances and temperatures come back within the modules' stated errors,
// and their configurations change what they report.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "nodes/sensors/SensorModels.hpp"
#include "vantrel/device/EmulatedDeviceState.hpp"

namespace {

namespace sm = vnt::sensor_model;

// Runs the time-of-flight and thermal sensor models on a traced scene, a panel in front of a wall,
// and compares the results with the scene's own distances and temperatures. For time of flight,
// measure produces noisy captures and decode turns them into depth, amplitude and confidence; for
// thermal, temperatures feeds thermalGrey. The helpers compare pixels within a mask of one
// surface, which inner shrinks to keep clear of edges. Tests that need noise seed their own
// generator, so they don't depend on the order in which tests run.
vnt::camera::SceneHit moduleScene(vnt::CameraBoardSocket socket, int width, int height) {
    const auto view = vnt::camera::sceneViewOf(vnt::emulated::factoryCalibration("test"), socket, width, height);
    EXPECT_TRUE(view);
    return vnt::camera::traceScene(width, height, *view);
}

// The scene is traced on the first call and then shared by the time-of-flight tests. Copying a
// cv::Mat shares its pixels, so a test that wants to alter the scene must clone first.
const vnt::camera::SceneHit& tofScene() {
    static const auto hit = moduleScene(vnt::CameraBoardSocket::CAM_D, vnt::emulated::TOF_WIDTH, vnt::emulated::TOF_HEIGHT);
    return hit;
}

// Share of the valid pixels of `surface` whose depth is within `relative` of the true depth, and the share valid.
std::pair<double, double> withinError(const cv::Mat& depthMm, const cv::Mat& trueCm, const cv::Mat& surface, double relative) {
    int valid = 0, good = 0, total = 0;
    for(int y = 0; y < depthMm.rows; ++y) {
        for(int x = 0; x < depthMm.cols; ++x) {
            if(!surface.at<std::uint8_t>(y, x)) continue;
            ++total;
            const double measured = depthMm.at<std::uint16_t>(y, x);
            // A depth of 0 marks an invalid pixel. It lowers the valid share but is not counted as
            // an error.
            if(measured == 0) continue;
            ++valid;
            // The truth is in centimetres and the measurement in millimetres: 200 cm becomes 2000
            // mm, and a relative error of 0.01 then allows 20 mm.
            const double truth = trueCm.at<float>(y, x) * 10.0;
            if(std::abs(measured - truth) <= relative * truth) ++good;
        }
    }
    // The first share is taken of the valid pixels, the second of the whole surface. An empty
    // surface or one without valid pixels gives 0 instead of dividing by zero, so checks for a
    // high share fail on it.
    return {valid ? static_cast<double>(good) / valid : 0.0, total ? static_cast<double>(valid) / total : 0.0};
}

// This is the standard deviation of the error, so an offset that is the same at every pixel does
// not show up in it.
double noiseMm(const cv::Mat& depthMm, const cv::Mat& trueCm, const cv::Mat& surface) {
    cv::Mat measured, truth;
    depthMm.convertTo(measured, CV_64F);
    trueCm.convertTo(truth, CV_64F, 10.0);
    cv::Mat error = measured - truth;
    cv::Scalar mean, deviation;
    // Invalid pixels are masked out; left in, each would count as an error of the full distance,
    // about -2000 mm on the wall.
    cv::meanStdDev(error, mean, deviation, surface & (depthMm > 0));
    return deviation[0];
}

// A 9x9 erosion removes the pixels within 4 of the mask's edge. A 5x5 median reaches only 2
// pixels, so it cannot mix panel and wall in what remains.
cv::Mat inner(const cv::Mat& mask) {
    cv::Mat out;
    cv::erode(mask, out, cv::Mat::ones(9, 9, CV_8U));
    return out;
}

}  // namespace

TEST(SensorModelsTest, TimeOfFlightDepthIsWithinTheStatedErrorOnThePanelAndTheWall) {
    const auto& hit = tofScene();
    std::mt19937 rng(7);
    vnt::ToFConfig config;  // unwrapping on, level 4, the temporal filter on (two captures), no median
    const auto images = sm::decode(sm::measure(hit, rng, 2), config);
    ASSERT_EQ(images.depth.type(), CV_16U);
    // Inverting the panel mask gives the wall. This needs a mask of 0 and 255: with 1 for set
    // pixels, ~1 is 254 and would still count as set.
    for(const cv::Mat& surface : {inner(hit.panel), inner(~hit.panel)}) {
        const auto [good, valid] = withinError(images.depth, hit.depthCm, surface, sm::TOF_STATED_RELATIVE_ERROR);
        EXPECT_GT(valid, 0.99);
        EXPECT_GT(good, 0.99);
    }
    // The panel 1 m away returns more light than the wall at 2 m, and is more certain.
    EXPECT_GT(cv::mean(images.amplitude, inner(hit.panel))[0], 3.0 * cv::mean(images.amplitude, inner(~hit.panel))[0]);
    EXPECT_GT(cv::mean(images.confidence, inner(hit.panel))[0], cv::mean(images.confidence, inner(~hit.panel))[0]);
}

TEST(SensorModelsTest, WithoutPhaseUnwrappingTheWallWrapsAround) {
    const auto& hit = tofScene();
    std::mt19937 rng(9);
    vnt::ToFConfig config;
    config.enablePhaseUnwrapping = false;
    const auto images = sm::decode(sm::measure(hit, rng, 1), config);
    // The wall (about 2 m) lies beyond the first frequency's 1.874 m: it reads as its distance minus that range.
    const cv::Mat wall = inner(~hit.panel);
    // The clone keeps the shared scene intact while the expected depths are written over the copy.
    cv::Mat wrapped = hit.depthCm.clone();
    for(int y = 0; y < wrapped.rows; ++y) {
        for(int x = 0; x < wrapped.cols; ++x) {
            // Phase wraps along the ray, not along the depth axis, so the range is wrapped first
            // and then scaled back to depth. With a range of 200 cm and a depth of 195 cm, 2.0 m
            // wraps to 0.126 m, which gives a depth of about 12.3 cm.
            const double range = hit.rangeCm.at<float>(y, x) / 100.0;
            wrapped.at<float>(y, x) = static_cast<float>(std::fmod(range, sm::TOF_RANGE1_M) * hit.depthCm.at<float>(y, x) / hit.rangeCm.at<float>(y, x) * 100.0);
        }
    }
    // The tolerance is relative and the wrapped distances are short: 10% of 126 mm is only about
    // 13 mm.
    const auto [good, valid] = withinError(images.depth, wrapped, wall, 0.1);
    EXPECT_GT(valid, 0.95);
    EXPECT_GT(good, 0.95);
    // Without wrapping the wall's mean would be near 2000 mm, so this limit tells the two cases
    // clearly apart.
    EXPECT_LT(cv::mean(images.depth, wall)[0], 700.0);
}

TEST(SensorModelsTest, ATightUnwrappingThresholdInvalidatesNoisyPixels) {
    const auto& hit = tofScene();
    std::mt19937 rng(11);
    vnt::ToFConfig config;
    config.phaseUnwrapErrorThreshold = 2;
    const auto images = sm::decode(sm::measure(hit, rng, 1), config);
    // Only the valid share is checked, so the error limit of 0.01 plays no part. With the default
    // threshold more than 99% of the wall is valid in the first test; here it must be less than
    // half.
    EXPECT_LT(withinError(images.depth, hit.depthCm, inner(~hit.panel), 0.01).second, 0.5);
}

// One way of reducing noise: either more captures for measure or a median in the config. The name
// becomes part of the test's name, so it may hold only letters, digits and underscores.
struct NoiseFilter {
    const char* name;
    int captures;
    vnt::filters::params::MedianFilter median;
};

class ToFNoiseFilterTest : public testing::TestWithParam<NoiseFilter> {};

TEST_P(ToFNoiseFilterTest, ReducesTheWallsNoise) {
    const auto& hit = tofScene();
    const cv::Mat wall = inner(~hit.panel);
    // Both measurements draw from one generator, so the second has noise of its own rather than a
    // repeat of the first.
    std::mt19937 rng(13);
    vnt::ToFConfig plain;
    const double before = noiseMm(sm::decode(sm::measure(hit, rng, 1), plain).depth, hit.depthCm, wall);
    vnt::ToFConfig filtered;
    filtered.median = GetParam().median;
    const double after = noiseMm(sm::decode(sm::measure(hit, rng, GetParam().captures), filtered).depth, hit.depthCm, wall);
    // Requires enough noise to begin with, so that the comparison after it means something.
    EXPECT_GT(before, 2.0);
    // Averaging two independent captures would ideally leave 1/sqrt(2), about 0.71, of the noise,
    // which fits under 0.8.
    EXPECT_LT(after, 0.8 * before);
}

INSTANTIATE_TEST_SUITE_P(Filters, ToFNoiseFilterTest,
                         testing::Values(NoiseFilter{"Temporal", 2, vnt::filters::params::MedianFilter::MEDIAN_OFF},
                                         NoiseFilter{"Median5", 1, vnt::filters::params::MedianFilter::KERNEL_5x5}),
                         [](const testing::TestParamInfo<NoiseFilter>& info) { return std::string(info.param.name); });

TEST(SensorModelsTest, IntermediateDepthMixesTheNewFrequencyWithThePreviousStacks) {
    // Captures told apart by their phases: capture i has phase1 = phase2 = i everywhere.
    const auto capture = [](float i) {
        sm::ToFCapture c;
        c.phase1 = cv::Mat(2, 2, CV_32F, cv::Scalar(i));
        c.phase2 = cv::Mat(2, 2, CV_32F, cv::Scalar(i));
        return c;
    };
    vnt::ToFConfig config;
    sm::ToFStack intermediate;
    std::vector<std::pair<float, float>> used;
    // At time 0 nothing has been seen of frequency 2, so both phases come from capture 0. At time
    // 1 only frequency 2 is renewed, giving (0, 1); at time 2 only frequency 1, giving (2, 1).
    for(int i = 0; i < 4; ++i) {
        const auto c = intermediate.next(capture(static_cast<float>(i)), config);
        ASSERT_TRUE(c);
        used.emplace_back(c->phase1.at<float>(0, 0), c->phase2.at<float>(0, 0));
    }
    // Frequency 1 is new at even times, frequency 2 at odd ones; the other one is the last seen.
    EXPECT_EQ(used, (std::vector<std::pair<float, float>>{{0, 0}, {0, 1}, {2, 1}, {2, 3}}));
    for(const bool burst : {false, true}) {
        // In the burst round intermediate depth stays on, yet only whole stacks are expected:
        // burst mode takes precedence over it.
        config.enableIntermediateDepth = burst;
        config.enableBurstMode = burst;
        sm::ToFStack whole;
        std::vector<std::pair<float, float>> stacks;
        for(int i = 0; i < 4; ++i) {
            // The result is empty while a stack is incomplete, so captures 0 and 2 yield nothing
            // and four captures make two stacks.
            if(const auto c = whole.next(capture(static_cast<float>(i)), config)) stacks.emplace_back(c->phase1.at<float>(0, 0), c->phase2.at<float>(0, 0));
        }
        // Whole stacks only: burst captures both at once, otherwise frequency 1 is from the stack's first time.
        EXPECT_EQ(stacks, (burst ? std::vector<std::pair<float, float>>{{1, 1}, {3, 3}} : std::vector<std::pair<float, float>>{{0, 1}, {2, 3}}));
        EXPECT_EQ(whole.frameTimes(), 4);
    }
}

TEST(SensorModelsTest, RawSamplesHoldFourSamplesPerFrequency) {
    const auto& hit = tofScene();
    std::mt19937 rng(15);
    const auto raw = sm::rawSamples(sm::measure(hit, rng, 1));
    // Two frequencies with four samples each make eight images, stacked one below the other.
    EXPECT_EQ(raw.rows, 8 * vnt::emulated::TOF_HEIGHT);
    EXPECT_EQ(raw.type(), CV_16U);
}

TEST(SensorModelsTest, ThermalFrameShowsTheWarmPanelOnTheRoomTemperatureWall) {
    const auto hit = moduleScene(vnt::CameraBoardSocket::CAM_E, vnt::emulated::THERMAL_WIDTH, vnt::emulated::THERMAL_HEIGHT);
    std::mt19937 rng(17);
    cv::Mat previous;
    vnt::ThermalConfig config;
    const cv::Mat celsius = sm::temperatures(hit, config, rng, previous);
    EXPECT_NEAR(cv::mean(celsius, inner(hit.panel))[0], sm::THERMAL_PANEL_C, 0.5);
    EXPECT_NEAR(cv::mean(celsius, inner(~hit.panel))[0], sm::THERMAL_WALL_C, 0.5);
    const cv::Mat grey = sm::thermalGrey(celsius, config);
    EXPECT_GT(cv::mean(grey, inner(hit.panel))[0], cv::mean(grey, inner(~hit.panel))[0] + 100.0);

    // A lower emissivity setting makes the module read the warm panel warmer; mirroring flips the image.
    config.ambientParams.targetEmissivity = 96;  // 0.75
    config.imageParams.orientation = vnt::ThermalConfig::ThermalImageOrientation::Mirror;
    const cv::Mat corrected = sm::temperatures(hit, config, rng, previous);
    cv::Mat mirroredPanel;
    // The temperatures come out mirrored but the scene's mask does not, so the mask is flipped
    // about the vertical axis to cover the same panel.
    cv::flip(inner(hit.panel), mirroredPanel, 1);
    EXPECT_GT(cv::mean(corrected, mirroredPanel)[0], sm::THERMAL_PANEL_C + 2.0);
    // Brightness moves the grey image.
    config.imageParams.brightnessLevel = 60;
    // Both grey images are made from the same temperatures, so the difference comes from the
    // config passed here. One mirrored mask fits both, even with the default orientation, because
    // the mirroring was done by temperatures.
    EXPECT_NEAR(cv::mean(sm::thermalGrey(corrected, config), mirroredPanel)[0],
                cv::mean(sm::thermalGrey(corrected, vnt::ThermalConfig()), mirroredPanel)[0] - 68.0, 2.0);
}

TEST(SensorModelsTest, ScenesKeptAcrossFramesGiveTheFramesWorkedOutPerFrame) {
    const auto& tof = tofScene();
    const sm::ToFScene keptToF(tof);
    const auto thermal = moduleScene(vnt::CameraBoardSocket::CAM_E, vnt::emulated::THERMAL_WIDTH, vnt::emulated::THERMAL_HEIGHT);
    sm::ThermalScene keptThermal(thermal);
    // Equal seeds give both paths the same noise, but only while they draw the same number of
    // values in the same order; one extra draw would upset every later frame.
    std::mt19937 keptRng(21), freshRng(21);
    cv::Mat keptPrevious, freshPrevious;
    vnt::ThermalConfig config;
    // The sizes are compared first because cv::norm fails on images of different size. NORM_INF is
    // the largest difference at a single pixel, so 0 means that all pixels are equal.
    const auto same = [](const cv::Mat& a, const cv::Mat& b) { return a.size() == b.size() && cv::norm(a, b, cv::NORM_INF) == 0.0; };
    for(int frame = 0; frame < 4; ++frame) {
        // The settings change between frames: the kept correction follows them.
        if(frame == 2) config.ambientParams.targetEmissivity = 96;
        if(frame == 3) config.ambientParams.gainMode = vnt::ThermalConfig::ThermalGainMode::LOW;
        // The number of captures alternates between 1 and 2, so the kept scene is reused with
        // both.
        const auto kept = sm::measure(keptToF, keptRng, 1 + frame % 2);
        const auto fresh = sm::measure(tof, freshRng, 1 + frame % 2);
        EXPECT_TRUE(same(kept.phase1, fresh.phase1) && same(kept.phase2, fresh.phase2) && same(kept.amplitude, fresh.amplitude)
                    && same(kept.ambient, fresh.ambient) && same(kept.axial, fresh.axial));
        // Each path has its own previous image and generator, so neither can affect the other.
        EXPECT_TRUE(same(sm::temperatures(keptThermal, config, keptRng, keptPrevious), sm::temperatures(thermal, config, freshRng, freshPrevious)));
    }
}
