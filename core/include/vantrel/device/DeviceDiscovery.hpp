#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "vantrel/core/common/DeviceStats.hpp"
#include "vantrel/device/DeviceInfo.hpp"
#include "vantrel/device/XLinkError.hpp"

namespace vnt {

/// Environment variable overriding the default search time, in milliseconds
/// (a non-negative decimal integer; anything else is ignored with a warning).
inline constexpr const char* SEARCH_TIMEOUT_ENV = "VANTREL_SEARCH_TIMEOUT";

/// Default search time when SEARCH_TIMEOUT_ENV does not set one.
inline constexpr std::chrono::milliseconds DEFAULT_SEARCH_TIME{3000};

/**
 * The device searches behind the static operations of DeviceBase and Device.
 *
 * The core has no device transport, so searches find only emulated devices
 * (VANTREL_EMULATED_DEVICES); with none configured they find nothing, after
 * waiting out their time-outs. A device is available when it can be opened:
 * not booted by another host (states X_LINK_UNBOOTED, X_LINK_BOOTLOADER,
 * X_LINK_FLASH_BOOTED, X_LINK_GATE, X_LINK_GATE_BOOTED). Searches run on the
 * calling thread and wait at most SEARCH_POLL_INTERVAL between two looks.
 */
class DeviceDiscovery {
   public:
    /// Default search time in milliseconds.
    static std::chrono::milliseconds getDefaultSearchTime();

    /// Waits for any available device for the default search time.
    static std::tuple<bool, DeviceInfo> getAnyAvailableDevice();

    /// Waits for any available device for at most `timeout` (a negative one counts as 0).
    static std::tuple<bool, DeviceInfo> getAnyAvailableDevice(std::chrono::milliseconds timeout);

    /**
     * As above, and calls `abortCallback` on the calling thread before each look
     * (at least once, at most SEARCH_POLL_INTERVAL apart). An exception thrown by
     * the callback ends the search and leaves this call unchanged.
     */
    static std::tuple<bool, DeviceInfo> getAnyAvailableDevice(std::chrono::milliseconds timeout, const std::function<void()>& abortCallback);

    /// The first device found in X_LINK_UNBOOTED or X_LINK_BOOTLOADER state,
    /// searching for up to the XLink discovery window.
    static std::tuple<bool, DeviceInfo> getFirstAvailableDevice(bool skipInvalidDevices = true);

    /// Every available device, searching for up to the XLink discovery window.
    static std::vector<DeviceInfo> getAllAvailableDevices();

    /// Every connected device, available ones and those already connected to.
    static std::vector<DeviceInfo> getAllConnectedDevices();

    /// The device with this identifier, in any state.
    static std::tuple<bool, DeviceInfo> getDeviceById(const std::string& deviceId);

    /// The device whose identifier or name (an IP address, a USB port name, an
    /// emulated device's name) equals the text, without connecting to it.
    static std::tuple<bool, DeviceInfo> getDeviceByIdOrName(const std::string& deviceIdOrName);

    /// Empty when the device cannot be resolved (as getDeviceByIdOrName), else
    /// whether it is in X_LINK_GATE_SETUP state.
    static std::optional<bool> isInSetupMode(const std::string& deviceIdOrName);

    /// ProfilingData from all devices.
    static ProfilingData getGlobalProfilingData();

    /**
     * The search of the searching device constructors: waits the default search
     * time for an available device, calling `abortCallback` between looks
     * (its exception propagates). When none is found it throws
     * std::runtime_error "No available devices", or, when devices are
     * connected but all in use, "No available devices (<N> connected, but in use)".
     * The exception carries notes (ErrorNotes) that say what to do: without a
     * device transport, how to get emulated devices; for emulated devices in
     * use, which ones this process holds and how to let them go.
     */
    static DeviceInfo findAvailableDevice(const std::function<void()>& abortCallback = {});

    /**
     * The search and open of the searching constructors: `open(search())`,
     * where `search` finds an available device as findAvailableDevice does.
     * Several searches at once may find the same device and only one can open
     * it: an open that fails because the device is already in use searches
     * again, among the devices still free. It ends with the first open that
     * succeeds, any other failure, the search's own failure ("No available
     * devices ..."), or, should the race go on past the default search time,
     * the last in-use error.
     */
    template <class Search, class Open>
    static auto openAvailableDevice(const Search& search, const Open& open) {
        const auto deadline = std::chrono::steady_clock::now() + getDefaultSearchTime();
        while(true) {
            try {
                return open(search());
            } catch(const XLinkError& e) {
                if(e.status != X_LINK_DEVICE_ALREADY_IN_USE || std::chrono::steady_clock::now() >= deadline) throw;
            }
        }
    }

    /// Whether this build can reach real devices (USB, TCP/IP, PCIe); it cannot, only emulated ones.
    static constexpr bool hasDeviceTransport() { return false; }

    /// Whether a device in this state can be opened.
    static bool isAvailableState(XLinkDeviceState_t state);

    /**
     * While alive, every device search on the constructing thread (of this
     * class, DeviceBase, Device and XLinkConnection) also calls `abortCallback`
     * before each look, as getAnyAvailableDevice does with its own: an
     * exception it throws ends the search and leaves the search's call. Scopes
     * nest; the innermost one is called. Destroy on the constructing thread.
     */
    class AbortScope {
       public:
        explicit AbortScope(std::function<void()> abortCallback);
        ~AbortScope();
        AbortScope(const AbortScope&) = delete;
        AbortScope& operator=(const AbortScope&) = delete;

        /// The callback of the innermost scope of this thread; null when there is none.
        static const std::function<void()>* current();

       private:
        std::function<void()> callback;
        const AbortScope* outer;
    };
};

}  // namespace vnt
