#pragma once

// The shared state of an open device, used by the DeviceBase sources and by
// the device's own thread (which holds a share, so that it can finish a
// callback even when the last handle is dropped inside that callback).

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "vantrel/device/DeviceBase.hpp"
#include "vantrel/device/EmulatedDevice.hpp"
#include "vantrel/device/RunnableNode.hpp"
#include "vantrel/device/XLinkConnection.hpp"

namespace vnt {

class DeviceBase::Impl : public std::enable_shared_from_this<DeviceBase::Impl> {
   public:
    // Fixed once open.
    DeviceInfo requested;  ///< what was asked for, used to reconnect
    Config config;
    UsbSpeed maxUsbSpeed = UsbSpeed::SUPER;

    /// Opens the link and boots the device (the constructor's work).
    void connect(const std::filesystem::path* firmware);

    /**
     * The emulated device for one device operation: throws when the device is
     * closed or disconnected, and counts the request's bytes on the link.
     */
    std::shared_ptr<EmulatedDevice> device(std::int64_t requestBytes = 32, std::int64_t replyBytes = 64);
    /// The device and its link without any check (may be empty after close).
    std::shared_ptr<EmulatedDevice> deviceUnchecked() const;
    DeviceInfo info() const;
    /// Bytes moved over the current link.
    ProfilingData profilingData() const;

    /// Stops the thread and closes the link. Idempotent. Called on the
    /// device's own thread (from a callback) it does not wait for itself.
    void shutdown();
    bool isClosed() const;
    /// As isClosed(), with `mutex` already held.
    bool isClosedLocked() const { return closed || !connection || connection->isClosed(); }
    /// Counts stream traffic on the current link (nothing once it is closed).
    void recordStreamTransfer(std::int64_t written, std::int64_t read);

    /// A log record produced on the device: delivered to the host when its
    /// level passes the device's log level.
    void deviceLog(LogLevel level, const std::string& source, std::string payload);

    /// The device's crash: stores the dump on the device and wakes the thread.
    void crash(std::shared_ptr<CrashDump> dump);

    /// Wakes the thread to reread the system-information rate.
    void rateChanged();

    // Host-side settings and callbacks (guarded by `mutex`).
    mutable std::mutex mutex;
    std::atomic<LogLevel> outputLevel{LogLevel::WARN};
    std::map<int, std::shared_ptr<const LogCallback>> logCallbacks;
    int nextLogCallbackId = 0;
    std::shared_ptr<const CrashdumpCallback> crashdumpCallback;
    int maxReconnectionAttempts = 3;
    std::shared_ptr<const ReconnectionCallback> reconnectionCallback;
    std::shared_ptr<CrashDump> lastCollectedCrashDump;
    std::atomic<bool> crashed{false};
    std::map<int, std::shared_ptr<const std::function<void(DeviceState)>>> pipelineObservers;
    int nextPipelineObserverId = 0;
    DeviceState linkState = DeviceState::RUNNING;  // guarded by `mutex`
    /// Streams and nodes of pipelines running on the device; closed and stopped with it (guarded by `mutex`).
    std::vector<std::weak_ptr<XLinkStream>> streams;
    std::vector<std::weak_ptr<RunnableNode>> runningNodes;

   private:
    void run();
    void deliver(LogMessage message);
    void logSystemInformation();
    void handleCrash();
    bool reconnect();
    /// Records the new link state and tells the attached pipelines (outside the lock).
    void setLinkState(DeviceState state);
    /// Boots the freshly opened device with this device's settings.
    void boot(EmulatedDevice& emulated) const;

    std::shared_ptr<XLinkConnection> connection;  // guarded by `mutex`
    std::shared_ptr<EmulatedDevice> emulated;     // guarded by `mutex`
    bool closed = false;                          // guarded by `mutex`

    // The thread's inbox (guarded by `eventMutex`; never taken inside `mutex`).
    std::mutex eventMutex;
    std::condition_variable eventCv;
    std::deque<LogMessage> pendingLogs;
    bool crashPending = false;
    bool ratePending = false;
    bool stopping = false;
    std::thread thread;
    std::thread::id threadId;
};

/// The current time on the clock of host-side timestamps, as a Timestamp.
Timestamp steadyTimestamp();

/// "Device already closed or disconnected" with the device's description.
[[noreturn]] void throwClosed(const DeviceInfo& info);

/// The memories whose use an emulated device reports.
enum class MemoryKind { DDR,
                        CMX,
                        LEON_CSS_HEAP,
                        LEON_MSS_HEAP };
MemoryInfo emulatedMemory(const EmulatedDevice& device, MemoryKind kind);
/// Temperatures rise from 35 C towards 45 C over the first minutes after boot.
ChipTemperature emulatedTemperature(const EmulatedDevice& device);

/// The crash dump an emulated device writes for a crash or a state snapshot.
std::unique_ptr<CrashDump> makeEmulatedCrashDump(const EmulatedDevice& device, bool crashed);

}  // namespace vnt
