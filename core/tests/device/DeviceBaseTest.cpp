/*
 * Opens, configures, crashes and recalibrates devices that exist just in the process, so no
 * hardware is needed. The fixture sets the environment that supplies two emulated devices, and the
 * test bodies then open one by search or by the first device's id. Logs, crash dumps and
 * reconnection statuses arrive through callbacks, so the tests guard shared locals and wait with a
 * time limit instead of assuming immediate delivery. Device state such as a crash dump outlives a
 * handle, and several tests close a handle and reopen the same id to check what was kept or reset.
 */
#include <gtest/gtest.h>

#include "ParallelSafe.hpp"
#include "TestSupport.hpp"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "vantrel/device/Device.hpp"
#include "vantrel/device/DeviceDiscovery.hpp"
#include "vantrel/device/EmulatedDevice.hpp"
#include "vantrel/device/XLinkError.hpp"

namespace {

using vnt::testing::ScopedEnv;
using vnt::testing::waitUntil;

using namespace std::chrono_literals;
using vnt::DeviceBase;
using vnt::LogLevel;

// The two ScopedEnv members are constructed before a test body runs and destroyed after its locals
// are gone, so they outlive the devices opened inside the body. Two devices are needed because the
// opening test holds one while a search finds the other.
class OpenEmulatedDevice : public ::testing::Test {
   protected:
    ScopedEnv emulated{vnt::EMULATED_DEVICES_ENV, "2"};
    ScopedEnv timeout{vnt::SEARCH_TIMEOUT_ENV, "200"};

