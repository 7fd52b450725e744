// Calibration and EEPROM operations of an open device.

#include <algorithm>
#include <cstdlib>
#include <string>

#include "device/DeviceImpl.hpp"
#include "vantrel/device/DeviceBase.hpp"

namespace vnt {
namespace {

// Unset, empty and "0" mean no; any other text means yes, even "false". The variable is read on
// each call, so a change takes effect at the next operation.
bool permitted(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0' && std::string(value) != "0";
}

void requireProtected(const char* action) {
    // Factory permission includes the protected one, but not the other way round.
    if(permitted(ALLOW_PROTECTED_FLASHING_ENV) || permitted(ALLOW_FACTORY_FLASHING_ENV)) return;
    throw EepromError(std::string(action) + " needs protected EEPROM permission (set " + ALLOW_PROTECTED_FLASHING_ENV + "=1)");
}

void requireFactory(const char* action) {
    // The protected permission alone is not enough here.
    if(permitted(ALLOW_FACTORY_FLASHING_ENV)) return;
    throw EepromError(std::string(action) + " needs factory-protected EEPROM permission (set " + ALLOW_FACTORY_FLASHING_ENV + "=1)");
}

void requireCbaEeprom(CameraBoardSocket socket) {
    // One socket alone has a camera board assembly EEPROM. A wrong socket raises EepromError, so
    // the tryFlash method reports it as false.
    if(socket != emulated::CBA_EEPROM_SOCKET) {
        throw EepromError("The camera board assembly at socket " + toString(socket) + " has no EEPROM");
    }
}

// The device refuses calibration of cameras it does not have.
void checkCameras(const EepromData& data, const char* action) {
    // Checks one direction: each socket in the data must have a camera, but a camera missing from
    // the data is fine, and data without cameras passes.
    const auto cameras = emulated::cameraFeatures();
    for(const auto& [socket, info] : data.cameraData) {
        const bool connected = std::any_of(cameras.begin(), cameras.end(), [&](const CameraFeatures& c) { return c.socket == socket; });
        if(!connected) throw EepromError(std::string(action) + " failed: the calibration names socket " + toString(socket) + ", where no camera is connected");
    }
}

// A raw EEPROM range: both bounds checked before any byte is touched.
void checkRange(std::size_t eepromSize, int size, int offset, const char* what) {
    // Negative values are tested first because the casts would turn -1 into a huge number. Two
    // non-negative ints cannot overflow the unsigned sum. For a 1000-byte EEPROM and offset 990, a
    // size of 10 passes and 11 is refused.
    if(size < 0 || offset < 0 || static_cast<std::size_t>(offset) + static_cast<std::size_t>(size) > eepromSize) {
        throw EepromError(std::string(what) + " of " + std::to_string(size) + " bytes at offset " + std::to_string(offset) + " is outside the "
                          + std::to_string(eepromSize) + "-byte EEPROM");
    }
}

void requireCcmEeprom(CameraBoardSocket socket) {
    if(socket != emulated::CCM_EEPROM_SOCKET) throw EepromError("The camera module at socket " + toString(socket) + " has no EEPROM");
}

}  // namespace

bool DeviceBase::isCalibrationAvailable() {
    // Asks for the calibration in use at run time, which can differ from the one flashed in the
    // User area.
    return impl->device()->withState([](const EmulatedDeviceState& state) { return state.runtime.calibration.has_value(); });
}

std::shared_ptr<CalibrationHandler> DeviceBase::tryGetCalibration() {
    // Each call builds a new handler from the state, and null means that no calibration is in use.
    return impl->device()->withState([](const EmulatedDeviceState& state) -> std::shared_ptr<CalibrationHandler> {
        if(!state.runtime.calibration) return nullptr;
        return std::make_shared<CalibrationHandler>(*state.runtime.calibration);
    });
}

CalibrationHandler DeviceBase::getCalibration() {
    // Fetches and tests in one step. Asking isCalibrationAvailable first would leave a gap in
    // which another caller could clear the calibration.
    auto calibration = tryGetCalibration();
    if(!calibration) throw EepromError("No calibration available on device " + getDeviceId());
    return *calibration;
}

CalibrationHandler DeviceBase::readCalibration() {
    // An empty User area goes unnoticed here and gives a default handler; readCalibration2 throws
    // instead.
    return readCalibrationOrDefault();
}

CalibrationHandler DeviceBase::readCalibration2() {
    // The optional is copied out of the state, so the move into the handler below leaves the
    // stored calibration intact.
    auto data = impl->device(32, 4096)->withState([](const EmulatedDeviceState& state) { return state.userCalibration; });
    if(!data) throw EepromError("No calibration flashed on device " + getDeviceId());
    return CalibrationHandler(std::move(*data));
}

CalibrationHandler DeviceBase::readCalibrationOrDefault() {
    auto data = impl->device(32, 4096)->withState([](const EmulatedDeviceState& state) { return state.userCalibration; });
    return data ? CalibrationHandler(std::move(*data)) : CalibrationHandler();
}

CalibrationHandler DeviceBase::readFactoryCalibration() {
    // The Factory area is kept apart from the User area, and flashCalibration does not change it.
    auto data = impl->device(32, 4096)->withState([](const EmulatedDeviceState& state) { return state.factoryCalibration; });
    if(!data) throw EepromError("No factory calibration flashed on device " + getDeviceId());
    return CalibrationHandler(std::move(*data));
}

CalibrationHandler DeviceBase::readFactoryCalibrationOrDefault() {
    auto data = impl->device(32, 4096)->withState([](const EmulatedDeviceState& state) { return state.factoryCalibration; });
    return data ? CalibrationHandler(std::move(*data)) : CalibrationHandler();
}

CBACalibrationHandler DeviceBase::readCBACalibration(CameraBoardSocket camSocket) {
    // Like readCalibration, this gives a default handler when nothing is flashed.
    return readCBACalibrationOrDefault(camSocket);
}

CBACalibrationHandler DeviceBase::readCBACalibration2(CameraBoardSocket camSocket) {
    auto device = impl->device(32, 2048);
    requireCbaEeprom(camSocket);
    auto data = device->withState([](const EmulatedDeviceState& state) { return state.cbaUserCalibration; });
    if(!data) throw EepromError("No calibration flashed on the camera board assembly at socket " + toString(camSocket));
    return CBACalibrationHandler(std::move(*data));
}

CBACalibrationHandler DeviceBase::readCBACalibrationOrDefault(CameraBoardSocket camSocket) {
    auto device = impl->device(32, 2048);
    // The default covers an empty area, not a wrong socket, which still throws.
    requireCbaEeprom(camSocket);
    auto data = device->withState([](const EmulatedDeviceState& state) { return state.cbaUserCalibration; });
    return data ? CBACalibrationHandler(std::move(*data)) : CBACalibrationHandler();
}

CBACalibrationHandler DeviceBase::readFactoryCBACalibration(CameraBoardSocket camSocket) {
    auto device = impl->device(32, 2048);
    requireCbaEeprom(camSocket);
    auto data = device->withState([](const EmulatedDeviceState& state) { return state.cbaFactoryCalibration; });
    if(!data) throw EepromError("No factory calibration flashed on the camera board assembly at socket " + toString(camSocket));
    return CBACalibrationHandler(std::move(*data));
}

CBACalibrationHandler DeviceBase::readFactoryCBACalibrationOrDefault(CameraBoardSocket camSocket) {
    auto device = impl->device(32, 2048);
    requireCbaEeprom(camSocket);
    auto data = device->withState([](const EmulatedDeviceState& state) { return state.cbaFactoryCalibration; });
    return data ? CBACalibrationHandler(std::move(*data)) : CBACalibrationHandler();
}

std::vector<std::uint8_t> DeviceBase::readCalibrationRaw() {
    // The bytes are built from the stored calibration on each call. An empty vector means nothing
    // is flashed, where readCalibration2 would throw.
    return impl->device(32, 4096)->withState([](const EmulatedDeviceState& state) {
        return state.userCalibration ? emulated::eepromImage(*state.userCalibration) : std::vector<std::uint8_t>();
    });
}

std::vector<std::uint8_t> DeviceBase::readFactoryCalibrationRaw() {
    // Nothing flashed gives an empty vector here too, unlike readFactoryCalibration, which throws.
    return impl->device(32, 4096)->withState([](const EmulatedDeviceState& state) {
        return state.factoryCalibration ? emulated::eepromImage(*state.factoryCalibration) : std::vector<std::uint8_t>();
    });
}

std::vector<std::uint8_t> DeviceBase::readCcmEepromRaw(CameraBoardSocket socket, int size, int offset) {
    // A negative size is refused further down in checkRange, once the EEPROM size is known, so it
    // counts as 0 until then.
    auto device = impl->device(32, std::max(size, 0));
    requireCcmEeprom(socket);
    return device->withState([&](const EmulatedDeviceState& state) {
        // Has to come before the iterators are formed. Offset 10 with size 4 then copies bytes 10
        // to 13.
        checkRange(state.ccmEeprom.size(), size, offset, "Read");
        return std::vector<std::uint8_t>(state.ccmEeprom.begin() + offset, state.ccmEeprom.begin() + offset + size);
    });
}

bool DeviceBase::isEepromAvailable() {
    impl->device();
    return true;
}

bool DeviceBase::isCBAEepromAvailable(CameraBoardSocket camSocket) {
    impl->device();
    // Gives false for a socket without an EEPROM, where the read and flash methods throw.
    return camSocket == emulated::CBA_EEPROM_SOCKET;
}

void DeviceBase::flashCalibration(CalibrationHandler calibrationDataHandler) {
    auto device = impl->device(4096, 32);
    auto data = calibrationDataHandler.getEepromData();
    // Done before the state is touched, so refused data leaves the User area as it was.
    checkCameras(data, "Flashing calibration");
    // What is stored is the result of throughEeprom, not the data itself, so later reads return
    // the calibration as it came through that step.
    device->withState([&](EmulatedDeviceState& state) { state.userCalibration = emulated::throughEeprom(data); });
    impl->deviceLog(LogLevel::INFO, "system", "Calibration flashed to the EEPROM User area");
}

bool DeviceBase::tryFlashCalibration(CalibrationHandler calibrationDataHandler) {
    // An EepromError alone becomes false; other exceptions still reach the caller. The reason is
    // lost, so call flashCalibration directly when it matters.
    try {
        flashCalibration(std::move(calibrationDataHandler));
        return true;
    } catch(const EepromError&) {
        return false;
    }
}

void DeviceBase::flashCBACalibration(CBACalibrationHandler calibrationDataHandler, CameraBoardSocket camSocket) {
    auto device = impl->device(2048, 32);
    requireCbaEeprom(camSocket);
    auto data = calibrationDataHandler.getEepromData();
    device->withState([&](EmulatedDeviceState& state) { state.cbaUserCalibration = emulated::throughEeprom(data); });
}

bool DeviceBase::tryFlashCBACalibration(CBACalibrationHandler calibrationDataHandler, CameraBoardSocket camSocket) {
    try {
        flashCBACalibration(std::move(calibrationDataHandler), camSocket);
        return true;
    } catch(const EepromError&) {
        return false;
    }
}

void DeviceBase::flashFactoryCalibration(CalibrationHandler calibrationHandler) {
    auto device = impl->device(4096, 32);
    // Permission comes before the data is examined, so without it this is the error reported,
    // whatever the calibration holds.
    requireFactory("Flashing factory calibration");
    auto data = calibrationHandler.getEepromData();
    checkCameras(data, "Flashing factory calibration");
    device->withState([&](EmulatedDeviceState& state) { state.factoryCalibration = emulated::throughEeprom(data); });
}

void DeviceBase::flashFactoryCBACalibration(CBACalibrationHandler calibrationHandler, CameraBoardSocket camSocket) {
    auto device = impl->device(2048, 32);
    // The socket is checked before the permission, so a wrong socket is reported as such even
    // without factory rights.
    requireCbaEeprom(camSocket);
    requireFactory("Flashing factory calibration of a camera board assembly");
    auto data = calibrationHandler.getEepromData();
    device->withState([&](EmulatedDeviceState& state) { state.cbaFactoryCalibration = emulated::throughEeprom(data); });
}

void DeviceBase::factoryResetCalibration() {
    auto device = impl->device();
    // The backup is tested and copied in one withState call. Throwing before the assignment leaves
    // the User area unchanged. The calibration in use at run time is not altered.
    device->withState([&](EmulatedDeviceState& state) {
        if(!state.factoryCalibration) throw EepromError("Factory reset unsuccessful: no factory calibration backup on device " + device->deviceId());
        state.userCalibration = state.factoryCalibration;
    });
}

void DeviceBase::factoryResetCBACalibration(CameraBoardSocket camSocket) {
    auto device = impl->device();
    requireCbaEeprom(camSocket);
    device->withState([&](EmulatedDeviceState& state) {
        if(!state.cbaFactoryCalibration) {
            throw EepromError("Factory reset unsuccessful: no factory calibration backup on the camera board assembly at socket " + toString(camSocket));
        }
        // A copy, so the factory backup stays available for another reset.
        state.cbaUserCalibration = state.cbaFactoryCalibration;
    });
}

void DeviceBase::flashEepromClear() {
    auto device = impl->device();
    requireProtected("Erasing the EEPROM User area");
    // Just the User area is emptied. The factory backup and the calibration in use at run time
    // remain, and factoryResetCalibration can fill the area again.
    device->withState([](EmulatedDeviceState& state) { state.userCalibration.reset(); });
}

void DeviceBase::flashCBAEepromClear(CameraBoardSocket camSocket) {
    auto device = impl->device();
    requireCbaEeprom(camSocket);
    requireProtected("Erasing the User area of a camera board assembly EEPROM");
    device->withState([](EmulatedDeviceState& state) { state.cbaUserCalibration.reset(); });
}

void DeviceBase::flashFactoryEepromClear() {
    auto device = impl->device();
    requireFactory("Erasing the EEPROM Factory area");
    // After this factoryResetCalibration has nothing to copy and throws until a factory
    // calibration is flashed again.
    device->withState([](EmulatedDeviceState& state) { state.factoryCalibration.reset(); });
}

void DeviceBase::flashFactoryCBAEepromClear(CameraBoardSocket camSocket) {
    auto device = impl->device();
    requireCbaEeprom(camSocket);
    requireFactory("Erasing the Factory area of a camera board assembly EEPROM");
    device->withState([](EmulatedDeviceState& state) { state.cbaFactoryCalibration.reset(); });
}

void DeviceBase::writeCcmEepromRaw(CameraBoardSocket socket, std::vector<std::uint8_t> data, int offset) {
    auto device = impl->device(static_cast<std::int64_t>(data.size()) + 32, 8);
    requireCcmEeprom(socket);
    requireFactory("Writing a camera module EEPROM");
    device->withState([&](EmulatedDeviceState& state) {
        // checkRange takes an int, and a plain cast of 3000000000 would come out negative. The
        // size is capped at 2147483647 instead, which still reads as too large.
        checkRange(state.ccmEeprom.size(), static_cast<int>(std::min<std::size_t>(data.size(), INT32_MAX)), offset, "Write");
        // std::copy overwrites in place and does not grow the vector, so the check above is what
        // keeps the write inside.
        std::copy(data.begin(), data.end(), state.ccmEeprom.begin() + offset);
    });
}

void DeviceBase::setCalibration(CalibrationHandler calibrationDataHandler) {
    // The optional is filled here in each case, so this overload does not fall back to the flashed
    // calibration.
    setCalibration(std::optional<EepromData>(calibrationDataHandler.getEepromData()));
}

void DeviceBase::setCalibration(std::optional<EepromData> eepromData) {
    auto device = impl->device(4096, 32);
    // An empty optional carries no cameras to check.
    if(eepromData) checkCameras(*eepromData, "Setting calibration");
    device->withState([&](EmulatedDeviceState& state) {
        // Without data the run-time calibration returns to the flashed one. If the User area is
        // empty too, none is in use afterwards. The EEPROM itself is not written.
        state.runtime.calibration = eepromData ? std::move(eepromData) : state.userCalibration;
    });
}

void DeviceBase::setMultiDeviceCalibration(std::optional<std::vector<MultiDeviceExtrinsics>> graph) {
    auto device = impl->device(1024, 32);
    device->withState([&](EmulatedDeviceState& state) {
        if(graph) {
            for(const auto& edge : *graph) {
                // Edges that start at another device are skipped, since this device cannot judge
                // their sockets.
                if(edge.fromDeviceId != device->deviceId()) continue;
                // Looks at the calibration in use at run time, so setCalibration has to come
                // first. With none in use, an edge starting at this device is refused.
                const bool known = state.runtime.calibration && state.runtime.calibration->cameraData.count(edge.fromSocket) != 0;
                if(!known) {
                    throw std::runtime_error("Multi-device calibration refused: device " + device->deviceId() + " has no calibrated camera at socket "
                                             + toString(edge.fromSocket));
                }
            }
        }
        // Reached after all edges have passed, so a refused graph leaves the former one in place.
        // An empty optional removes it.
        state.runtime.multiDeviceCalibration = std::move(graph);
    });
}

std::optional<std::vector<MultiDeviceExtrinsics>> DeviceBase::getMultiDeviceCalibration() {
    return impl->device()->withState([](const EmulatedDeviceState& state) { return state.runtime.multiDeviceCalibration; });
}

}  // namespace vnt
