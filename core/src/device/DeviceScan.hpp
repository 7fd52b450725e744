#pragma once

// Shared by the XLink-level and the device-level searches.

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "vantrel/core/Deadline.hpp"
#include "vantrel/device/DeviceDiscovery.hpp"
#include "vantrel/device/DeviceInfo.hpp"
#include "vantrel/device/EmulatedDevice.hpp"
#include "vantrel/device/XLinkConnection.hpp"

namespace vnt::detail {

/// One look at every transport: the descriptions of the devices seen now.
/// There is no real transport, so only emulated devices are ever seen.
inline std::vector<DeviceInfo> scanDevices() {
    std::vector<DeviceInfo> found;
    for(const auto& device : EmulatedDeviceRegistry::instance().devices()) found.push_back(device->getDeviceInfo());
    return found;
}

/**
 * Looks with `look` until it returns true or `timeout` passed, and returns its
 * last answer. Calls `abortCallback` (when set) and the callback of the
 * thread's DeviceDiscovery::AbortScope (when there is one) before every look,
 * on this thread; their exceptions leave the search. Between looks it sleeps at
 * most SEARCH_POLL_INTERVAL, waking early when an emulated device opens or closes.
 */
template <typename Look>
bool pollSearch(std::chrono::milliseconds timeout, const std::function<void()>& abortCallback, Look&& look) {
    using Clock = std::chrono::steady_clock;
    auto& registry = EmulatedDeviceRegistry::instance();
    const auto deadline = deadlineAfter<Clock>(timeout);
    const std::function<void()>* scoped = DeviceDiscovery::AbortScope::current();
    while(true) {
        if(abortCallback) abortCallback();
        if(scoped != nullptr) (*scoped)();
        const auto seen = registry.changeCount();
        if(look()) return true;
        const auto now = Clock::now();
        if(now >= deadline) return false;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        registry.waitForChange(seen, std::min(left, SEARCH_POLL_INTERVAL));
    }
}

}  // namespace vnt::detail