    // Names the same device that a search picks first, so tests can mix searching and opening by
    // description and still mean one device.
    static vnt::DeviceInfo first() {
        return vnt::DeviceInfo("EMULATED-0000000001");
    }
};

// Uses a plain TEST because the fixture would configure emulated devices. The two ways of opening
// fail differently: searching reports that nothing was found, while a given description gets as
// far as the transport.
TEST(NoOpenEmulatedDevice, OpeningAnythingFailsWithTheSearchOrTransportError) {
    ScopedEnv emulated(vnt::EMULATED_DEVICES_ENV, std::nullopt);
    ScopedEnv timeout(vnt::SEARCH_TIMEOUT_ENV, "50");
    try {
        vnt::Device device;
        // FAIL() records the failure and returns from the test, so the catch below cannot mistake
        // an unexpected success for the expected error.
        FAIL() << "opened a device";
    } catch(const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No available devices");
    }
    try {
        vnt::Device device(vnt::DeviceInfo("192.168.1.44"));
        FAIL() << "opened a device";
    } catch(const vnt::XLinkError& e) {
        EXPECT_NE(std::string(e.what()).find("no device transport"), std::string::npos) << e.what();
    }
}

TEST_F(OpenEmulatedDevice, OpensSearchingAndByDescriptionClosesAndReopens) {
    auto device = std::make_unique<vnt::Device>();
    EXPECT_FALSE(device->isClosed());
    EXPECT_EQ(device->getDeviceId(), "EMULATED-0000000001");
    EXPECT_EQ(device->getDeviceInfo().state, X_LINK_BOOTED);
    // The second emulated device is the one left for the next search.
    vnt::DeviceBase second;
    EXPECT_EQ(second.getDeviceId(), "EMULATED-0000000002");
    // The braces matter: with parentheses, the statement vnt::Device(first()); would declare a
    // function named first and construct nothing, so nothing could throw.
    EXPECT_THROW(vnt::Device{first()}, vnt::XLinkError);  // in use

    device->close();
    device->close();  // idempotent
    EXPECT_TRUE(device->isClosed());
    // A closed handle refuses queries with an exception and does not answer with the last known
    // value.
    EXPECT_THROW(device->getUsbSpeed(), std::runtime_error);
    // The closed handle still exists here, so it is close() that frees the device for others, not
    // the destructor.
    vnt::Device reopened(first());
    EXPECT_FALSE(reopened.isClosed());
}

TEST_F(OpenEmulatedDevice, BootSettingsReachTheDevice) {
    DeviceBase::Config config;
    config.logLevel = LogLevel::DEBUG;
    config.outputLogLevel = LogLevel::ERR;
    // This flag decides whether storage is reported: with it the size exceeds 2 GiB, and the later
    // boot without it reports 0.
    config.board.emmc = true;
    config.board.usb.maxSpeed = vnt::UsbSpeed::HIGH;
    vnt::Device device(config, first());
    EXPECT_EQ(device.getLogLevel(), LogLevel::DEBUG);
    EXPECT_EQ(device.getLogOutputLevel(), LogLevel::ERR);
    EXPECT_EQ(device.getUsbSpeed(), vnt::UsbSpeed::HIGH);
    // 1LL << 31 is 2147483648; the LL suffix is needed because that value does not fit a 32-bit
    // int.
    EXPECT_GT(device.getEmmcMemorySize(), 1LL << 31);
    // Needed before the next open, since a device that is still held cannot be opened a second
    // time.
    device.close();

    // A reboot resets what the boot configured.
    vnt::Device plain(first(), vnt::UsbSpeed::FULL);
    EXPECT_EQ(plain.getLogLevel(), LogLevel::WARN);
    EXPECT_EQ(plain.getUsbSpeed(), vnt::UsbSpeed::FULL);
    EXPECT_EQ(plain.getEmmcMemorySize(), 0);
}

TEST_F(OpenEmulatedDevice, FirmwareFileMustExistAndHoldSomething) {
    const vnt::testing::TempFolder dir;
    const auto empty = dir / "empty.mvcmd";
    // Constructing the stream creates the file and closing it at once leaves zero bytes, so the
    // path exists and the rejection below is about the missing content.
    std::ofstream(empty).close();
    EXPECT_THROW(vnt::Device(first(), empty), std::invalid_argument);
    const auto image = dir / "firmware.mvcmd";
    {
        // The embedded binary serves as a firmware image that is known to be accepted. The
        // enclosing scope destroys the stream, which flushes the bytes to disk before the device
        // reads the file.
        const auto bytes = DeviceBase::getEmbeddedDeviceBinary(false);
        std::ofstream file(image, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    vnt::Device device(first(), image);
    EXPECT_FALSE(device.isClosed());
}

TEST_F(OpenEmulatedDevice, LogCallbacksReceiveMessagesAtTheDeviceLevelOnTheirOwnThread) {
    vnt::Device device(first());
    std::mutex mutex;
    std::condition_variable cv;
    std::vector<vnt::LogMessage> received;
    std::thread::id callbackThread;
    // Runs on another thread than the test, so each access to the captured locals takes the mutex.
    // The returned id is what removeLogCallback() needs later.
    const int id = device.addLogCallback([&](vnt::LogMessage message) {
        std::lock_guard<std::mutex> lock(mutex);
        callbackThread = std::this_thread::get_id();
        received.push_back(std::move(message));
        cv.notify_all();
    });
    // Output is OFF while the device level is INFO, so the messages that still arrive show that
    // callbacks follow the device level and not the output level.
    device.setLogOutputLevel(LogLevel::OFF);
    device.setLogLevel(LogLevel::INFO);
    device.setSystemInformationLoggingRate(50.0f);
    // An ASSERT, because received[0] is read below and must exist. The lock is taken again
    // afterwards since the callback may still be appending.
    ASSERT_TRUE(waitUntil(mutex, cv, [&] { return received.size() >= 2; }));
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_NE(callbackThread, std::this_thread::get_id());
        EXPECT_EQ(received[0].level, LogLevel::INFO);
        EXPECT_EQ(received[0].nodeIdName, "system");
        EXPECT_NE(received[0].payload.find("Memory Usage - DDR"), std::string::npos);
    }

    // Above the messages' level nothing is delivered.
    device.setLogLevel(LogLevel::WARN);
    // Two pauses are needed. The first lets messages already on their way arrive before the list
    // is cleared; the second is the window in which nothing new may appear.
    std::this_thread::sleep_for(100ms);
    {
        std::lock_guard<std::mutex> lock(mutex);
        received.clear();
    }
    std::this_thread::sleep_for(200ms);
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_TRUE(received.empty());
    }
    // Removing the same id twice tells the cases apart: true while it was registered, false once
    // it is gone.
    EXPECT_TRUE(device.removeLogCallback(id));
    EXPECT_FALSE(device.removeLogCallback(id));
}

TEST_F(OpenEmulatedDevice, AThrowingCallbackIsContainedAndLaterCallbacksRun) {
    vnt::Device device(first());
    // Atomic because the callback thread increments it while the test thread polls it.
    std::atomic<int> calls{0};
    device.addLogCallback([&](vnt::LogMessage) {
        // Counts before throwing, so a failed call is still counted. Reaching 3 means that the
        // exceptions from the first two calls did not end delivery.
        ++calls;
        throw std::runtime_error("callback failed on purpose");
    });
    device.setLogOutputLevel(LogLevel::OFF);
    device.setLogLevel(LogLevel::INFO);
    device.setSystemInformationLoggingRate(100.0f);
    // The loop ends on success or after 5 seconds, so a stalled delivery fails the check below and
    // does not hang the run.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while(calls < 3 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
    EXPECT_GE(calls.load(), 3);
    EXPECT_FALSE(device.isClosed());
}

TEST_F(OpenEmulatedDevice, CloseFromInsideACallbackDoesNotWaitForItself) {
    auto device = std::make_shared<vnt::Device>(first());
    std::mutex mutex;
    std::condition_variable cv;
    bool closed = false;
    // The capture is weak because the device holds this callback: a shared_ptr in it would make
    // the device keep itself alive.
    device->addLogCallback([&, weak = std::weak_ptr<vnt::Device>(device)](vnt::LogMessage) {
        // close() runs on the thread that delivers callbacks, so waiting for that thread to finish
        // would deadlock. The flag is set after close() returns, and the test's wait therefore
        // succeeds just when it did return.
        if(auto self = weak.lock()) self->close();
        std::lock_guard<std::mutex> lock(mutex);
        closed = true;
        cv.notify_all();
    });
    device->setLogOutputLevel(LogLevel::OFF);
    device->setLogLevel(LogLevel::INFO);
    device->setSystemInformationLoggingRate(100.0f);
    ASSERT_TRUE(waitUntil(mutex, cv, [&] { return closed; }));
    EXPECT_TRUE(device->isClosed());
}

TEST_F(OpenEmulatedDevice, CrashDeliversTheDumpThenReconnects) {
    vnt::Device device(first());
    std::mutex mutex;
    std::condition_variable cv;
    std::vector<DeviceBase::ReconnectionStatus> statuses;
    std::shared_ptr<vnt::CrashDump> delivered;
    device.registerCrashdumpCallback([&](std::shared_ptr<vnt::CrashDump> dump) {
        // Edits the shared object itself. The later getLastCollectedCrashDump() check finds the
        // same note, so the device keeps the dump it handed out and not a separate earlier copy.
        dump->setExtra({{"note", "seen by the callback"}});
        std::lock_guard<std::mutex> lock(mutex);
        delivered = dump;
        cv.notify_all();
    });
    // Two attempts are allowed, but the first success ends the sequence: one RECONNECTING followed
    // by RECONNECTED.
    device.setMaxReconnectionAttempts(2, [&](DeviceBase::ReconnectionStatus status) {
        std::lock_guard<std::mutex> lock(mutex);
        statuses.push_back(status);
        cv.notify_all();
    });
    device.crashDevice();
    // Waits for the statuses and not for the dump, so the checks below also require that the dump
    // was delivered before the device reported being back.
    ASSERT_TRUE(waitUntil(mutex, cv, [&] { return statuses.size() >= 2; }));
    EXPECT_EQ(statuses[0], DeviceBase::ReconnectionStatus::RECONNECTING);
    EXPECT_EQ(statuses[1], DeviceBase::ReconnectionStatus::RECONNECTED);
    ASSERT_TRUE(delivered);
    EXPECT_EQ(delivered->getPlatform(), vnt::Platform::ZQV2);
    EXPECT_EQ(delivered->deviceId, "EMULATED-0000000001");
    EXPECT_EQ(device.getLastCollectedCrashDump()->getExtra()["note"], "seen by the callback");

    EXPECT_FALSE(device.isClosed());
    EXPECT_FALSE(device.hasCrashed());
    // Delivering the dump to the callback does not remove it from the device. Calling
    // getCrashDump() without an argument does, as the last check shows.
    EXPECT_TRUE(device.hasCrashDump());
    auto fetched = device.getCrashDump();
    // The dump comes back through its base type, so the cast is asserted before the platform's own
    // report fields are read.
    auto* report = dynamic_cast<vnt::CrashDumpZQV2*>(fetched.get());
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->crashReports.crashReports.at(0).errorSource, "EMULATED_CRASH");
    EXPECT_FALSE(device.hasCrashDump());
}

