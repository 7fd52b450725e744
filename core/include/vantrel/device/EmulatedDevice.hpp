#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "vantrel/device/DeviceInfo.hpp"
#include "vantrel/device/EmulatedDeviceState.hpp"

namespace vnt {

/// Environment variable that turns emulated devices on: a positive integer N
/// makes every device search also find N emulated devices.
inline constexpr const char* EMULATED_DEVICES_ENV = "VANTREL_EMULATED_DEVICES";

/// Environment variable that picks the chip emulated devices report: ZQV2
/// (the default), ZQV3 or ZQV4, any case. Read on every search and
/// description; another value warns once and counts as ZQV2.
inline constexpr const char* EMULATED_PLATFORM_ENV = "VANTREL_EMULATED_PLATFORM";

/// Upper bound of N; a larger value is clamped to it (with a warning).
inline constexpr int MAX_EMULATED_DEVICES = 64;

/// Prefixes of the identifiers and names of emulated devices. Real devices
/// never carry them, so a description that does is meant for an emulated one.
inline constexpr const char* EMULATED_DEVICE_ID_PREFIX = "EMULATED-";
inline constexpr const char* EMULATED_DEVICE_NAME_PREFIX = "emulated-";

class EmulatedDeviceRegistry;

/**
 * One emulated device: a stand-in for a camera device, so that device code can
 * be built, run and tested on a machine without hardware. It never pretends to
 * be hardware: its name, identifier and descriptions say it is emulated.
 *
 * The object lives as long as the process (the registry keeps it) and outlives
 * its connections, so what a device keeps across reboots (flashed calibration,
 * a stored crash dump, its boot memories) belongs here. Searches see it as
 * X_LINK_BOOTED while a connection holds it open, and otherwise as
 * X_LINK_BOOTLOADER while it waits in a bootloader, else X_LINK_UNBOOTED.
 *
 * Thread safety: every member locks `mutex()`; code that adds device state
 * guards it with the same mutex.
 */
class EmulatedDevice {
   public:
    EmulatedDevice(const EmulatedDevice&) = delete;
    EmulatedDevice& operator=(const EmulatedDevice&) = delete;

    /// 1-based position among the emulated devices; fixed for the process.
    int index() const {
        return index_;
    }
    /// "emulated-<index>", e.g. "emulated-1".
    const std::string& name() const {
        return name_;
    }
    /// "EMULATED-" and the index in ten digits, e.g. "EMULATED-0000000001".
    const std::string& deviceId() const {
        return deviceId_;
    }
    /// Product name reported for the device: "Emulated device (no hardware)".
    static std::string productName();

    /// The description a search reports now: state X_LINK_BOOTED while open,
    /// else X_LINK_BOOTLOADER or X_LINK_UNBOOTED (see the class); protocol
    /// X_LINK_USB_VSC; platform X_LINK_MYRIAD_X unless EMULATED_PLATFORM_ENV
    /// names another chip.
    DeviceInfo getDeviceInfo() const;

    /// Whether a connection holds the device open now.
    bool isOpen() const;

    /// How many times the device was booted (opened) so far.
    std::uint64_t getBootCount() const;

    /// Guards the device's state, including state that later code adds.
    std::mutex& mutex() const {
        return mutex_;
    }

    /// Runs `f` with the device's state, its mutex held. `f` must not block
    /// or call back into code that takes the mutex.
    template <typename F>
    decltype(auto) withState(F&& f) {
        std::lock_guard<std::mutex> lock(mutex_);
        return f(state_);
    }
    template <typename F>
    decltype(auto) withState(F&& f) const {
        std::lock_guard<std::mutex> lock(mutex_);
        return f(static_cast<const EmulatedDeviceState&>(state_));
    }

    /// Runs `f` with the device's state, as withState, unless a connection
    /// holds the device open; returns whether it ran.
    template <typename F>
    bool withStateWhileFree(F&& f) {
        std::lock_guard<std::mutex> lock(mutex_);
        if(open_) return false;
        f(state_);
        return true;
    }

