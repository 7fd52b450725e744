// Members of the boot configuration: BoardConfig with its nested records,
// maps and GPIO enumerations, Device.Config, and Device.ReconnectionStatus.

#include <pybind11/stl.h>

#include "core/EnumHelpers.hpp"
#include "core/FieldBindings.hpp"
#include "core/SharedItemMapBinding.hpp"
#include "device/deviceunit/DeviceUnitTypes.hpp"

namespace vantrel {
namespace device_unit {

using GPIO = BoardConfig::GPIO;

// The three texts in this group are constexpr, so they are local to this source and another source
// of the same namespace can reuse the names. The compiler joins the adjacent literals into a
// single string: a docstring line ends where an escape says so, not where the source line ends,
// and a piece without one runs straight on into the next.
constexpr const char* SYSCTL_DOC =
    "Optional list of FreeBSD sysctl parameters to be set (system, network, etc.).\n"
    "For example: \"net.inet.tcp.delayed_ack=0\" (this one is also set by default)";
constexpr const char* EEPROM_DATA_DOC =
    "Override EEPROM data in memory before ZQV2 board and camera initialization. Does\n"
    "not write to the physical EEPROM.";
// The doubled newline leaves a blank line before the Warning heading, and the four spaces keep the
// last sentence inside that section. defineDeviceConfig attaches this text to a field of
// Device.Config, not to one of BoardConfig.
constexpr const char* DANGEROUS_IR_DOC =
    "DANGEROUS: Lift the shared power budget of the IR dot projector and flood illuminator on\n"
    "ZQV2 boards that enforce one (certain KX7731 ZELK-ToF variants among them). The limits on\n"
    "each emitter's current and duty cycle still apply. The flag neither switches the emitters\n"
    "on nor controls time-of-flight illumination. The override lasts until firmware reboot.\n"
    "A device or firmware without support for it fails to initialize.\n\n"
    "Warning:\n"
    "    Full dot and flood power can cause power instability and device crashes.";

}  // namespace device_unit

// Fills in classes and enumerations that t already holds, so the order of the groups below does
// not decide which types exist. Each record gets a constructor without arguments and then its
// fields, bound by pointer to member, while the camera, GPIO and UART maps go through
// defineSharedItemMap. defineBoardConfig then exposes the configuration members that use these
// types.
void defineBoardConfigParts(DeviceUnitTypes& t) {
    using namespace device_unit;
    t.boardCamera.def(py::init<>());
    defineFields(t.boardCamera,
                 Field{"name", &BoardConfig::Camera::name, ""},
                 Field{"sensorType", &BoardConfig::Camera::sensorType, ""},
                 Field{"orientation", &BoardConfig::Camera::orientation, ""});

    // The shared helper comes first and supplies the map binding common to all three maps. What
    // follows it, construction from a dict, is added for cameras alone.
    defineSharedItemMap(t.cameraMap, t.boardConfig);
    // From a dict: the first item of each socket wins; a key or value that
    // does not convert raises the cast error and no map is made.
    t.cameraMap.def(py::init([](const py::dict& cameras) {
        // Filling a local map means an exception halfway through the dict discards the items
        // already converted.
        BoardConfig::CameraMap map;
        for(auto item : cameras) {
            // The key is converted before the value is looked at, so an item with both a bad key
            // and None as its value fails on the key.
            const auto socket = item.first.cast<vnt::CameraBoardSocket>();
            // None is a reference cast error, which would only try the next
            // overload; it is a cast error like any other value here.
            if(item.second.is_none()) throw py::cast_error("Unable to cast Python instance of type NoneType to C++ type 'BoardConfig::Camera'");
            // Casting to a value copies the record, so later changes to the Python Camera do not
            // reach the map. The cast also comes before the duplicate check, so a value of the
            // wrong type raises even when its socket is already filled and the value would have
            // been dropped.
            auto camera = item.second.cast<BoardConfig::Camera>();
            // If the keys convert to sockets X, Y and X in that order, the first two items are
            // stored and the third is dropped. Without the contains test, insert_or_assign would
            // let the third replace the first.
            if(!map.contains(socket)) map.insert_or_assign(socket, camera);
        }
        return map;
    }));
    // Lets a bound function that takes a CameraMap accept a plain dict, by calling the constructor
    // above. On this path pybind11 clears an error raised by the constructor and treats the
    // argument as not matching, so the caller sees the TypeError for incompatible arguments
    // instead of the cast error that an explicit CameraMap(...) call gives. It relies on that
    // constructor being defined.
    py::implicitly_convertible<py::dict, BoardConfig::CameraMap>();

    t.boardImu.def(py::init<>());
    defineFields(t.boardImu,
                 Field{"bus", &BoardConfig::IMU::bus, ""},
                 Field{"interrupt", &BoardConfig::IMU::interrupt, ""},
                 Field{"wake", &BoardConfig::IMU::wake, ""},
                 Field{"csGpio", &BoardConfig::IMU::csGpio, ""},
                 Field{"boot", &BoardConfig::IMU::boot, ""},
                 Field{"reset", &BoardConfig::IMU::reset, ""});

    t.boardUsb.def(py::init<>());
    defineFields(t.boardUsb,
                 Field{"vid", &BoardConfig::USB::vid},
                 Field{"pid", &BoardConfig::USB::pid},
                 Field{"flashBootedVid", &BoardConfig::USB::flashBootedVid},
                 Field{"flashBootedPid", &BoardConfig::USB::flashBootedPid},
                 Field{"maxSpeed", &BoardConfig::USB::maxSpeed},
                 Field{"productName", &BoardConfig::USB::productName},
                 Field{"manufacturer", &BoardConfig::USB::manufacturer});

    t.boardNetwork.def(py::init<>());
    defineFields(t.boardNetwork,
                 Field{"mtu", &BoardConfig::Network::mtu},
                 Field{"xlinkTcpNoDelay", &BoardConfig::Network::xlinkTcpNoDelay},
                 Field{"forceEnable", &BoardConfig::Network::forceEnable});

    defineEnumMembers(t.gpioMode, {{"ALT_MODE_0", GPIO::ALT_MODE_0},
                                   {"ALT_MODE_1", GPIO::ALT_MODE_1},
                                   {"ALT_MODE_2", GPIO::ALT_MODE_2},
                                   {"ALT_MODE_3", GPIO::ALT_MODE_3},
                                   {"ALT_MODE_4", GPIO::ALT_MODE_4},
                                   {"ALT_MODE_5", GPIO::ALT_MODE_5},
                                   {"ALT_MODE_6", GPIO::ALT_MODE_6},
                                   {"DIRECT", GPIO::DIRECT}});
    // export_values copies the entries present at this moment into the scope that encloses the
    // enumeration, so it has to follow defineEnumMembers; an entry added later would be reachable
    // through the enumeration alone. An exported name replaces an attribute of the same name in
    // that scope, so new entries in the five GPIO enumerations need distinct names.
    t.gpioMode.export_values();
    defineEnumMembers(t.gpioDirection, {{"INPUT", GPIO::INPUT}, {"OUTPUT", GPIO::OUTPUT}});
    t.gpioDirection.export_values();
    defineEnumMembers(t.gpioLevel, {{"LOW", GPIO::LOW}, {"HIGH", GPIO::HIGH}});
    t.gpioLevel.export_values();
    defineEnumMembers(t.gpioPull, {{"NO_PULL", GPIO::NO_PULL},
                                   {"PULL_UP", GPIO::PULL_UP},
                                   {"PULL_DOWN", GPIO::PULL_DOWN},
                                   {"BUS_KEEPER", GPIO::BUS_KEEPER}});
    t.gpioPull.export_values();
    defineEnumMembers(t.gpioDrive, {{"MA_2", GPIO::MA_2}, {"MA_4", GPIO::MA_4}, {"MA_8", GPIO::MA_8}, {"MA_12", GPIO::MA_12}});
    t.gpioDrive.export_values();

    // Positional only: the records' constructors take no keyword names.
    t.boardGpio.def(py::init<>())
        .def(py::init<GPIO::Direction>())
        .def(py::init<GPIO::Direction, GPIO::Level>())
        .def(py::init<GPIO::Direction, GPIO::Level, GPIO::Pull>())
        .def(py::init<GPIO::Direction, GPIO::Mode>())
        .def(py::init<GPIO::Direction, GPIO::Mode, GPIO::Pull>());
    // pybind11 tries the six constructors above in order, and the type of the second argument
    // separates them: (OUTPUT, HIGH) matches the Direction and Level form, (INPUT, ALT_MODE_1) the
    // Direction and Mode form. No form takes both a level and a mode, and none takes drive,
    // schmitt or slewFast, so those are set through these fields after construction.
    defineFields(t.boardGpio,
                 Field{"mode", &GPIO::mode},
                 Field{"direction", &GPIO::direction},
                 Field{"level", &GPIO::level},
                 Field{"pull", &GPIO::pull},
                 Field{"drive", &GPIO::drive},
                 Field{"schmitt", &GPIO::schmitt},
                 Field{"slewFast", &GPIO::slewFast});
    // Unlike the camera map, this one gets no dict constructor or implicit conversion here; the
    // same holds for the UART map below.
    defineSharedItemMap(t.gpioMap, t.boardConfig);

    t.boardUart.def(py::init<>());
    defineFields(t.boardUart,
                 Field{"tmp", &BoardConfig::UART::tmp});
    defineSharedItemMap(t.uartMap, t.boardConfig);

    t.boardUvc.def(py::init<>())
        .def(py::init<std::uint16_t, std::uint16_t>());
    // The two-argument constructor takes 16-bit unsigned integers, so each argument must lie
    // between 0 and 65535; 70000 or -1 matches neither constructor and raises TypeError. The
    // camera name, frame type and enable flag are not among its arguments and are assigned here.
    defineFields(t.boardUvc,
                 Field{"cameraName", &BoardConfig::UVC::cameraName},
                 Field{"width", &BoardConfig::UVC::width},
                 Field{"height", &BoardConfig::UVC::height},
                 Field{"frameType", &BoardConfig::UVC::frameType},
                 Field{"enable", &BoardConfig::UVC::enable});
}

void defineReconnectionStatus(DeviceUnitTypes& t) {
    // There is no export_values call for this enumeration, so its entries are reached through the
    // enumeration itself.
    defineEnumMembers(t.reconnectionStatus, {{"RECONNECT_FAILED", DeviceBase::ReconnectionStatus::RECONNECT_FAILED},
                                             {"RECONNECTED", DeviceBase::ReconnectionStatus::RECONNECTED},
                                             {"RECONNECTING", DeviceBase::ReconnectionStatus::RECONNECTING}});
}

void defineBoardConfig(DeviceUnitTypes& t) {
    using namespace device_unit;
    // Records and maps read as views inside the configuration; optional records
    // and map entries as views that co-own their value, so no view outlives
    // what a later assignment, None or del destroys. Lists and dicts read as
    // new containers.
    auto& cls = t.boardConfig;
    cls.def(py::init<>());
    defineFields(cls,
                 Field{"camera", &BoardConfig::camera, ""},
                 Field{"imu", &BoardConfig::imu, ""});
    // Bound by hand because reading goes through sharedItemViews instead of returning the member
    // directly. The setter replaces the whole map: assigning a dict with key "a" over entries "a"
    // and "b" leaves just "a". pybind11 converts the complete dict before the setter body runs, so
    // a value that does not convert raises TypeError and leaves the old map untouched.
    cls.def_property(
        "defaultImuExtr", [](const BoardConfig& self) { return sharedItemViews(self.defaultImuExtr); },
        [](BoardConfig& self, const std::unordered_map<std::string, vnt::Extrinsics>& value) { self.defaultImuExtr = value; }, "");
    // Since a list is read as a new container, appending to the one obtained from sysctl changes
    // that copy alone; the configuration changes when the edited list is assigned back.
    defineFields(cls,
                 Field{"nonExclusiveMode", &BoardConfig::nonExclusiveMode, ""},
                 Field{"usb", &BoardConfig::usb, ""},
                 Field{"network", &BoardConfig::network, ""},
                 Field{"sysctl", &BoardConfig::sysctl, SYSCTL_DOC},
                 Field{"watchdogTimeoutMs", &BoardConfig::watchdogTimeoutMs, "Watchdog config"},
                 Field{"watchdogInitialDelayMs", &BoardConfig::watchdogInitialDelayMs, ""},
                 Field{"gpio", &BoardConfig::gpio, ""},
                 Field{"uart", &BoardConfig::uart, "UART instance map"},
                 Field{"pcieInternalClock", &BoardConfig::pcieInternalClock, "PCIe config"},
                 Field{"usb3PhyInternalClock", &BoardConfig::usb3PhyInternalClock, "USB3 phy config"},
                 Field{"mipi4LaneRgb", &BoardConfig::mipi4LaneRgb, "MIPI 4Lane RGB config"},
                 Field{"emmc", &BoardConfig::emmc, "eMMC config"},
                 Field{"eepromData", &BoardConfig::eepromData, EEPROM_DATA_DOC},
                 Field{"logPath", &BoardConfig::logPath, "log path"},
                 Field{"logSizeMax", &BoardConfig::logSizeMax, "Max log size"},
                 Field{"logVerbosity", &BoardConfig::logVerbosity, "log verbosity"},
                 Field{"logDevicePrints", &BoardConfig::logDevicePrints, "log device prints"},
                 Field{"uvc", &BoardConfig::uvc, ""});
}

// Binds Device.Config, the record that wraps a board configuration together with settings of its
// own. The local alias keeps the short name Config tied to DeviceBase::Config within this
// function.
void defineDeviceConfig(DeviceUnitTypes& t) {
    using namespace device_unit;
    using Config = DeviceBase::Config;
    t.config.def(py::init<>());
    // nonExclusiveMode here and the field of the same name in BoardConfig are separate members, so
    // setting one through Python does not change the other.
    defineFields(t.config,
                 Field{"version", &Config::version},
                 Field{"board", &Config::board},
                 Field{"nonExclusiveMode", &Config::nonExclusiveMode},
                 Field{"outputLogLevel", &Config::outputLogLevel},
                 Field{"logLevel", &Config::logLevel},
                 Field{"dangerousIrPowerOverride", &Config::dangerousIrPowerOverride, DANGEROUS_IR_DOC});
}

}  // namespace vantrel
