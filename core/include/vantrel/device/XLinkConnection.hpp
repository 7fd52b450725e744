#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

#include "vantrel/core/common/DeviceStats.hpp"
#include "vantrel/device/DeviceInfo.hpp"
#include "vantrel/device/XLinkError.hpp"

namespace vnt {

class EmulatedDevice;
class EmulatedDeviceSession;

/// Discovery window of the XLink-level searches, in milliseconds.
inline constexpr int XLINK_DEFAULT_SEARCH_TIMEOUT_MS = 500;

/// Longest wait between two looks of a polling search (and between two calls
/// of its abort callback).
inline constexpr std::chrono::milliseconds SEARCH_POLL_INTERVAL{100};

/**
 * Represents connection between host and device over XLink protocol.
 *
 * This build of the core has no device transport (no USB, TCP/IP, PCIe or
 * shared-memory link), so it sends nothing over any network. Searches find the
 * emulated devices (VANTREL_EMULATED_DEVICES) and nothing else, and a
 * connection can only be opened to an emulated device; any other description
 * fails with an XLinkError that says so.
 */
class XLinkConnection {
   public:
    /**
     * Lists devices in the given state (X_LINK_ANY_STATE for all). Looks
     * repeatedly until a device is found or `timeoutMs` passed, so an empty
     * result takes the whole time-out. `skipInvalidDevices` leaves out devices
     * whose status is not X_LINK_SUCCESS (such as insufficient permissions).
     */
    static std::vector<DeviceInfo> getAllConnectedDevices(XLinkDeviceState_t state = X_LINK_ANY_STATE,
                                                          bool skipInvalidDevices = true,
                                                          int timeoutMs = XLINK_DEFAULT_SEARCH_TIMEOUT_MS);

    /// The first device in the given state, searching for up to the default
    /// discovery window; (false, a default DeviceInfo) when none is found.
    static std::tuple<bool, DeviceInfo> getFirstDevice(XLinkDeviceState_t state = X_LINK_ANY_STATE, bool skipInvalidDevice = true);

    /// The device with the given identifier in the given state, searching for up
    /// to the default discovery window; (false, a default DeviceInfo) when none.
    static std::tuple<bool, DeviceInfo> getDeviceById(std::string deviceId,
                                                      XLinkDeviceState_t state = X_LINK_ANY_STATE,
                                                      bool skipInvalidDevice = true);

    /**
     * Boots the described device into its bootloader and returns its new
     * description. Emulated devices have no bootloader and any other device is
     * out of reach, so this always throws XLinkError.
     */
    static DeviceInfo bootBootloader(const DeviceInfo& devInfo);

    /// Get current accumulated profiling data: the bytes moved by all
    /// connections of the process so far.
    static ProfilingData getGlobalProfilingData();

    /**
     * Opens a link and boots the device with the given firmware binary.
     * @throws std::invalid_argument when the binary is empty
     * @throws XLinkError when the device cannot be reached (see the class)
     */
    XLinkConnection(const DeviceInfo& deviceDesc, std::vector<std::uint8_t> mvcmdBinary, XLinkDeviceState_t expectedState = X_LINK_BOOTED);

    /**
     * Opens a link and boots the device with the firmware read from a file.
     * @throws std::runtime_error when the file cannot be read
     * @throws XLinkError when the device cannot be reached (see the class)
     */
    XLinkConnection(const DeviceInfo& deviceDesc, std::filesystem::path pathToMvcmd, XLinkDeviceState_t expectedState = X_LINK_BOOTED);

    /// Opens a link to a device without supplying firmware (the device runs the
    /// firmware the core carries).
    explicit XLinkConnection(const DeviceInfo& deviceDesc, XLinkDeviceState_t expectedState = X_LINK_BOOTED);

    ~XLinkConnection();
    XLinkConnection(const XLinkConnection&) = delete;
    XLinkConnection& operator=(const XLinkConnection&) = delete;

    /// The description of the open link; its protocol is the one actually in
    /// use (a requested X_LINK_TCP_IP_OR_LOCAL_SHDMEM comes back resolved).
    DeviceInfo getDeviceInfo() const;

    /// Closes the link; the device becomes available to searches again. Idempotent.
    void close();
    bool isClosed() const;

    /// Bytes moved over this link so far.
    ProfilingData getProfilingData() const;

    /// Counts bytes moved over this link (and in the global counters).
    void recordTransfer(std::int64_t bytesWritten, std::int64_t bytesRead);

    /// Whether this link leads to an emulated device.
    bool isEmulated() const;

    /// The emulated device at the other end (never empty, as only emulated
    /// devices can be opened); stays valid after close().
    std::shared_ptr<EmulatedDevice> getEmulatedDevice() const;

   private:
    void open(const DeviceInfo& deviceDesc, const std::vector<std::uint8_t>* firmware, const std::filesystem::path* firmwarePath,
              XLinkDeviceState_t expectedState);

    DeviceInfo deviceInfo_;
    std::unique_ptr<EmulatedDeviceSession> session_;
    std::shared_ptr<EmulatedDevice> emulated_;
    std::atomic<std::int64_t> bytesWritten_{0};
    std::atomic<std::int64_t> bytesRead_{0};
};

/// How a device description reads in messages: "name (deviceId)", or just the
/// one that is set, or "<unspecified>" when neither is.
std::string describeDevice(const DeviceInfo& info);

}  // namespace vnt
