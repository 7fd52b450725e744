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

constexpr const char* SYSCTL_DOC =
    "Optional list of FreeBSD sysctl parameters to be set (system, network, etc.).\n"
    "For example: \"net.inet.tcp.delayed_ack=0\" (this one is also set by default)";
constexpr const char* EEPROM_DATA_DOC =
    "Override EEPROM data in memory before ZQV2 board and camera initialization. Does\n"
    "not write to the physical EEPROM.";
constexpr const char* DANGEROUS_IR_DOC =
    "DANGEROUS: Lift the shared power budget of the IR dot projector and flood illuminator on\n"
    "ZQV2 boards that enforce one (certain KX7731 ZELK-ToF variants among them). The limits on\n"
    "each emitter's current and duty cycle still apply. The flag neither switches the emitters\n"
    "on nor controls time-of-flight illumination. The override lasts until firmware reboot.\n"
    "A device or firmware without support for it fails to initialize.\n\n"
    "Warning:\n"
    "    Full dot and flood power can cause power instability and device crashes.";

}  // namespace device_unit

void defineBoardConfigParts(DeviceUnitTypes& t) {
    using namespace device_unit;
    t.boardCamera.def(py::init<>())
        .def_readwrite("name", &BoardConfig::Camera::name, "")
        .def_readwrite("sensorType", &BoardConfig::Camera::sensorType, "")
        .def_readwrite("orientation", &BoardConfig::Camera::orientation, "");

    defineSharedItemMap(t.cameraMap, t.boardConfig);
    // From a dict: the first item of each socket wins; a key or value that
    // does not convert raises the cast error and no map is made.
    t.cameraMap.def(py::init([](const py::dict& cameras) {
        BoardConfig::CameraMap map;
        for(auto item : cameras) {
            const auto socket = item.first.cast<vnt::CameraBoardSocket>();
            // None is a reference cast error, which would only try the next
            // overload; it is a cast error like any other value here.
            if(item.second.is_none()) throw py::cast_error("Unable to cast Python instance of type NoneType to C++ type 'BoardConfig::Camera'");
            auto camera = item.second.cast<BoardConfig::Camera>();
            if(!map.contains(socket)) map.insert_or_assign(socket, camera);
        }
        return map;
    }));
    py::implicitly_convertible<py::dict, BoardConfig::CameraMap>();

    t.boardImu.def(py::init<>())
        .def_readwrite("bus", &BoardConfig::IMU::bus, "")
        .def_readwrite("interrupt", &BoardConfig::IMU::interrupt, "")
        .def_readwrite("wake", &BoardConfig::IMU::wake, "")
        .def_readwrite("csGpio", &BoardConfig::IMU::csGpio, "")
        .def_readwrite("boot", &BoardConfig::IMU::boot, "")
        .def_readwrite("reset", &BoardConfig::IMU::reset, "");

    t.boardUsb.def(py::init<>())
        .def_readwrite("vid", &BoardConfig::USB::vid)
        .def_readwrite("pid", &BoardConfig::USB::pid)
        .def_readwrite("flashBootedVid", &BoardConfig::USB::flashBootedVid)
        .def_readwrite("flashBootedPid", &BoardConfig::USB::flashBootedPid)
        .def_readwrite("maxSpeed", &BoardConfig::USB::maxSpeed)
        .def_readwrite("productName", &BoardConfig::USB::productName)
        .def_readwrite("manufacturer", &BoardConfig::USB::manufacturer);

    t.boardNetwork.def(py::init<>())
        .def_readwrite("mtu", &BoardConfig::Network::mtu)
        .def_readwrite("xlinkTcpNoDelay", &BoardConfig::Network::xlinkTcpNoDelay)
        .def_readwrite("forceEnable", &BoardConfig::Network::forceEnable);

    defineEnumMembers(t.gpioMode, {{"ALT_MODE_0", GPIO::ALT_MODE_0},
                                   {"ALT_MODE_1", GPIO::ALT_MODE_1},
                                   {"ALT_MODE_2", GPIO::ALT_MODE_2},
                                   {"ALT_MODE_3", GPIO::ALT_MODE_3},
                                   {"ALT_MODE_4", GPIO::ALT_MODE_4},
                                   {"ALT_MODE_5", GPIO::ALT_MODE_5},
                                   {"ALT_MODE_6", GPIO::ALT_MODE_6},
                                   {"DIRECT", GPIO::DIRECT}});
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
        .def(py::init<GPIO::Direction, GPIO::Mode, GPIO::Pull>())
        .def_readwrite("mode", &GPIO::mode)
        .def_readwrite("direction", &GPIO::direction)
        .def_readwrite("level", &GPIO::level)
        .def_readwrite("pull", &GPIO::pull)
        .def_readwrite("drive", &GPIO::drive)
        .def_readwrite("schmitt", &GPIO::schmitt)
        .def_readwrite("slewFast", &GPIO::slewFast);
    defineSharedItemMap(t.gpioMap, t.boardConfig);

    t.boardUart.def(py::init<>()).def_readwrite("tmp", &BoardConfig::UART::tmp);
    defineSharedItemMap(t.uartMap, t.boardConfig);

    t.boardUvc.def(py::init<>())
        .def(py::init<std::uint16_t, std::uint16_t>())
        .def_readwrite("cameraName", &BoardConfig::UVC::cameraName)
        .def_readwrite("width", &BoardConfig::UVC::width)
        .def_readwrite("height", &BoardConfig::UVC::height)
        .def_readwrite("frameType", &BoardConfig::UVC::frameType)
        .def_readwrite("enable", &BoardConfig::UVC::enable);
}

