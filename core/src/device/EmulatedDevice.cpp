/*
 * Emulates devices inside the process, from discovery through opening to release. The registry
 * reads the wanted number from the environment on each search, creates devices on demand and hands
 * out one session at a time per device. Opening and closing a session bump a generation counter,
 * which wakes searches sleeping in waitForChange. Locks nest in one direction: a session's or the
 * registry's mutex may be held while taking a device's, but never the registry's inside a
 * device's.
 */
#include "vantrel/device/EmulatedDevice.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string_view>

#include "vantrel/core/Logging.hpp"
#include "vantrel/device/XLinkConnection.hpp"
#include "vantrel/device/XLinkError.hpp"

namespace vnt {
namespace {

std::string emulatedDeviceId(int index) {
    char digits[16];
    // Zero-padded to ten digits, so index 7 ends in 0000000007; ten digits also hold the largest
    // 32-bit int.
    std::snprintf(digits, sizeof(digits), "%010d", index);
    return std::string(EMULATED_DEVICE_ID_PREFIX) + digits;
}

bool startsWith(const std::string& text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::string_view(text).substr(0, prefix.size()) == prefix;
}

// Warns once per distinct text, as searches read the variable on every look.
void warnOnce(const std::string& value, const std::string& message) {
    static std::mutex mutex;
    static std::set<std::string> warned;
    std::lock_guard<std::mutex> lock(mutex);
    if(warned.insert(value).second) logger()->warn("{}", message);
}

// The chip EMULATED_PLATFORM_ENV asks for; ZQV2 when unset or not understood.
XLinkPlatform_t emulatedPlatform() {
    const char* raw = std::getenv(EMULATED_PLATFORM_ENV);
    if(raw == nullptr || *raw == '\0') return X_LINK_MYRIAD_X;
    std::string value(raw);
    // Makes the match case-insensitive, so zqv3 works too. The unsigned char parameter matters:
    // toupper is undefined for negative char values.
    std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if(value == "ZQV2") return X_LINK_MYRIAD_X;
    if(value == "ZQV3") return X_LINK_ZQV3;
    if(value == "ZQV4") return X_LINK_ZQV4;
    warnOnce(value, std::string(EMULATED_PLATFORM_ENV) + "='" + raw + "' is not ZQV2, ZQV3 or ZQV4; emulated devices report ZQV2");
    return X_LINK_MYRIAD_X;
}

}  // namespace

// EmulatedDevice

EmulatedDevice::EmulatedDevice(int index)
    : index_(index), name_(std::string(EMULATED_DEVICE_NAME_PREFIX) + std::to_string(index)), deviceId_(emulatedDeviceId(index)) {
    resetToFactory();
}

// Replaces everything but the runtime part, which belongs to the current boot and is carried
// across. The runtime has to be moved out before the state is overwritten, or it would be lost.
void EmulatedDevice::resetToFactory() {
    std::lock_guard<std::mutex> lock(mutex_);
    auto runtime = std::move(state_.runtime);
    state_ = EmulatedDeviceState{};
    state_.runtime = std::move(runtime);
    // Shipped calibrated: the User area holds a copy of the factory calibration.
    state_.factoryCalibration = emulated::throughEeprom(emulated::factoryCalibration(name_));
    state_.userCalibration = state_.factoryCalibration;
    state_.cbaFactoryCalibration = emulated::throughEeprom(emulated::cbaFactoryCalibration(name_, emulated::CBA_EEPROM_SOCKET));
    state_.cbaUserCalibration = state_.cbaFactoryCalibration;
    // New memories rather than erased ones: whoever still holds the earlier pointer keeps the
    // earlier contents.
    state_.flash = std::make_shared<emulated::BootMemory>(emulated::FLASH_SIZE, "Emulated NOR flash, kept in memory for the process");
    state_.emmc = std::make_shared<emulated::BootMemory>(emulated::EMMC_SIZE, "Emulated eMMC, kept in memory for the process");
    state_.ccmEeprom.resize(emulated::CCM_EEPROM_SIZE);
    for(std::size_t i = 0; i < state_.ccmEeprom.size(); ++i) {
        // A repeatable pattern that differs between neighbouring devices: device 1 starts with 1,
        // 8, 15, and byte 37 wraps from 260 to 4.
        state_.ccmEeprom[i] = static_cast<std::uint8_t>((i * 7 + static_cast<std::size_t>(index_)) & 0xff);
    }
}

void EmulatedDevice::boot(const BootSettings& settings) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto& runtime = state_.runtime;
    // Starts from defaults so no setting of the previous boot leaks into this one. Flash, eMMC and
    // stored calibration lie outside the runtime part and survive. The speed limit below needs the
    // default speed to be in place already.
    runtime = EmulatedDeviceState::Runtime{};
    if(settings.logLevel) runtime.logLevel = *settings.logLevel;
    // The link runs at the device's own speed unless the host limits it.
    if(settings.maxUsbSpeed != UsbSpeed::UNKNOWN) runtime.usbSpeed = std::min(runtime.usbSpeed, settings.maxUsbSpeed);
    runtime.emmcEnabled = settings.emmc;
    // An override counts for this boot only; the stored user calibration is left as it was.
    runtime.calibration = settings.eepromOverride ? settings.eepromOverride : state_.userCalibration;
}

