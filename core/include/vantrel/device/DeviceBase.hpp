#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "vantrel/core/common/CalibrationHandler.hpp"
#include "vantrel/core/common/CalibrationRecords.hpp"
#include "vantrel/core/common/CameraBoardSocket.hpp"
#include "vantrel/core/common/CameraFeatures.hpp"
#include "vantrel/core/common/DeviceStats.hpp"
#include "vantrel/core/common/Enumerations.hpp"
#include "vantrel/device/BoardConfig.hpp"
#include "vantrel/device/CrashDump.hpp"
#include "vantrel/device/DeviceConfig.hpp"
#include "vantrel/device/DeviceInfo.hpp"
#include "vantrel/device/DeviceProperties.hpp"
#include "vantrel/device/DeviceState.hpp"
#include "vantrel/device/HealthCheck.hpp"
#include "vantrel/device/OpenVINO.hpp"
#include "vantrel/device/RunnableNode.hpp"
#include "vantrel/device/XLinkStream.hpp"
#include "vantrel/messages/LogLevel.hpp"
#include "vantrel/messages/LogMessage.hpp"
#include "vantrel/messages/Platform.hpp"
#include "vantrel/messages/Version.hpp"

namespace vnt {

/// A failure of EEPROM or calibration storage: nothing flashed, a refused or
/// failed write, a missing permission.
struct EepromError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Environment variables that grant the EEPROM permissions of the protected
/// operations (erasing the User area) and of the factory-protected ones
/// (writing or erasing the Factory area, writing a camera module's EEPROM).
inline constexpr const char* ALLOW_PROTECTED_FLASHING_ENV = "VANTREL_ALLOW_PROTECTED_FLASHING";
inline constexpr const char* ALLOW_FACTORY_FLASHING_ENV = "VANTREL_ALLOW_FACTORY_FLASHING";

/// When set, every crash dump a device collects is also stored in this folder.
inline constexpr const char* CRASHDUMP_DIR_ENV = "VANTREL_CRASHDUMP_DIR";

/**
 * The common part of every device handle: opening, searching, the device's
 * configuration and every operation on an open device.
 *
 * This core has no device transport, so only emulated devices
 * (VANTREL_EMULATED_DEVICES) can be opened; any other description fails with
 * an XLinkError that says so.
 *
 * Threads: operations may be called from any thread. Each open device runs
 * one thread of its own, which delivers log messages to log callbacks, logs
 * system information at the set rate and handles a device crash (crash-dump
 * callback, reconnection). Callbacks are never called with a lock of the
 * device held; an exception a callback throws is caught and logged.
 */
class DeviceBase {
   public:
    /// Device specific configuration
    using Config = DeviceConfig;

    enum class ReconnectionStatus : std::int32_t { RECONNECTED = 0,
                                                   RECONNECTING = 1,
                                                   RECONNECT_FAILED = 2 };

    using LogCallback = std::function<void(LogMessage)>;
    using CrashdumpCallback = std::function<void(std::shared_ptr<CrashDump>)>;
    using ReconnectionCallback = std::function<void(ReconnectionStatus)>;

    // --- Searches and static queries --------------------------------------------------

    /// Default search time in milliseconds
    static std::chrono::milliseconds getDefaultSearchTime();
    static std::tuple<bool, DeviceInfo> getAnyAvailableDevice(std::chrono::milliseconds timeout);
    static std::tuple<bool, DeviceInfo> getAnyAvailableDevice();
    /// `callback` runs on this thread between looks; its exception leaves the search.
    static std::tuple<bool, DeviceInfo> getAnyAvailableDevice(std::chrono::milliseconds timeout, const std::function<void()>& callback);
    static std::tuple<bool, DeviceInfo> getFirstAvailableDevice(bool skipInvalidDevices = true);
    static std::tuple<bool, DeviceInfo> getDeviceById(const std::string& deviceId);
    static std::tuple<bool, DeviceInfo> getDeviceByIdOrName(const std::string& deviceIdOrName);
    static std::optional<bool> isInSetupMode(const std::string& deviceIdOrName);
    static std::vector<DeviceInfo> getAllAvailableDevices();
    static std::vector<DeviceInfo> getAllConnectedDevices();
    /**
     * The firmware image the core boots devices with. This core carries no
     * device firmware; the image is a short text naming the emulated firmware
     * and the settings it is built for, which emulated devices accept.
     */
    static std::vector<std::uint8_t> getEmbeddedDeviceBinary(bool usb2Mode, OpenVINO::Version version = OpenVINO::Version::VERSION_UNIVERSAL);
    static std::vector<std::uint8_t> getEmbeddedDeviceBinary(const Config& config);
    static ProfilingData getGlobalProfilingData();

