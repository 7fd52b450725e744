// The auto-calibration node's work: cycles of collecting image sets through
// the gate, recalibrating with the DynamicCalibration subnode, validating the
// new calibration and applying it when it passes.

#include <chrono>
#include <optional>
#include <string>

#include <spdlog/spdlog.h>

#include "vantrel/messages/GateControl.hpp"
#include "vantrel/messages/other/DynamicCalibrationControl.hpp"
#include "vantrel/messages/other/DynamicCalibrationResults.hpp"
#include "vantrel/nodes/camera/AutoCalibration.hpp"

namespace vnt::node {
namespace auto_calibration_run {

using Control = DynamicCalibrationControl;
using Clock = std::chrono::steady_clock;
/// How long to wait for an image set to pass the gate, and how many such waits may fail in a row.
constexpr auto IMAGE_WAIT = std::chrono::seconds(3);
constexpr int IMAGE_MISSES = 3;
/// How long the subnode may take to answer a command.
constexpr auto REPLY_WAIT = std::chrono::seconds(60);
constexpr auto SLICE = std::chrono::milliseconds(100);

/// What one cycle found.
struct Cycle {
    double dataConfidence = 0.0;
    double calibrationConfidence = 0.0;
    bool passed = false;
    CalibrationHandler calibration;
};

// A message of type T from `input` within `timeout`, waiting in slices so that a stop is seen; none on timeout or stop.
template <class T>
std::shared_ptr<T> await(const ThreadedNode& node, Node::Input& input, Clock::duration timeout) {
    const auto until = Clock::now() + timeout;
    while(node.isRunning() && Clock::now() < until) {
        bool timedOut = false;
        if(auto message = input.get(SLICE, timedOut)) return std::dynamic_pointer_cast<T>(message);
    }
    return nullptr;
}

}  // namespace auto_calibration_run

void AutoCalibration::runHostImplementation() {
    namespace run = auto_calibration_run;
    using run::Control;

    auto command = [&](std::shared_ptr<Control> control) { dynamicCalibrationCommandQueue.send(std::move(control)); };
    auto setGate = [&](bool open) { gateControlQueue.send(std::make_shared<GateControl>(open, -1, -1)); };
    // Loads up to `count` fresh image sets into the subnode; the number loaded. A patient collection waits for
    // its first set as long as the node runs (the cameras may take their time to start streaming).
    auto collect = [&](std::int64_t count, bool patient) {
        std::int64_t loaded = 0;
        int misses = 0;
        while(loaded < count && misses < run::IMAGE_MISSES && isRunning()) {
            // A set that has passed the gate is waiting in the subnode's input; load it.
            if(!run::await<Buffer>(*this, gateOutput, run::IMAGE_WAIT)) {
                if(!patient || loaded > 0) ++misses;
                setGate(true);  // idempotent; the gate's control queue keeps only the latest commands
                continue;
            }
            command(Control::loadImage());
            if(run::await<CoverageData>(*this, coverageQueue, run::REPLY_WAIT)) {
                ++loaded;
                misses = 0;
            } else {
                ++misses;
            }
        }
        return loaded;
    };
    auto metricsOf = [&](const CalibrationHandler& calibration) -> std::shared_ptr<CalibrationMetrics> {
        command(Control::computeCalibrationMetrics(calibration));
        return run::await<CalibrationMetrics>(*this, metricsQueue, run::REPLY_WAIT);
    };

    auto cycle = [&](const AutoCalibrationConfig& config) {
        run::Cycle out;
        // Stale replies of an earlier cycle must not answer this one.
        while(dynamicCalibrationQueue.tryGet() || metricsQueue.tryGet() || coverageQueue.tryGet() || gateOutput.tryGet()) {
        }
        command(Control::resetData());
        setGate(true);
        const std::int64_t wanted = std::max<std::int64_t>(1, config.maxImagesPerRecalibration);
        std::optional<DynamicCalibrationResult::Data> result;
        std::string why = "no image sets arrived";
        const std::uint32_t attempts = std::max<std::uint32_t>(1, config.maxIterations);
        for(std::uint32_t attempt = 0; attempt < attempts && !result && isRunning(); ++attempt) {
            if(collect(wanted, attempt == 0) == 0) break;
            command(Control::calibrate());
            auto reply = run::await<DynamicCalibrationResult>(*this, dynamicCalibrationQueue, run::REPLY_WAIT);
            if(!reply) {
                why = "the recalibration did not answer";
                break;
            }
            const auto guard = reply->lock();
            if(reply->calibrationData) {
                result = *reply->calibrationData;
            } else {
                why = reply->info;
                // Without a calibration to start from, more images change nothing.
                if(!reply->info.empty() && reply->info.rfind("No calibration", 0) == 0) break;
            }
        }
        if(!result) {
            setGate(false);
            if(isRunning()) logger()->warn("Auto-calibration cycle did not produce a calibration: {}", why);
            return out;
        }
        out.calibration = result->newCalibration;
        if(config.validationSetSize > 0) {
            command(Control::resetData());
            collect(config.validationSetSize, true);
        }
        setGate(false);
        const auto fresh = metricsOf(result->newCalibration);
        const auto old = metricsOf(result->currentCalibration);
        if(!fresh || !old) return out;
        out.dataConfidence = fresh->dataConfidence;
        out.calibrationConfidence = fresh->calibrationConfidence;

        double dataThreshold = config.dataConfidenceThreshold;
        if(dataThreshold < 0) {
            const auto left = result->currentCalibration.getStereoLeftCameraId();
            bool fisheye = false;
            try {
                fisheye = result->currentCalibration.getDistortionModel(left == CameraBoardSocket::AUTO ? CameraBoardSocket::CAM_B : left) == CameraModel::Fisheye;
            } catch(const std::exception&) {
                // No such camera in the calibration: the perspective default.
            }
            dataThreshold = fisheye ? DEFAULT_DATA_CONFIDENCE_FISHEYE : DEFAULT_DATA_CONFIDENCE;
        }
        out.passed = out.dataConfidence >= dataThreshold && out.calibrationConfidence >= config.calibrationConfidenceThreshold;
        if(out.passed && fresh->calibrationConfidence >= old->calibrationConfidence) {
            command(Control::applyCalibration(result->newCalibration, config.flashCalibration));
            // Commands are handled in order: the answer to this one means the calibration is in place.
            metricsOf(result->newCalibration);
        }
        return out;
    };

    bool first = true;
    auto nextCycle = run::Clock::now();
    while(mainLoop()) {
        AutoCalibrationConfig config;
        {
            const auto shared = getInitialConfig();
            const auto guard = shared->lock();
            config = *shared;
        }
        const bool due = first || (config.mode == AutoCalibrationConfig::Mode::CONTINUOUS && run::Clock::now() >= nextCycle);
        if(!due) {
            bool timedOut = false;
            gateOutput.get(run::SLICE, timedOut);  // a paced wait that also ends when the node stops
            continue;
        }
        first = false;
        const auto found = cycle(config);
        if(!isRunning()) break;
        output.send(std::make_shared<AutoCalibrationResult>(found.dataConfidence, found.calibrationConfidence, found.passed, found.calibration));
        nextCycle = run::Clock::now() + std::chrono::seconds(std::max(0, config.sleepingTime));
    }
}

}  // namespace vnt::node