void defineReconnectionStatus(DeviceUnitTypes& t) {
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
    cls.def(py::init<>()).def_readwrite("camera", &BoardConfig::camera, "");
    defineFields(cls, Field{"imu", &BoardConfig::imu, ""});
    cls.def_property(
        "defaultImuExtr", [](const BoardConfig& self) { return sharedItemViews(self.defaultImuExtr); },
        [](BoardConfig& self, const std::unordered_map<std::string, vnt::Extrinsics>& value) { self.defaultImuExtr = value; }, "");
    cls.def_readwrite("nonExclusiveMode", &BoardConfig::nonExclusiveMode, "")
        .def_readwrite("usb", &BoardConfig::usb, "")
        .def_readwrite("network", &BoardConfig::network, "");
    defineFields(cls, Field{"sysctl", &BoardConfig::sysctl, SYSCTL_DOC});
    cls.def_readwrite("watchdogTimeoutMs", &BoardConfig::watchdogTimeoutMs, "Watchdog config")
        .def_readwrite("watchdogInitialDelayMs", &BoardConfig::watchdogInitialDelayMs, "")
        .def_readwrite("gpio", &BoardConfig::gpio, "")
        .def_readwrite("uart", &BoardConfig::uart, "UART instance map")
        .def_readwrite("pcieInternalClock", &BoardConfig::pcieInternalClock, "PCIe config")
        .def_readwrite("usb3PhyInternalClock", &BoardConfig::usb3PhyInternalClock, "USB3 phy config")
        .def_readwrite("mipi4LaneRgb", &BoardConfig::mipi4LaneRgb, "MIPI 4Lane RGB config")
        .def_readwrite("emmc", &BoardConfig::emmc, "eMMC config");
    defineFields(cls, Field{"eepromData", &BoardConfig::eepromData, EEPROM_DATA_DOC});
    cls.def_readwrite("logPath", &BoardConfig::logPath, "log path")
        .def_readwrite("logSizeMax", &BoardConfig::logSizeMax, "Max log size")
        .def_readwrite("logVerbosity", &BoardConfig::logVerbosity, "log verbosity")
        .def_readwrite("logDevicePrints", &BoardConfig::logDevicePrints, "log device prints");
    defineFields(cls, Field{"uvc", &BoardConfig::uvc, ""});
}

void defineDeviceConfig(DeviceUnitTypes& t) {
    using namespace device_unit;
    using Config = DeviceBase::Config;
    t.config.def(py::init<>())
        .def_readwrite("version", &Config::version)
        .def_readwrite("board", &Config::board)
        .def_readwrite("nonExclusiveMode", &Config::nonExclusiveMode)
        .def_readwrite("outputLogLevel", &Config::outputLogLevel)
        .def_readwrite("logLevel", &Config::logLevel)
        .def_readwrite("dangerousIrPowerOverride", &Config::dangerousIrPowerOverride, DANGEROUS_IR_DOC);
}

}  // namespace vantrel