std::string EmulatedDevice::productName() {
    return "Emulated device (no hardware)";
}

DeviceInfo EmulatedDevice::getDeviceInfo() const {
    const XLinkPlatform_t platform = emulatedPlatform();  // may log: outside the device lock
    std::lock_guard<std::mutex> lock(mutex_);
    // Being open wins over the bootloader flag: an open device reports booted even when that flag
    // is set.
    const XLinkDeviceState_t state = open_ ? X_LINK_BOOTED : (state_.bootloader ? X_LINK_BOOTLOADER : X_LINK_UNBOOTED);
    return DeviceInfo(name_, deviceId_, state, X_LINK_USB_VSC, platform, X_LINK_SUCCESS);
}

bool EmulatedDevice::isOpen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return open_;
}

std::uint64_t EmulatedDevice::getBootCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return bootCount_;
}

// EmulatedDeviceSession

EmulatedDeviceSession::EmulatedDeviceSession(std::shared_ptr<EmulatedDevice> device) : device_(std::move(device)) {}

EmulatedDeviceSession::~EmulatedDeviceSession() {
    close();
}

void EmulatedDeviceSession::close() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Only the first call releases the device. Without this test, a late second close could
        // free a device that another session has opened since.
        if(closed_) return;
        closed_ = true;
        std::lock_guard<std::mutex> deviceLock(device_->mutex_);
        device_->open_ = false;
    }
    // Outside the device lock: the registry lock is never taken inside it.
    EmulatedDeviceRegistry::instance().notifyChange();
}

bool EmulatedDeviceSession::isClosed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return closed_;
}

// EmulatedDeviceRegistry

EmulatedDeviceRegistry& EmulatedDeviceRegistry::instance() {
    // Never destroyed: sessions may close from static destructors at exit.
    static EmulatedDeviceRegistry* registry = new EmulatedDeviceRegistry();
    return *registry;
}

// Blanks around the number and leading zeros are accepted: " 3 " gives 3 and "007" gives 7. An
// unset or blank variable gives 0 silently, while "-1" or "1 2" gives 0 with a warning.
int EmulatedDeviceRegistry::configuredCount() {
    const char* raw = std::getenv(EMULATED_DEVICES_ENV);
    if(raw == nullptr) return 0;
    const std::string value(raw);
    const auto first = value.find_first_not_of(" \t");
    if(first == std::string::npos) return 0;
    const auto last = value.find_last_not_of(" \t");
    const std::string text = value.substr(first, last - first + 1);

    const bool digitsOnly = std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if(!digitsOnly) {
        warnOnce(value,
                 std::string(EMULATED_DEVICES_ENV) + "='" + value + "' is not a positive integer; no emulated devices are offered");
        return 0;
    }
    // Compare as text first, so huge values cannot overflow.
    const std::string trimmed = text.substr(std::min(text.find_first_not_of('0'), text.size()));
    // More than three digits left means over the limit, which holds only while the limit is below
    // 1000. Text made of zeros alone is empty here, and stoi would throw on that.
    if(trimmed.size() > 3 || std::stoi(trimmed.empty() ? "0" : trimmed) > MAX_EMULATED_DEVICES) {
        warnOnce(value,
                 std::string(EMULATED_DEVICES_ENV) + "='" + value + "' is more than " + std::to_string(MAX_EMULATED_DEVICES)
                     + "; offering " + std::to_string(MAX_EMULATED_DEVICES) + " emulated devices");
        return MAX_EMULATED_DEVICES;
    }
    return trimmed.empty() ? 0 : std::stoi(trimmed);
}

