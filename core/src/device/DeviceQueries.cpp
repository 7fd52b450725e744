// Operations of an open device: system information, identity and link,
// cameras and IMU, IR, time sync and external sync.

#include <algorithm>
#include <cmath>
#include <sstream>

#include "device/DeviceImpl.hpp"
#include "vantrel/device/DeviceBase.hpp"

namespace vnt {
namespace {

using Clock = std::chrono::steady_clock;

// Seconds since bootTime on the steady clock, so changes to the wall clock do not affect it.
double uptimeSeconds(const EmulatedDevice& device) {
    return device.withState([](const EmulatedDeviceState& state) {
        return std::chrono::duration<double>(Clock::now() - state.runtime.bootTime).count();
    });
}

// Average load over the time since the previous query of the same processor.
CpuUsage cpuUsage(EmulatedDevice& device, bool css) {
    return device.withState([&](EmulatedDeviceState& state) {
        auto& last = css ? state.runtime.lastCssCpuQuery : state.runtime.lastMssCpuQuery;
        const auto now = Clock::now();
        CpuUsage usage;
        // msTime is the length of the window since the previous query of this processor; storing
        // now in last below starts the next window. Two callers polling the same processor
        // therefore shorten each other's windows.
        usage.msTime = static_cast<std::int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count());
        // The load is a fixed figure, not measured over the window: 12.5 idle and 42.5 with a
        // pipeline for CSS, 8 and 38 for MSS.
        usage.average = (css ? 12.5f : 8.0f) + (state.runtime.pipelineRunning ? 30.0f : 0.0f);
        last = now;
        return usage;
    });
}

}  // namespace

// Fixed figures per memory; DDR and CMX use depends on whether a pipeline runs, heap use does not.
// With a pipeline, DDR has 512 MiB in total and 192 MiB used, which leaves 320 MiB. Takes the
// device itself and makes no open check, which is up to the caller.
MemoryInfo emulatedMemory(const EmulatedDevice& device, MemoryKind kind) {
    const bool running = device.withState([](const EmulatedDeviceState& state) { return state.runtime.pipelineRunning; });
    MemoryInfo info;
    switch(kind) {
        case MemoryKind::DDR:
            info.total = 512LL * 1024 * 1024;
            info.used = (running ? 192LL : 96LL) * 1024 * 1024;
            break;
        case MemoryKind::CMX:
            info.total = 2560LL * 1024;
            info.used = (running ? 1536LL : 256LL) * 1024;
            break;
        case MemoryKind::LEON_CSS_HEAP:
            info.total = 72LL * 1024 * 1024;
            info.used = 9LL * 1024 * 1024;
            break;
        case MemoryKind::LEON_MSS_HEAP:
            info.total = 16LL * 1024 * 1024;
            info.used = 3LL * 1024 * 1024;
            break;
    }
    info.remaining = info.total - info.used;
    return info;
}

ChipTemperature emulatedTemperature(const EmulatedDevice& device) {
    // Exponential approach with a time constant of 120 s: 0 at boot, about 0.63 after two minutes,
    // near 1 later. The css reading is thus 35 C at boot, about 41.3 C after 120 s, and nears 45
    // C.
    const double warm = 1.0 - std::exp(-uptimeSeconds(device) / 120.0);
    ChipTemperature temperature;
    temperature.css = static_cast<float>(35.0 + 10.0 * warm);
    temperature.mss = static_cast<float>(34.5 + 9.5 * warm);
    temperature.upa = static_cast<float>(35.5 + 10.5 * warm);
    temperature.dss = static_cast<float>(34.0 + 9.0 * warm);
    temperature.average = (temperature.css + temperature.mss + temperature.upa + temperature.dss) / 4.0f;
    return temperature;
}

// --- System information ------------------------------------------------------------------

MemoryInfo DeviceBase::getDdrMemoryUsage() {
    // device() checks that the device is open and counts the traffic before anything is read. The
    // shared pointer it returns lives until the end of the full expression, so the dereferenced
    // device stays alive through the call even if another thread closes it meanwhile.
    return emulatedMemory(*impl->device(), MemoryKind::DDR);
}

MemoryInfo DeviceBase::getCmxMemoryUsage() {
    return emulatedMemory(*impl->device(), MemoryKind::CMX);
}

MemoryInfo DeviceBase::getLeonCssHeapUsage() {
    return emulatedMemory(*impl->device(), MemoryKind::LEON_CSS_HEAP);
}

