/*
 * Drives an emulated device from the host: it opens a link, boots the device and answers queries
 * and settings for the handle. An open connects first and then starts one thread per device, which
 * delivers log messages, writes periodic system information and handles crashes with their
 * reconnection attempts. Other threads hand it work by setting flags or queueing messages under
 * eventMutex and notifying eventCv. A second lock, mutex, guards the connection, the closed flag,
 * the callbacks, and the lists of streams and nodes. Callbacks are copied under that lock and
 * called after it is released, so they can call back into the device. Shutdown marks the device
 * closed, ends the thread, stops nodes and streams, and closes the link last.
 */
#include "vantrel/device/DeviceBase.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <ctime>
#include <iostream>
#include <sstream>

#include <fmt/format.h>

#include "device/DeviceImpl.hpp"
#include "vantrel/core/Logging.hpp"
#include "vantrel/core/PrivateFiles.hpp"
#include "vantrel/core/build/Version.hpp"
#include "vantrel/device/Device.hpp"
#include "vantrel/device/DeviceDiscovery.hpp"

namespace vnt {
namespace {

using Clock = std::chrono::steady_clock;

// Time between two attempts of a reconnection.
constexpr std::chrono::milliseconds RECONNECT_DELAY{100};

// The names end up in printed log lines and in the firmware text built by
// getEmbeddedDeviceBinary(). A value outside the enumeration falls through the switch and gives
// "unknown" instead of undefined behaviour.
const char* levelName(LogLevel level) {
    switch(level) {
        case LogLevel::TRACE:
            return "trace";
        case LogLevel::DEBUG:
            return "debug";
        case LogLevel::INFO:
            return "info";
        case LogLevel::WARN:
            return "warning";
        case LogLevel::ERR:
            return "error";
        case LogLevel::CRITICAL:
            return "critical";
        case LogLevel::OFF:
            return "off";
    }
    return "unknown";
}

// Prints are serialised so that lines of several devices do not interleave.
std::mutex& outputMutex() {
    static std::mutex mutex;
    return mutex;
}

// Wall-clock UTC time, used to label crash dumps and their file names, unlike the steady clock
// that stamps log messages. gmtime_r fills a local structure, so concurrent calls do not share a
// static buffer. The format yields 20 characters plus the terminator, well within the 32 bytes.
std::string timestampText() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Calls a callback of the application; its exception never leaves the device's thread.
template <typename Callback, typename... Args>
void callSafely(const char* what, const std::shared_ptr<const Callback>& callback, Args&&... args) {
    // Both the holder and the function inside it may be empty. For example,
    // setMaxReconnectionAttempts() wraps its callback without checking it, so an empty one arrives
    // here as a valid pointer to an empty function.
    if(!callback || !*callback) return;
    // The order of the handlers matters: the forced unwind must be caught by name first, since
    // catch(...) would match it too, and glibc aborts the process when that unwind is not
    // rethrown.
    try {
        (*callback)(std::forward<Args>(args)...);
    } catch(const abi::__forced_unwind&) {
        throw;  // the thread is being ended (pthread_exit): never swallowed
    } catch(const std::exception& e) {
        logger()->error("{} raised an exception: {}", what, e.what());
    } catch(...) {
        logger()->error("{} raised an unknown exception", what);
    }
}

}  // namespace

// Splits the steady clock into whole seconds and the remaining nanoseconds: 1,500,000,000 ns
// becomes sec 1 and nsec 500,000,000. The values are good for ordering and intervals, but they are
// not a time of day.
Timestamp steadyTimestamp() {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
    Timestamp ts;
    ts.sec = ns / 1000000000;
    ts.nsec = ns % 1000000000;
    return ts;
}

void throwClosed(const DeviceInfo& info) {
    throw std::runtime_error("Device already closed or disconnected: " + describeDevice(info));
}

// Builds a dump with one report per processor. With crashed set, only the CSS report describes a
// crash; the MSS report is a snapshot in both cases. The result is always a CrashDumpZQV2, which
// getCrashDump() relies on when it casts it. The device state is read but not changed, so storing
// the dump is left to the caller.
std::unique_ptr<CrashDump> makeEmulatedCrashDump(const EmulatedDevice& device, bool crashed) {
    auto dump = std::make_unique<CrashDumpZQV2>();
    dump->vantrelVersion = build::LIBRARY_VERSION;
    dump->vantrelVersionMajor = build::LIBRARY_VERSION_MAJOR;
    dump->vantrelVersionMinor = build::LIBRARY_VERSION_MINOR;
    dump->vantrelVersionPatch = build::LIBRARY_VERSION_PATCH;
    dump->vantrelDeviceVersion = build::DEVICE_VERSION;
    dump->vantrelBootloaderVersion = build::BOOTLOADER_VERSION;
    dump->vantrelDeviceZQV3Version = build::DEVICE_ZQV3_VERSION;
    dump->vantrelDeviceZQV4Version = build::DEVICE_ZQV4_VERSION;
    dump->osPlatform = "Linux";
    dump->crashdumpTimestamp = timestampText();
    dump->deviceId = device.deviceId();

    // The uptime is taken once, before the loop, so both reports show the same moment.
    const auto uptime = device.withState([](const EmulatedDeviceState& state) { return Clock::now() - state.runtime.bootTime; });
    const auto uptimeNs = static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(uptime).count());