TEST_F(OpenEmulatedDevice, CrashWithoutReconnectionClosesAndTheDumpStaysOnTheDevice) {
    auto device = std::make_unique<vnt::Device>(first());
    // With zero attempts a crash ends in a closed handle. hasCrashed() then stays true, unlike
    // after a successful reconnection.
    device->setMaxReconnectionAttempts(0);
    device->crashDevice();
    // Closing happens in the background after the crash, so it is polled with a deadline.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while(!device->isClosed() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(device->isClosed());
    EXPECT_TRUE(device->hasCrashed());
    device.reset();
    vnt::Device again(first());
    EXPECT_TRUE(again.hasCrashDump());
    // Passing false reads the dump without clearing it, so it is still there for the next caller.
    EXPECT_TRUE(again.getCrashDump(false) != nullptr);
    EXPECT_TRUE(again.hasCrashDump());
}

TEST_F(OpenEmulatedDevice, CalibrationStoresBehaveLikeAnEeprom) {
    // Clears both overrides so that a setting in the developer's own environment cannot permit the
    // flashing that must throw below.
    ScopedEnv noProtected(vnt::ALLOW_PROTECTED_FLASHING_ENV, std::nullopt);
    ScopedEnv noFactory(vnt::ALLOW_FACTORY_FLASHING_ENV, std::nullopt);
    vnt::Device device(first());
    EXPECT_TRUE(device.isCalibrationAvailable());
    const auto factory = device.readFactoryCalibration().getEepromData();
    EXPECT_EQ(factory.cameraData.size(), 5u);
    EXPECT_EQ(device.readCalibration2().getEepromData().deviceName, "emulated-1");
    EXPECT_THROW(device.flashEepromClear(), vnt::EepromError);

    // Just the board revision differs, so it tells which store a later read came from: R9 from the
    // user calibration, the factory value from the runtime one.
    auto changed = factory;
    changed.boardRev = "R9";
    device.flashCalibration(vnt::CalibrationHandler(changed));
    EXPECT_EQ(device.readCalibration().getEepromData().boardRev, "R9");
    // The runtime calibration is not the EEPROM.
    EXPECT_EQ(device.getCalibration().getEepromData().boardRev, factory.boardRev);

    // An entry for CAM_F makes the calibration unacceptable, and the try variant reports that by
    // returning false instead of throwing.
    auto foreign = factory;
    foreign.cameraData[vnt::CameraBoardSocket::CAM_F] = {};
    EXPECT_FALSE(device.tryFlashCalibration(vnt::CalibrationHandler(foreign)));

    {
        // The device is already open here, so the permission is looked up when flashing and not
        // fixed at opening time.
        ScopedEnv allowed(vnt::ALLOW_PROTECTED_FLASHING_ENV, "1");
        device.flashEepromClear();
    }
    // After clearing, the readers differ: readCalibration2() throws, while readCalibration() and
    // the raw read return empty data.
    EXPECT_THROW(device.readCalibration2(), vnt::EepromError);
    EXPECT_TRUE(device.readCalibrationRaw().empty());
    EXPECT_TRUE(device.readCalibration().getEepromData().cameraData.empty());
    // Copies the factory data back, so the revision is the factory one again and not the R9
    // flashed before the clear.
    device.factoryResetCalibration();
    EXPECT_EQ(device.readCalibration2().getEepromData().boardRev, factory.boardRev);

    device.setCalibration(std::optional<vnt::EepromData>());
    EXPECT_EQ(device.getAvailableStereoPairs().size(), 3u);
    // Without CAM_A one of the three pairs is left, and its left camera is CAM_B. Pairs therefore
    // follow the runtime calibration.
    auto onlyStereo = factory;
    onlyStereo.cameraData.erase(vnt::CameraBoardSocket::CAM_A);
    device.setCalibration(vnt::CalibrationHandler(onlyStereo));
    ASSERT_EQ(device.getAvailableStereoPairs().size(), 1u);
    EXPECT_EQ(device.getAvailableStereoPairs()[0].left, vnt::CameraBoardSocket::CAM_B);

    EXPECT_EQ(device.readCcmEepromRaw(vnt::CameraBoardSocket::CAM_A, 4, 2).size(), 4u);
    // The arguments are size, then offset. Four bytes from offset 254 would end at 258, past the
    // end of the memory, so the read throws and is not shortened.
    EXPECT_THROW(device.readCcmEepromRaw(vnt::CameraBoardSocket::CAM_A, 4, 254), vnt::EepromError);
    EXPECT_THROW(device.writeCcmEepromRaw(vnt::CameraBoardSocket::CAM_A, {1, 2}), vnt::EepromError);
}