MemoryInfo DeviceBase::getLeonMssHeapUsage() {
    return emulatedMemory(*impl->device(), MemoryKind::LEON_MSS_HEAP);
}

ChipTemperature DeviceBase::getChipTemperature() {
    return emulatedTemperature(*impl->device());
}

CpuUsage DeviceBase::getLeonCssCpuUsage() {
    return cpuUsage(*impl->device(), true);
}

CpuUsage DeviceBase::getLeonMssCpuUsage() {
    return cpuUsage(*impl->device(), false);
}

std::int64_t DeviceBase::getProcessMemoryUsage() {
    auto device = impl->device();
    const bool running = device->withState([](const EmulatedDeviceState& state) { return state.runtime.pipelineRunning; });
    return (running ? 112LL : 48LL) * 1024 * 1024;
}

ProfilingData DeviceBase::getProfilingData() {
    // Zero sizes keep the open check but add nothing to the byte counters that are about to be
    // read.
    impl->device(0, 0);
    return impl->profilingData();
}

// --- Identity, link and capabilities ------------------------------------------------------

std::optional<Version> DeviceBase::getBootloaderVersion() const {
    // Emulated devices boot directly, never through a bootloader.
    return std::nullopt;
}

std::string DeviceBase::getOSVersion() {
    // The result is dropped: the call is made for its open check and traffic count, so a closed
    // device throws instead of giving a fixed answer. Other getters below with constant results do
    // the same.
    impl->device();
    return "1.0.0+emulated";
}

bool DeviceBase::isPipelineRunning() {
    return impl->device()->withState([](const EmulatedDeviceState& state) { return state.runtime.pipelineRunning; });
}

std::vector<ConnectionInterface> DeviceBase::getConnectionInterfaces() {
    impl->device();
    return {ConnectionInterface::USB, ConnectionInterface::ETHERNET};
}

UsbSpeed DeviceBase::getUsbSpeed() {
    return impl->device()->withState([](const EmulatedDeviceState& state) { return state.runtime.usbSpeed; });
}

DeviceInfo DeviceBase::getDeviceInfo() const {
    // Goes through info() rather than device(), whose check throws on a closed device.
    // getDeviceId, getProtocol and getPlatform take the same path.
    return impl->info();
}

std::string DeviceBase::getMxId() {
    return getDeviceId();
}

std::string DeviceBase::getDeviceId() {
    return impl->info().getDeviceId();
}

void DeviceBase::setXLinkChunkSize(int sizeBytes) {
    // A negative size leaves the device's setting as it is.
    impl->device()->withState([&](EmulatedDeviceState& state) {
        if(sizeBytes >= 0) state.runtime.xlinkChunkSize = sizeBytes;
    });
}

int DeviceBase::getXLinkChunkSize() {
    return impl->device()->withState([](const EmulatedDeviceState& state) { return state.runtime.xlinkChunkSize; });
}

int DeviceBase::getEthernetLinkSpeed() {
    impl->device();
    return 1000;
}

int DeviceBase::getEthernetLinkDuplex() {
    impl->device();
    return 1;
}

std::int64_t DeviceBase::getEmmcMemorySize() {
    return impl->device()->withState([](const EmulatedDeviceState& state) { return state.runtime.emmcEnabled ? emulated::EMMC_SIZE : 0; });
}

void DeviceBase::setProperties(const DeviceProperties& properties) {
    // The arguments are the request and reply sizes counted on the link; getProperties swaps them,
    // as there the properties travel in the reply.
    impl->device(256, 8)->withState([&](EmulatedDeviceState& state) {
        auto& runtime = state.runtime;
        // setFrom merges, so calibration and tuning blob from an earlier call survive when the new
        // properties carry none.
        runtime.properties.setFrom(properties);
        // runtime holds the value in force; a negative chunk size leaves it as it is, although the
        // stored properties take the negative number.
        if(properties.xlinkChunkSize >= 0) runtime.xlinkChunkSize = properties.xlinkChunkSize;
        // The SIPP pools are laid out when a pipeline starts.
        if(!runtime.pipelineRunning) {
            runtime.sippBufferSize = static_cast<std::int32_t>(properties.sippBufferSize);
            runtime.sippDmaBufferSize = static_cast<std::int32_t>(properties.sippDmaBufferSize);
        }
    });
}