    dump->crashReports.deviceId = device.deviceId();
    for(ProcessorType processor : {ProcessorType::LEON_CSS, ProcessorType::LEON_MSS}) {
        CrashDumpZQV2::CrashReport report;
        report.processor = processor;
        const bool css = processor == ProcessorType::LEON_CSS;
        report.uptimeNs = uptimeNs;
        // Dividing first gives whole microseconds, each worth 700 ticks: an uptime of 1,000,000 ns
        // gives 1000 * 700 = 700,000 ticks. It also keeps the product far smaller than multiplying
        // the nanoseconds first.
        report.timerRaw = uptimeNs / 1000 * 700;  // a 700 MHz timer
        CrashDumpZQV2::CrashReport::ThreadCallstack thread;
        thread.threadId = css ? 1 : 2;
        thread.threadName = css ? "css-main" : "mss-main";
        // The addresses are made up but consistent with each other. For CSS, the stack runs from
        // 0x80100000 to 0x80110000 and the stack pointer is 0x240 below the top, at 0x8010FDC0, so
        // it lies within the stack.
        thread.stackBottom = css ? 0x80100000u : 0x80300000u;
        thread.stackTop = thread.stackBottom + 0x10000u;
        thread.stackPointer = thread.stackTop - 0x240u;
        thread.instructionPointer = css ? 0x70012340u : 0x70056780u;
        thread.callStack.push_back({thread.instructionPointer, thread.instructionPointer + 0x40u, thread.stackPointer + 0x20u, "emulated_firmware_main"});
        if(crashed && css) {
            report.errorSource = "EMULATED_CRASH";
            report.crashedThreadId = thread.threadId;
            report.errorSourceInfo.errorId = 0x2001;
            report.errorSourceInfo.assertContext = {"emulated_device.cpp", "crashDevice", 1};
            report.errorSourceInfo.trapContext = {0, 0, "none"};
            report.prints = {"Crash requested by the host (crashDevice)"};
            report.statusFlags = 0x1;
            thread.threadStatus = "crashed";
            // The crashing function goes in front of the main function, so the innermost frame
            // comes first. For CSS it starts from 0x70012320, which is 0x20 below the thread's
            // instruction pointer of 0x70012340.
            thread.callStack.insert(thread.callStack.begin(), {thread.instructionPointer - 0x20u, thread.instructionPointer, thread.stackPointer, "crashDevice"});
        } else {
            report.errorSource = "STATE_SNAPSHOT";
            thread.threadStatus = "halted";
        }
        // The thread and then the report are moved from, so every field must be filled before this
        // point.
        report.threadCallstack.push_back(std::move(thread));
        dump->crashReports.crashReports.push_back(std::move(report));
    }
    return dump;
}

// --- Impl ----------------------------------------------------------------------------

void DeviceBase::Impl::boot(EmulatedDevice& device) const {
    // Runs for the first connection and again for each reconnection, so a device that comes back
    // is booted with the settings of the configuration, not with levels set later through the
    // handle.
    EmulatedDevice::BootSettings settings;
    settings.logLevel = config.logLevel;
    // The lower of the two limits wins: a handle opened with SUPER on a board configured for HIGH
    // boots with HIGH.
    settings.maxUsbSpeed = std::min(maxUsbSpeed, config.board.usb.maxSpeed);
    settings.emmc = config.board.emmc.value_or(false);
    if(config.board.eepromData) settings.eepromOverride = *config.board.eepromData;
    device.boot(settings);
}

void DeviceBase::Impl::connect(const std::filesystem::path* firmware) {
    // A null firmware path selects the constructor without a path. Whatever throws here or in
    // boot() leaves before the connection is published and before a thread exists, so there is
    // nothing to stop.
    auto link = firmware ? std::make_shared<XLinkConnection>(requested, *firmware) : std::make_shared<XLinkConnection>(requested);
    auto device = link->getEmulatedDevice();
    boot(*device);
    // Applied here and not in boot(), so a level chosen later with setLogOutputLevel() survives a
    // reconnection.
    if(config.outputLogLevel) outputLevel = *config.outputLogLevel;
    {
        std::lock_guard<std::mutex> lock(mutex);
        connection = link;
        emulated = device;
    }
    // The thread holds a share of this state, so it can outlive the handle.
    auto self = shared_from_this();
    thread = std::thread([self] { self->run(); });
    threadId = thread.get_id();
    deviceLog(LogLevel::DEBUG, "host", "Connected to " + describeDevice(link->getDeviceInfo()));
}

// Entry point for commands that need an open device: it throws when the device is closed, never
// connected or its link is down, and otherwise counts the bytes of the request and reply. The
// returned share keeps the device object alive even if a reconnection replaces it while the caller
// still works with it.
std::shared_ptr<EmulatedDevice> DeviceBase::Impl::device(std::int64_t requestBytes, std::int64_t replyBytes) {
    std::lock_guard<std::mutex> lock(mutex);
    if(closed || !connection || connection->isClosed()) throwClosed(requested);
    connection->recordTransfer(requestBytes, replyBytes);
    return emulated;
}

// Gives the device even after it was closed or its link dropped, for logging, crash handling and
// pipelines that stop late. It is null until connect() has stored a device, so callers test it
// unless they already know that one exists.
std::shared_ptr<EmulatedDevice> DeviceBase::Impl::deviceUnchecked() const {
    std::lock_guard<std::mutex> lock(mutex);
    return emulated;
}

// Before a connection exists, the requested information is the best answer. This takes mutex, so
// it must not be called with that lock already held.
DeviceInfo DeviceBase::Impl::info() const {
    std::lock_guard<std::mutex> lock(mutex);
    return connection ? connection->getDeviceInfo() : requested;
}

ProfilingData DeviceBase::Impl::profilingData() const {
    std::lock_guard<std::mutex> lock(mutex);
    return connection ? connection->getProfilingData() : ProfilingData{};
}