TEST_F(OpenEmulatedDevice, HealthCheckRunsEveryStepAndStopsWhenCancelled) {
    vnt::HealthCheckConfig config;
    // Keeps the power supply step short, as this first run goes through to the end.
    config.powerSupplyCheckDuration = 100ms;
    auto metrics = DeviceBase::performHealthCheck(first(), config);
    EXPECT_EQ(metrics.usbGeneration, vnt::UsbGeneration::USB_3_0);
    EXPECT_GT(metrics.bandwidthMbps, 0.0f);
    EXPECT_EQ(metrics.cameraFunctionality, vnt::HealthCheckResult::PASS);
    EXPECT_EQ(metrics.powerSupplyFunctionality, vnt::HealthCheckResult::PASS);
    EXPECT_TRUE(metrics.issues.empty()) << metrics.toString();

    config.powerSupplyCheckDuration = 60s;
    int calls = 0;
    const auto start = std::chrono::steady_clock::now();
    // The callback returns false five times and true from the sixth call on. Ending within 10
    // seconds although the power step would take 60 shows that it is consulted during the run.
    metrics = DeviceBase::performHealthCheck(first(), config, [&] { return ++calls > 5; });
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    EXPECT_EQ(metrics.powerSupplyFunctionality, vnt::HealthCheckResult::NOT_RUN);

    vnt::Device held(first());
    // An occupied or unreachable device gives a report with one issue, not an exception. No cancel
    // callback is passed, so these runs must stop before the 60-second power step.
    metrics = DeviceBase::performHealthCheck(first(), config);
    EXPECT_TRUE(metrics.deviceInUse);
    ASSERT_EQ(metrics.issues.size(), 1u);
    EXPECT_EQ(metrics.issues[0].stage, vnt::HealthCheckIssueStage::DeviceAvailability);

    metrics = DeviceBase::performHealthCheck(vnt::DeviceInfo("10.0.0.7"), config);
    ASSERT_EQ(metrics.issues.size(), 1u);
    EXPECT_EQ(metrics.issues[0].stage, vnt::HealthCheckIssueStage::Connection);
}

