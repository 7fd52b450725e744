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

/// What the loop carries from command to command.
struct Session {
    /// The calibration recalibrations start from; none until one is applied.
    std::optional<CalibrationHandler> current;
    /// The matched features of the latest image sets, oldest first.
    std::deque<calibration::StereoMatches> sets;
    // The periods of a running StartCalibration: plain values, not an optional of the command, whose
    // payload GCC reads as maybe uninitialised once the loop is inlined.
    bool periodic = false;
    std::chrono::duration<float> loadImagePeriod{0}, calibrationPeriod{0};
    Clock::time_point lastLoad = Clock::now(), lastCalibration = Clock::now();
    DynamicCalibrationControl::PerformanceMode mode = DynamicCalibrationControl::PerformanceMode::DEFAULT;
};

/// A recalibrated pair, or the text saying why there is none.
struct Recalibration {
    std::optional<DynamicCalibrationResult::Data> data;
    std::string info;
};

// The calibration to start from: the device's, or on the host without a device the one the pipeline carries.
std::optional<CalibrationHandler> startingCalibration(DynamicCalibration& node) {
    if(auto device = node.getDevice()) {
        try {
            return device->getCalibration();
        } catch(const std::exception&) {
            return std::nullopt;  // no calibration on the device: wait for one to be applied
        }
    }
    if(node.hasParentPipeline()) {
        if(auto data = node.getParentPipeline().impl()->getEepromData()) return CalibrationHandler(*data);
    }
    return std::nullopt;
}

// The stereo pair `calibration` names; CAM_B and CAM_C when it names none.
std::pair<CameraBoardSocket, CameraBoardSocket> stereoPair(const CalibrationHandler& calibration) {
    CameraBoardSocket l = calibration.getStereoLeftCameraId(), r = calibration.getStereoRightCameraId();
    if(l == CameraBoardSocket::AUTO || r == CameraBoardSocket::AUTO) return {CameraBoardSocket::CAM_B, CameraBoardSocket::CAM_C};
    return {l, r};
}

// Every matched feature of the kept image sets, as one set.
calibration::StereoMatches allMatches(const std::deque<calibration::StereoMatches>& sets) {
    calibration::StereoMatches all;
    for(const auto& set : sets) {
        all.left.insert(all.left.end(), set.left.begin(), set.left.end());
        all.right.insert(all.right.end(), set.right.begin(), set.right.end());
    }
    return all;
}

// How the kept matches cover the left and the right image (of the given sizes), per cell and as a whole.
std::shared_ptr<CoverageData> coverageOf(const Session& session, cv::Size leftSize, cv::Size rightSize) {
    auto coverage = std::make_shared<CoverageData>();
    const auto all = allMatches(session.sets);
    coverage->coveragePerCellA = coverageGrid(all.left, leftSize.width, leftSize.height);
    coverage->coveragePerCellB = coverageGrid(all.right, rightSize.width, rightSize.height);
    coverage->meanCoverage = (mean(coverage->coveragePerCellA) + mean(coverage->coveragePerCellB)) / 2.0f;
    coverage->coverageAcquired = std::min(1.0f, coverage->meanCoverage / 0.5f);
    coverage->dataAcquired = std::min(1.0f, static_cast<float>(all.left.size()) / 500.0f);
    if(session.current) {
        const auto [l, r] = stereoPair(*session.current);
        coverage->coveragePerCell[l] = coverage->coveragePerCellA;
        coverage->coveragePerCell[r] = coverage->coveragePerCellB;
    }
    return coverage;
}

// Matches the next image set of the sync subnode into the session and reports the coverage; nothing when no
// whole set arrives within a second.
void loadImageSet(DynamicCalibration& node, Session& session) {
    bool timedOut = false;
    auto group = node.inSync.get<MessageGroup>(std::chrono::milliseconds(1000), timedOut);
    if(!group) return;
    auto left = group->get<ImgFrame>(node.leftInputName), right = group->get<ImgFrame>(node.rightInputName);
    if(!left || !right) return;
    const auto leftImage = gray(*left), rightImage = gray(*right);
    session.sets.push_back(calibration::matchFeatures(leftImage, rightImage));
    if(session.sets.size() > MAX_SETS) session.sets.pop_front();
    session.lastLoad = Clock::now();
    node.coverageOutput.send(coverageOf(session, leftImage.size(), rightImage.size()));
}

Recalibration recalibrated(const Session& session, bool force) {
    if(!session.current) return {std::nullopt, "No calibration to start from: apply one first"};
    const CalibrationHandler& current = *session.current;
    const auto [l, r] = stereoPair(current);
    const auto all = allMatches(session.sets);
    const auto before = calibration::assessStereoCalibration(current, l, r, all);
    const bool skipChecks = force || session.mode == DynamicCalibrationControl::PerformanceMode::SKIP_CHECKS;
    if(!skipChecks && before.inliers < MIN_INLIERS) {
        return {std::nullopt, "Not enough data: " + std::to_string(before.inliers) + " matched features, " + std::to_string(MIN_INLIERS) + " needed"};
    }
    const auto updated = calibration::recalibrateStereoRotation(current, l, r, all);
    if(!updated) return {std::nullopt, "The matched features do not determine a rotation"};
    const auto after = calibration::assessStereoCalibration(*updated, l, r, all);
    DynamicCalibrationResult::Data data;
    data.currentCalibration = current;
    data.newCalibration = *updated;
    auto& difference = data.calibrationDifference;
    difference.rotationChange = rotationChange(current, *updated, l, r);
    difference.sampsonErrorCurrent = static_cast<float>(before.sampsonErrorPx);
    difference.sampsonErrorNew = static_cast<float>(after.sampsonErrorPx);
    difference.pairwiseRotationDifference[{l, r}] = {difference.rotationChange.begin(), difference.rotationChange.end()};
    data.dataConfidence = after.coverage;
    return {data, ""};
}