void DeviceBase::Impl::recordStreamTransfer(std::int64_t written, std::int64_t read) {
    std::lock_guard<std::mutex> lock(mutex);
    // The mutex is already held, and isClosed() would lock it a second time, which std::mutex does
    // not allow. The check also comes before connection is dereferenced.
    if(!isClosedLocked()) connection->recordTransfer(written, read);
}

bool DeviceBase::Impl::isClosed() const {
    std::lock_guard<std::mutex> lock(mutex);
    return closed || !connection || connection->isClosed();
}

// May run twice, for example from close() and then from the destructor: the second time the thread
// is no longer joinable and the lists and callbacks are already empty. The steps are ordered so
// that the device's thread has ended, or is the caller, before its nodes, streams and link are
// taken down.
void DeviceBase::Impl::shutdown() {
    std::shared_ptr<XLinkConnection> link;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Setting closed and copying the connection under one lock settles the race with
        // reconnect(): it has either already stored its new link, which is then copied here, or it
        // sees closed and drops the link itself.
        closed = true;
        link = connection;
    }
    {
        std::lock_guard<std::mutex> lock(eventMutex);
        // Set under eventMutex so that the thread cannot test its condition and go to sleep
        // between the change and the notification. Messages still queued at this point are not
        // delivered.
        stopping = true;
    }
    eventCv.notify_all();
    if(thread.joinable()) {
        // From a callback on the device's own thread: it ends once the callback returns.
        if(std::this_thread::get_id() == threadId) {
            // Joining itself would deadlock. The detached thread holds its own share of this
            // state, so the state stays valid until run() returns, even if the handle is destroyed
            // inside the callback.
            thread.detach();
        } else {
            thread.join();
        }
    }
    // Pipeline work on the device ends with it: its nodes are asked to stop
    // (their threads are joined by their pipelines) and its streams close.
    std::vector<std::weak_ptr<XLinkStream>> openStreams;
    std::vector<std::weak_ptr<RunnableNode>> nodes;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The lists are emptied under the lock but worked through without it, since
        // recordStreamTransfer() takes the same mutex. The entries are weak, so nodes and streams
        // that are already gone are skipped.
        openStreams.swap(streams);
        nodes.swap(runningNodes);
    }
    for(const auto& weak : nodes) {
        if(auto node = weak.lock()) node->stopRunning();
    }
    for(const auto& weak : openStreams) {
        if(auto stream = weak.lock()) stream->close();
    }
    if(link) link->close();

    // Callbacks are released here, outside every lock: releasing one may need
    // locks of its own (a Python callable takes the interpreter lock).
    std::map<int, std::shared_ptr<const LogCallback>> logs;
    std::shared_ptr<const CrashdumpCallback> crashdump;
    std::shared_ptr<const ReconnectionCallback> reconnection;
    {
        std::lock_guard<std::mutex> lock(mutex);
        logs.swap(logCallbacks);
        crashdump.swap(crashdumpCallback);
        reconnection.swap(reconnectionCallback);
    }
}

// Queues a message for the device's thread and does not call any callback itself, so it can be
// used from any thread, including from within a callback. Messages below the device's log level
// are dropped here, before the queue, so neither the output nor the callbacks see them.
void DeviceBase::Impl::deviceLog(LogLevel level, const std::string& source, std::string payload) {
    auto device = deviceUnchecked();
    if(!device || level == LogLevel::OFF) return;
    const LogLevel deviceLevel = device->withState([](const EmulatedDeviceState& state) { return state.runtime.logLevel; });
    // Relies on the levels being ordered by severity. OFF is tested separately because it switches
    // logging off rather than being a threshold to compare with.
    if(deviceLevel == LogLevel::OFF || level < deviceLevel) return;
    LogMessage message;
    message.nodeIdName = source;
    message.level = level;
    message.time = steadyTimestamp();
    message.payload = std::move(payload);
    {
        std::lock_guard<std::mutex> lock(eventMutex);
        if(stopping) return;
        pendingLogs.push_back(std::move(message));
    }
    eventCv.notify_all();
}

// Records the crash and returns; the link drop, the callbacks and the reconnection follow later on
// the device's thread. crashDevice() has already obtained the device through device(), so the
// pointer is not null here.
void DeviceBase::Impl::crash(std::shared_ptr<CrashDump> dump) {
    auto device = deviceUnchecked();
    device->withState([&](EmulatedDeviceState& state) {
        state.crashDump = std::move(dump);
        state.runtime.crashed = true;
    });
    // Queued before crashPending is set. As run() delivers its messages before it handles a crash,
    // callbacks receive this line before the state changes caused by the crash.
    deviceLog(LogLevel::CRITICAL, "system", "Fatal error on device " + device->deviceId() + ": crash requested by the host (crashDevice)");
    {
        std::lock_guard<std::mutex> lock(eventMutex);
        crashPending = true;
    }
    eventCv.notify_all();
}

void DeviceBase::Impl::rateChanged() {
    {
        std::lock_guard<std::mutex> lock(eventMutex);
        ratePending = true;
    }
    eventCv.notify_all();
}

