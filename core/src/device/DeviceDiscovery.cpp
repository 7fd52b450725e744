/*
 * Finds devices by repeated scanning and reports why none is free. Searches hand
 * detail::pollSearch a predicate that rescans, stores a match in a local of the caller and returns
 * true; that local is used when the search reports success. Availability is judged by state plus
 * scan status, while lookup by ID or name takes a device in whatever state it is.
 * findAvailableDevice builds on the timed search and turns failure into an exception with notes.
 * AbortScope objects form a per-thread chain of abort callbacks, and current() hands out the
 * innermost one.
 */
#include "vantrel/device/DeviceDiscovery.hpp"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "device/DeviceScan.hpp"
#include "vantrel/core/ErrorNotes.hpp"
#include "vantrel/core/Logging.hpp"
#include "vantrel/device/EmulatedDevice.hpp"
#include "vantrel/device/XLinkConnection.hpp"

namespace vnt {
namespace {

// Time limit of the searches that take no timeout; the environment variable read by
// getDefaultSearchTime does not change it.
constexpr std::chrono::milliseconds DISCOVERY_WINDOW{XLINK_DEFAULT_SEARCH_TIMEOUT_MS};

// Keeps the scan's order and drops a device in an available state whose status is not
// X_LINK_SUCCESS, which isAvailableState alone would let through.
std::vector<DeviceInfo> availableNow() {
    std::vector<DeviceInfo> found;
    for(auto& device : detail::scanDevices()) {
        if(DeviceDiscovery::isAvailableState(device.state) && device.status == X_LINK_SUCCESS) found.push_back(std::move(device));
    }
    return found;
}

}  // namespace

bool DeviceDiscovery::isAvailableState(XLinkDeviceState_t state) {
    switch(state) {
        case X_LINK_UNBOOTED:
        case X_LINK_BOOTLOADER:
        case X_LINK_FLASH_BOOTED:
        case X_LINK_GATE:
        case X_LINK_GATE_BOOTED:
            return true;
        default:
            return false;
    }
}

std::chrono::milliseconds DeviceDiscovery::getDefaultSearchTime() {
    const char* raw = std::getenv(SEARCH_TIMEOUT_ENV);
    if(raw == nullptr || *raw == '\0') return DEFAULT_SEARCH_TIME;
    const std::string text(raw);
    // Nine digits at most keep the value below 2^31, so stol cannot overflow even where long has
    // 32 bits. The digit test also refuses signs, spaces and units, as in "500ms".
    const bool digitsOnly = text.size() <= 9 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if(!digitsOnly) {
        logger()->warn("{}='{}' is not a whole number of milliseconds (0 to 999999999); using the default search time of {} ms", SEARCH_TIMEOUT_ENV, text, DEFAULT_SEARCH_TIME.count());
        return DEFAULT_SEARCH_TIME;
    }
    return std::chrono::milliseconds(std::stol(text));
}

std::tuple<bool, DeviceInfo> DeviceDiscovery::getAnyAvailableDevice() {
    return getAnyAvailableDevice(getDefaultSearchTime(), {});
}

std::tuple<bool, DeviceInfo> DeviceDiscovery::getAnyAvailableDevice(std::chrono::milliseconds timeout) {
    return getAnyAvailableDevice(timeout, {});
}

std::tuple<bool, DeviceInfo> DeviceDiscovery::getAnyAvailableDevice(std::chrono::milliseconds timeout, const std::function<void()>& abortCallback) {
    DeviceInfo result;
    const bool found = detail::pollSearch(timeout, abortCallback, [&] {
        auto devices = availableNow();
        if(devices.empty()) return false;
        result = std::move(devices.front());
        return true;
    });
    return {found, found ? result : DeviceInfo()};
}

std::tuple<bool, DeviceInfo> DeviceDiscovery::getFirstAvailableDevice(bool skipInvalidDevices) {
    DeviceInfo result;
    const bool found = detail::pollSearch(DISCOVERY_WINDOW, {}, [&] {
        for(auto& device : detail::scanDevices()) {
            // Narrower than isAvailableState: flash-booted and gate devices are passed over here
            // although getAnyAvailableDevice accepts them.
            if(device.state != X_LINK_UNBOOTED && device.state != X_LINK_BOOTLOADER) continue;
            // With skipInvalidDevices false, a device whose status reports an error can be
            // returned, so the caller must look at status.
            if(skipInvalidDevices && device.status != X_LINK_SUCCESS) continue;
            result = std::move(device);
            return true;
        }
        return false;
    });
    return {found, found ? result : DeviceInfo()};
}

std::vector<DeviceInfo> DeviceDiscovery::getAllAvailableDevices() {
    std::vector<DeviceInfo> found;
    detail::pollSearch(DISCOVERY_WINDOW, {}, [&] {
        // Assigned afresh on each scan, so devices do not pile up over repeated scans; a scan with
        // at least one device settles the list.
        found = availableNow();
        return !found.empty();
    });
    return found;
}

std::vector<DeviceInfo> DeviceDiscovery::getAllConnectedDevices() {
    return XLinkConnection::getAllConnectedDevices(X_LINK_ANY_STATE, true, XLINK_DEFAULT_SEARCH_TIMEOUT_MS);
}

std::tuple<bool, DeviceInfo> DeviceDiscovery::getDeviceById(const std::string& deviceId) {
    return XLinkConnection::getDeviceById(deviceId, X_LINK_ANY_STATE, true);
}

std::tuple<bool, DeviceInfo> DeviceDiscovery::getDeviceByIdOrName(const std::string& deviceIdOrName) {
    DeviceInfo result;
    // An empty text is refused up front because it would equal the ID or name of a device that has
    // none.
    const bool found = !deviceIdOrName.empty() && detail::pollSearch(DISCOVERY_WINDOW, {}, [&] {
        for(auto& device : detail::scanDevices()) {
            if(device.deviceId == deviceIdOrName || device.name == deviceIdOrName) {
                result = std::move(device);
                return true;
            }
        }
        return false;
    });
    return {found, found ? result : DeviceInfo()};
}

// nullopt means not found, false means found in another state. This relies on the lookup not
// filtering by availability, since X_LINK_GATE_SETUP is not an available state.
std::optional<bool> DeviceDiscovery::isInSetupMode(const std::string& deviceIdOrName) {
    auto [found, info] = getDeviceByIdOrName(deviceIdOrName);
    if(!found) return std::nullopt;
    return info.state == X_LINK_GATE_SETUP;
}

ProfilingData DeviceDiscovery::getGlobalProfilingData() {
    return XLinkConnection::getGlobalProfilingData();
}

namespace {
thread_local const DeviceDiscovery::AbortScope* innermostAbortScope = nullptr;
}  // namespace

// Stores the address of this object, so a scope must stay in place, and the scopes of a thread
// must end in reverse order of creation; otherwise the destructor would bring back the wrong one.
DeviceDiscovery::AbortScope::AbortScope(std::function<void()> abortCallback) : callback(std::move(abortCallback)), outer(innermostAbortScope) {
    innermostAbortScope = this;
}

DeviceDiscovery::AbortScope::~AbortScope() {
    innermostAbortScope = outer;
}

const std::function<void()>* DeviceDiscovery::AbortScope::current() {
    const AbortScope* scope = innermostAbortScope;
    // An innermost scope with an empty callback hides the outer ones: the result is null, not the
    // outer callback. The pointer refers into the scope and is valid only while that scope lives.
    return scope != nullptr && scope->callback ? &scope->callback : nullptr;
}

namespace {

// What a newcomer needs beside "No available devices": without a transport
// no search can ever find a camera, only emulated devices.
std::vector<std::string> notesOnNoDevice() {
    if(DeviceDiscovery::hasDeviceTransport()) return {};
    return {std::string("This build of the core library has no device transport (USB, TCP/IP or PCIe), so it finds no camera; set ")
            + EMULATED_DEVICES_ENV + "=1 to work with an emulated device instead."};
}

// Emulated devices live in this process, so one in use is held by an object
// of this very program: say which device, and how to let it go.
std::vector<std::string> notesOnDevicesInUse(const std::vector<DeviceInfo>& inUse) {
    std::vector<std::string> held;
    for(const auto& device : inUse) {
        if(EmulatedDeviceRegistry::isEmulatedDescription(device)) held.push_back(describeDevice(device));
    }
    if(held.empty()) return {};
    std::string names;
    for(const auto& name : held) names += (names.empty() ? "" : ", ") + name;
    return {"Held open by this process: " + names
            +
            ". A Device object, or a Pipeline that opened or was given the device, is still alive and keeps it open (leaving a"
            " `with Pipeline()` block stops the pipeline but the pipeline keeps its device). Call close() on the device"
            " (pipeline.getDefaultDevice().close() for a pipeline's) or drop the last reference to that object (del) to let it go."};
}

}  // namespace

DeviceInfo DeviceDiscovery::findAvailableDevice(const std::function<void()>& abortCallback) {
    auto [found, info] = getAnyAvailableDevice(getDefaultSearchTime(), abortCallback);
    if(found) return info;
    // Devices that are seen but not available are in use by someone else.
    auto seen = XLinkConnection::getAllConnectedDevices(X_LINK_ANY_STATE, false, 0);
    // A device that became free between the search and this scan is removed too, so the count in
    // the message covers devices in other states alone.
    std::erase_if(seen, [](const DeviceInfo& device) { return isAvailableState(device.state); });
    if(seen.empty()) throw NotedError<std::runtime_error>("No available devices", notesOnNoDevice());
    throw NotedError<std::runtime_error>("No available devices (" + std::to_string(seen.size()) + " connected, but in use)", notesOnDevicesInUse(seen));
}

}  // namespace vnt