    /**
     * Performs a device health check: connects to the supplied device, gathers
     * device properties, and runs a short diagnostic pipeline for the checks
     * enabled in the config. `cancel` is called on this thread at least every
     * 100 ms while the check runs; when it returns true the check stops and
     * the metrics gathered so far are returned (the remaining checks NOT_RUN).
     * A device that cannot be reached or is in use is reported through the
     * metrics' issues, not thrown.
     */
    static HealthCheckMetrics performHealthCheck(const DeviceInfo& devInfo,
                                                 const HealthCheckConfig& config = {},
                                                 const std::function<bool()>& cancel = {});

    // --- Opening ----------------------------------------------------------------------

    /// Connects to any available device with the default search time.
    DeviceBase();
    explicit DeviceBase(UsbSpeed maxUsbSpeed);
    DeviceBase(const DeviceInfo& devInfo, UsbSpeed maxUsbSpeed);
    DeviceBase(const DeviceInfo& devInfo, const std::filesystem::path& pathToCmd);
    explicit DeviceBase(Config config);
    DeviceBase(Config config, const DeviceInfo& devInfo);
    explicit DeviceBase(const DeviceInfo& devInfo);
    /// The core resolves the text into a DeviceInfo (a name or a device id).
    explicit DeviceBase(std::string nameOrDeviceId);
    DeviceBase(std::string nameOrDeviceId, UsbSpeed maxUsbSpeed);

    virtual ~DeviceBase();
    DeviceBase(const DeviceBase&) = delete;
    DeviceBase& operator=(const DeviceBase&) = delete;

    /// Closes the connection to the device. Idempotent; callbacks stop.
    void close();
    /// Is the device already closed (or disconnected)
    bool isClosed() const;

    // --- Crash handling and reconnection ---------------------------------------------

    bool hasCrashed() const;
    /// 0 disables reconnection; `callback` receives each reconnection status.
    void setMaxReconnectionAttempts(int maxAttempts, ReconnectionCallback callback = {});
    /// The crash dump stored on the device (an empty report when none is).
    std::unique_ptr<CrashDump> getCrashDump(bool clearCrashDump = true);
    bool hasCrashDump();
    /// The device's current state in crash-dump form. Supported only on ZQV2.
    std::unique_ptr<CrashDump> getState();
    /// Only one callback at a time; an empty callback removes it.
    void registerCrashdumpCallback(CrashdumpCallback callback);
    void removeCrashdumpCallback();
    /// Testing only: makes the device crash.
    void crashDevice();
    /// The last crash dump the device collected after a crash (with the
    /// callback's changes), if any.
    std::shared_ptr<CrashDump> getLastCollectedCrashDump() const;

    /**
     * The state of the device from the point of view of the pipeline it
     * belongs to: RUNNING while connected, DISCONNECTED or RECONNECTING while
     * a lost connection is being re-established, FAILED once it is gone for
     * good; RUNNING for a device that is not part of a pipeline. Safe to call
     * from any thread.
     */
    DeviceState getDeviceState() const;

    // --- Pipelines ---------------------------------------------------------------------

    /**
     * A pipeline that holds this device follows it: `onStateChange` is called
     * (on the device's thread) with each new state. Returns the id for
     * detachPipeline. While a pipeline is attached the device counts as part
     * of a pipeline.
     */
    int attachPipeline(std::function<void(DeviceState)> onStateChange);
    void detachPipeline(int id);
    /// A pipeline of the device started (true) or stopped (false).
    void setPipelineRunning(bool running);