// Body of the device's thread. Each pass waits for work or for the next system information, takes
// the work over under the lock, and handles it without the lock: messages first, then a changed
// rate, then the periodic line, and a crash last.
void DeviceBase::Impl::run() {
    auto nextInformation = std::optional<Clock::time_point>();
    auto schedule = [&](Clock::time_point from) {
        auto device = deviceUnchecked();
        const float rate = device ? device->withState([](const EmulatedDeviceState& s) { return s.runtime.systemInformationLoggingRateHz; }) : 0.0f;
        // A rate of 0.5 Hz gives a period of 2 seconds. Zero or a negative rate clears the
        // deadline, and the loop then waits without a timeout.
        if(rate > 0.0f) {
            nextInformation = from + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
        } else {
            nextInformation.reset();
        }
    };
    schedule(Clock::now());

    while(true) {
        std::deque<LogMessage> logs;
        bool crashNow = false;
        bool rateNow = false;
        {
            std::unique_lock<std::mutex> lock(eventMutex);
            // The condition is tested before sleeping and after each wake-up, so work queued while
            // the thread was busy is not missed and spurious wake-ups do no harm.
            auto ready = [&] { return stopping || !pendingLogs.empty() || crashPending || ratePending; };
            if(nextInformation) {
                eventCv.wait_until(lock, *nextInformation, ready);
            } else {
                eventCv.wait(lock, ready);
            }
            if(stopping) return;
            // Swapping takes the whole queue at once and leaves an empty one. The flags are reset
            // in the same way, so several requests made before this point are handled as one.
            logs.swap(pendingLogs);
            std::swap(crashNow, crashPending);
            std::swap(rateNow, ratePending);
        }
        for(auto& message : logs) deliver(std::move(message));
        if(rateNow) schedule(Clock::now());
        // The wait may have ended because of other work, so the deadline is compared with the
        // clock instead of being inferred from the wake-up.
        if(nextInformation && Clock::now() >= *nextInformation) {
            if(!isClosed()) logSystemInformation();
            // Counting from the planned time rather than from now keeps the period from drifting.
            // With 10 Hz, a line due at 1.0 s is followed by one at 1.1 s; if a callback lasted
            // until 1.55 s, the next check starts again from now and gives 1.65 s.
            schedule(*nextInformation);
            // After a long callback, do not log a burst to catch up.
            if(nextInformation && *nextInformation < Clock::now()) schedule(Clock::now());
        }
        if(crashNow) handleCrash();
    }
}

void DeviceBase::Impl::deliver(LogMessage message) {
    // The output level filters only the console; the callbacks below get each message that passed
    // the device's level.
    if(message.level >= outputLevel.load() && outputLevel.load() != LogLevel::OFF) {
        // info() takes mutex while the output lock is held. The locks must therefore be taken in
        // this order, and nothing may print through this lock while holding mutex.
        std::lock_guard<std::mutex> lock(outputMutex());
        std::cout << "[" << info().deviceId << "] [" << message.nodeIdName << "] [" << levelName(message.level) << "] " << message.payload << std::endl;
    }
    std::vector<std::shared_ptr<const LogCallback>> callbacks;
    {
        // Copies the holders so that callbacks can add or remove callbacks themselves. A callback
        // removed after this copy stays alive and may still be called for this one message.
        std::lock_guard<std::mutex> lock(mutex);
        for(const auto& [id, callback] : logCallbacks) callbacks.push_back(callback);
    }
    for(const auto& callback : callbacks) callSafely("Log callback", callback, message);
}

void DeviceBase::Impl::logSystemInformation() {
    auto device = deviceUnchecked();
    if(!device) return;
    // The same figures the getters report.
    const auto mib = [](std::int64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); };
    std::ostringstream text;
    // Fixed notation with two decimals, so 5,242,880 bytes appear as 5.00 MiB.
    text.setf(std::ios::fixed);
    text.precision(2);
    const auto ddr = emulatedMemory(*device, MemoryKind::DDR);
    const auto cmx = emulatedMemory(*device, MemoryKind::CMX);
    const auto css = emulatedMemory(*device, MemoryKind::LEON_CSS_HEAP);
    const auto mss = emulatedMemory(*device, MemoryKind::LEON_MSS_HEAP);
    const auto temperature = emulatedTemperature(*device);
    text << "Memory Usage - DDR: " << mib(ddr.used) << " / " << mib(ddr.total) << " MiB, CMX: " << mib(cmx.used) << " / " << mib(cmx.total)
         << " MiB, LeonOS Heap: " << mib(css.used) << " / " << mib(css.total) << " MiB, LeonRT Heap: " << mib(mss.used) << " / " << mib(mss.total)
         << " MiB | Temperatures - Average: " << temperature.average << " C, CSS: " << temperature.css << " C, MSS: " << temperature.mss
         << " C, UPA: " << temperature.upa << " C, DSS: " << temperature.dss << " C";
    // Called on the device's own thread, this only queues the line; the next pass of run()
    // delivers it. It is logged as INFO, so a higher device log level suppresses it.
    deviceLog(LogLevel::INFO, "system", text.str());
}

// Tells the attached pipelines about a change, and does nothing if the state stays the same. The
// observers run without the lock, so one may detach itself, and one detached after the copy may
// still be called once.
void DeviceBase::Impl::setLinkState(DeviceState state) {
    std::vector<std::shared_ptr<const std::function<void(DeviceState)>>> observers;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if(linkState == state) return;
        linkState = state;
        for(const auto& [id, observer] : pipelineObservers) observers.push_back(observer);
    }
    for(const auto& observer : observers) callSafely("Device state callback", observer, state);
}

