// Members of DeviceBootloader: connection, queries, and the operations that
// flash or read the device's memories (run without the interpreter lock).
#include <pybind11/stl/filesystem.h>

#include "core/CheckedDuration.hpp"
#include "core/DocText.hpp"
#include "core/EnumHelpers.hpp"
#include "core/InterpreterLock.hpp"
#include "core/JsonConversion.hpp"
#include "core/PythonCallable.hpp"
#include "core/TypedObject.hpp"
#include "device/DeviceBindingHelpers.hpp"
#include "device/DeviceSearch.hpp"
#include "device/devicebootloaderunit/DeviceBootloaderUnitTypes.hpp"

namespace vantrel::devicebootloader_unit {

/// A progress callback argument: a Python callable, or None for none.
struct ProgressArg {
    vnt::DeviceBootloader::ProgressCallback callback;
};

/// A JSON value argument, converted while the lock is held.
struct JsonArg {
    nlohmann::json value;
};

}  // namespace vantrel::devicebootloader_unit

namespace pybind11::detail {

/**
 * A callable is held by a PythonCallable (every copy, call and release takes
 * the lock), called with the progress as a float, its result dropped; its
 * exception leaves the call into the core as error_already_set. None matches
 * only where conversions are allowed (the second overload pass), so an
 * overload taking a real callback is preferred; anything else matches nothing.
 */
template <>
struct type_caster<vantrel::devicebootloader_unit::ProgressArg> {
    PYBIND11_TYPE_CASTER(vantrel::devicebootloader_unit::ProgressArg, const_name("Callable[[float], None]"));

    bool load(handle src, bool convert) {
        if(src.is_none()) {
            if(!convert) return false;
            value.callback = nullptr;
            return true;
        }
        if(!PyCallable_Check(src.ptr())) return false;
        value.callback = [callable = vantrel::PythonCallable(reinterpret_borrow<object>(src))](float progress) { callable(progress); };
        return true;
    }
};

/// A value the JSON converter cannot take matches nothing (TypeError naming
/// the forms); one nested too deeply raises ValueError.
template <>
struct type_caster<vantrel::devicebootloader_unit::JsonArg> {
    PYBIND11_TYPE_CASTER(vantrel::devicebootloader_unit::JsonArg, const_name("json"));

    bool load(handle src, bool) {
        vantrel::checkJsonDepth(src, "A bootloader configuration");
        try {
            value.value = pyjson::to_json(src);
        } catch(const std::runtime_error&) {
            return false;
        }
        return true;
    }
};

}  // namespace pybind11::detail