    /**
     * Whether this device can run `node`: it must be open, and (as this core
     * runs device nodes on emulated devices) the node must have a host
     * implementation.
     * @throws std::runtime_error naming the node and the device when it cannot
     */
    void checkCanRunNode(const RunnableNode& node);
    /**
     * Starts device nodes of a pipeline on this device, each on a thread of
     * its own (the node's). Closing the device stops them.
     * @throws std::runtime_error as checkCanRunNode, before any node is started
     */
    void startNodes(const std::vector<std::shared_ptr<RunnableNode>>& nodes);
    /**
     * Opens a stream of messages over the device's link (see XLinkStream).
     * Closing the device closes its streams.
     * @throws std::runtime_error when the device is closed
     */
    std::shared_ptr<XLinkStream> openStream(const std::string& name, XLinkStream::Direction direction, unsigned int capacity);

    // --- Logging and system information ----------------------------------------------

    void setLogLevel(LogLevel level);
    LogLevel getLogLevel();
    void setLogOutputLevel(LogLevel level);
    LogLevel getLogOutputLevel() const;
    LogLevel getNodeLogLevel(std::int64_t id);
    void setNodeLogLevel(std::int64_t id, LogLevel level);
    void setSystemInformationLoggingRate(float rateHz);
    float getSystemInformationLoggingRate();
    int addLogCallback(LogCallback callback);
    bool removeLogCallback(int callbackId);
    MemoryInfo getDdrMemoryUsage();
    MemoryInfo getCmxMemoryUsage();
    MemoryInfo getLeonCssHeapUsage();
    MemoryInfo getLeonMssHeapUsage();
    ChipTemperature getChipTemperature();
    CpuUsage getLeonCssCpuUsage();
    CpuUsage getLeonMssCpuUsage();
    std::int64_t getProcessMemoryUsage();
    ProfilingData getProfilingData();

    // --- Identity, link and capabilities ----------------------------------------------

    std::optional<Version> getBootloaderVersion() const;
    std::string getOSVersion();
    bool isPipelineRunning();
    std::vector<ConnectionInterface> getConnectionInterfaces();
    UsbSpeed getUsbSpeed();
    DeviceInfo getDeviceInfo() const;
    std::string getMxId();
    std::string getDeviceId();
    void setXLinkChunkSize(int sizeBytes);
    int getXLinkChunkSize();
    int getEthernetLinkSpeed();
    int getEthernetLinkDuplex();
    std::int64_t getEmmcMemorySize();
    /// Only properties the device supports and whose values differ are
    /// applied; the SIPP pool sizes only before a pipeline runs.
    void setProperties(const DeviceProperties& properties);
    /// The device's properties; unsupported ones hold their defaults.
    DeviceProperties getProperties();
    void setSippBufferSize(int sizeBytes);
    void setSippDmaBufferSize(int sizeBytes);
    void setXLinkRateLimit(int maxRateBytesPerSecond, int burstSize = 0, int waitUs = 0);
    std::string getDeviceName();
    std::string getProductName();
    bool isNeuralDepthSupported();
    bool hasGPU();
    bool isGpuStereoSupported();
    std::vector<DeviceModelZoo> getSupportedDeviceModels();
    XLinkProtocol_t getProtocol() const;
    Platform getPlatform() const;
    std::string getPlatformAsString() const;

    // --- Calibration and EEPROM --------------------------------------------------------

