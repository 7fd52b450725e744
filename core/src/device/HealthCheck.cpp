/*
 * Runs a diagnostic pass over one device, collects the outcome in a HealthCheckMetrics and turns
 * that into printable text. performHealthCheck first resolves the device and opens a link to it;
 * when the link is refused it records one issue and returns, because the later steps need it. The
 * steps enabled in the config then run in a fixed order, judging a copy of the device state taken
 * right after boot. One Check object carries the stop flag through all of them, so a cancel skips
 * what is left and those fields keep their initial values.
 */
#include "vantrel/device/HealthCheck.hpp"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <thread>

#include "device/DeviceImpl.hpp"
#include "vantrel/device/DeviceBase.hpp"
#include "vantrel/device/EmulatedDevice.hpp"
#include "vantrel/device/XLinkConnection.hpp"
#include "vantrel/device/XLinkError.hpp"

namespace vnt {
namespace {

using Clock = std::chrono::steady_clock;

// Longest time between two calls of the cancel callback.
constexpr std::chrono::milliseconds CANCEL_POLL{50};

// How much data the bandwidth check moves over the link, in chunks.
constexpr std::size_t BANDWIDTH_CHUNK = 1 << 20;
// 32 chunks of 1 MiB give 32 MiB, or 268,435,456 bits, for a run that is not cancelled. The stop
// flag is asked between chunks, so the chunk size also bounds how long a cancel waits here.
constexpr int BANDWIDTH_CHUNKS = 32;

UsbGeneration generationOf(UsbSpeed speed) {
    switch(speed) {
        case UsbSpeed::LOW:
            return UsbGeneration::USB_1_0;
        case UsbSpeed::FULL:
            return UsbGeneration::USB_1_1;
        case UsbSpeed::HIGH:
            return UsbGeneration::USB_2_0;
        case UsbSpeed::SUPER:
            return UsbGeneration::USB_3_0;
        case UsbSpeed::SUPER_PLUS:
            return UsbGeneration::USB_3_1;
        default:
            return UsbGeneration::UNKNOWN;
    }
}

// The signalling rate of a USB link, megabits per second.
double nominalMbps(UsbSpeed speed) {
    // An unlisted speed gives 0, which also makes the cap in the bandwidth check 0, so the
    // bandwidth is then reported as 0 whatever was measured.
    switch(speed) {
        case UsbSpeed::LOW:
            return 1.5;
        case UsbSpeed::FULL:
            return 12.0;
        case UsbSpeed::HIGH:
            return 480.0;
        case UsbSpeed::SUPER:
            return 5000.0;
        case UsbSpeed::SUPER_PLUS:
            return 10000.0;
        default:
            return 0.0;
    }
}

// Wraps the cancel callback with a memory. It keeps a reference, not a copy, so the callable must
// outlive the object; in performHealthCheck both last for the call.
class Check {
   public:
    explicit Check(const std::function<bool()>& cancel) : cancel_(cancel) {}

    /// Asks the caller whether to stop; once told to, stays stopped.
    bool stopped() {
        // Once the flag is set the callback is not called again, so a callback that returns true a
        // single time still ends the whole health check. An empty callback counts as "go on".
        if(!stopped_ && cancel_ && cancel_()) stopped_ = true;
        return stopped_;
    }

    /// Waits `duration`, asking whether to stop at least every CANCEL_POLL.
    bool waitFor(std::chrono::milliseconds duration) {
        // The deadline is fixed once on the steady clock, so late wake-ups do not add up and
        // changes of the wall clock have no effect.
        const auto end = Clock::now() + duration;
        // The stop request is asked before the deadline is tested, so a cancel wins even when the
        // time is already over. A duration of zero asks once and then returns true.
        while(!stopped()) {
            const auto now = Clock::now();
            if(now >= end) return true;
            // Sleeps for the remaining time or 50 ms, whichever is shorter: a wait of 120 ms
            // sleeps for about 50, 50 and 20 ms.
            std::this_thread::sleep_for(std::min<Clock::duration>(end - now, CANCEL_POLL));
        }
        return false;
    }