// Runs on the device's thread, so log messages wait in the queue until the crash has been dealt
// with. It reports the loss, collects the dump, drops the link, hands out the dump and then tries
// to reconnect. crashed is set first, so that hasCrashed() is already true inside the callbacks;
// it is cleared only by a successful reconnection.
void DeviceBase::Impl::handleCrash() {
    crashed = true;
    setLinkState(DeviceState::DISCONNECTED);
    auto device = deviceUnchecked();
    std::shared_ptr<CrashDump> stored = device ? device->withState([](const EmulatedDeviceState& s) { return s.crashDump; }) : nullptr;
    std::shared_ptr<CrashDump> dump;
    // The dump is copied by its concrete type, so later changes to the device's own dump do not
    // reach the one handed out. A new dump type needs its own line here and in getCrashDump();
    // otherwise dump stays null and both the callback and the file are skipped.
    if(auto* zqv2 = dynamic_cast<const CrashDumpZQV2*>(stored.get())) dump = std::make_shared<CrashDumpZQV2>(*zqv2);
    if(auto* zqv4 = dynamic_cast<const CrashDumpZQV4*>(stored.get())) dump = std::make_shared<CrashDumpZQV4>(*zqv4);

    // The device is gone: its link drops.
    std::shared_ptr<XLinkConnection> link;
    {
        std::lock_guard<std::mutex> lock(mutex);
        link = connection;
    }
    if(link) link->close();

    if(dump) {
        std::shared_ptr<const CrashdumpCallback> callback;
        {
            std::lock_guard<std::mutex> lock(mutex);
            callback = crashdumpCallback;
        }
        callSafely("Crash dump callback", callback, dump);
        // An unset or empty variable turns the storing of dumps off. Errors while writing are
        // logged only, since a full disk must not prevent the reconnection.
        if(const char* dir = std::getenv(CRASHDUMP_DIR_ENV); dir != nullptr && *dir != '\0') {
            const auto path = std::filesystem::path(dir) / ("crashdump_" + dump->deviceId + "_" + dump->crashdumpTimestamp + ".tar");
            try {
                std::filesystem::create_directories(dir);
                // The name is known in advance and the folder may be shared: a new file, never one found there.
                const auto stored = writeNewFile(path, dump->toBytes(), NewFilePlacement::Unique, "Cannot write crash dump");
                logger()->info("Crash dump of {} stored in {}", dump->deviceId, stored.string());
            } catch(const std::exception& e) {
                logger()->error("Cannot store the crash dump of {} in {}: {}", dump->deviceId, path.string(), e.what());
            }
        }
        std::lock_guard<std::mutex> lock(mutex);
        // Set after the callback and the attempt to store the file, so code that polls for this
        // dump sees it once both are done. The lock ends with this block, which lets the next one
        // take mutex again.
        lastCollectedCrashDump = dump;
    }

    int attempts = 0;
    std::shared_ptr<const ReconnectionCallback> callback;
    {
        std::lock_guard<std::mutex> lock(mutex);
        attempts = maxReconnectionAttempts;
        // The limit and the callback are copied once, so a call to setMaxReconnectionAttempts()
        // during the attempts takes effect from the next crash.
        callback = reconnectionCallback;
        // The application may have closed the device in one of the callbacks above; no
        // reconnection is started or reported then.
        if(closed) return;
    }
    if(attempts <= 0) {
        logger()->warn("Device {} crashed; reconnection is disabled, the device is closed", describeDevice(requested));
        {
            std::lock_guard<std::mutex> lock(mutex);
            closed = true;
        }
        setLinkState(DeviceState::FAILED);
        return;
    }
    setLinkState(DeviceState::RECONNECTING);
    callSafely("Reconnection callback", callback, ReconnectionStatus::RECONNECTING);
    for(int attempt = 0; attempt < attempts; ++attempt) {
        {
            std::lock_guard<std::mutex> lock(eventMutex);
            if(stopping) return;
        }
        if(reconnect()) {
            crashed = false;
            setLinkState(DeviceState::RUNNING);
            callSafely("Reconnection callback", callback, ReconnectionStatus::RECONNECTED);
            return;
        }
        // The pause follows each failed attempt, the last included, so 3 failures wait about 300
        // ms in total besides the time of the attempts. A shutdown sets stopping and ends the
        // pause early, so that joining the thread does not take the full delay.
        std::unique_lock<std::mutex> lock(eventMutex);
        eventCv.wait_for(lock, RECONNECT_DELAY, [&] { return stopping; });
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        closed = true;
    }
    setLinkState(DeviceState::FAILED);
    callSafely("Reconnection callback", callback, ReconnectionStatus::RECONNECT_FAILED);
}

// Replaces the link and the device together under the lock, so no caller sees the new one paired
// with the old. A failure is logged and reported as false, which leaves the old pair in place for
// the next attempt.
bool DeviceBase::Impl::reconnect() {
    try {
        auto link = std::make_shared<XLinkConnection>(requested);
        auto device = link->getEmulatedDevice();
        boot(*device);
        std::lock_guard<std::mutex> lock(mutex);
        // The device may have been closed while the link was being set up. shutdown() copied the
        // old connection by then, so the new link has to be closed here.
        if(closed) {
            link->close();
            return false;
        }
        connection = link;
        emulated = device;
        return true;
    } catch(const std::exception& e) {
        logger()->warn("Reconnecting to {} failed: {}", describeDevice(requested), e.what());
        return false;
    }
}

// --- Searches and static queries ---------------------------------------------------------

std::chrono::milliseconds DeviceBase::getDefaultSearchTime() {
    return DeviceDiscovery::getDefaultSearchTime();
}

std::tuple<bool, DeviceInfo> DeviceBase::getAnyAvailableDevice(std::chrono::milliseconds timeout) {
    return DeviceDiscovery::getAnyAvailableDevice(timeout);
}

std::tuple<bool, DeviceInfo> DeviceBase::getAnyAvailableDevice() {
    return DeviceDiscovery::getAnyAvailableDevice();
}

std::tuple<bool, DeviceInfo> DeviceBase::getAnyAvailableDevice(std::chrono::milliseconds timeout, const std::function<void()>& callback) {
    return DeviceDiscovery::getAnyAvailableDevice(timeout, callback);
}