namespace vantrel {

namespace devicebootloader_unit {

/// A status as Python sees it: (success, message), the message read leniently.
py::tuple statusTuple(const std::tuple<bool, std::string>& status) {
    return py::make_tuple(std::get<0>(status), decodeLeniently(std::get<1>(status)));
}

/// The Python side of a core parameter: progress callbacks and JSON values
/// through their casters above; records and byte data by value, so the call
/// owns a copy made while the lock is held (another thread may change the
/// Python object meanwhile); everything else as the core takes it.
template <class T>
struct FromPython {
    using type = T;
};
template <>
struct FromPython<DeviceBootloader::ProgressCallback> {
    using type = ProgressArg;
};
template <>
struct FromPython<const DeviceBootloader::ProgressCallback&> {
    using type = ProgressArg;
};
template <>
struct FromPython<nlohmann::json> {
    using type = JsonArg;
};
template <>
struct FromPython<const Config&> {
    using type = Config;
};
template <>
struct FromPython<const std::vector<std::uint8_t>&> {
    using type = std::vector<std::uint8_t>;
};

template <class T>
T&& toCore(T&& value) {
    return std::forward<T>(value);
}
inline DeviceBootloader::ProgressCallback toCore(ProgressArg&& progress) {
    return std::move(progress.callback);
}
inline nlohmann::json toCore(JsonArg&& json) {
    return std::move(json.value);
}

/// Binds an operation that talks to the device and reports a status:
/// arguments are converted with the lock held, the core runs without it
/// (a progress callback taken by value is moved in and dropped there, taking
/// the lock for that), the status is converted once the lock is back.
template <class... Args>
auto flashing(std::tuple<bool, std::string> (DeviceBootloader::*operation)(Args...)) {
    return [operation](DeviceBootloader& self, typename FromPython<Args>::type... args) {
        return statusTuple(callWithoutLock([&] { return (self.*operation)(toCore(std::move(args))...); }));
    };
}

// Docstrings: the core's documentation of each operation.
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
constexpr const char* CLOSE_DOC = "Closes the connection to the bootloader. The device stays in its bootloader.";
constexpr const char* FIRST_DEVICE_DOC =
    "Searches for a device that is unbooted or waits in its bootloader.\n\n"
    "Returns:\n    Tuple of whether one was found and its description";
constexpr const char* ALL_DEVICES_DOC =
    "Searches for devices that are unbooted or wait in their bootloader.\n\nReturns:\n    Descriptions of every device found";
constexpr const char* EMBEDDED_VERSION_DOC = "Returns:\n    Version of the bootloader this library carries";
constexpr const char* EMBEDDED_BINARY_DOC =
    "Returns:\n    Firmware of the bootloader this library carries, for the given bootloader\n    type";
const char* const APPLICATION_INFO_DOC =
    parameterDoc("Reads what is flashed as application in a memory.", {{"memory", "Memory to look at"}});
const char* const MEMORY_INFO_DOC = parameterDoc("Availability, size and description of a memory.", {{"memory", "Memory to look at"}});
constexpr const char* IS_USER_BOOTLOADER_DOC = "Whether the running bootloader is the user bootloader (the second of an A/B pair)";
constexpr const char* USER_BOOTLOADER_SUPPORTED_DOC = "Whether the running bootloader can start a user bootloader";
// The tail of every flashing function's docstring.
constexpr const char* SUCCESS_AND_MESSAGE =
    "Returns:\n"
    "    Tuple of success and a message";
const char* const FLASH_BOOTLOADER_DOC =
    parameterDoc("Flashes the bootloader.",
                 {{"progressCallback", "Called with the fraction flashed so far, from 0 to 1"},
                  {"path", "Bootloader firmware file to flash; empty for the one this library carries"}},
                 SUCCESS_AND_MESSAGE);
const char* const FLASH_BOOTLOADER_MEMORY_DOC =
    parameterDoc("Flashes the bootloader of the given type into the given memory.",
                 {{"memory", "Memory to flash"},
                  {"type", "Bootloader type to flash"},
                  {"progressCallback", "Called with the fraction flashed so far, from 0 to 1"},
                  {"path", "Bootloader firmware file to flash; empty for the one this library carries"}},
                 SUCCESS_AND_MESSAGE);
const char* const FLASH_USER_BOOTLOADER_DOC =
    parameterDoc("Flashes the user bootloader, which the bootloader starts when it is intact.",
                 {{"progressCallback", "Called with the fraction flashed so far, from 0 to 1"},
                  {"path", "Bootloader firmware file to flash; empty for the one this library carries"}},
                 SUCCESS_AND_MESSAGE);
const char* const READ_CONFIG_DATA_DOC =
    parameterDoc("Reads the bootloader configuration as unstructured data.",
                 {{"memory", "Memory to read it from"},
                  {"type", "Bootloader type whose configuration to read"}},
                 "Returns:\n"
                 "    The configuration as a JSON value");
const char* const FLASH_CONFIG_DATA_DOC =
    parameterDoc("Flashes unstructured data as the bootloader configuration.",
                 {{"configData", "The configuration as a JSON value"},
                  {"memory", "Memory to flash it to"},
                  {"type", "Bootloader type the configuration is for"}},
                 SUCCESS_AND_MESSAGE);
const char* const FLASH_CONFIG_FILE_DOC =
    parameterDoc("Flashes a JSON file as the bootloader configuration.",
                 {{"configData", "Path of the configuration file"},
                  {"memory", "Memory to flash it to"},
                  {"type", "Bootloader type the configuration is for"}},
                 SUCCESS_AND_MESSAGE);
const char* const FLASH_CONFIG_CLEAR_DOC =
    parameterDoc("Clears the bootloader configuration.",
                 {{"memory", "Memory to clear it in"},
                  {"type", "Bootloader type the configuration is for"}},
                 SUCCESS_AND_MESSAGE);
const char* const READ_CONFIG_DOC =
    parameterDoc("Reads the bootloader configuration.",
                 {{"memory", "Memory to read it from"},
                  {"type", "Bootloader type whose configuration to read"}},
                 "Returns:\n"
                 "    The configuration record");
const char* const FLASH_CONFIG_DOC =
    parameterDoc("Flashes a configuration record as the bootloader configuration.",
                 {{"config", "The configuration record"},
                  {"memory", "Memory to flash it to"},
                  {"type", "Bootloader type the configuration is for"}},
                 SUCCESS_AND_MESSAGE);
const char* const BOOT_MEMORY_DOC =
    parameterDoc(
        "Boots a firmware image into the device's memory. Device firmware takes the\n"
        "device out of its bootloader and closes this connection.",
        {{"fw", "The firmware image"}});
constexpr const char* BOOT_USB_ROM_DOC = "Switches the device to its read-only-memory bootloader in USB mode, closing this connection";
constexpr const char* VERSION_DOC = "Returns:\n    Version of the running bootloader";
constexpr const char* IS_EMBEDDED_DOC =
    "Returns:\n    True when the running bootloader is the one this library carries, booted\n"
    "    by this connection; false when it already ran on the device";
constexpr const char* TYPE_DOC = "Returns:\n    Type of the running bootloader";
constexpr const char* ALLOWED_FLASHING_DOC = "Returns:\n    Whether this connection may flash the bootloader";
const char* const FLASH_CLEAR_DOC =
    parameterDoc(
        "Clears the flashed application by removing its boot structure; a fast-boot\n"
        "header still boots.",
        {{"memory", "Memory to clear it in"}},
        SUCCESS_AND_MESSAGE);
const char* const GPIO_HEADER_DOC =
    parameterDoc("Flashes a boot header that boots the device as the given GPIO boot mode would.",
                 {{"memory", "Memory to flash the header to"},
                  {"mode", "The GPIO boot mode"}},
                 SUCCESS_AND_MESSAGE);
const char* const USB_RECOVERY_HEADER_DOC =
    parameterDoc(
        "Flashes a USB recovery boot header, which makes the device switch to its USB\n"
        "read-only-memory bootloader.",
        {{"memory", "Memory to flash the header to"}},
        SUCCESS_AND_MESSAGE);
const char* const BOOT_HEADER_DOC =
    parameterDoc("Flashes an optimised boot header.",
                 {{"memory", "Memory to flash the header to"},
                  {"frequency", "SPI frequency in MHz; -1 for the default"},
                  {"location", "Location the header boots; -1 for the bootloader's"},
                  {"dummyCycles", "SPI dummy cycles; -1 for the default"},
                  {"offset", "Where in memory the header is written; -1 for its usual place"}},
                 SUCCESS_AND_MESSAGE);
const char* const FAST_BOOT_HEADER_DOC =
    parameterDoc(
        "Flashes a fast boot header. What it boots must already be in memory, or its\n"
        "location given.",
        {{"memory", "Memory to flash the header to"},
         {"frequency", "SPI frequency in MHz; -1 for the default"},
         {"location", "Location the header boots; -1 for the bootloader's"},
         {"dummyCycles", "SPI dummy cycles; -1 for the default"},
         {"offset", "Where in memory the header is written; -1 for its usual place"}},
        SUCCESS_AND_MESSAGE);
const char* const FLASH_CUSTOM_DOC =
    parameterDoc("Writes data at an offset of a memory.",
                 {{"memory", "Memory to write to"},
                  {"offset", "Byte offset to write at"},
                  {"data", "Bytes to write (bytes and bytearrays are always data, never a file name)"},
                  {"filename", "File whose contents to write (a str)"},
                  {"progressCallback", "Called with the fraction written so far, from 0 to 1"}},
                 SUCCESS_AND_MESSAGE);
const char* const READ_CUSTOM_DOC =
    parameterDoc("Reads bytes at an offset of a memory.",
                 {{"memory", "Memory to read from"},
                  {"offset", "Byte offset to read at"},
                  {"size", "Number of bytes to read"},
                  {"filename", "File to write them to; without it they are returned"},
                  {"progressCallback", "Called with the fraction read so far, from 0 to 1"}},
                 "Returns:\n"
                 "    Tuple of success, a message and, without a file name, the bytes read");

}  // namespace devicebootloader_unit

void defineDeviceBootloader(DeviceBootloaderUnitTypes& t) {
    using namespace devicebootloader_unit;
    auto& cls = t.deviceBootloader;
    using Memory = DeviceBootloader::Memory;
    using Type = DeviceBootloader::Type;
    using Path = std::filesystem::path;
    using Bytes = std::vector<std::uint8_t>;
    using Status = std::tuple<bool, std::string>;
    using Progress = DeviceBootloader::ProgressCallback;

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
        .def("isUserBootloaderSupported", &DeviceBootloader::isUserBootloaderSupported, ReleaseLock(), USER_BOOTLOADER_SUPPORTED_DOC)
        .def("flashBootloader", flashing(static_cast<Status (DeviceBootloader::*)(Progress, const Path&)>(&DeviceBootloader::flashBootloader)),
             py::arg("progressCallback"), py::arg("path") = "", FLASH_BOOTLOADER_DOC)
        .def("flashBootloader",
             flashing(static_cast<Status (DeviceBootloader::*)(Memory, Type, Progress, const Path&)>(&DeviceBootloader::flashBootloader)),
             py::arg("memory"), py::arg("type"), py::arg("progressCallback"), py::arg("path") = "", FLASH_BOOTLOADER_MEMORY_DOC)
        .def("flashUserBootloader", flashing(&DeviceBootloader::flashUserBootloader), py::arg("progressCallback"), py::arg("path") = "",
             FLASH_USER_BOOTLOADER_DOC)
        .def(
            "readConfigData",
            [](DeviceBootloader& self, Memory memory, Type type) {
                auto json = callWithoutLock([&] { return self.readConfigData(memory, type); });
                return vantrel::fromJson(json, "A bootloader configuration");
            },
            enumDefault("memory", Memory::AUTO), enumDefault("type", Type::AUTO), READ_CONFIG_DATA_DOC)
        .def("flashConfigData", flashing(&DeviceBootloader::flashConfigData), py::arg("configData"), enumDefault("memory", Memory::AUTO),
             enumDefault("type", Type::AUTO), FLASH_CONFIG_DATA_DOC)
        .def("flashConfigFile", flashing(&DeviceBootloader::flashConfigFile), py::arg("configData"), enumDefault("memory", Memory::AUTO),
             enumDefault("type", Type::AUTO), FLASH_CONFIG_FILE_DOC)
        .def("flashConfigClear", flashing(&DeviceBootloader::flashConfigClear), enumDefault("memory", Memory::AUTO), enumDefault("type", Type::AUTO),
             FLASH_CONFIG_CLEAR_DOC)
        .def("readConfig", &DeviceBootloader::readConfig, enumDefault("memory", Memory::AUTO), enumDefault("type", Type::AUTO), ReleaseLock(),
             READ_CONFIG_DOC)
        .def("flashConfig", flashing(&DeviceBootloader::flashConfig), py::arg("config"), enumDefault("memory", Memory::AUTO),
             enumDefault("type", Type::AUTO), FLASH_CONFIG_DOC)
        .def(
            "bootMemory",
            [](DeviceBootloader& self, Bytes fw) {  // a copy owned by the call, as flashing() takes them
                callWithoutLock([&] { self.bootMemory(fw); });
            },
            py::arg("fw"), BOOT_MEMORY_DOC)
        .def("bootUsbRomBootloader", &DeviceBootloader::bootUsbRomBootloader, ReleaseLock(), BOOT_USB_ROM_DOC)
        .def("getVersion", &DeviceBootloader::getVersion, ReleaseLock(), VERSION_DOC)
        .def("isEmbeddedVersion", &DeviceBootloader::isEmbeddedVersion, IS_EMBEDDED_DOC)
        .def("getType", &DeviceBootloader::getType, TYPE_DOC)
        .def("isAllowedFlashingBootloader", &DeviceBootloader::isAllowedFlashingBootloader, ALLOWED_FLASHING_DOC)
        .def("flashClear", flashing(&DeviceBootloader::flashClear), enumDefault("memory", Memory::AUTO), FLASH_CLEAR_DOC)
        .def("flashGpioModeBootHeader", flashing(&DeviceBootloader::flashGpioModeBootHeader), py::arg("memory"), py::arg("mode"), GPIO_HEADER_DOC)
        .def("flashUsbRecoveryBootHeader", flashing(&DeviceBootloader::flashUsbRecoveryBootHeader), py::arg("memory"), USB_RECOVERY_HEADER_DOC)
        .def("flashBootHeader", flashing(&DeviceBootloader::flashBootHeader), py::arg("memory"), py::arg("frequency") = -1, py::arg("location") = -1,
             py::arg("dummyCycles") = -1, py::arg("offset") = -1, BOOT_HEADER_DOC)
        .def("flashFastBootHeader", flashing(&DeviceBootloader::flashFastBootHeader), py::arg("memory"), py::arg("frequency") = -1,
             py::arg("location") = -1, py::arg("dummyCycles") = -1, py::arg("offset") = -1, FAST_BOOT_HEADER_DOC)
        // bytes and bytearrays are data: the file-name form takes a str only,
        // so with a callback they cannot select it and be read as a path.
        .def("flashCustom",
             flashing(static_cast<Status (DeviceBootloader::*)(Memory, std::uint64_t, const Bytes&, const Progress&)>(&DeviceBootloader::flashCustom)),
             py::arg("memory"), py::arg("offset"), py::arg("data"), py::arg("progressCallback") = py::none(), FLASH_CUSTOM_DOC)
        .def(
            "flashCustom",
            [](DeviceBootloader& self, Memory memory, std::uint64_t offset, const py::str& filename, ProgressArg progress) {
                const auto name = filename.cast<std::string>();
                return statusTuple(callWithoutLock([&] { return self.flashCustom(memory, offset, name, progress.callback); }));
            },
            py::arg("memory"), py::arg("offset"), py::arg("filename"), py::arg("progressCallback") = py::none(), FLASH_CUSTOM_DOC)
        .def("readCustom",
             flashing(static_cast<Status (DeviceBootloader::*)(Memory, std::uint64_t, std::uint64_t, const std::string&, const Progress&)>(
                 &DeviceBootloader::readCustom)),
             py::arg("memory"), py::arg("offset"), py::arg("size"), py::arg("filename"), py::arg("progressCallback") = py::none(), READ_CUSTOM_DOC)
        .def(
            "readCustom",
            [](DeviceBootloader& self, Memory memory, std::uint64_t offset, std::uint64_t size, ProgressArg progress) {
                auto [ok, message, data] = callWithoutLock([&] { return self.readCustom(memory, offset, size, progress.callback); });
                return py::make_tuple(ok, decodeLeniently(message), std::move(data));
            },
            py::arg("memory"), py::arg("offset"), py::arg("size"), py::arg("progressCallback") = py::none(), READ_CUSTOM_DOC);
}

}  // namespace vantrel