std::shared_ptr<DynamicCalibrationResult> resultOf(const Recalibration& recalibration) {
    return recalibration.data ? std::make_shared<DynamicCalibrationResult>(*recalibration.data, "Calibration successful")
                              : std::make_shared<DynamicCalibrationResult>(recalibration.info);
}

std::shared_ptr<CalibrationQuality> qualityOf(const Recalibration& recalibration) {
    return recalibration.data ? std::make_shared<CalibrationQuality>(recalibration.data->calibrationDifference, "Quality computed")
                              : std::make_shared<CalibrationQuality>(recalibration.info);
}

// How well a given calibration fits the kept matches.
std::shared_ptr<CalibrationMetrics> metricsOf(const CalibrationHandler& calibration, const Session& session) {
    auto metrics = std::make_shared<CalibrationMetrics>();
    // Each side on its own falls back to its usual socket.
    const auto l = calibration.getStereoLeftCameraId() == CameraBoardSocket::AUTO ? CameraBoardSocket::CAM_B : calibration.getStereoLeftCameraId();
    const auto r = calibration.getStereoRightCameraId() == CameraBoardSocket::AUTO ? CameraBoardSocket::CAM_C : calibration.getStereoRightCameraId();
    const auto quality = calibration::assessStereoCalibration(calibration, l, r, allMatches(session.sets));
    metrics->calibrationConfidence = confidenceOf(quality);
    metrics->dataConfidence = quality.coverage;
    return metrics;
}

// The steps of a running StartCalibration that are due: an image set, then a recalibration.
void runDueSteps(DynamicCalibration& node, Session& session) {
    const auto now = Clock::now();
    if(now - session.lastLoad >= session.loadImagePeriod) loadImageSet(node, session);
    if(now - session.lastCalibration >= session.calibrationPeriod) {
        session.lastCalibration = now;
        node.calibrationOutput.send(resultOf(recalibrated(session, false)));
    }
}

// Carries out one command: answers on the output it names, or changes what the session holds.
void follow(DynamicCalibration& node, Session& session, DynamicCalibrationControl::Command& command) {
    using C = DynamicCalibrationControl::Commands;
    std::visit(
        [&](auto& c) {
            using T = std::decay_t<decltype(c)>;
            if constexpr(std::is_same_v<T, C::LoadImage>) {
                loadImageSet(node, session);
            } else if constexpr(std::is_same_v<T, C::Calibrate>) {
                node.calibrationOutput.send(resultOf(recalibrated(session, c.force)));
            } else if constexpr(std::is_same_v<T, C::CalibrationQuality>) {
                node.qualityOutput.send(qualityOf(recalibrated(session, c.force)));
            } else if constexpr(std::is_same_v<T, C::StartCalibration>) {
                session.periodic = true;
                session.loadImagePeriod = std::chrono::duration<float>(c.loadImagePeriod);
                session.calibrationPeriod = std::chrono::duration<float>(c.calibrationPeriod);
                session.lastLoad = session.lastCalibration = Clock::now();
            } else if constexpr(std::is_same_v<T, C::StopCalibration>) {
                session.periodic = false;
            } else if constexpr(std::is_same_v<T, C::ApplyCalibration>) {
                session.current = c.calibration;
                if(auto device = node.getDevice()) {
                    device->setCalibration(c.calibration);
                    if(c.flash) device->flashCalibration(c.calibration);
                }
            } else if constexpr(std::is_same_v<T, C::ResetData>) {
                session.sets.clear();
            } else if constexpr(std::is_same_v<T, C::SetPerformanceMode>) {
                session.mode = c.performanceMode;
            } else if constexpr(std::is_same_v<T, C::ComputeCalibrationMetrics>) {
                node.metricsOutput.send(metricsOf(c.calibration, session));
            }
        },
        command);
}

}  // namespace dynamic_calibration_run

void DynamicCalibration::runHostImplementation() {
    namespace run = dynamic_calibration_run;
    run::Session session;
    session.current = run::startingCalibration(*this);

    while(mainLoop()) {
        auto control = inputControl.tryGet<DynamicCalibrationControl>();
        if(!control) {
            // No command: a running StartCalibration does what is due, then a short wait for the next command.
            if(session.periodic) run::runDueSteps(*this, session);
            static_cast<MessageQueue&>(inputControl).waitForMessage(std::chrono::milliseconds(20));
            continue;
        }
        // The command is copied under the message's lock, then carried out without it.
        DynamicCalibrationControl::Command command;
        {
            const auto guard = control->lock();
            command = control->command;
        }
        run::follow(*this, session, command);
    }
}

}  // namespace vnt::node