    /**
     * What the device runs with after a boot. Booting resets the runtime
     * state to its defaults and then applies these; what the device keeps
     * across reboots (EEPROMs, a stored crash dump) stays.
     */
    struct BootSettings {
        std::optional<LogLevel> logLevel;
        UsbSpeed maxUsbSpeed = UsbSpeed::SUPER;
        bool emmc = false;
        /// Calibration that overrides the EEPROM's in memory only.
        std::optional<EepromData> eepromOverride;
    };
    void boot(const BootSettings& settings);

    /// Puts back what the device kept across reboots as it left the factory
    /// (EEPROMs, no crash dump, the shipped IMU firmware). For tests.
    void resetToFactory();

   private:
    friend class EmulatedDeviceRegistry;
    friend class EmulatedDeviceSession;

    explicit EmulatedDevice(int index);

    const int index_;
    const std::string name_;
    const std::string deviceId_;

    mutable std::mutex mutex_;
    bool open_ = false;
    std::uint64_t bootCount_ = 0;
    EmulatedDeviceState state_;
};

/**
 * Holds one emulated device open: created by EmulatedDeviceRegistry::open,
 * released by close() or the destructor. At most one session per device exists
 * at a time; closing and opening again is a reboot.
 */
class EmulatedDeviceSession {
   public:
    ~EmulatedDeviceSession();
    EmulatedDeviceSession(const EmulatedDeviceSession&) = delete;
    EmulatedDeviceSession& operator=(const EmulatedDeviceSession&) = delete;

    /// Releases the device, so searches find it available again. Idempotent.
    void close();
    bool isClosed() const;

    /// The device; valid also after close().
    const std::shared_ptr<EmulatedDevice>& device() const {
        return device_;
    }

   private:
    friend class EmulatedDeviceRegistry;
    explicit EmulatedDeviceSession(std::shared_ptr<EmulatedDevice> device);

    std::shared_ptr<EmulatedDevice> device_;
    mutable std::mutex mutex_;
    bool closed_ = true;  // until the registry has opened the device for it
};

/**
 * The process-wide set of emulated devices. How many searches find is read from
 * VANTREL_EMULATED_DEVICES at each call, so the variable may change while the
 * process runs; the device objects themselves are created once per index and
 * kept, so names, identifiers and device state stay stable.
 */
class EmulatedDeviceRegistry {
   public:
    static EmulatedDeviceRegistry& instance();

    /**
     * N as VANTREL_EMULATED_DEVICES gives it now: a positive decimal integer
     * (surrounding blanks allowed), clamped to MAX_EMULATED_DEVICES. Unset,
     * empty, zero, negative or anything else (logged as a warning) gives 0.
     */
    static int configuredCount();

    /// True when the description names an emulated device by its identifier or
    /// name prefix, whether or not such a device is configured now.
    static bool isEmulatedDescription(const DeviceInfo& info);

    /// The devices that searches find now (the first configuredCount()), in order.
    std::vector<std::shared_ptr<EmulatedDevice>> devices();

    /**
     * The configured device that the description names: its device identifier
     * and its name must match where they are given (not empty). Empty when no
     * configured device matches.
     */
    std::shared_ptr<EmulatedDevice> find(const DeviceInfo& info);

    /**
     * Opens (boots) the device. Throws XLinkError X_LINK_DEVICE_ALREADY_IN_USE
     * when another session holds it open.
     */
    std::unique_ptr<EmulatedDeviceSession> open(const std::shared_ptr<EmulatedDevice>& device);

    /// Counts the openings and closings of emulated devices so far.
    std::uint64_t changeCount();

    /// Waits until changeCount() differs from `seen` or `timeout` passed, so a
    /// search wakes up at once when a device it waits for becomes free.
    void waitForChange(std::uint64_t seen, std::chrono::milliseconds timeout);

   private:
    friend class EmulatedDeviceSession;
    EmulatedDeviceRegistry() = default;
    void notifyChange();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t generation_ = 0;
    std::vector<std::shared_ptr<EmulatedDevice>> devices_;
};

}  // namespace vnt