    bool isCalibrationAvailable();
    std::shared_ptr<CalibrationHandler> tryGetCalibration();
    CalibrationHandler getCalibration();
    CalibrationHandler readCalibration();
    CalibrationHandler readCalibration2();
    CalibrationHandler readCalibrationOrDefault();
    CalibrationHandler readFactoryCalibration();
    CalibrationHandler readFactoryCalibrationOrDefault();
    CBACalibrationHandler readCBACalibration(CameraBoardSocket camSocket);
    CBACalibrationHandler readCBACalibration2(CameraBoardSocket camSocket);
    CBACalibrationHandler readCBACalibrationOrDefault(CameraBoardSocket camSocket);
    CBACalibrationHandler readFactoryCBACalibration(CameraBoardSocket camSocket);
    CBACalibrationHandler readFactoryCBACalibrationOrDefault(CameraBoardSocket camSocket);
    std::vector<std::uint8_t> readCalibrationRaw();
    std::vector<std::uint8_t> readFactoryCalibrationRaw();
    std::vector<std::uint8_t> readCcmEepromRaw(CameraBoardSocket socket, int size, int offset = 0);
    bool isEepromAvailable();
    bool isCBAEepromAvailable(CameraBoardSocket camSocket);
    void flashCalibration(CalibrationHandler calibrationDataHandler);
    bool tryFlashCalibration(CalibrationHandler calibrationDataHandler);
    void flashCBACalibration(CBACalibrationHandler calibrationDataHandler, CameraBoardSocket camSocket);
    bool tryFlashCBACalibration(CBACalibrationHandler calibrationDataHandler, CameraBoardSocket camSocket);
    void flashFactoryCalibration(CalibrationHandler calibrationHandler);
    void flashFactoryCBACalibration(CBACalibrationHandler calibrationHandler, CameraBoardSocket camSocket);
    void factoryResetCalibration();
    void factoryResetCBACalibration(CameraBoardSocket camSocket);
    void flashEepromClear();
    void flashCBAEepromClear(CameraBoardSocket camSocket);
    void flashFactoryEepromClear();
    void flashFactoryCBAEepromClear(CameraBoardSocket camSocket);
    void writeCcmEepromRaw(CameraBoardSocket socket, std::vector<std::uint8_t> data, int offset = 0);
    void setCalibration(CalibrationHandler calibrationDataHandler);
    /// An empty record makes the device run with its EEPROM calibration again.
    void setCalibration(std::optional<EepromData> eepromData);
    /// An empty graph removes it; a graph the device refuses throws.
    void setMultiDeviceCalibration(std::optional<std::vector<MultiDeviceExtrinsics>> graph);
    std::optional<std::vector<MultiDeviceExtrinsics>> getMultiDeviceCalibration();

    // --- Cameras and IMU ---------------------------------------------------------------

    std::vector<CameraBoardSocket> getConnectedCameras();
    std::vector<CameraBoardSocket> getConnectedCameras(CameraSensorType type);
    std::vector<CameraFeatures> getConnectedCameraFeatures();
    std::unordered_map<CameraBoardSocket, std::string> getCameraSensorNames();
    std::vector<StereoPair> getStereoPairs();
    std::vector<StereoPair> getAvailableStereoPairs();
    std::string getConnectedIMU();
    Version getIMUFirmwareVersion();
    Version getEmbeddedIMUFirmwareVersion();
    bool startIMUFirmwareUpdate(bool forceUpdate = false);
    std::tuple<bool, float> getIMUFirmwareUpdateStatus();
    void setCameraTuningBlob(const std::string& uri, unsigned int size);
    void setCameraSocketTuningBlob(CameraBoardSocket socket, const std::string& uri, unsigned int size);
    void setCameraSocketTuningBlobs(const std::unordered_map<CameraBoardSocket, std::pair<std::string, unsigned int>>& blobs);

    // --- IR, time sync and external sync -----------------------------------------------

    bool setIrLaserDotProjectorIntensity(float intensity, int mask = -1);
    bool setIrFloodLightIntensity(float intensity, int mask = -1);
    std::vector<std::tuple<std::string, int, int>> getIrDrivers();
    void setTimesync(std::chrono::milliseconds period, int numSamples, bool random);
    void setTimesync(bool enable);
    std::tuple<bool, std::string> setExternalFrameSyncRole(ExternalFrameSyncRole role);
    ExternalFrameSyncRole getExternalFrameSyncRole();
    std::tuple<bool, std::string> setExternalStrobeRelativeLimits(float min, float max);
    void setExternalStrobeEnable(bool enable);
    void setExternalStrobeEnable(CameraBoardSocket exposureMasterSocket);

    class Impl;

   protected:
    /// The device's shared state (also held by its thread).
    std::shared_ptr<Impl> impl;

   private:
    void open(const DeviceInfo& devInfo, Config config, UsbSpeed maxUsbSpeed, const std::filesystem::path* firmware);
    /// Opens the first available device another opener does not take first (DeviceDiscovery::openAvailableDevice).
    void openAvailable(const Config& config, UsbSpeed maxUsbSpeed);
};

}  // namespace vnt