std::tuple<bool, DeviceInfo> DeviceBase::getFirstAvailableDevice(bool skipInvalidDevices) {
    return DeviceDiscovery::getFirstAvailableDevice(skipInvalidDevices);
}

std::tuple<bool, DeviceInfo> DeviceBase::getDeviceById(const std::string& deviceId) {
    return DeviceDiscovery::getDeviceById(deviceId);
}

std::tuple<bool, DeviceInfo> DeviceBase::getDeviceByIdOrName(const std::string& deviceIdOrName) {
    return DeviceDiscovery::getDeviceByIdOrName(deviceIdOrName);
}

std::optional<bool> DeviceBase::isInSetupMode(const std::string& deviceIdOrName) {
    return DeviceDiscovery::isInSetupMode(deviceIdOrName);
}

std::vector<DeviceInfo> DeviceBase::getAllAvailableDevices() {
    return DeviceDiscovery::getAllAvailableDevices();
}

std::vector<DeviceInfo> DeviceBase::getAllConnectedDevices() {
    return DeviceDiscovery::getAllConnectedDevices();
}

ProfilingData DeviceBase::getGlobalProfilingData() {
    return DeviceDiscovery::getGlobalProfilingData();
}

// The image is readable text rather than machine code: one key=value line for each setting, after
// a title line.
std::vector<std::uint8_t> DeviceBase::getEmbeddedDeviceBinary(bool usb2Mode, OpenVINO::Version version) {
    std::ostringstream text;
    text << "VANTREL EMULATED DEVICE FIRMWARE\n"
         << "device=" << build::DEVICE_VERSION << "\n"
         << "openvino=" << OpenVINO::getVersionName(version) << "\n"
         << "usb2Mode=" << (usb2Mode ? 1 : 0) << "\n";
    const std::string image = text.str();
    return std::vector<std::uint8_t>(image.begin(), image.end());
}

std::vector<std::uint8_t> DeviceBase::getEmbeddedDeviceBinary(const Config& config) {
    // A USB2-limited board gets the USB2 image, with the configuration appended.
    auto image = getEmbeddedDeviceBinary(config.board.usb.maxSpeed <= UsbSpeed::HIGH, config.version);
    std::ostringstream text;
    // The parentheses are needed because << binds tighter than || and ?:. Within them the || is
    // evaluated first, so either of the two flags is enough to print 1.
    text << "nonExclusiveMode=" << (config.nonExclusiveMode || config.board.nonExclusiveMode ? 1 : 0) << "\n";
    // Optional settings add a line only when they are set, so a missing line means that the
    // configuration left the choice open.
    if(config.logLevel) text << "logLevel=" << levelName(*config.logLevel) << "\n";
    text << "cameras=" << config.board.camera.size() << "\n";
    text << "gpio=" << config.board.gpio.size() << "\n";
    if(config.board.watchdogTimeoutMs) text << "watchdogTimeoutMs=" << *config.board.watchdogTimeoutMs << "\n";
    const std::string extra = text.str();
    image.insert(image.end(), extra.begin(), extra.end());
    return image;
}

// --- Opening and closing --------------------------------------------------------------------

DeviceBase::DeviceBase() {
    openAvailable(Config{}, UsbSpeed::SUPER);
}

DeviceBase::DeviceBase(UsbSpeed maxUsbSpeed) {
    openAvailable(Config{}, maxUsbSpeed);
}

DeviceBase::DeviceBase(const DeviceInfo& devInfo, UsbSpeed maxUsbSpeed) {
    open(devInfo, Config{}, maxUsbSpeed, nullptr);
}

DeviceBase::DeviceBase(const DeviceInfo& devInfo, const std::filesystem::path& pathToCmd) {
    open(devInfo, Config{}, UsbSpeed::SUPER, &pathToCmd);
}

DeviceBase::DeviceBase(Config config) {
    openAvailable(config, UsbSpeed::SUPER);
}

DeviceBase::DeviceBase(Config config, const DeviceInfo& devInfo) {
    open(devInfo, std::move(config), UsbSpeed::SUPER, nullptr);
}

DeviceBase::DeviceBase(const DeviceInfo& devInfo) {
    open(devInfo, Config{}, UsbSpeed::SUPER, nullptr);
}

DeviceBase::DeviceBase(std::string nameOrDeviceId) : DeviceBase(DeviceInfo(std::move(nameOrDeviceId))) {}

DeviceBase::DeviceBase(std::string nameOrDeviceId, UsbSpeed maxUsbSpeed) : DeviceBase(DeviceInfo(std::move(nameOrDeviceId)), maxUsbSpeed) {}

void DeviceBase::open(const DeviceInfo& devInfo, Config config, UsbSpeed maxUsbSpeed, const std::filesystem::path* firmware) {
    // Each call starts from a fresh state, so nothing of an earlier failed attempt is carried
    // over. It must be owned by a shared_ptr because connect() uses shared_from_this().
    impl = std::make_shared<Impl>();
    impl->requested = devInfo;
    impl->config = std::move(config);
    impl->maxUsbSpeed = maxUsbSpeed;
    impl->connect(firmware);
}

void DeviceBase::openAvailable(const Config& config, UsbSpeed maxUsbSpeed) {
    // Discovery is given one function that finds a device and one that opens it. The configuration
    // is copied into each open(), so it stays intact if the opening function is called again.
    DeviceDiscovery::openAvailableDevice([] { return DeviceDiscovery::findAvailableDevice(); },
                                         [&](const DeviceInfo& info) { open(info, config, maxUsbSpeed, nullptr); });
}

DeviceBase::~DeviceBase() {
    // Without this the device's thread would keep its share of the state and go on running after
    // the handle is gone.
    if(impl) impl->shutdown();
}