TEST_F(OpenEmulatedDevice, QueriesAreSelfConsistent) {
    vnt::Device device(first());
    const auto ddr = device.getDdrMemoryUsage();
    EXPECT_EQ(ddr.used + ddr.remaining, ddr.total);
    const auto t = device.getChipTemperature();
    EXPECT_FLOAT_EQ(t.average, (t.css + t.mss + t.upa + t.dss) / 4.0f);
    // The result is dropped on purpose: this call starts a new measuring interval. The next one
    // covers the 50 ms sleep, and 45 leaves room for rounding.
    device.getLeonCssCpuUsage();
    std::this_thread::sleep_for(50ms);
    EXPECT_GE(device.getLeonCssCpuUsage().msTime, 45);
    EXPECT_EQ(device.getConnectedCameras().size(), 5u);
    EXPECT_EQ(device.getConnectedCameras(vnt::CameraSensorType::MONO).size(), 2u);
    EXPECT_EQ(device.getConnectedCameras(vnt::CameraSensorType::TOF).size(), 1u);
    EXPECT_EQ(device.getCameraSensorNames().at(vnt::CameraBoardSocket::CAM_B), "EMULATED-MONO");
    EXPECT_EQ(device.getPlatform(), vnt::Platform::ZQV2);
    EXPECT_EQ(device.getProductName(), "Emulated device");
    EXPECT_GT(device.getProfilingData().numBytesWritten, 0);

    EXPECT_TRUE(device.startIMUFirmwareUpdate());
    EXPECT_FALSE(std::get<0>(device.getIMUFirmwareUpdateStatus()));
    // The status depends on elapsed time, so the extra 50 ms makes sure that the update has passed
    // its end before it must read 100 percent.
    std::this_thread::sleep_for(vnt::emulated::IMU_UPDATE_DURATION + 50ms);
    EXPECT_EQ(device.getIMUFirmwareUpdateStatus(), std::make_tuple(true, 100.0f));
    EXPECT_EQ(device.getIMUFirmwareVersion(), device.getEmbeddedIMUFirmwareVersion());

    // The minimum of 0.8 lies above the maximum of 0.2, so the pair is refused with a message and
    // no exception.
    auto [ok, message] = device.setExternalStrobeRelativeLimits(0.8f, 0.2f);
    EXPECT_FALSE(ok);
    EXPECT_NE(message.find("min"), std::string::npos);
    EXPECT_EQ(device.setExternalFrameSyncRole(vnt::ExternalFrameSyncRole::AUTO_DETECT), std::make_tuple(true, std::string()));
    // The getter reports the role that detection settled on, not the AUTO_DETECT that was
    // requested.
    EXPECT_EQ(device.getExternalFrameSyncRole(), vnt::ExternalFrameSyncRole::MASTER);
}

}  // namespace
