#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace vnt {

/// Health check issue type
enum class HealthCheckIssueType : std::uint8_t { Warning = 0,
                                                 Error = 1 };

/// Health check issue stage
enum class HealthCheckIssueStage : std::uint8_t {
    Connection = 0,
    DeviceAvailability = 1,
    UsbGeneration = 2,
    Bandwidth = 3,
    CameraFunctionality = 4,
    CameraCalibration = 5,
    ImuFunctionality = 6,
    ImuCalibration = 7,
    PowerSupply = 8,
};

/// USB generation reported by the device health check.
enum class UsbGeneration : std::uint8_t { UNKNOWN = 0,
                                          USB_1_0 = 1,
                                          USB_1_1 = 2,
                                          USB_2_0 = 3,
                                          USB_3_0 = 4,
                                          USB_3_1 = 5 };

/// Health check result reported by the device health check.
enum class HealthCheckResult : std::uint8_t { NOT_RUN = 0,
                                              PASS = 1,
                                              FAIL = 2 };

/// Configures which device health-check steps should run.
struct HealthCheckConfig {
    bool checkUsbGeneration = true;
    bool measureBandwidth = true;
    bool verifyCameraFunctionality = true;
    bool verifyCameraCalibration = true;
    bool verifyImuFunctionality = true;
    bool verifyImuCalibration = true;
    bool verifyPowerSupply = true;
    /// How long the power supply is watched under load.
    std::chrono::milliseconds powerSupplyCheckDuration{20000};
};

/// Health check issue, which contains the details of the issue
struct HealthCheckIssue {
    HealthCheckIssueType type = HealthCheckIssueType::Warning;
    /// The step at which the issue arose
    HealthCheckIssueStage stage = HealthCheckIssueStage::Connection;
    std::string message;

    HealthCheckIssue() = default;
    HealthCheckIssue(HealthCheckIssueType type, HealthCheckIssueStage stage, std::string message)
        : type(type), stage(stage), message(std::move(message)) {}
};

/// Device health-check results.
struct HealthCheckMetrics {
    UsbGeneration usbGeneration = UsbGeneration::UNKNOWN;
    /// Measured link bandwidth, megabits per second
    float bandwidthMbps = 0.0f;
    HealthCheckResult cameraFunctionality = HealthCheckResult::NOT_RUN;
    HealthCheckResult cameraCalibration = HealthCheckResult::NOT_RUN;
    HealthCheckResult imuFunctionality = HealthCheckResult::NOT_RUN;
    HealthCheckResult imuCalibration = HealthCheckResult::NOT_RUN;
    HealthCheckResult powerSupplyFunctionality = HealthCheckResult::NOT_RUN;
    bool deviceInUse = false;
    bool deviceInSetupMode = false;
    bool missingUdevRules = false;
    std::vector<HealthCheckIssue> issues;

    /// Several lines: one per measured value and check, then one per issue.
    std::string toString() const;
};

std::string toString(UsbGeneration generation);
std::string toString(HealthCheckResult result);
std::string toString(HealthCheckIssueType type);
std::string toString(HealthCheckIssueStage stage);

}  // namespace vnt