Device::~Device() = default;

void DeviceBase::close() {
    impl->shutdown();
}

bool DeviceBase::isClosed() const {
    return impl->isClosed();
}

// --- Crash handling and reconnection ------------------------------------------------------

bool DeviceBase::hasCrashed() const {
    return impl->crashed.load();
}

void DeviceBase::setMaxReconnectionAttempts(int maxAttempts, ReconnectionCallback callback) {
    auto fresh = std::make_shared<const ReconnectionCallback>(std::move(callback));
    {
        std::lock_guard<std::mutex> lock(impl->mutex);
        impl->maxReconnectionAttempts = maxAttempts;
        // Also replaces the callback when the new one is empty, which is how a previous one is
        // removed. A limit of zero or less makes the next crash close the device without trying to
        // reconnect.
        std::swap(impl->reconnectionCallback, fresh);
    }
    // `fresh` now holds the previous callback, released outside the lock.
}

// Returns a copy that belongs to the caller. Throws when the device is closed or its link is down,
// unlike getLastCollectedCrashDump(), which still answers then.
std::unique_ptr<CrashDump> DeviceBase::getCrashDump(bool clearCrashDump) {
    auto device = impl->device();
    std::shared_ptr<CrashDump> stored = device->withState([&](EmulatedDeviceState& state) {
        // This share keeps the dump alive past the reset, and reading and clearing happen in one
        // access to the state, so no other caller can change the dump in between.
        auto dump = state.crashDump;
        if(clearCrashDump) state.crashDump.reset();
        return dump;
    });
    if(auto* zqv2 = dynamic_cast<const CrashDumpZQV2*>(stored.get())) return std::make_unique<CrashDumpZQV2>(*zqv2);
    if(auto* zqv4 = dynamic_cast<const CrashDumpZQV4*>(stored.get())) return std::make_unique<CrashDumpZQV4>(*zqv4);
    // No dump on the device: the identification, with an empty payload.
    auto empty = makeEmulatedCrashDump(*device, false);
    // The cast holds because makeEmulatedCrashDump() always creates a CrashDumpZQV2. The result is
    // never null, so callers that need to know whether a dump exists ask hasCrashDump().
    static_cast<CrashDumpZQV2&>(*empty).crashReports.crashReports.clear();
    return empty;
}

bool DeviceBase::hasCrashDump() {
    return impl->device()->withState([](const EmulatedDeviceState& state) { return state.crashDump != nullptr; });
}

std::unique_ptr<CrashDump> DeviceBase::getState() {
    auto device = impl->device();
    impl->deviceLog(LogLevel::INFO, "system", "Device halted for a state snapshot");
    return makeEmulatedCrashDump(*device, false);
}

void DeviceBase::registerCrashdumpCallback(CrashdumpCallback callback) {
    // An empty callback becomes a null holder, which is how removeCrashdumpCallback() clears it.
    auto fresh = callback ? std::make_shared<const CrashdumpCallback>(std::move(callback)) : nullptr;
    std::lock_guard<std::mutex> lock(impl->mutex);
    std::swap(impl->crashdumpCallback, fresh);
    // The previous callback is released with `fresh`, after the lock.
}

void DeviceBase::removeCrashdumpCallback() {
    registerCrashdumpCallback({});
}

void DeviceBase::crashDevice() {
    auto device = impl->device();
    // Returns once the crash is recorded, which can be before hasCrashed() turns true, because the
    // device's thread sets that flag later.
    impl->crash(makeEmulatedCrashDump(*device, true));
}

std::shared_ptr<CrashDump> DeviceBase::getLastCollectedCrashDump() const {
    std::lock_guard<std::mutex> lock(impl->mutex);
    return impl->lastCollectedCrashDump;
}

DeviceState DeviceBase::getDeviceState() const {
    std::lock_guard<std::mutex> lock(impl->mutex);
    return impl->pipelineObservers.empty() ? DeviceState::RUNNING : impl->linkState;
}

// --- Pipelines --------------------------------------------------------------------------------

int DeviceBase::attachPipeline(std::function<void(DeviceState)> onStateChange) {
    auto observer = std::make_shared<const std::function<void(DeviceState)>>(std::move(onStateChange));
    std::lock_guard<std::mutex> lock(impl->mutex);
    // Identifiers only count up, so a late detachPipeline() with an old one cannot remove a newer
    // pipeline.
    const int id = impl->nextPipelineObserverId++;
    impl->pipelineObservers.emplace(id, std::move(observer));
    return id;
}

void DeviceBase::detachPipeline(int id) {
    // Declared before the lock so that it is destroyed after it: releasing the observer may run
    // code of the application that needs the same mutex. An unknown id is ignored.
    std::shared_ptr<const std::function<void(DeviceState)>> removed;
    std::lock_guard<std::mutex> lock(impl->mutex);
    auto it = impl->pipelineObservers.find(id);
    if(it == impl->pipelineObservers.end()) return;
    removed = std::move(it->second);
    impl->pipelineObservers.erase(it);
}

void DeviceBase::setPipelineRunning(bool running) {
    // A pipeline stopping after its device was lost has nothing to tell it.
    auto device = impl->deviceUnchecked();
    if(!device) return;
    device->withState([&](EmulatedDeviceState& state) {
        // Several pipelines can share the device, so it counts them: with two running, one stop
        // leaves 1 and the device still runs a pipeline. A stop without a matching start stays at
        // 0 instead of going to -1.
        state.runtime.pipelinesRunning = std::max(0, state.runtime.pipelinesRunning + (running ? 1 : -1));
        state.runtime.pipelineRunning = state.runtime.pipelinesRunning > 0;
    });
    impl->deviceLog(LogLevel::DEBUG, "system", running ? "Pipeline started" : "Pipeline stopped");
}