DeviceProperties DeviceBase::getProperties() {
    return impl->device(8, 256)->withState([](const EmulatedDeviceState& state) {
        DeviceProperties properties = state.runtime.properties;
        // The stored copy can differ from what is in force: setXLinkChunkSize and the SIPP setters
        // write to runtime alone, and setProperties skips the runtime SIPP sizes while a pipeline
        // runs. These three values are therefore taken from runtime.
        properties.xlinkChunkSize = state.runtime.xlinkChunkSize;
        properties.sippBufferSize = static_cast<std::uint32_t>(state.runtime.sippBufferSize);
        properties.sippDmaBufferSize = static_cast<std::uint32_t>(state.runtime.sippDmaBufferSize);
        return properties;
    });
}

void DeviceBase::setSippBufferSize(int sizeBytes) {
    impl->device()->withState([&](EmulatedDeviceState& state) { state.runtime.sippBufferSize = sizeBytes; });
}

void DeviceBase::setSippDmaBufferSize(int sizeBytes) {
    impl->device()->withState([&](EmulatedDeviceState& state) { state.runtime.sippDmaBufferSize = sizeBytes; });
}

void DeviceBase::setXLinkRateLimit(int maxRateBytesPerSecond, int burstSize, int waitUs) {
    impl->device()->withState([&](EmulatedDeviceState& state) { state.runtime.xlinkRateLimit = {maxRateBytesPerSecond, burstSize, waitUs}; });
}

std::string DeviceBase::getDeviceName() {
    return impl->device()->name();
}

std::string DeviceBase::getProductName() {
    auto device = impl->device();
    // The product name lives in the EEPROM; an erased EEPROM has none.
    return device->withState([](const EmulatedDeviceState& state) {
        return state.userCalibration ? state.userCalibration->productName : std::string();
    });
}

bool DeviceBase::isNeuralDepthSupported() {
    impl->device();
    return false;
}

bool DeviceBase::hasGPU() {
    impl->device();
    return false;
}

bool DeviceBase::isGpuStereoSupported() {
    impl->device();
    return false;
}

std::vector<DeviceModelZoo> DeviceBase::getSupportedDeviceModels() {
    impl->device();
    return {};
}

XLinkProtocol_t DeviceBase::getProtocol() const {
    return impl->info().protocol;
}

Platform DeviceBase::getPlatform() const {
    // Platforms other than the two named, among them X_LINK_ANY_PLATFORM, map to Platform::ZQV2,
    // so an undetermined platform is not reported as an error.
    switch(impl->info().platform) {
        case X_LINK_ZQV3:
            return Platform::ZQV3;
        case X_LINK_ZQV4:
            return Platform::ZQV4;
        default:
            return Platform::ZQV2;
    }
}

std::string DeviceBase::getPlatformAsString() const {
    return platform2string(getPlatform());
}

// --- Cameras and IMU -------------------------------------------------------------------------

std::vector<CameraBoardSocket> DeviceBase::getConnectedCameras() {
    impl->device();
    std::vector<CameraBoardSocket> sockets;
    for(const auto& camera : emulated::cameraFeatures()) sockets.push_back(camera.socket);
    return sockets;
}

std::vector<CameraBoardSocket> DeviceBase::getConnectedCameras(CameraSensorType type) {
    impl->device();
    std::vector<CameraBoardSocket> sockets;
    for(const auto& camera : emulated::cameraFeatures()) {
        // A camera that supports several types is listed for each of them, so results for
        // different types can overlap.
        if(std::find(camera.supportedTypes.begin(), camera.supportedTypes.end(), type) != camera.supportedTypes.end()) sockets.push_back(camera.socket);
    }
    return sockets;
}

std::vector<CameraFeatures> DeviceBase::getConnectedCameraFeatures() {
    impl->device();
    return emulated::cameraFeatures();
}

std::unordered_map<CameraBoardSocket, std::string> DeviceBase::getCameraSensorNames() {
    impl->device();
    std::unordered_map<CameraBoardSocket, std::string> names;
    // emplace keeps the first name if a socket occurs twice.
    for(const auto& camera : emulated::cameraFeatures()) names.emplace(camera.socket, camera.sensorName);
    return names;
}

std::vector<StereoPair> DeviceBase::getStereoPairs() {
    impl->device();
    return emulated::stereoPairs();
}

