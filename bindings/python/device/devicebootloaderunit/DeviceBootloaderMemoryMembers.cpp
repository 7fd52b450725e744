// Members of DeviceBootloader over the raw memories: clearing the flashed
// application, the boot headers, and writing and reading bytes at an offset
// (all without the interpreter lock).
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/DocText.hpp"
#include "core/EnumHelpers.hpp"
#include "core/InterpreterLock.hpp"
#include "device/DeviceBindingHelpers.hpp"
#include "device/devicebootloaderunit/DeviceBootloaderUnitTypes.hpp"

namespace vantrel {

namespace devicebootloader_unit {

// Binds the members that clear the flashed application, write boot headers, and write or read raw
// bytes at an offset. Members that only report a status are wrapped by flashing(); two lambdas
// take the same route by hand, converting arguments under the interpreter lock, running the C++
// call without it, and building the result tuple under it again. flashCustom and readCustom have
// two overloads each, one working with a file and one with bytes in memory, and both overloads of
// a name share one text.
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
// The four numbers are independent, and -1 stands for not given in each of them. A call with only
// frequency=50 passes 50, -1, -1, -1, so location, dummy cycles and offset keep their defaults.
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
// Lists both data and filename because it serves both overloads; a single call gives one or the
// other.
const char* const FLASH_CUSTOM_DOC =
    parameterDoc("Writes data at an offset of a memory.",
                 {{"memory", "Memory to write to"},
                  {"offset", "Byte offset to write at"},
                  {"data", "Bytes to write (bytes and bytearrays are always data, never a file name)"},
                  {"filename", "File whose contents to write (a str)"},
                  {"progressCallback", "Called with the fraction written so far, from 0 to 1"}},
                 SUCCESS_AND_MESSAGE);
// Also serves two overloads, whose results differ: the bytes are part of the tuple only when no
// file name is given. Offset and size are unsigned 64-bit numbers, so a negative value such as -1
// is refused during argument conversion and does not mean a default as it does for the headers.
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

void defineBootloaderMemoryAccess(DeviceBootloaderUnitTypes& t) {
    using namespace devicebootloader_unit;
    // In readCustom the file form comes first and its filename has no default. readCustom(memory,
    // 0, 16) therefore cannot match it and falls to the second form, which returns the bytes,
    // while readCustom(memory, 0, 16, "out.bin") stops at the first. With a callback as fourth
    // argument the first form fails too, since a function is no string.
    auto& cls = t.deviceBootloader;
    cls.def("flashClear", flashing(&DeviceBootloader::flashClear), enumDefault("memory", Memory::AUTO), FLASH_CLEAR_DOC)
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
                // Taken out of the Python string while the lock is still held, so the call below
                // touches only C++ data. A name that cannot be converted raises here, before
                // anything is written.
                const auto name = filename.cast<std::string>();
                // The inner call finishes and the lock is back before statusTuple builds its
                // Python result. Keeping the lock during the write would block other Python
                // threads, including one in which a progress callback waits for it.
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
                // The three parts are C++ values, unpacked after the lock has been taken again.
                auto [ok, message, data] = callWithoutLock([&] { return self.readCustom(memory, offset, size, progress.callback); });
                // ok is not checked here, so a failed read also returns a tuple and the caller has
                // to look at its first item. The message goes through decodeLeniently because
                // pybind11's own string conversion raises on bytes that are not valid UTF-8. data
                // is a named variable, so without std::move it would be passed on as an lvalue.
                return py::make_tuple(ok, decodeLeniently(message), std::move(data));
            },
            py::arg("memory"), py::arg("offset"), py::arg("size"), py::arg("progressCallback") = py::none(), READ_CUSTOM_DOC);
}

}  // namespace vantrel