   private:
    const std::function<bool()>& cancel_;
    bool stopped_ = false;
};

}  // namespace

std::string toString(UsbGeneration generation) {
    switch(generation) {
        case UsbGeneration::USB_1_0:
            return "USB 1.0";
        case UsbGeneration::USB_1_1:
            return "USB 1.1";
        case UsbGeneration::USB_2_0:
            return "USB 2.0";
        case UsbGeneration::USB_3_0:
            return "USB 3.0";
        case UsbGeneration::USB_3_1:
            return "USB 3.1";
        default:
            return "unknown";
    }
}

std::string toString(HealthCheckResult result) {
    switch(result) {
        case HealthCheckResult::PASS:
            return "PASS";
        case HealthCheckResult::FAIL:
            return "FAIL";
        default:
            return "NOT_RUN";
    }
}

std::string toString(HealthCheckIssueType type) {
    // Any value other than Error reads as "Warning".
    return type == HealthCheckIssueType::Error ? "Error" : "Warning";
}

std::string toString(HealthCheckIssueStage stage) {
    // Indexed by the numeric value of the stage, so the names must stay in the order of the
    // enumerators. A value past the end gives "Unknown" instead of reading outside the array.
    static const char* const names[] = {"Connection", "DeviceAvailability", "UsbGeneration", "Bandwidth", "CameraFunctionality",
                                        "CameraCalibration", "ImuFunctionality", "ImuCalibration", "PowerSupply"};
    const auto index = static_cast<std::size_t>(stage);
    return index < std::size(names) ? names[index] : "Unknown";
}

std::string HealthCheckMetrics::toString() const {
    std::ostringstream text;
    // The calls are qualified with vnt:: because inside this member function the plain name
    // toString finds the member and hides the free overloads.
    text << "HealthCheckMetrics:\n"
         << "  usbGeneration: " << vnt::toString(usbGeneration) << "\n"
         << "  bandwidthMbps: " << bandwidthMbps << "\n"
         << "  cameraFunctionality: " << vnt::toString(cameraFunctionality) << "\n"
         << "  cameraCalibration: " << vnt::toString(cameraCalibration) << "\n"
         << "  imuFunctionality: " << vnt::toString(imuFunctionality) << "\n"
         << "  imuCalibration: " << vnt::toString(imuCalibration) << "\n"
         << "  powerSupplyFunctionality: " << vnt::toString(powerSupplyFunctionality) << "\n"
         << "  deviceInUse: " << (deviceInUse ? "true" : "false") << "\n"
         << "  deviceInSetupMode: " << (deviceInSetupMode ? "true" : "false") << "\n"
         << "  missingUdevRules: " << (missingUdevRules ? "true" : "false") << "\n"
         << "  issues: " << issues.size();
    for(const auto& issue : issues) {
        text << "\n    [" << vnt::toString(issue.type) << "] " << vnt::toString(issue.stage) << ": " << issue.message;
    }
    return text.str();
}

HealthCheckMetrics DeviceBase::performHealthCheck(const DeviceInfo& devInfo, const HealthCheckConfig& config, const std::function<bool()>& cancel) {
    HealthCheckMetrics metrics;
    Check check(cancel);
    // Captures by reference, so entries land in `metrics` in the order the steps run.
    auto issue = [&](HealthCheckIssueType type, HealthCheckIssueStage stage, std::string message) {
        metrics.issues.emplace_back(type, stage, std::move(message));
    };
    if(check.stopped()) return metrics;

    // Connection and availability.
    auto info = devInfo;
    // The device id is preferred over the name as the search key. When the search finds nothing,
    // the caller's description is kept and tried as it is.
    if(auto [found, resolved] = getDeviceByIdOrName(!devInfo.deviceId.empty() ? devInfo.deviceId : devInfo.name); found) info = resolved;
    if(info.state == X_LINK_GATE_SETUP) metrics.deviceInSetupMode = true;
    std::unique_ptr<XLinkConnection> link;
    try {
        // A device that is already open is reported here without trying to connect. Another user
        // can still take it between this test and the connection below, which is why the handler
        // covers X_LINK_DEVICE_ALREADY_IN_USE as well.
        if(auto device = EmulatedDeviceRegistry::instance().find(info); device && device->isOpen()) {
            metrics.deviceInUse = true;
            issue(HealthCheckIssueType::Error, HealthCheckIssueStage::DeviceAvailability, "Device " + describeDevice(info) + " is in use by another connection");
            return metrics;
        }
        link = std::make_unique<XLinkConnection>(info);
    } catch(const XLinkError& e) {
        // Being in use sets its own flag and stage; other link errors count as Connection issues.
        // Either way no later step runs.
        if(e.status == X_LINK_DEVICE_ALREADY_IN_USE) {
            metrics.deviceInUse = true;
            issue(HealthCheckIssueType::Error, HealthCheckIssueStage::DeviceAvailability, e.what());
        } else {
            issue(HealthCheckIssueType::Error, HealthCheckIssueStage::Connection, e.what());
        }
        return metrics;
    }
    auto device = link->getEmulatedDevice();
    device->boot({});
    // make_tuple copies the values out, so the steps below work on a snapshot and do not touch the
    // device state outside the callback.
    const auto state = device->withState([](const EmulatedDeviceState& s) {
        return std::make_tuple(s.runtime.usbSpeed, s.userCalibration, s.runtime.calibration.has_value());
    });
    const UsbSpeed speed = std::get<0>(state);
    const auto& calibration = std::get<1>(state);

    // The config flag is tested first, so a disabled step does not call the cancel callback. The
    // later steps follow the same pattern.
    if(config.checkUsbGeneration && !check.stopped()) {
        metrics.usbGeneration = generationOf(speed);
        // Compares enumerators by their declared order, so the generations must stay sorted from
        // oldest to newest.
        if(metrics.usbGeneration < UsbGeneration::USB_3_0) {
            issue(HealthCheckIssueType::Warning, HealthCheckIssueStage::UsbGeneration,
                  "Device is connected over " + toString(metrics.usbGeneration) + "; USB 3 gives full bandwidth");
        }
    }

    if(config.measureBandwidth && !check.stopped()) {
        // The emulated link is memory: time moving data through it, capped at
        // what the USB link would carry.
        std::vector<std::uint8_t> source(BANDWIDTH_CHUNK, 0x5a), target(BANDWIDTH_CHUNK);
        const auto start = Clock::now();
        int moved = 0;
        for(; moved < BANDWIDTH_CHUNKS && !check.stopped(); ++moved) {
            std::memcpy(target.data(), source.data(), BANDWIDTH_CHUNK);
            // Feeds a byte of the copy back into the source, so the next copy depends on this one
            // and the repeated copies are not plainly redundant.
            source[moved % BANDWIDTH_CHUNK] = target[(moved * 7) % BANDWIDTH_CHUNK];
            // Counts the chunk once as written and once as read, so a full run adds 32 MiB in both
            // directions to the link's profiling data and to the global totals.
            link->recordTransfer(static_cast<std::int64_t>(BANDWIDTH_CHUNK), static_cast<std::int64_t>(BANDWIDTH_CHUNK));
        }
        // The floor of one microsecond keeps the division below from dividing by zero when the
        // clock shows no elapsed time.
        const double seconds = std::max(std::chrono::duration<double>(Clock::now() - start).count(), 1e-6);
        const double measured = moved * BANDWIDTH_CHUNK * 8.0 / seconds / 1e6;
        // Capped at 80% of the signalling rate. A full run in 0.1 s measures about 2684 Mbps: a
        // SUPER link (cap 4000) reports that figure, a HIGH link (cap 384) reports 384. A
        // cancelled run uses just the chunks it moved.
        metrics.bandwidthMbps = static_cast<float>(std::min(measured, nominalMbps(speed) * 0.8));
    }

    if(config.verifyCameraFunctionality && !check.stopped()) {
        metrics.cameraFunctionality = emulated::cameraFeatures().empty() ? HealthCheckResult::FAIL : HealthCheckResult::PASS;
    }

    if(config.verifyCameraCalibration && !check.stopped()) {
        bool complete = calibration.has_value();
        for(const auto& camera : emulated::cameraFeatures()) {
            // `complete` starts false without a calibration, so testing it first keeps the empty
            // optional from being dereferenced.
            if(complete && calibration->cameraData.count(camera.socket) == 0) {
                complete = false;
                issue(HealthCheckIssueType::Error, HealthCheckIssueStage::CameraCalibration, "No calibration of the camera at socket " + toString(camera.socket));
            }
        }
        if(!calibration) issue(HealthCheckIssueType::Error, HealthCheckIssueStage::CameraCalibration, "No calibration is flashed on the device");
        metrics.cameraCalibration = complete ? HealthCheckResult::PASS : HealthCheckResult::FAIL;
    }

    if(config.verifyImuFunctionality && !check.stopped()) metrics.imuFunctionality = HealthCheckResult::PASS;

    if(config.verifyImuCalibration && !check.stopped()) {
        // AUTO as the target socket is taken to mean that no IMU extrinsics are stored. A missing
        // calibration fails in the same way, through the short circuit.
        const bool calibrated = calibration && calibration->imuExtrinsics.toCameraSocket != CameraBoardSocket::AUTO;
        if(!calibrated) issue(HealthCheckIssueType::Error, HealthCheckIssueStage::ImuCalibration, "No IMU extrinsics in the device calibration");
        metrics.imuCalibration = calibrated ? HealthCheckResult::PASS : HealthCheckResult::FAIL;
    }

    if(config.verifyPowerSupply && !check.stopped()) {
        // Watched under load for the whole duration; the emulated supply holds.
        if(check.waitFor(std::max(config.powerSupplyCheckDuration, std::chrono::milliseconds(0)))) {
            metrics.powerSupplyFunctionality = HealthCheckResult::PASS;
        }
    }
    link->close();
    return metrics;
}

}  // namespace vnt