std::vector<StereoPair> DeviceBase::getAvailableStereoPairs() {
    auto device = impl->device();
    // A pair is usable when the calibration the device runs with has both cameras.
    return device->withState([](const EmulatedDeviceState& state) {
        std::vector<StereoPair> pairs;
        // Without a calibration no pair is usable, and the result is empty rather than an error.
        if(!state.runtime.calibration) return pairs;
        const auto& cameras = state.runtime.calibration->cameraData;
        for(const auto& pair : emulated::stereoPairs()) {
            if(cameras.count(pair.left) != 0 && cameras.count(pair.right) != 0) pairs.push_back(pair);
        }
        return pairs;
    });
}

std::string DeviceBase::getConnectedIMU() {
    impl->device();
    return emulated::IMU_TYPE;
}

Version DeviceBase::getIMUFirmwareVersion() {
    auto device = impl->device();
    // An update that has run its course is in effect from now on.
    return device->withState([](EmulatedDeviceState& state) {
        auto& start = state.runtime.imuUpdateStart;
        // The test of imuUpdateUpgrades makes the settling happen once per update, as the flag is
        // cleared after the version is written. start stays set, so getIMUFirmwareUpdateStatus can
        // go on reporting completion.
        if(start && Clock::now() - *start >= emulated::IMU_UPDATE_DURATION && state.runtime.imuUpdateUpgrades) {
            state.imuFirmware = emulated::imuFirmwareEmbedded();
            state.runtime.imuUpdateUpgrades = false;
        }
        return state.imuFirmware;
    });
}

Version DeviceBase::getEmbeddedIMUFirmwareVersion() {
    impl->device();
    return emulated::imuFirmwareEmbedded();
}

bool DeviceBase::startIMUFirmwareUpdate(bool forceUpdate) {
    auto device = impl->device();
    // Called before withState is entered, since it enters withState itself. Without it a finished
    // but unapplied update would leave the old version in imuFirmware, current would be false and
    // a needless second update would start.
    getIMUFirmwareVersion();  // settles an update that has finished
    return device->withState([&](EmulatedDeviceState& state) {
        // The IMU node owns the IMU while a pipeline runs.
        if(state.runtime.pipelineRunning) return false;
        const bool current = state.imuFirmware == emulated::imuFirmwareEmbedded();
        if(current && !forceUpdate) {
            // Backdating the start by the full duration makes the next status query compute a
            // fraction of at least 1 and report {true, 100}, the same result as for an update that
            // ran its course.
            state.runtime.imuUpdateStart = Clock::now() - emulated::IMU_UPDATE_DURATION;  // nothing to do: done at once
            state.runtime.imuUpdateUpgrades = false;
            return true;
        }
        // Reached for a version other than the embedded one or for a forced update. A call while
        // an update is under way starts its clock afresh.
        state.runtime.imuUpdateStart = Clock::now();
        state.runtime.imuUpdateUpgrades = true;
        return true;
    });
}

std::tuple<bool, float> DeviceBase::getIMUFirmwareUpdateStatus() {
    auto device = impl->device();
    const auto start = device->withState([](const EmulatedDeviceState& state) { return state.runtime.imuUpdateStart; });
    if(!start) return {false, 0.0f};
    const double fraction = std::chrono::duration<double>(Clock::now() - *start) / emulated::IMU_UPDATE_DURATION;
    if(fraction >= 1.0) {
        // Called for its side effect: it writes the new version to the state, so reported
        // completion and version agree.
        getIMUFirmwareVersion();
        return {true, 100.0f};
    }
    // Rounded down, so a fraction of 0.999 gives 99, and 100 appears together with true alone.
    return {false, static_cast<float>(std::floor(fraction * 100.0))};
}

void DeviceBase::setCameraTuningBlob(const std::string& uri, unsigned int size) {
    // The counted request grows with the text: a 20-character uri counts as 28 bytes.
    impl->device(static_cast<std::int64_t>(uri.size()) + 8, 8)->withState([&](EmulatedDeviceState& state) {
        state.runtime.tuningBlobUri = uri;
        state.runtime.tuningBlobSize = size;
    });
}

void DeviceBase::setCameraSocketTuningBlob(CameraBoardSocket socket, const std::string& uri, unsigned int size) {
    impl->device(static_cast<std::int64_t>(uri.size()) + 12, 8)->withState([&](EmulatedDeviceState& state) {
        state.runtime.socketTuningBlobs[socket] = {uri, size};
    });
}

void DeviceBase::setCameraSocketTuningBlobs(const std::unordered_map<CameraBoardSocket, std::pair<std::string, unsigned int>>& blobs) {
    impl->device()->withState([&](EmulatedDeviceState& state) {
        // Replaces the entries of the sockets given and leaves those of other sockets; an empty
        // map changes nothing.
        for(const auto& [socket, blob] : blobs) state.runtime.socketTuningBlobs[socket] = blob;
    });
}

