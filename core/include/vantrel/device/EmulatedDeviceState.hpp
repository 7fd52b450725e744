#pragma once

// What an emulated device keeps: the "hardware" it describes (fixed for every
// emulated device), what survives a reboot (its EEPROMs, a stored crash dump,
// the IMU firmware) and what a boot resets (levels, rates, runtime settings).

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "vantrel/core/common/CalibrationRecords.hpp"
#include "vantrel/core/common/CameraFeatures.hpp"
#include "vantrel/core/common/Enumerations.hpp"
#include "vantrel/device/DeviceProperties.hpp"
#include "vantrel/device/EmulatedBootMemory.hpp"
#include "vantrel/messages/LogLevel.hpp"
#include "vantrel/messages/Version.hpp"

namespace vnt {

class CrashDump;

namespace emulated {

/// The cameras of every emulated device: a colour camera on CAM_A between two
/// mono cameras on CAM_B (left) and CAM_C (right), a time-of-flight module on
/// CAM_D and a thermal module on CAM_E.
std::vector<CameraFeatures> cameraFeatures();

/// The one sensor mode of the time-of-flight and thermal modules.
inline constexpr std::int32_t TOF_WIDTH = 640;
inline constexpr std::int32_t TOF_HEIGHT = 480;
inline constexpr std::int32_t THERMAL_WIDTH = 256;
inline constexpr std::int32_t THERMAL_HEIGHT = 192;

/// The stereo pairs the board offers (baselines in centimetres).
std::vector<StereoPair> stereoPairs();

/// The IMU type reported by emulated devices.
inline constexpr const char* IMU_TYPE = "EMULATED-IMU";

/// IMU firmware a new emulated device runs, and the one the core carries.
Version imuFirmwareShipped();
Version imuFirmwareEmbedded();

/// Duration of an emulated IMU firmware update.
inline constexpr std::chrono::milliseconds IMU_UPDATE_DURATION{400};

/// The factory calibration of the device named `deviceName`: all three
/// cameras, the stereo rectification of CAM_B/CAM_C and the IMU extrinsics.
EepromData factoryCalibration(const std::string& deviceName);

/// The calibration a camera board assembly at `socket` was flashed with: one
/// camera under CameraBoardSocket::CBA.
EepromData cbaFactoryCalibration(const std::string& deviceName, CameraBoardSocket socket);

/// The sockets whose camera board assembly carries an EEPROM.
inline constexpr CameraBoardSocket CBA_EEPROM_SOCKET = CameraBoardSocket::CAM_A;

/// The socket whose camera module carries a raw (CCM) EEPROM, and its size.
inline constexpr CameraBoardSocket CCM_EEPROM_SOCKET = CameraBoardSocket::CAM_A;
inline constexpr std::size_t CCM_EEPROM_SIZE = 256;

/// The IR emitter drivers on the board: (name, I2C bus, I2C address).
std::vector<std::tuple<std::string, int, int>> irDrivers();

/// eMMC capacity of the board, in bytes, when eMMC is enabled.
inline constexpr std::int64_t EMMC_SIZE = 16LL * 1024 * 1024 * 1024;

/// The raw EEPROM image that holds a calibration record: a header line and
/// the record's calibration JSON form (texts that are not UTF-8 have their
/// invalid bytes replaced).
std::vector<std::uint8_t> eepromImage(const EepromData& data);

/**
 * The record an EEPROM image holds.
 * @throws EepromError when the image is not one eepromImage writes
 */
EepromData eepromRecord(const std::vector<std::uint8_t>& image);

/// What reading the EEPROM gives after `data` was written to it.
inline EepromData throughEeprom(const EepromData& data) {
    return eepromRecord(eepromImage(data));
}

}  // namespace emulated

/// The state an emulated device keeps (guarded by EmulatedDevice::mutex()).
struct EmulatedDeviceState {
    // --- kept across reboots ---------------------------------------------
    /// EEPROM User area and Factory area (empty when cleared).
    std::optional<EepromData> userCalibration;
    std::optional<EepromData> factoryCalibration;
    /// The camera board assembly EEPROM (CBA_EEPROM_SOCKET).
    std::optional<EepromData> cbaUserCalibration;
    std::optional<EepromData> cbaFactoryCalibration;
    /// The camera module's raw EEPROM (CCM_EEPROM_SOCKET).
    std::vector<std::uint8_t> ccmEeprom;
    /// The crash dump stored on the device, if any.
    std::shared_ptr<CrashDump> crashDump;
    Version imuFirmware = emulated::imuFirmwareShipped();
    /// The boot memories, with what bootloaders flashed into them.
    std::shared_ptr<emulated::BootMemory> flash;
    std::shared_ptr<emulated::BootMemory> emmc;
    /// The bootloader the device waits in, when it waits in one: searches then
    /// see it in X_LINK_BOOTLOADER state while no connection holds it.
    struct WaitingBootloader {
        emulated::BootloaderImage image;
        /// Started from the user bootloader section.
        bool user = false;
    };
    std::optional<WaitingBootloader> bootloader;

    // --- reset by every boot -----------------------------------------------
    struct Runtime {
        LogLevel logLevel = LogLevel::WARN;
        std::map<std::int64_t, LogLevel> nodeLogLevels;
        float systemInformationLoggingRateHz = 1.0f;
        UsbSpeed usbSpeed = UsbSpeed::SUPER;
        bool emmcEnabled = false;
        /// The calibration the device runs with (non-persistent).
        std::optional<EepromData> calibration;
        std::optional<std::vector<MultiDeviceExtrinsics>> multiDeviceCalibration;
        std::int32_t xlinkChunkSize = 64 * 1024;
        std::int32_t sippBufferSize = 18 * 1024;
        std::int32_t sippDmaBufferSize = 16 * 1024;
        std::tuple<std::int32_t, std::int32_t, std::int32_t> xlinkRateLimit{0, 0, 0};
        float irDotIntensity = 0.0f, irFloodIntensity = 0.0f;
        int irDotMask = 0, irFloodMask = 0;
        bool timesyncEnabled = true;
        std::chrono::milliseconds timesyncPeriod{5000};
        int timesyncSamples = 10;
        bool timesyncRandom = false;
        ExternalFrameSyncRole frameSyncRole = ExternalFrameSyncRole::MASTER;
        float strobeMin = 0.005f, strobeMax = 0.995f;
        bool strobeEnabled = false;
        CameraBoardSocket strobeSocket = CameraBoardSocket::AUTO;
        std::string tuningBlobUri;
        unsigned int tuningBlobSize = 0;
        std::unordered_map<CameraBoardSocket, std::pair<std::string, unsigned int>> socketTuningBlobs;
        /// Properties applied with setProperties (the pools and chunk size live above).
        DeviceProperties properties;
        int pipelinesRunning = 0;
        bool pipelineRunning = false;
        bool crashed = false;
        std::optional<std::chrono::steady_clock::time_point> imuUpdateStart;
        bool imuUpdateUpgrades = false;
        std::chrono::steady_clock::time_point bootTime = std::chrono::steady_clock::now();
        std::chrono::steady_clock::time_point lastCssCpuQuery = bootTime, lastMssCpuQuery = bootTime;
    } runtime;
};

}  // namespace vnt
