// The dynamic-calibration node's work: image sets in, matched features kept,
// commands answered with coverage, quality, metrics and new calibrations.

#include <chrono>
#include <cmath>
#include <deque>
#include <optional>
#include <thread>

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include "vantrel/device/Device.hpp"
#include "vantrel/messages/MessageGroup.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/messages/other/DynamicCalibrationControl.hpp"
#include "vantrel/messages/other/DynamicCalibrationResults.hpp"
#include "vantrel/nodes/camera/DynamicCalibration.hpp"
#include "vantrel/nodes/camera/StereoRecalibration.hpp"
#include "vantrel/pipeline/Pipeline.hpp"

namespace vnt::node {
namespace dynamic_calibration_run {

using Clock = std::chrono::steady_clock;
constexpr std::size_t MAX_SETS = 50;
constexpr int GRID = 10;
/// Inliers a calibration needs unless forced (or the checks are skipped).
constexpr int MIN_INLIERS = 50;

cv::Mat gray(const ImgFrame& frame) {
    cv::Mat image = frame.getCvFrame();
    if(image.channels() == 3) cv::cvtColor(image, image, cv::COLOR_BGR2GRAY);
    if(image.depth() != CV_8U) image.convertTo(image, CV_8U);
    return image;
}

std::vector<std::vector<float>> coverageGrid(const std::vector<cv::Point2f>& points, int width, int height) {
    std::vector<std::vector<float>> grid(GRID, std::vector<float>(GRID, 0.0f));
    for(const auto& p : points) {
        const int x = std::clamp(static_cast<int>(p.x * GRID / std::max(width, 1)), 0, GRID - 1);
        const int y = std::clamp(static_cast<int>(p.y * GRID / std::max(height, 1)), 0, GRID - 1);
        grid[y][x] = std::min(1.0f, grid[y][x] + 0.2f);  // five features fill a cell
    }
    return grid;
}

float mean(const std::vector<std::vector<float>>& grid) {
    double sum = 0.0;
    for(const auto& row : grid) {
        for(float v : row) sum += v;
    }
    return static_cast<float>(sum / (GRID * GRID));
}

// Rotation change between two calibrations of the pair, as Euler angles (x, y, z) in degrees.
std::array<float, 3> rotationChange(const CalibrationHandler& from, const CalibrationHandler& to, CameraBoardSocket left, CameraBoardSocket right) {
    const auto a = from.getCameraRotationMatrix(left, right), b = to.getCameraRotationMatrix(left, right);
    cv::Matx33d ra, rb;
    for(int i = 0; i < 3; ++i) {
        for(int j = 0; j < 3; ++j) {
            ra(i, j) = a[i][j];
            rb(i, j) = b[i][j];
        }
    }
    cv::Vec3d v;
    cv::Rodrigues(rb * ra.t(), v);
    return {static_cast<float>(v[0] * 180 / CV_PI), static_cast<float>(v[1] * 180 / CV_PI), static_cast<float>(v[2] * 180 / CV_PI)};
}

// Confidence from a rectification error: 1 at 0 px, 0.5 at 1 px.
double confidenceOf(const calibration::StereoQuality& q) {
    if(q.inliers == 0) return 0.0;
    return 1.0 / (1.0 + q.rectificationErrorPx);
}

}  // namespace dynamic_calibration_run

void DynamicCalibration::runHostImplementation() {
    namespace run = dynamic_calibration_run;
    using C = DynamicCalibrationControl::Commands;

    std::optional<CalibrationHandler> current;
    if(auto device = getDevice()) {
        try {
            current = device->getCalibration();
        } catch(const std::exception&) {
            // No calibration on the device: wait for one to be applied.
        }
    } else if(hasParentPipeline()) {
        // On the host without a device: the calibration the pipeline carries, if any.
        if(auto data = getParentPipeline().impl()->getEepromData()) current = CalibrationHandler(*data);
    }
    std::deque<calibration::StereoMatches> sets;
    // The periods of a running StartCalibration: plain values, not an optional of the command, whose
    // payload GCC reads as maybe uninitialised once this loop is inlined.
    bool periodic = false;
    std::chrono::duration<float> loadImagePeriod{0}, calibrationPeriod{0};
    auto lastLoad = run::Clock::now(), lastCalibration = run::Clock::now();
    auto mode = DynamicCalibrationControl::PerformanceMode::DEFAULT;
    std::optional<std::pair<int, int>> imageSize;

    auto pair = [&]() {
        CameraBoardSocket l = current->getStereoLeftCameraId(), r = current->getStereoRightCameraId();
        if(l == CameraBoardSocket::AUTO || r == CameraBoardSocket::AUTO) {
            l = CameraBoardSocket::CAM_B;
            r = CameraBoardSocket::CAM_C;
        }
        return std::make_pair(l, r);
    };
    auto allMatches = [&]() {
        calibration::StereoMatches all;
        for(const auto& set : sets) {
            all.left.insert(all.left.end(), set.left.begin(), set.left.end());
            all.right.insert(all.right.end(), set.right.begin(), set.right.end());
        }
        return all;
    };
    auto loadImage = [&]() {
        bool timedOut = false;
        auto group = inSync.get<MessageGroup>(std::chrono::milliseconds(1000), timedOut);
        if(!group) return;
        auto left = group->get<ImgFrame>(leftInputName), right = group->get<ImgFrame>(rightInputName);
        if(!left || !right) return;
        const auto leftImage = run::gray(*left), rightImage = run::gray(*right);
        imageSize = std::make_pair(leftImage.cols, leftImage.rows);
        sets.push_back(calibration::matchFeatures(leftImage, rightImage));
        if(sets.size() > run::MAX_SETS) sets.pop_front();
        lastLoad = run::Clock::now();

        auto coverage = std::make_shared<CoverageData>();
        const auto all = allMatches();
        coverage->coveragePerCellA = run::coverageGrid(all.left, leftImage.cols, leftImage.rows);
        coverage->coveragePerCellB = run::coverageGrid(all.right, rightImage.cols, rightImage.rows);
        coverage->meanCoverage = (run::mean(coverage->coveragePerCellA) + run::mean(coverage->coveragePerCellB)) / 2.0f;
        coverage->coverageAcquired = std::min(1.0f, coverage->meanCoverage / 0.5f);
        coverage->dataAcquired = std::min(1.0f, static_cast<float>(all.left.size()) / 500.0f);
        if(current) {
            const auto [l, r] = pair();
            coverage->coveragePerCell[l] = coverage->coveragePerCellA;
            coverage->coveragePerCell[r] = coverage->coveragePerCellB;
        }
        coverageOutput.send(coverage);
    };
    // The recalibrated pair, or the text saying why there is none.
    auto recalibrate = [&](bool force) -> std::pair<std::optional<DynamicCalibrationResult::Data>, std::string> {
        if(!current) return {std::nullopt, "No calibration to start from: apply one first"};
        const auto [l, r] = pair();
        const auto all = allMatches();
        const auto before = calibration::assessStereoCalibration(*current, l, r, all);
        const bool skipChecks = force || mode == DynamicCalibrationControl::PerformanceMode::SKIP_CHECKS;
        if(!skipChecks && before.inliers < run::MIN_INLIERS) {
            return {std::nullopt, "Not enough data: " + std::to_string(before.inliers) + " matched features, " + std::to_string(run::MIN_INLIERS) + " needed"};
        }
        const auto updated = calibration::recalibrateStereoRotation(*current, l, r, all);
        if(!updated) return {std::nullopt, "The matched features do not determine a rotation"};
        const auto after = calibration::assessStereoCalibration(*updated, l, r, all);
        DynamicCalibrationResult::Data data;
        data.currentCalibration = *current;
        data.newCalibration = *updated;
        data.calibrationDifference.rotationChange = run::rotationChange(*current, *updated, l, r);
        data.calibrationDifference.sampsonErrorCurrent = static_cast<float>(before.sampsonErrorPx);
        data.calibrationDifference.sampsonErrorNew = static_cast<float>(after.sampsonErrorPx);
        data.calibrationDifference.pairwiseRotationDifference[{l, r}] = {data.calibrationDifference.rotationChange.begin(),
                                                                         data.calibrationDifference.rotationChange.end()};
        data.dataConfidence = after.coverage;
        return {data, ""};
    };

    while(mainLoop()) {
        auto control = inputControl.tryGet<DynamicCalibrationControl>();
        if(!control) {
            if(periodic) {
                const auto now = run::Clock::now();
                if(now - lastLoad >= loadImagePeriod) loadImage();
                if(now - lastCalibration >= calibrationPeriod) {
                    lastCalibration = now;
                    auto [data, info] = recalibrate(false);
                    auto result = data ? std::make_shared<DynamicCalibrationResult>(*data, "Calibration successful")
                                       : std::make_shared<DynamicCalibrationResult>(info);
                    calibrationOutput.send(result);
                }
            }
            static_cast<MessageQueue&>(inputControl).waitForMessage(std::chrono::milliseconds(20));
            continue;
        }
        DynamicCalibrationControl::Command command;
        {
            const auto guard = control->lock();
            command = control->command;
        }
        std::visit(
            [&](auto& c) {
                using T = std::decay_t<decltype(c)>;
                if constexpr(std::is_same_v<T, C::LoadImage>) {
                    loadImage();
                } else if constexpr(std::is_same_v<T, C::Calibrate>) {
                    auto [data, info] = recalibrate(c.force);
                    calibrationOutput.send(data ? std::make_shared<DynamicCalibrationResult>(*data, "Calibration successful")
                                                : std::make_shared<DynamicCalibrationResult>(info));
                } else if constexpr(std::is_same_v<T, C::CalibrationQuality>) {
                    auto [data, info] = recalibrate(c.force);
                    qualityOutput.send(data ? std::make_shared<CalibrationQuality>(data->calibrationDifference, "Quality computed")
                                            : std::make_shared<CalibrationQuality>(info));
                } else if constexpr(std::is_same_v<T, C::StartCalibration>) {
                    periodic = true;
                    loadImagePeriod = std::chrono::duration<float>(c.loadImagePeriod);
                    calibrationPeriod = std::chrono::duration<float>(c.calibrationPeriod);
                    lastLoad = lastCalibration = run::Clock::now();
                } else if constexpr(std::is_same_v<T, C::StopCalibration>) {
                    periodic = false;
                } else if constexpr(std::is_same_v<T, C::ApplyCalibration>) {
                    current = c.calibration;
                    if(auto device = getDevice()) {
                        device->setCalibration(c.calibration);
                        if(c.flash) device->flashCalibration(c.calibration);
                    }
                } else if constexpr(std::is_same_v<T, C::ResetData>) {
                    sets.clear();
                } else if constexpr(std::is_same_v<T, C::SetPerformanceMode>) {
                    mode = c.performanceMode;
                } else if constexpr(std::is_same_v<T, C::ComputeCalibrationMetrics>) {
                    auto metrics = std::make_shared<CalibrationMetrics>();
                    const auto l = c.calibration.getStereoLeftCameraId() == CameraBoardSocket::AUTO ? CameraBoardSocket::CAM_B : c.calibration.getStereoLeftCameraId();
                    const auto r = c.calibration.getStereoRightCameraId() == CameraBoardSocket::AUTO ? CameraBoardSocket::CAM_C : c.calibration.getStereoRightCameraId();
                    const auto quality = calibration::assessStereoCalibration(c.calibration, l, r, allMatches());
                    metrics->calibrationConfidence = run::confidenceOf(quality);
                    metrics->dataConfidence = quality.coverage;
                    metricsOutput.send(metrics);
                }
            },
            command);
    }
}

}  // namespace vnt::node
