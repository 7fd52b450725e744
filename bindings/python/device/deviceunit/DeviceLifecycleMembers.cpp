// Opening and closing devices, the static searches and the host clock (the
// health check is in DeviceHealthCheckMembers.cpp).

#include <algorithm>
#include <mutex>

#include <pybind11/chrono.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include "core/DocText.hpp"
#include "core/EnumHelpers.hpp"
#include "core/TypedObject.hpp"
#include "device/DeviceBindingHelpers.hpp"
#include "device/DeviceSearch.hpp"
#include "device/LiveDevices.hpp"
#include "device/deviceunit/DeviceUnitTypes.hpp"

namespace vantrel {
namespace device_unit {

using Config = DeviceBase::Config;

// Connects with the interpreter lock released; it is taken back also when
// the connection fails, and no object is left behind then.
template <class DeviceClass, class... Args>
std::shared_ptr<DeviceClass> openReleased(Args&&... args) {
    // The lambda captures the arguments by reference and forwards them once, which works because
    // callWithoutLock runs it before this function returns. An rvalue such as a moved Config or
    // string is therefore consumed here and must not be read again by the caller. Nothing inside
    // the lambda may touch a Python object, since other Python threads can run while the
    // connection is being made.
    auto device = callWithoutLock([&] { return std::make_shared<DeviceClass>(std::forward<Args>(args)...); });
    // Reached only after the constructor has succeeded and the interpreter lock is held again. A
    // failed connection throws past this line, so the list never gets an entry for it. The pointer
    // converts to the DeviceBase one that trackDevice takes, so both device classes share one
    // list.
    trackDevice(device);
    return device;
}

// Guards liveDevices. It is taken while the interpreter lock is held, so code that holds it must
// never wait for the interpreter lock or close a device; either could deadlock with another Python
// thread opening a device.
std::mutex liveDevicesMutex;
// Weak pointers, so being listed doesn't keep a device open: it still closes when its last real
// owner lets go. Entries can be expired, and readers have to lock them before use.
std::vector<std::weak_ptr<DeviceBase>> liveDevices;

/// At interpreter exit (an atexit function): closes every device still open.
void closeLiveDevices() {
    // Strong references taken here keep each device alive between leaving the mutex and closing
    // it, even if Python drops its own reference meanwhile.
    std::vector<std::shared_ptr<DeviceBase>> open;
    {
        // Held only to copy the list, and given up at the end of this block, before any device is
        // closed. Closing can take long and can run callbacks, neither of which may happen under
        // this mutex.
        std::lock_guard<std::mutex> lock(liveDevicesMutex);
        for(const auto& weak : liveDevices) {
            // A device that has already been destroyed yields a null pointer and is skipped. With
            // three entries of which one has expired, two devices are closed below.
            if(auto device = weak.lock()) open.push_back(std::move(device));
        }
        // The list starts empty again, so a second call would not close the same devices twice. A
        // device tracked after this point isn't part of the current pass.
        liveDevices.clear();
    }
    // Closing joins each device's thread, which may be waiting for the lock.
    callWithoutLock([&] {
        // Devices are closed one after the other, in the order in which they were tracked.
        for(const auto& device : open) {
            try {
                // The try block sits inside the loop so that a device that fails to close doesn't
                // keep the later ones from being closed.
                device->close();
            } catch(const std::exception&) {
                // Best effort: the process is ending.
            }
        }
        // Drops the strong references while the interpreter lock is still released. If one of them
        // is the last owner, the device's destructor runs here; left to the end of the function,
        // it would run with the lock held and could wait forever for a thread that needs it.
        open.clear();
    });
}

// This and the texts below are shared by both instantiations of defineConstructorsOf, so the two
// Python classes show the same help. Those with a parameter list are built by parameterDoc once,
// when the module is loaded.
constexpr const char* SEARCH_DOC =
    "Connects to any available device with a DEFAULT_SEARCH_TIME timeout. Uses\n"
    "OpenVINO version OpenVINO::VERSION_UNIVERSAL";
const char* const SPEED_DOC =
    parameterDoc("Connects to any available device with a DEFAULT_SEARCH_TIME timeout.",
                 {{"maxUsbSpeed", "Maximum allowed USB speed"}});
const char* const INFO_SPEED_DOC =
    parameterDoc("Connects to device specified by devInfo.",
                 {{"deviceInfo", "DeviceInfo which specifies which device to connect to"},
                  {"maxUsbSpeed", "Maximum allowed USB speed"}});
const char* const INFO_PATH_DOC =
    parameterDoc("Connects to device specified by devInfo.",
                 {{"deviceDesc", "DeviceInfo which specifies which device to connect to"},
                  {"pathToCmd", "Path to custom device firmware"}});
const char* const CONFIG_DOC =
    parameterDoc("Connects to any available device with custom config.",
                 {{"config", "Device custom configuration to boot with"}});
const char* const CONFIG_INFO_DOC =
    parameterDoc("Connects to device 'devInfo' with custom config.",
                 {{"config", "Device custom configuration to boot with"},
                  {"deviceInfo", "DeviceInfo which specifies which device to connect to"}});
const char* const INFO_DOC =
    parameterDoc("Connects to device specified by devInfo.",
                 {{"deviceInfo", "DeviceInfo which specifies which device to connect to"}});
const char* const NAME_DOC =
    parameterDoc("Connects to device specified by devInfo.",
                 {{"nameOrDeviceId", "Creates DeviceInfo with nameOrDeviceId to connect to"}});
const char* const NAME_SPEED_DOC =
    parameterDoc("Connects to device specified by devInfo.",
                 {{"nameOrDeviceId", "Creates DeviceInfo with nameOrDeviceId to connect to"},
                  {"maxUsbSpeed", "Maximum allowed USB speed"}});
constexpr const char* CLOSE_DOC =
    "Closes the connection to device. Better alternative is the usage of context manager: `with\n"
    "vantrel.Device() as device:`";
constexpr const char* IS_CLOSED_DOC =
    "Is the device already closed (or disconnected)\n\n"
    "Warning:\n"
    "    This function is thread-unsafe and may return outdated incorrect values. It is\n"
    "    only meant for use in simple single-threaded code. Well written code should\n"
    "    handle exceptions when calling any device method to handle hardware events and\n"
    "    multithreaded use.";
// Defines one set of constructors for whichever class it is given; D is the C++ type that gets
// built. The init functions return a shared_ptr, which matches the holder type of both classes and
// lets trackDevice observe the same ownership that Python has.
template <class Class>
void defineConstructorsOf(Class& cls) {
    using D = typename Class::type;
    // Overloads are tried in the order of definition, first without implicit conversions. For
    // example, a call with a DeviceInfo and a string fails the UsbSpeed overload on its second
    // argument and lands on the path one, while a string and a UsbSpeed fail both on the first
    // argument and reach the last overload.
    cls.def(py::init([] { return openAvailable<D>([](const vnt::DeviceInfo& info) { return openReleased<D>(info); }); }), SEARCH_DOC)
        .def(py::init([](vnt::UsbSpeed maxUsbSpeed) {
                 // The speed is captured by reference, which is enough because the connection is
                 // finished, or has failed, before openAvailable returns.
                 return openAvailable<D>([&](const vnt::DeviceInfo& info) { return openReleased<D>(info, maxUsbSpeed); });
             }),
             py::arg("maxUsbSpeed"), SPEED_DOC)
        .def(py::init([](const vnt::DeviceInfo& deviceInfo, vnt::UsbSpeed maxUsbSpeed) { return openReleased<D>(deviceInfo, maxUsbSpeed); }),
             py::arg("deviceInfo"), py::arg("maxUsbSpeed"), INFO_SPEED_DOC)
        .def(py::init([](const vnt::DeviceInfo& deviceDesc, const std::filesystem::path& pathToCmd) {
                 return openReleased<D>(deviceDesc, pathToCmd);
             }),
             py::arg("deviceDesc"), py::arg("pathToCmd"), INFO_PATH_DOC)
        .def(py::init([](const Config& config) {
                 // Taken while the interpreter lock is held, so another Python thread that edits
                 // the object during the connection can't change the configuration being booted.
                 const Config copy = config;  // the Python object stays the caller's
                 // Each run of the lambda builds a fresh temporary from the const copy, so the
                 // constructor may consume its argument and the lambda can still be run again with
                 // the full configuration.
                 return openAvailable<D>([&](const vnt::DeviceInfo& info) { return openReleased<D>(Config(copy), info); });
             }),
             py::arg("config"), CONFIG_DOC)
        .def(py::init([](const Config& config, const vnt::DeviceInfo& deviceInfo) {
                 // The device is given and there is a single attempt, so this copy can be moved
                 // into the constructor without keeping another.
                 Config copy = config;
                 return openReleased<D>(std::move(copy), deviceInfo);
             }),
             py::arg("config"), py::arg("deviceInfo"), CONFIG_INFO_DOC)
        .def(py::init([](const vnt::DeviceInfo& deviceInfo) { return openReleased<D>(deviceInfo); }), py::arg("deviceInfo"), INFO_DOC)
        .def(py::init([](std::string nameOrDeviceId) { return openReleased<D>(std::move(nameOrDeviceId)); }), py::arg("nameOrDeviceId"),
             NAME_DOC)
        .def(py::init([](std::string nameOrDeviceId, vnt::UsbSpeed maxUsbSpeed) {
                 return openReleased<D>(std::move(nameOrDeviceId), maxUsbSpeed);
             }),
             py::arg("nameOrDeviceId"), py::arg("maxUsbSpeed"), NAME_SPEED_DOC);
}

}  // namespace device_unit

void defineConstructors(py::class_<DeviceBase, std::shared_ptr<DeviceBase>>& cls) {
    using namespace device_unit;
    // Besides the constructors, this overload registers the exit function, and the one for Device
    // doesn't. Both classes feed the same list, so one registration covers them, and a second
    // would only run over an emptied list.
    defineConstructorsOf(cls);
    // Registered before the pipeline unit's: runs after it, once pipelines are stopped.
    py::module_::import("atexit").attr("register")(py::cpp_function(&closeLiveDevices));
}

void defineConstructors(py::class_<vnt::Device, DeviceBase, std::shared_ptr<vnt::Device>>& cls) {
    using namespace device_unit;
    // Python doesn't reuse the DeviceBase constructors for this class: each init function has to
    // build the exact type, here a vnt::Device.
    defineConstructorsOf(cls);
}

void defineDefaultSearchTime(DeviceUnitTypes& t) {
    t.deviceBase.def_static("getDefaultSearchTime", &DeviceBase::getDefaultSearchTime, "Default search time in milliseconds");
}

void defineLifecycle(DeviceUnitTypes& t) {
    using namespace device_unit;
    // __enter__ returns the very Python object it was given. __exit__ takes the exception type,
    // value and traceback because Python passes them, and returns None, so an exception from the
    // with block goes on. It releases the lock inside its body, not with ReleaseLock, because its
    // py::object parameters change reference counts and need the lock for that.
    t.deviceBase
        .def(
            "__enter__", [](ObjectOf<DeviceBase> self) -> SelfObject { return self; })
        .def("__exit__",
             [](DeviceBase& self, py::object, py::object, py::object) { callWithoutLock([&] { self.close(); }); })
        .def("close", &DeviceBase::close, CLOSE_DOC, ReleaseLock())
        .def("isClosed", &DeviceBase::isClosed, IS_CLOSED_DOC, ReleaseLock());
}

void defineSearches(DeviceUnitTypes& t) {
    using namespace device_unit;
    using Search = std::tuple<bool, vnt::DeviceInfo> (*)();
    using TimedSearch = std::tuple<bool, vnt::DeviceInfo> (*)(std::chrono::milliseconds);
    using Binary = std::vector<std::uint8_t> (*)(bool, vnt::OpenVINO::Version);
    using ConfigBinary = std::vector<std::uint8_t> (*)(const Config&);
    // The casts pick one C++ overload each; without them the address of an overloaded function is
    // ambiguous. In Python, getAnyAvailableDevice() without arguments fails the first form, whose
    // timeout has no default, and falls through to the second. Likewise
    // getEmbeddedDeviceBinary(True) takes the version form with VERSION_UNIVERSAL, and a Config
    // takes the other. The firmware and profiling calls keep the interpreter lock.
    t.deviceBase
        .def_static("getAnyAvailableDevice", static_cast<TimedSearch>(&DeviceBase::getAnyAvailableDevice), py::arg("timeout"),
                    parameterDoc("Waits for any available device with a timeout",
                                 {{"timeout", "duration of time to wait for the any device"}},
                                 "Returns:\n"
                                 "    a tuple of bool and DeviceInfo. Bool specifies if device was found.\n"
                                 "    DeviceInfo specifies the found device"),
                    SearchReleasingLock())
        .def_static("getAnyAvailableDevice", static_cast<Search>(&DeviceBase::getAnyAvailableDevice),
                    "Gets any available device\n\n"
                    "Returns:\n    a tuple of bool and DeviceInfo. Bool specifies if device was found.\n"
                    "    DeviceInfo specifies the found device",
                    SearchReleasingLock())
        .def_static("getFirstAvailableDevice", &DeviceBase::getFirstAvailableDevice, py::arg("skipInvalidDevices") = true,
                    "Gets first available device. Device can be either in XLINK_UNBOOTED or\n"
                    "XLINK_BOOTLOADER state\n\n"
                    "Returns:\n    a tuple of bool and DeviceInfo. Bool specifies if device was found.\n"
                    "    DeviceInfo specifies the found device",
                    SearchReleasingLock())
        .def_static("getAllAvailableDevices", &DeviceBase::getAllAvailableDevices,
                    "Returns all available devices\n\nReturns:\n    Vector of available devices", SearchReleasingLock())
        .def_static("getEmbeddedDeviceBinary", static_cast<Binary>(&DeviceBase::getEmbeddedDeviceBinary), py::arg("usb2Mode"),
                    enumDefault("version", vnt::OpenVINO::Version::VERSION_UNIVERSAL),
                    parameterDoc("Gets device firmware binary for a specific OpenVINO version",
                                 {{"usb2Mode", "USB2 mode firmware"},
                                  {"version", "Version of OpenVINO which firmware will support"}},
                                 "Returns:\n"
                                 "    Firmware binary"))
        .def_static("getEmbeddedDeviceBinary", static_cast<ConfigBinary>(&DeviceBase::getEmbeddedDeviceBinary), py::arg("config"),
                    parameterDoc("Gets device firmware binary for a specific configuration",
                                 {{"config", "FW with applied configuration"}},
                                 "Returns:\n"
                                 "    Firmware binary"))
        .def_static("getDeviceById", &DeviceBase::getDeviceById, py::arg("deviceId"),
                    parameterDoc("Finds a device by Device ID",
                                 {{"deviceId", "Device ID which uniquely specifies a device"}},
                                 "Returns:\n"
                                 "    Tuple of bool and DeviceInfo. Bool specifies if device was found.\n"
                                 "    DeviceInfo specifies the found device"),
                    SearchReleasingLock())
        .def_static("getDeviceByIdOrName", &DeviceBase::getDeviceByIdOrName, py::arg("deviceIdOrName"),
                    parameterDoc("Resolves an IP address, name or device ID to a DeviceInfo without connecting to\n"
                                 "the device",
                                 {{"deviceIdOrName", "IP address, name or device ID"}},
                                 "Returns:\n"
                                 "    Tuple of bool and DeviceInfo. Bool specifies if device was found."),
                    SearchReleasingLock())
        .def_static("isInSetupMode", &DeviceBase::isInSetupMode, py::arg("deviceIdOrName"),
                    parameterDoc("Checks whether a device is in setup mode without connecting to it",
                                 {{"deviceIdOrName", "IP address, name or device ID"}},
                                 "Returns:\n"
                                 "    Empty when the device cannot be resolved, otherwise whether it is in\n"
                                 "    X_LINK_GATE_SETUP state"),
                    SearchReleasingLock())
        .def_static("getAllConnectedDevices", &DeviceBase::getAllConnectedDevices,
                    "Returns information of all connected devices with given state.\n\n"
                    "Returns:\n    Vector of connected device information, both those that can be\n"
                    "    connected to and those already connected to",
                    SearchReleasingLock())
        .def_static("getGlobalProfilingData", &DeviceBase::getGlobalProfilingData,
                    "Get current global accumulated profiling data\n\n"
                    "Returns:\n    ProfilingData from all devices");
}

void defineClock(DeviceUnitTypes& t) {
    // Returns a duration, which Python receives as a timedelta, so digits below a microsecond are
    // cut: 1,500,000,999 ns arrives as 1.5 s. The clock is steady and unaffected by changes to the
    // system time, but its epoch is arbitrary: use differences between readings, not a reading as
    // a date.
    t.clock.def("now", [] { return std::chrono::steady_clock::now().time_since_epoch(); });
}

void trackDevice(const std::shared_ptr<vnt::DeviceBase>& device) {
    using namespace device_unit;
    std::lock_guard<std::mutex> lock(liveDevicesMutex);
    auto& devices = liveDevices;
    // Pruning on every call keeps the list from growing in a long session. If a script opens and
    // drops 100 devices in turn, each call removes the expired entry before adding its own,
    // leaving one. Only expired weak pointers are erased, so no device is destroyed under the
    // mutex.
    devices.erase(std::remove_if(devices.begin(), devices.end(), [](const auto& weak) { return weak.expired(); }), devices.end());
    // There is no check for duplicates: a device tracked twice would get two close calls at exit,
    // so call this once per device.
    devices.push_back(device);
}

}  // namespace vantrel