// --- IR, time sync and external sync -------------------------------------------------------

bool DeviceBase::setIrLaserDotProjectorIntensity(float intensity, int mask) {
    impl->device()->withState([&](EmulatedDeviceState& state) {
        // Intensities out of range are clamped, not refused: 1.7 is stored as 1.0 and -0.2 as 0.0.
        // The mask is stored as given.
        state.runtime.irDotIntensity = std::clamp(intensity, 0.0f, 1.0f);
        state.runtime.irDotMask = mask;
    });
    // A closed device shows as an exception from device(), not as false.
    return true;
}

bool DeviceBase::setIrFloodLightIntensity(float intensity, int mask) {
    impl->device()->withState([&](EmulatedDeviceState& state) {
        state.runtime.irFloodIntensity = std::clamp(intensity, 0.0f, 1.0f);
        state.runtime.irFloodMask = mask;
    });
    return true;
}

std::vector<std::tuple<std::string, int, int>> DeviceBase::getIrDrivers() {
    impl->device();
    return emulated::irDrivers();
}

void DeviceBase::setTimesync(std::chrono::milliseconds period, int numSamples, bool random) {
    impl->device()->withState([&](EmulatedDeviceState& state) {
        state.runtime.timesyncPeriod = period;
        state.runtime.timesyncSamples = numSamples;
        state.runtime.timesyncRandom = random;
        // Zero samples switch time sync off, while the period and sample count are still stored.
        state.runtime.timesyncEnabled = numSamples != 0;
    });
}

void DeviceBase::setTimesync(bool enable) {
    // Touches the switch alone, so period, sample count and random flag from the other overload
    // stay in place.
    impl->device()->withState([&](EmulatedDeviceState& state) { state.runtime.timesyncEnabled = enable; });
}

std::tuple<bool, std::string> DeviceBase::setExternalFrameSyncRole(ExternalFrameSyncRole role) {
    impl->device()->withState([&](EmulatedDeviceState& state) {
        // Nothing drives the sync line of an emulated device, so it leads.
        state.runtime.frameSyncRole = role == ExternalFrameSyncRole::AUTO_DETECT ? ExternalFrameSyncRole::MASTER : role;
    });
    return {true, ""};
}

ExternalFrameSyncRole DeviceBase::getExternalFrameSyncRole() {
    return impl->device()->withState([](const EmulatedDeviceState& state) { return state.runtime.frameSyncRole; });
}

std::tuple<bool, std::string> DeviceBase::setExternalStrobeRelativeLimits(float min, float max) {
    auto device = impl->device();
    // Written as a negated conjunction so that NaN is refused too, as ordered comparisons with NaN
    // are false. A min of 0.8 with a max of 0.2 fails min <= max. The caller gets false and a
    // message, and the stored limits stay as they were; a closed device throws before this test.
    if(!(min >= 0.0f && max <= 1.0f && min <= max)) {
        std::ostringstream message;
        message << "Invalid strobe limits: min " << min << " and max " << max << " must satisfy 0 <= min <= max <= 1";
        return {false, message.str()};
    }
    device->withState([&](EmulatedDeviceState& state) {
        state.runtime.strobeMin = min;
        state.runtime.strobeMax = max;
    });
    return {true, ""};
}

void DeviceBase::setExternalStrobeEnable(bool enable) {
    // Leaves strobeSocket as last chosen.
    impl->device()->withState([&](EmulatedDeviceState& state) { state.runtime.strobeEnabled = enable; });
}

void DeviceBase::setExternalStrobeEnable(CameraBoardSocket exposureMasterSocket) {
    auto device = impl->device();
    // getConnectedCameras makes its own device request, so this call counts two on the link. The
    // check comes before withState, so a socket without a camera throws with the strobe settings
    // unchanged.
    const auto sockets = getConnectedCameras();
    if(std::find(sockets.begin(), sockets.end(), exposureMasterSocket) == sockets.end()) {
        throw std::invalid_argument("No camera is connected to socket " + toString(exposureMasterSocket) + " to drive the external strobe");
    }
    device->withState([&](EmulatedDeviceState& state) {
        state.runtime.strobeEnabled = true;
        state.runtime.strobeSocket = exposureMasterSocket;
    });
}

}  // namespace vnt