// Looks at the prefixes only, so it is also true for a device number that is not currently
// offered.
bool EmulatedDeviceRegistry::isEmulatedDescription(const DeviceInfo& info) {
    return startsWith(info.deviceId, EMULATED_DEVICE_ID_PREFIX) || startsWith(info.name, EMULATED_DEVICE_NAME_PREFIX);
}

std::vector<std::shared_ptr<EmulatedDevice>> EmulatedDeviceRegistry::devices() {
    const int count = configuredCount();
    std::lock_guard<std::mutex> lock(mutex_);
    // The list only grows. Lowering the configured count hides the later devices, and raising it
    // again brings back the same objects with their state. Slot 0 holds device 1.
    while(static_cast<int>(devices_.size()) < count) {
        devices_.push_back(std::shared_ptr<EmulatedDevice>(new EmulatedDevice(static_cast<int>(devices_.size()) + 1)));
    }
    return {devices_.begin(), devices_.begin() + count};
}

std::shared_ptr<EmulatedDevice> EmulatedDeviceRegistry::find(const DeviceInfo& info) {
    // An empty field matches any device below, so a description with both fields empty would pick
    // the first one.
    if(info.deviceId.empty() && info.name.empty()) return nullptr;
    for(auto& device : devices()) {
        if(!info.deviceId.empty() && info.deviceId != device->deviceId()) continue;
        if(!info.name.empty() && info.name != device->name()) continue;
        return device;
    }
    return nullptr;
}

std::unique_ptr<EmulatedDeviceSession> EmulatedDeviceRegistry::open(const std::shared_ptr<EmulatedDevice>& device) {
    // Made closed, and only marked open once the device is ours: a failed open
    // must not release the device that another session holds.
    std::unique_ptr<EmulatedDeviceSession> session(new EmulatedDeviceSession(device));
    {
        std::lock_guard<std::mutex> lock(device->mutex_);
        // Test and marking happen under one lock, so of two threads opening the same device just
        // one succeeds.
        if(device->open_) {
            // Built by hand because getDeviceInfo() would lock the device mutex again, and
            // std::mutex is not recursive.
            const DeviceInfo described(device->name(), device->deviceId(), X_LINK_BOOTED, X_LINK_USB_VSC, X_LINK_MYRIAD_X, X_LINK_SUCCESS);
            throw XLinkError(X_LINK_DEVICE_ALREADY_IN_USE, "", "Emulated device " + describeDevice(described) + " is already in use");
        }
        device->open_ = true;
        ++device->bootCount_;
        // Needs no session lock, as no other thread can know the session yet. From here on its
        // destructor releases the device.
        session->closed_ = false;
    }
    notifyChange();
    return session;
}

std::uint64_t EmulatedDeviceRegistry::changeCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return generation_;
}

void EmulatedDeviceRegistry::waitForChange(std::uint64_t seen, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Compares with the count taken before the look, so a change that came between look and wait
    // returns at once instead of being slept through. Spurious wake-ups go back to waiting.
    changed_.wait_for(lock, timeout, [&] { return generation_ != seen; });
}

void EmulatedDeviceRegistry::notifyChange() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Changed under the mutex, so a waiter cannot miss it between testing the condition and
        // falling asleep.
        ++generation_;
    }
    changed_.notify_all();
}

}  // namespace vnt