void DeviceBase::checkCanRunNode(const RunnableNode& node) {
    const DeviceInfo info = impl->info();
    const std::string nodeText = fmt::format("Node '{}' (id {})", node.runnableName(), node.runnableId());
    if(impl->isClosed()) {
        throw std::runtime_error(fmt::format("{} cannot run on device {}: the device is closed", nodeText, info.name));
    }
    if(!node.hasHostImplementation()) {
        throw std::runtime_error(fmt::format(
            "{} cannot run on device {}: emulated devices run only nodes that have a host implementation, and this node has none", nodeText, info.name));
    }
}

void DeviceBase::startNodes(const std::vector<std::shared_ptr<RunnableNode>>& nodes) {
    // All nodes are checked before any is started, so one unsuitable node makes the call fail
    // without leaving part of the pipeline running.
    for(const auto& node : nodes) checkCanRunNode(*node);
    {
        std::lock_guard<std::mutex> lock(impl->mutex);
        // Nodes of pipelines since dropped leave no entry behind.
        std::erase_if(impl->runningNodes, [](const std::weak_ptr<RunnableNode>& node) { return node.expired(); });
        // Listed before the first one starts, so that shutdown() can find and stop nodes that are
        // already running. The weak entries do not keep a node alive.
        for(const auto& node : nodes) impl->runningNodes.push_back(node);
    }
    impl->deviceLog(LogLevel::DEBUG, "system", fmt::format("Starting {} node(s)", nodes.size()));
    for(const auto& node : nodes) {
        // The node's thread holds the node until it ends.
        node->startRunning(node);
    }
}

std::shared_ptr<XLinkStream> DeviceBase::openStream(const std::string& name, XLinkStream::Direction direction, unsigned int capacity) {
    // The stream gets only a weak reference, so one that the application keeps does not hold the
    // device's state in memory. Transfers after the state is gone are simply not counted.
    std::weak_ptr<Impl> weakImpl = impl;
    auto stream = std::make_shared<XLinkStream>(name, direction, capacity, [weakImpl](std::int64_t written, std::int64_t read) {
        if(auto state = weakImpl.lock()) state->recordStreamTransfer(written, read);
    });
    std::lock_guard<std::mutex> lock(impl->mutex);
    // The check and the registration share one lock with shutdown(), which sets closed before it
    // takes the list. A new stream is therefore either refused here or closed by the shutdown.
    if(impl->isClosedLocked()) throwClosed(impl->requested);
    std::erase_if(impl->streams, [](const std::weak_ptr<XLinkStream>& old) { return old.expired(); });
    impl->streams.push_back(stream);
    return stream;
}

// --- Logging --------------------------------------------------------------------------------

void DeviceBase::setLogLevel(LogLevel level) {
    impl->device()->withState([&](EmulatedDeviceState& state) { state.runtime.logLevel = level; });
}

LogLevel DeviceBase::getLogLevel() {
    return impl->device()->withState([](const EmulatedDeviceState& state) { return state.runtime.logLevel; });
}

void DeviceBase::setLogOutputLevel(LogLevel level) {
    impl->outputLevel = level;
}

LogLevel DeviceBase::getLogOutputLevel() const {
    return impl->outputLevel.load();
}

LogLevel DeviceBase::getNodeLogLevel(std::int64_t id) {
    return impl->device()->withState([&](const EmulatedDeviceState& state) {
        auto it = state.runtime.nodeLogLevels.find(id);
        // A node without a level of its own follows the device's level, including later changes to
        // it.
        return it == state.runtime.nodeLogLevels.end() ? state.runtime.logLevel : it->second;
    });
}

void DeviceBase::setNodeLogLevel(std::int64_t id, LogLevel level) {
    impl->device()->withState([&](EmulatedDeviceState& state) { state.runtime.nodeLogLevels[id] = level; });
}

void DeviceBase::setSystemInformationLoggingRate(float rateHz) {
    // The rate is stored before the thread is woken; the other way round, it could plan its next
    // line with the old rate. The new period counts from the moment the thread handles the change.
    impl->device()->withState([&](EmulatedDeviceState& state) { state.runtime.systemInformationLoggingRateHz = rateHz; });
    impl->rateChanged();
}

float DeviceBase::getSystemInformationLoggingRate() {
    return impl->device()->withState([](const EmulatedDeviceState& state) { return state.runtime.systemInformationLoggingRateHz; });
}

int DeviceBase::addLogCallback(LogCallback callback) {
    // Refused here, where the caller can see the mistake; in deliver() an empty callback would
    // just be skipped.
    if(!callback) throw std::invalid_argument("Log callback is empty");
    auto holder = std::make_shared<const LogCallback>(std::move(callback));
    std::lock_guard<std::mutex> lock(impl->mutex);
    const int id = impl->nextLogCallbackId++;
    impl->logCallbacks.emplace(id, std::move(holder));
    return id;
}

// Returns false for an unknown or already removed id. A true result does not mean that the
// callback has finished: the device's thread may have copied it for a message that it is still
// delivering.
bool DeviceBase::removeLogCallback(int callbackId) {
    std::shared_ptr<const LogCallback> removed;
    std::lock_guard<std::mutex> lock(impl->mutex);
    auto it = impl->logCallbacks.find(callbackId);
    if(it == impl->logCallbacks.end()) return false;
    removed = std::move(it->second);
    impl->logCallbacks.erase(it);
    return true;
    // `removed` is released after the lock (destroyed in reverse order of declaration).
}

}  // namespace vnt
