// Members of DeviceBootloader that flash the bootloader and its configuration
// or boot the device, and the running bootloader's version and type (flashing
// and reading run without the interpreter lock).
#include <cstdint>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include <pybind11/stl/filesystem.h>

#include "core/DocText.hpp"
#include "core/EnumHelpers.hpp"
#include "core/InterpreterLock.hpp"
#include "core/JsonConversion.hpp"
#include "device/devicebootloaderunit/DeviceBootloaderUnitTypes.hpp"

namespace vantrel {

namespace devicebootloader_unit {

// Binds the members that flash, read or clear the bootloader and its configuration, and those that
// boot the device, onto the DeviceBootloader class in t. The texts come first: parameterDoc builds
// those with parameters when the library is loaded, before defineBootloaderFirmware hands them to
// pybind11. Flashing members are wrapped by flashing(), while reads and boots drop the interpreter
// lock through ReleaseLock or callWithoutLock. Wherever the lock is dropped by hand, Python
// objects are converted before or after that stretch, not within it.
const char* const FLASH_BOOTLOADER_DOC =
    parameterDoc("Flashes the bootloader.",
                 {{"progressCallback", "Called with the fraction flashed so far, from 0 to 1"},
                  {"path", "Bootloader firmware file to flash; empty for the one this library carries"}},
                 SUCCESS_AND_MESSAGE);
// Belongs to the second flashBootloader overload, which also takes a memory and a type. The
// entries follow the order of the py::arg names in its definition; nothing checks the two against
// each other, so change them together.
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
// This pair of members deals in free-form JSON, whereas readConfig and flashConfig deal in the
// bound configuration record.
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
// The first parameter is called configData here too, although it is a path, because that is the
// keyword flashConfigFile is defined with. Renaming it in the definition would break callers that
// pass it by keyword.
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
// The texts from here on have no parameters to lay out, so they are plain literals fixed at
// compile time and need no initialisation at load.
constexpr const char* BOOT_USB_ROM_DOC = "Switches the device to its read-only-memory bootloader in USB mode, closing this connection";
constexpr const char* VERSION_DOC = "Returns:\n    Version of the running bootloader";
constexpr const char* IS_EMBEDDED_DOC =
    "Returns:\n    True when the running bootloader is the one this library carries, booted\n"
    "    by this connection; false when it already ran on the device";
constexpr const char* TYPE_DOC = "Returns:\n    Type of the running bootloader";
constexpr const char* ALLOWED_FLASHING_DOC = "Returns:\n    Whether this connection may flash the bootloader";

}  // namespace devicebootloader_unit

// Adds to a class that must already be declared in t. The last three entries differ in one respect
// from the others: isEmbeddedVersion, getType and isAllowedFlashingBootloader are bound with no
// lock handling, so they run with the lock held.
void defineBootloaderFirmware(DeviceBootloaderUnitTypes& t) {
    using namespace devicebootloader_unit;
    auto& cls = t.deviceBootloader;
    // The casts are needed because the address of an overloaded member has no type of its own. The
    // two Python overloads are told apart by their arguments: flashBootloader(callback) and
    // flashBootloader(callback, "fw.bin") fit the first form, while flashBootloader(Memory.FLASH,
    // Type.USB, callback) has three arguments, one more than the first form takes, and so reaches
    // the second.
    cls.def("flashBootloader", flashing(static_cast<Status (DeviceBootloader::*)(Progress, const Path&)>(&DeviceBootloader::flashBootloader)),
            py::arg("progressCallback"), py::arg("path") = "", FLASH_BOOTLOADER_DOC)
        .def("flashBootloader",
             flashing(static_cast<Status (DeviceBootloader::*)(Memory, Type, Progress, const Path&)>(&DeviceBootloader::flashBootloader)),
             py::arg("memory"), py::arg("type"), py::arg("progressCallback"), py::arg("path") = "", FLASH_BOOTLOADER_MEMORY_DOC)
        .def("flashUserBootloader", flashing(&DeviceBootloader::flashUserBootloader), py::arg("progressCallback"), py::arg("path") = "",
             FLASH_USER_BOOTLOADER_DOC)
        .def(
            "readConfigData",
            [](DeviceBootloader& self, Memory memory, Type type) {
                // Only the device read runs without the lock, and its result is a C++ value.
                // Capturing by reference works because the call has finished before this lambda
                // goes on.
                auto json = callWithoutLock([&] { return self.readConfigData(memory, type); });
                // Building Python objects needs the lock, so this stays outside the call above.
                // readConfig needs no such split: its guard spans just the C++ call, and pybind11
                // converts the returned record afterwards.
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
                // Other Python threads can run during this call and could change or release the
                // object fw came from. The image is the lambda's own parameter, so it stays
                // unchanged until the boot call returns, and capturing it by reference avoids a
                // second copy.
                callWithoutLock([&] { self.bootMemory(fw); });
            },
            py::arg("fw"), BOOT_MEMORY_DOC)
        .def("bootUsbRomBootloader", &DeviceBootloader::bootUsbRomBootloader, ReleaseLock(), BOOT_USB_ROM_DOC)
        .def("getVersion", &DeviceBootloader::getVersion, ReleaseLock(), VERSION_DOC)
        .def("isEmbeddedVersion", &DeviceBootloader::isEmbeddedVersion, IS_EMBEDDED_DOC)
        .def("getType", &DeviceBootloader::getType, TYPE_DOC)
        .def("isAllowedFlashingBootloader", &DeviceBootloader::isAllowedFlashingBootloader, ALLOWED_FLASHING_DOC);
}

}  // namespace vantrel
