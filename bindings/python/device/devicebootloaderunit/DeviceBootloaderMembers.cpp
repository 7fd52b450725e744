// Members of DeviceBootloader: the connection (constructors, `with`, close),
// the device searches, the bootloader this library carries, and the queries of
// memories and of the user bootloader.
#include <filesystem>
#include <string>

#include <pybind11/stl/filesystem.h>

#include "core/DocText.hpp"
#include "core/EnumHelpers.hpp"
#include "core/InterpreterLock.hpp"
#include "core/TypedObject.hpp"
#include "device/DeviceSearch.hpp"
#include "device/devicebootloaderunit/DeviceBootloaderUnitTypes.hpp"

namespace vantrel {

namespace devicebootloader_unit {

// Binds the life of a bootloader connection, the device searches and the queries that flash
// nothing. Constructing the Python object makes the connection; leaving a `with` block or calling
// close ends it. The searches and the queries about the carried bootloader are static, so they
// work without a connection. The memory and user-bootloader queries release the interpreter lock,
// the searches run under the SearchChecksSignals guard, and isClosed and the carried-bootloader
// queries have no guard at all.
const char* const INIT_INFO_DOC =
    parameterDoc(
        "Connects to the bootloader of the described device, booting the bootloader this\n"
        "library carries into it first when the device runs none.",
        {{"devInfo", "Description of the device to connect to"},
         {"allowFlashingBootloader", "Whether this connection may flash the bootloader itself"}});
const char* const INIT_PATH_DOC =
    parameterDoc(
        "Connects to the bootloader of the described device, booting the bootloader\n"
        "firmware read from a file into it.",
        {{"devInfo", "Description of the device to connect to"},
         {"pathToCmd", "Path of the bootloader firmware to boot"},
         {"allowFlashingBootloader", "Whether this connection may flash the bootloader itself"}});
// This form starts from a string and the other two from a DeviceInfo, so the type of the first
// argument is enough to select it.
const char* const INIT_NAME_DOC =
    parameterDoc(
        "Connects to the bootloader of the device with the given name or device id (for\n"
        "example a network address).",
        {{"nameOrDeviceId", "Name or device id the device description is made from"},
         {"allowFlashingBootloader", "Whether this connection may flash the bootloader itself"}});
constexpr const char* IS_CLOSED_DOC =
    "Whether the connection is closed (or the device lost). A snapshot: code that\n"
    "shares the object between threads should rely on the exceptions of the\n"
    "operations instead.";
// Describes the explicit close; `__exit__` reaches the same C++ close, so both ways of ending a
// connection behave alike towards the device.
constexpr const char* CLOSE_DOC = "Closes the connection to the bootloader. The device stays in its bootloader.";
constexpr const char* FIRST_DEVICE_DOC =
    "Searches for a device that is unbooted or waits in its bootloader.\n\n"
    "Returns:\n    Tuple of whether one was found and its description";
constexpr const char* ALL_DEVICES_DOC =
    "Searches for devices that are unbooted or wait in their bootloader.\n\nReturns:\n    Descriptions of every device found";
constexpr const char* EMBEDDED_VERSION_DOC = "Returns:\n    Version of the bootloader this library carries";
// The type parameter defaults to USB in the definition below, not to AUTO as in the members that
// read or flash a configuration.
constexpr const char* EMBEDDED_BINARY_DOC =
    "Returns:\n    Firmware of the bootloader this library carries, for the given bootloader\n    type";
// The memory has no default here or in getMemoryInfo, so a caller has to name the one to look at.
const char* const APPLICATION_INFO_DOC =
    parameterDoc("Reads what is flashed as application in a memory.", {{"memory", "Memory to look at"}});
const char* const MEMORY_INFO_DOC = parameterDoc("Availability, size and description of a memory.", {{"memory", "Memory to look at"}});
constexpr const char* IS_USER_BOOTLOADER_DOC = "Whether the running bootloader is the user bootloader (the second of an A/B pair)";
constexpr const char* USER_BOOTLOADER_SUPPORTED_DOC = "Whether the running bootloader can start a user bootloader";

}  // namespace devicebootloader_unit

// `__enter__` hands back the very Python object it was called on, so the name bound by `with` is
// the connection itself and not a second wrapper. `__exit__` ignores the exception type, value and
// traceback it is given and returns None, which is false to Python, so an exception raised in the
// block carries on after the connection has been closed.
void defineDeviceBootloader(DeviceBootloaderUnitTypes& t) {
    using namespace devicebootloader_unit;
    // The second argument separates the two DeviceInfo constructors. DeviceBootloader(info, True)
    // fits the first, with True as the flashing permission. In DeviceBootloader(info, "boot.bin")
    // the string is no bool, so pybind11 goes on to the second and takes it as the firmware path;
    // the permission is then the third argument and stays False unless given.
    auto& cls = t.deviceBootloader;

    // The constructors connect with the lock held.
    cls.def(py::init<const vnt::DeviceInfo&, bool>(), py::arg("devInfo"), py::arg("allowFlashingBootloader") = false, INIT_INFO_DOC)
        .def(py::init<const vnt::DeviceInfo&, const Path&, bool>(), py::arg("devInfo"), py::arg("pathToCmd"),
             py::arg("allowFlashingBootloader") = false, INIT_PATH_DOC)
        .def(py::init<const std::string&, bool>(), py::arg("nameOrDeviceId"), py::arg("allowFlashingBootloader") = false, INIT_NAME_DOC)
        .def("isClosed", &DeviceBootloader::isClosed, IS_CLOSED_DOC)
        .def("__enter__", [](ObjectOf<DeviceBootloader> self) -> SelfObject { return self; })
        // Closing waits for an operation another thread runs, whose progress
        // callback may need the lock: both closing members run without it.
        .def("__exit__", [](DeviceBootloader& self, const py::object&, const py::object&, const py::object&) { callWithoutLock([&] { self.close(); }); })
        .def("close", &DeviceBootloader::close, ReleaseLock(), CLOSE_DOC)
        .def_static("getFirstAvailableDevice", &DeviceBootloader::getFirstAvailableDevice, py::call_guard<SearchChecksSignals>(), FIRST_DEVICE_DOC)
        .def_static("getAllAvailableDevices", &DeviceBootloader::getAllAvailableDevices, py::call_guard<SearchChecksSignals>(), ALL_DEVICES_DOC)
        .def_static("getEmbeddedBootloaderVersion", &DeviceBootloader::getEmbeddedBootloaderVersion, EMBEDDED_VERSION_DOC)
        .def_static("getEmbeddedBootloaderBinary", &DeviceBootloader::getEmbeddedBootloaderBinary, enumDefault("type", Type::USB), EMBEDDED_BINARY_DOC)
        .def("readApplicationInfo", &DeviceBootloader::readApplicationInfo, py::arg("memory"), ReleaseLock(), APPLICATION_INFO_DOC)
        .def("getMemoryInfo", &DeviceBootloader::getMemoryInfo, py::arg("memory"), ReleaseLock(), MEMORY_INFO_DOC)
        .def("isUserBootloader", &DeviceBootloader::isUserBootloader, ReleaseLock(), IS_USER_BOOTLOADER_DOC)
        .def("isUserBootloaderSupported", &DeviceBootloader::isUserBootloaderSupported, ReleaseLock(), USER_BOOTLOADER_SUPPORTED_DOC);
}

}  // namespace vantrel
