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

/// The node's side of its subnodes: the commands and gate controls it sends, and the inputs their answers and the
/// gated image sets arrive on.
struct Channels {
    ThreadedNode& node;
    Node::Output& commands;
    Node::Output& gateControl;
    Node::Input& results;
    Node::Input& metrics;
    Node::Input& coverage;
    Node::Input& imageSets;

    void command(std::shared_ptr<Control> control) const {
        commands.send(std::move(control));
    }
    void setGate(bool open) const {
        gateControl.send(std::make_shared<GateControl>(open, -1, -1));
    }
};

/// A recalibration the subnode produced, or why there is none.
struct Attempt {
    std::optional<DynamicCalibrationResult::Data> result;
    std::string why = "no image sets arrived";
};

// The configuration as it is now: a copy taken under its lock, since it may be changed while the node runs.
AutoCalibrationConfig currentConfig(const AutoCalibration& node) {
    const auto shared = node.getInitialConfig();
    const auto guard = shared->lock();
    return *shared;
}

// Loads up to `count` fresh image sets into the subnode; the number loaded. A patient collection waits for
// its first set as long as the node runs (the cameras may take their time to start streaming).
std::int64_t loadImageSets(const Channels& channels, std::int64_t count, bool patient) {
    std::int64_t loaded = 0;
    int misses = 0;
    while(loaded < count && misses < IMAGE_MISSES && channels.node.isRunning()) {
        // A set that has passed the gate is waiting in the subnode's input; load it.
        if(!await<Buffer>(channels.node, channels.imageSets, IMAGE_WAIT)) {
            if(!patient || loaded > 0) ++misses;
            channels.setGate(true);  // idempotent; the gate's control queue keeps only the latest commands
            continue;
        }
        channels.command(Control::loadImage());
        if(await<CoverageData>(channels.node, channels.coverage, REPLY_WAIT)) {
            ++loaded;
            misses = 0;
        } else {
            ++misses;
        }
    }
    return loaded;
}

// How well `calibration` fits the image sets the subnode holds; none when it does not answer.
std::shared_ptr<CalibrationMetrics> metricsOf(const Channels& channels, const CalibrationHandler& calibration) {
    channels.command(Control::computeCalibrationMetrics(calibration));
    return await<CalibrationMetrics>(channels.node, channels.metrics, REPLY_WAIT);
}

// The first recalibration within the configured attempts, collecting image sets before each.
Attempt recalibrate(const Channels& channels, const AutoCalibrationConfig& config) {
    Attempt out;
    const std::int64_t wanted = std::max<std::int64_t>(1, config.maxImagesPerRecalibration);
    const std::uint32_t attempts = std::max<std::uint32_t>(1, config.maxIterations);
    for(std::uint32_t attempt = 0; attempt < attempts && !out.result && channels.node.isRunning(); ++attempt) {
        if(loadImageSets(channels, wanted, attempt == 0) == 0) break;
        channels.command(Control::calibrate());
        auto reply = await<DynamicCalibrationResult>(channels.node, channels.results, REPLY_WAIT);
        if(!reply) {
            out.why = "the recalibration did not answer";
            break;
        }
        const auto guard = reply->lock();
        if(reply->calibrationData) {
            out.result = *reply->calibrationData;
        } else {
            out.why = reply->info;
            // Without a calibration to start from, more images change nothing.
            if(!reply->info.empty() && reply->info.rfind("No calibration", 0) == 0) break;
        }
    }
    return out;
}

// The data confidence a cycle must reach: the configured one, or the default for the left camera's lens.
double dataThresholdFor(const AutoCalibrationConfig& config, const CalibrationHandler& current) {
    if(!(config.dataConfidenceThreshold < 0)) return config.dataConfidenceThreshold;
    const auto left = current.getStereoLeftCameraId();
    bool fisheye = false;
    try {
        fisheye = current.getDistortionModel(left == CameraBoardSocket::AUTO ? CameraBoardSocket::CAM_B : left) == CameraModel::Fisheye;
    } catch(const std::exception&) {
        // No such camera in the calibration: the perspective default.
    }
    return fisheye ? AutoCalibration::DEFAULT_DATA_CONFIDENCE_FISHEYE : AutoCalibration::DEFAULT_DATA_CONFIDENCE;
}

// The verdict on a recalibration, judged on fresh image sets; a passing one that scores at least the current
// calibration is applied.
Cycle judge(const Channels& channels, const AutoCalibrationConfig& config, const DynamicCalibrationResult::Data& result) {
    Cycle out;
    out.calibration = result.newCalibration;
    if(config.validationSetSize > 0) {
        channels.command(Control::resetData());
        loadImageSets(channels, config.validationSetSize, true);
    }
    channels.setGate(false);
    const auto fresh = metricsOf(channels, result.newCalibration);
    const auto old = metricsOf(channels, result.currentCalibration);
    if(!fresh || !old) return out;
    out.dataConfidence = fresh->dataConfidence;
    out.calibrationConfidence = fresh->calibrationConfidence;
    out.passed = out.dataConfidence >= dataThresholdFor(config, result.currentCalibration) && out.calibrationConfidence >= config.calibrationConfidenceThreshold;
    if(out.passed && fresh->calibrationConfidence >= old->calibrationConfidence) {
        channels.command(Control::applyCalibration(result.newCalibration, config.flashCalibration));
        // Commands are handled in order: the answer to this one means the calibration is in place.
        metricsOf(channels, result.newCalibration);
    }
    return out;
}

// One cycle: image sets through the open gate, a recalibration, and its verdict.
Cycle cycle(const Channels& channels, const AutoCalibrationConfig& config) {
    // Stale replies of an earlier cycle must not answer this one.
    while(channels.results.tryGet() || channels.metrics.tryGet() || channels.coverage.tryGet() || channels.imageSets.tryGet()) {
    }
    channels.command(Control::resetData());
    channels.setGate(true);
    const Attempt attempt = recalibrate(channels, config);
    if(!attempt.result) {
        channels.setGate(false);
        if(channels.node.isRunning()) channels.node.logger()->warn("Auto-calibration cycle did not produce a calibration: {}", attempt.why);
        return {};
    }
    return judge(channels, config, *attempt.result);
}

}  // namespace auto_calibration_run

void AutoCalibration::runHostImplementation() {
    namespace run = auto_calibration_run;
    const run::Channels channels{*this, dynamicCalibrationCommandQueue, gateControlQueue, dynamicCalibrationQueue, metricsQueue, coverageQueue, gateOutput};

    bool first = true;
    auto nextCycle = run::Clock::now();
    while(mainLoop()) {
        // A cycle is due at the start, then (continuous mode) after each sleeping time.
        const AutoCalibrationConfig config = run::currentConfig(*this);
        const bool due = first || (config.mode == AutoCalibrationConfig::Mode::CONTINUOUS && run::Clock::now() >= nextCycle);
        if(!due) {
            bool timedOut = false;
            gateOutput.get(run::SLICE, timedOut);  // a paced wait that also ends when the node stops
            continue;
        }
        first = false;
        // Every cycle that ran to its end is reported, passed or not.
        const auto found = run::cycle(channels, config);
        if(!isRunning()) break;
        output.send(std::make_shared<AutoCalibrationResult>(found.dataConfidence, found.calibrationConfidence, found.passed, found.calibration));
        nextCycle = run::Clock::now() + std::chrono::seconds(std::max(0, config.sleepingTime));
    }
}

}  // namespace vnt::node
