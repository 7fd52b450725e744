/*
 * Finds devices, opens sessions to emulated ones and counts the bytes moved over them. The three
 * constructors lead to open(), which does all its checking before it takes the session, so a
 * refused request leaves the device as it was. The connection then holds the session and a shared
 * pointer to the device until it is destroyed, and the destructor closes the session. Transfers
 * are counted per connection and in process-wide totals, both fed by recordTransfer.
 */
#include "vantrel/device/XLinkConnection.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "device/DeviceScan.hpp"
#include "vantrel/core/Logging.hpp"
#include "vantrel/core/RegularFile.hpp"
#include "vantrel/device/EmulatedDevice.hpp"

namespace vnt {
namespace {

// Totals over all connections of the process. They are not reduced when a connection closes, so
// they include the traffic of connections that are gone.
std::atomic<std::int64_t> globalBytesWritten{0};
std::atomic<std::int64_t> globalBytesRead{0};

// X_LINK_ANY_STATE switches the state filter off. With skipInvalid, a device whose status is
// anything but X_LINK_SUCCESS is left out.
bool matches(const DeviceInfo& device, XLinkDeviceState_t state, bool skipInvalid) {
    if(state != X_LINK_ANY_STATE && device.state != state) return false;
    if(skipInvalid && device.status != X_LINK_SUCCESS) return false;
    return true;
}

// Explains a failed lookup: either nothing is configured, or the count shows which devices could
// exist. A count of 1 reads "1 emulated device", 2 reads "2 emulated devices".
std::string emulatedCountText() {
    const int count = EmulatedDeviceRegistry::configuredCount();
    if(count == 0) return std::string("no emulated devices are configured (") + EMULATED_DEVICES_ENV + " is not a positive integer)";
    return std::string(EMULATED_DEVICES_ENV) + " configures " + std::to_string(count) + (count == 1 ? " emulated device" : " emulated devices");
}

// The message of every attempt to reach a device that is not emulated.
[[noreturn]] void throwNoTransport(const std::string& action, const DeviceInfo& info) {
    throw XLinkError(X_LINK_NOT_IMPLEMENTED,
                     "",
                     "Cannot " + action + " device " + describeDevice(info)
                         + ": this core library has no device transport (USB, TCP/IP, PCIe or shared memory); only emulated devices can be opened (set "
                         + EMULATED_DEVICES_ENV + " to a positive number of devices)");
}

std::vector<std::uint8_t> readFirmwareFile(const std::filesystem::path& path) {
    return readRegularFile(path, MAX_DATA_FILE_BYTES, "Cannot read device firmware file");
}

}  // namespace

// Gives the name with the id in parentheses, or whichever of the two is set, so that error
// messages have something to show even for an empty description.
std::string describeDevice(const DeviceInfo& info) {
    if(!info.name.empty() && !info.deviceId.empty()) return info.name + " (" + info.deviceId + ")";
    if(!info.name.empty()) return info.name;
    if(!info.deviceId.empty()) return info.deviceId;
    return "<unspecified>";
}

// Searches

std::vector<DeviceInfo> XLinkConnection::getAllConnectedDevices(XLinkDeviceState_t state, bool skipInvalidDevices, int timeoutMs) {
    std::vector<DeviceInfo> found;
    detail::pollSearch(std::chrono::milliseconds(timeoutMs), {}, [&] {
        // Each scan starts from an empty list; otherwise a repeated scan would add the same
        // devices again.
        found.clear();
        for(auto& device : detail::scanDevices()) {
            if(matches(device, state, skipInvalidDevices)) found.push_back(std::move(device));
        }
        // Tells pollSearch whether this scan found a match. If none did, the caller gets an empty
        // list, not an exception.
        return !found.empty();
    });
    return found;
}

std::tuple<bool, DeviceInfo> XLinkConnection::getFirstDevice(XLinkDeviceState_t state, bool skipInvalidDevice) {
    auto devices = getAllConnectedDevices(state, skipInvalidDevice, XLINK_DEFAULT_SEARCH_TIMEOUT_MS);
    if(devices.empty()) return {false, DeviceInfo()};
    return {true, std::move(devices.front())};
}

std::tuple<bool, DeviceInfo> XLinkConnection::getDeviceById(std::string deviceId, XLinkDeviceState_t state, bool skipInvalidDevice) {
    DeviceInfo result;
    const bool found = detail::pollSearch(std::chrono::milliseconds(XLINK_DEFAULT_SEARCH_TIMEOUT_MS), {}, [&] {
        for(auto& device : detail::scanDevices()) {
            // The id alone is not enough: a device with the right id but the wrong state, or an
            // invalid status when those are skipped, does not end the search.
            if(device.deviceId == deviceId && matches(device, state, skipInvalidDevice)) {
                result = std::move(device);
                return true;
            }
        }
        return false;
    });
    return {found, found ? result : DeviceInfo()};
}

DeviceInfo XLinkConnection::bootBootloader(const DeviceInfo& devInfo) {
    if(!EmulatedDeviceRegistry::isEmulatedDescription(devInfo)) throwNoTransport("boot the bootloader of", devInfo);
    auto device = EmulatedDeviceRegistry::instance().find(devInfo);
    if(!device) {
        throw XLinkError(X_LINK_DEVICE_NOT_FOUND, "", "Emulated device " + describeDevice(devInfo) + " not found: " + emulatedCountText());
    }
    const auto embedded = emulated::parseBootloaderImage(emulated::embeddedBootloaderImage(bootloader::Type::USB));
    // The change is made inside the callback, so testing that the device is free and altering it
    // are one step. A bootloader that is already waiting is kept rather than replaced by the
    // embedded one.
    const bool free = device->withStateWhileFree([&](EmulatedDeviceState& state) {
        if(!state.bootloader) state.bootloader = EmulatedDeviceState::WaitingBootloader{*embedded, false};
    });
    if(!free) throw XLinkError(X_LINK_DEVICE_ALREADY_IN_USE, "", "Cannot boot the bootloader of device " + describeDevice(devInfo) + ": it is in use");
    return device->getDeviceInfo();
}

ProfilingData XLinkConnection::getGlobalProfilingData() {
    // The two counters are loaded one after the other, so a transfer recorded in between may show
    // in one and not in the other.
    return ProfilingData{globalBytesWritten.load(), globalBytesRead.load()};
}

// Connection

XLinkConnection::XLinkConnection(const DeviceInfo& deviceDesc, std::vector<std::uint8_t> mvcmdBinary, XLinkDeviceState_t expectedState) {
    // open() gets the address of a parameter, which is enough because it does not keep the
    // pointer. A null pointer means that no firmware was given, which differs from an empty
    // binary.
    open(deviceDesc, &mvcmdBinary, nullptr, expectedState);
}

XLinkConnection::XLinkConnection(const DeviceInfo& deviceDesc, std::filesystem::path pathToMvcmd, XLinkDeviceState_t expectedState) {
    open(deviceDesc, nullptr, &pathToMvcmd, expectedState);
}

XLinkConnection::XLinkConnection(const DeviceInfo& deviceDesc, XLinkDeviceState_t expectedState) {
    open(deviceDesc, nullptr, nullptr, expectedState);
}

XLinkConnection::~XLinkConnection() {
    close();
}

void XLinkConnection::open(const DeviceInfo& deviceDesc,
                           const std::vector<std::uint8_t>* firmware,
                           const std::filesystem::path* firmwarePath,
                           XLinkDeviceState_t expectedState) {
    // Nothing is read or sent before the target is known to be reachable.
    if(!EmulatedDeviceRegistry::isEmulatedDescription(deviceDesc)) throwNoTransport("connect to", deviceDesc);

    auto device = EmulatedDeviceRegistry::instance().find(deviceDesc);
    if(!device) {
        throw XLinkError(X_LINK_DEVICE_NOT_FOUND, "", "Emulated device " + describeDevice(deviceDesc) + " not found: " + emulatedCountText());
    }
    // Checked before the firmware, so an unsupported state is reported without reading a file.
    if(expectedState != X_LINK_BOOTED && expectedState != X_LINK_BOOTLOADER) {
        throw XLinkError(X_LINK_NOT_IMPLEMENTED,
                         "",
                         "Cannot connect to device " + describeDevice(deviceDesc) + " expecting state " + XLinkDeviceStateToStr(expectedState)
                             + ": emulated devices can only be booted (X_LINK_BOOTED) or reached in their bootloader (X_LINK_BOOTLOADER)");
    }
    // An empty binary passed explicitly is an error, not a request to boot without one. It throws
    // invalid_argument, so callers that catch just XLinkError will not see it.
    if(firmware && firmware->empty()) throw std::invalid_argument("Device firmware binary is empty");
    if(firmwarePath) {
        // Reads the file to prove that it is readable and not empty; the bytes are then dropped.
        if(readFirmwareFile(*firmwarePath).empty()) {
            throw std::invalid_argument("Device firmware file '" + firmwarePath->string() + "' is empty");
        }
    }

    // Must come before the bootloader is reset below, so that a device whose session cannot be
    // opened keeps its state.
    session_ = EmulatedDeviceRegistry::instance().open(device);
    // Booting firmware takes the device out of its bootloader; a bootloader
    // connection leaves the choice of bootloader to its caller.
    if(expectedState == X_LINK_BOOTED) device->withState([](EmulatedDeviceState& state) { state.bootloader.reset(); });
    emulated_ = device;
    // Taken after the bootloader change. getDeviceInfo() returns this stored copy, which later
    // changes of the device do not update.
    deviceInfo_ = device->getDeviceInfo();
    logger()->debug("Opened emulated device {}", describeDevice(deviceInfo_));
}

DeviceInfo XLinkConnection::getDeviceInfo() const {
    return deviceInfo_;
}

void XLinkConnection::close() {
    // Leaves session_ and emulated_ in place, so the device can still be reached through
    // getEmulatedDevice() after closing.
    if(session_) session_->close();
}

bool XLinkConnection::isClosed() const {
    // A connection without a session counts as closed.
    return !session_ || session_->isClosed();
}

ProfilingData XLinkConnection::getProfilingData() const {
    return ProfilingData{bytesWritten_.load(), bytesRead_.load()};
}

void XLinkConnection::recordTransfer(std::int64_t bytesWritten, std::int64_t bytesRead) {
    // Four separate additions, not one transaction: a reader on another thread can see the
    // connection's counters change before the global ones.
    bytesWritten_ += bytesWritten;
    bytesRead_ += bytesRead;
    globalBytesWritten += bytesWritten;
    globalBytesRead += bytesRead;
}

bool XLinkConnection::isEmulated() const {
    return emulated_ != nullptr;
}

std::shared_ptr<EmulatedDevice> XLinkConnection::getEmulatedDevice() const {
    return emulated_;
}

}  // namespace vnt
