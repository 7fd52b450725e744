// The operations of an open device on the calibration its EEPROMs hold: reads, flashes, clears and
// factory resets (user and factory areas, the camera modules' raw EEPROM), and the calibration set
// for this run. The lock is released as in DeviceOperationMembers.cpp.

#include <optional>

#include <pybind11/chrono.h>
#include <pybind11/stl.h>

#include "core/DocText.hpp"
#include "device/DeviceBindingHelpers.hpp"
#include "device/deviceunit/DeviceUnitTypes.hpp"

namespace vantrel {
namespace device_unit {
using Socket = vnt::CameraBoardSocket;

// What the docstrings of experimental operations end with.
constexpr const char* EXPERIMENTAL = "\n\nWarning:\n    Experimental feature. This API might change or be removed in a future release.";

}  // namespace device_unit

// Registers the EEPROM calls on the shared deviceBase class in three shapes. Members whose
// arguments and results pybind11 can convert by itself are bound directly with ReleaseLock(). Raw
// reads go through a lambda, because their result must become a bytes object after the lock is
// back. Calls that take a handler or bytes also go through a lambda, which takes its own C++ copy
// first and releases the lock only around the core call. A new operation should follow the shape
// that fits its arguments, since no Python object may be touched while the lock is released.
void defineEepromFamily(DeviceUnitTypes& t) {
    using namespace device_unit;
    using Raw = std::vector<std::uint8_t> (DeviceBase::*)();
    // Turns an argument-less member that returns a byte vector into a callable for def(). The
    // inner lambda captures the member pointer by value because it lives on after rawRead has
    // returned. bytesFrom sits outside callWithoutLock, since building a Python object needs the
    // lock. Bound directly, the vector would go through the stl.h conversion and arrive as a list
    // of ints: the three bytes 1, 2, 3 would read as [1, 2, 3] instead of one bytes object.
    auto rawRead = [](Raw read) {
        return [read](DeviceBase& self) { return bytesFrom(callWithoutLock([&] { return (self.*read)(); })); };
    };
    // Handler arguments are copied while the lock is held; the core gets the copy.
    auto& cls = t.deviceBase;
    // Each def() returns the class again, so the whole family is one statement. The docstrings
    // joined with EXPERIMENTAL are temporary strings whose c_str() stays valid until that
    // statement ends, and pybind11 copies the text during def(), so no pointer has to last longer.
    // Moving such a string into a def() of its own is fine, but keeping its c_str() in a variable
    // for a later statement would leave a dangling pointer.
    cls.def("getCalibration", &DeviceBase::getCalibration,
            "Retrieves the CalibrationHandler object containing the non-persistent calibration\n\n"
            "Throws:\n    If calibration could not be retrieved\n\n"
            "Returns:\n    The CalibrationHandler object containing the non-persistent calibration",
            ReleaseLock())
        .def("readCalibration2", &DeviceBase::readCalibration2,
             "Fetches the EEPROM data from the device and loads it into CalibrationHandler\n"
             "object\n\nThrows:\n    if no calibration is flashed\n\n"
             "Returns:\n    The CalibrationHandler object containing the calibration currently flashed on\n    device EEPROM",
             ReleaseLock())
        .def("readCalibrationOrDefault", &DeviceBase::readCalibrationOrDefault,
             "Fetches the EEPROM data from the device and loads it into CalibrationHandler\n"
             "object If no calibration is flashed, it returns default\n\n"
             "Returns:\n    The CalibrationHandler object containing the calibration currently flashed on\n    device EEPROM",
             ReleaseLock())
        .def("readFactoryCalibration", &DeviceBase::readFactoryCalibration,
             "Fetches the EEPROM data from Factory area and loads it into CalibrationHandler\n"
             "object\n\nThrows:\n    if no calibration is flashed\n\n"
             "Returns:\n    The CalibrationHandler object containing the calibration currently flashed on\n    device EEPROM in Factory Area",
             ReleaseLock())
        .def("readFactoryCalibrationOrDefault", &DeviceBase::readFactoryCalibrationOrDefault,
             "Fetches the EEPROM data from Factory area and loads it into CalibrationHandler\n"
             "object If no calibration is flashed, it returns default\n\n"
             "Returns:\n    The CalibrationHandler object containing the calibration currently flashed on\n    device EEPROM in Factory Area",
             ReleaseLock())
        .def("readCBACalibration2", &DeviceBase::readCBACalibration2, py::arg("camSocket"),
             (std::string("Fetches the EEPROM data from the camera board assembly at camSocket\n\nThrows:\n    if no calibration is flashed")
              + EXPERIMENTAL)
                 .c_str(),
             ReleaseLock())
        .def("readCBACalibrationOrDefault", &DeviceBase::readCBACalibrationOrDefault, py::arg("camSocket"),
             (std::string("Fetches the EEPROM data from the camera board assembly at camSocket. If no calibration is\nflashed, it returns default")
              + EXPERIMENTAL)
                 .c_str(),
             ReleaseLock())
        .def("readFactoryCBACalibration", &DeviceBase::readFactoryCBACalibration, py::arg("camSocket"),
             (std::string("Fetches the Factory area EEPROM data of the camera board assembly at camSocket\n\nThrows:\n    if no calibration is flashed")
              + EXPERIMENTAL)
                 .c_str(),
             ReleaseLock())
        .def("readFactoryCBACalibrationOrDefault", &DeviceBase::readFactoryCBACalibrationOrDefault, py::arg("camSocket"),
             (std::string("Fetches the Factory area EEPROM data of the camera board assembly at camSocket. If no\ncalibration is flashed, it returns default")
              + EXPERIMENTAL)
                 .c_str(),
             ReleaseLock())
        .def("readCalibrationRaw", rawRead(&DeviceBase::readCalibrationRaw),
             "Fetches the raw EEPROM data from User area\n\nThrows:\n    if any error occurred\n\nReturns:\n    Binary dump of User area EEPROM data")
        .def("readFactoryCalibrationRaw", rawRead(&DeviceBase::readFactoryCalibrationRaw),
             "Fetches the raw EEPROM data from Factory area\n\nThrows:\n    if any error occurred\n\nReturns:\n    Binary dump of Factory area EEPROM data")
        .def(
            "readCcmEepromRaw",
            [](DeviceBase& self, Socket socket, int size, int offset) {
                // This read takes arguments, so it doesn't fit the Raw pointer type and repeats
                // the steps of rawRead by hand: core call without the lock, then conversion with
                // it. For example, size 16 with offset 32 asks for bytes 32 to 47. Size comes
                // before offset here, and since both are plain ints, a swap would compile
                // unnoticed.
                return bytesFrom(callWithoutLock([&] { return self.readCcmEepromRaw(socket, size, offset); }));
            },
            py::arg("socket"), py::arg("size"), py::arg("offset") = 0,
            parameterDoc("Reads raw bytes from the EEPROM of the compact camera module at socket (only some\n"
                         "modules, such as time-of-flight ones, have one)",
                         {{"socket", "Camera socket"},
                          {"size", "Number of bytes to read"},
                          {"offset", "Absolute offset to read from"}},
                         "Throws:\n"
                         "    if any error occurred"))
        .def("isEepromAvailable", &DeviceBase::isEepromAvailable, "Check if EEPROM is available\n\nReturns:\n    True if EEPROM is present on board, false otherwise",
             ReleaseLock())
        .def("isCBAEepromAvailable", &DeviceBase::isCBAEepromAvailable, py::arg("camSocket"),
             (std::string("Check if the camera board assembly at camSocket has an EEPROM") + EXPERIMENTAL).c_str(), ReleaseLock())
        .def(
            "flashCalibration",
            [](DeviceBase& self, const vnt::CalibrationHandler& handler) {
                // The reference points at the object that Python owns. Once the lock is released,
                // another Python thread could change that object in the middle of the flash, so
                // the copy has to be finished before callWithoutLock starts.
                vnt::CalibrationHandler copy = handler;
                // The copy is moved because nothing reads it afterwards; any code added below this
                // line must not use it. The lambda has no return statement, so Python gets None,
                // and a failure shows only as an exception.
                callWithoutLock([&] { self.flashCalibration(std::move(copy)); });
            },
            parameterDoc("Stores the Calibration and Device information to the Device EEPROM",
                         {{"calibrationObj", "CalibrationHandler object which is loaded with calibration information."}},
                         "Throws:\n"
                         "    std::runtime_error if failed to flash the calibration"))
        .def(
            "flashCBACalibration",
            [](DeviceBase& self, const vnt::CBACalibrationHandler& calibrationDataHandler, Socket camSocket) {
                // Same order as in flashCalibration, with the handler type for camera board
                // assemblies. Only the handler needs copying here, because camSocket is taken by
                // value and is already private to this call.
                vnt::CBACalibrationHandler copy = calibrationDataHandler;
                // The lambda captures by reference, so copy and camSocket must stay alive until
                // callWithoutLock returns; as locals of the enclosing lambda they do.
                callWithoutLock([&] { self.flashCBACalibration(std::move(copy), camSocket); });
            },
            py::arg("calibrationDataHandler"), py::arg("camSocket"),
            (std::string("Stores the calibration to the EEPROM of the camera board assembly at camSocket\n\nThrows:\n    if failed to flash")
             + EXPERIMENTAL)
                .c_str())
        .def(
            "flashFactoryCalibration",
            [](DeviceBase& self, const vnt::CalibrationHandler& handler) {
                // The factory variant takes its copy under the lock for the same reason as the
                // user area flash: the flash must write one consistent state of the handler,
                // whatever other threads do meanwhile.
                vnt::CalibrationHandler copy = handler;
                // The binding doesn't read the environment variable named in the docstring. If the
                // core refuses the flash by throwing, the exception passes through here, and the
                // lock must be back before pybind11 turns it into a Python one.
                callWithoutLock([&] { self.flashFactoryCalibration(std::move(copy)); });
            },
            "Stores the Calibration and Device information to the Device EEPROM in Factory area\n"
            "To perform this action, the environment variable VANTREL_ALLOW_FACTORY_FLASHING must be set\n\n"
            "Throws:\n    std::runtime_error if failed to flash the calibration\n\n"
            "Returns:\n    True on successful flash, false on failure")
        .def(
            "flashFactoryCBACalibration",
            [](DeviceBase& self, const vnt::CBACalibrationHandler& calibrationHandler, Socket camSocket) {
                // The copy has the CBA handler type, which is separate from the CalibrationHandler
                // used for the board's own EEPROM, so the two flash paths can't share one lambda
                // without a template.
                vnt::CBACalibrationHandler copy = calibrationHandler;
                // Argument order follows the core: handler first, then the socket that picks the
                // camera board assembly. The py::arg names below must keep that order, since
                // pybind11 matches them to the parameters by position.
                callWithoutLock([&] { self.flashFactoryCBACalibration(std::move(copy), camSocket); });
            },
            py::arg("calibrationHandler"), py::arg("camSocket"),
            (std::string("Stores the calibration to the Factory area of the camera board assembly EEPROM at camSocket\n"
                         "To perform this action, the environment variable VANTREL_ALLOW_FACTORY_FLASHING must be set\n\n"
                         "Returns:\n    True on successful flash, false on failure")
             + EXPERIMENTAL)
                .c_str())
        .def("factoryResetCalibration", &DeviceBase::factoryResetCalibration,
             "Factory reset EEPROM data if factory backup is available.\n\nThrows:\n    std::runtime_error If factory reset was unsuccessful",
             ReleaseLock())
        .def("factoryResetCBACalibration", &DeviceBase::factoryResetCBACalibration, py::arg("camSocket"),
             (std::string("Factory reset the EEPROM data of the camera board assembly at camSocket if a factory backup is available.")
              + EXPERIMENTAL)
                 .c_str(),
             ReleaseLock())
        .def("flashEepromClear", &DeviceBase::flashEepromClear,
             "Destructive action, deletes User area EEPROM contents Requires PROTECTED\n"
             "permissions\n\nThrows:\n    std::runtime_error if failed to flash the calibration\n\n"
             "Returns:\n    True on successful flash, false on failure",
             ReleaseLock())
        .def("flashCBAEepromClear", &DeviceBase::flashCBAEepromClear, py::arg("camSocket"),
             (std::string("Destructive action, deletes the User area of the camera board assembly EEPROM at camSocket.\n"
                          "Requires PROTECTED permissions\n\nReturns:\n    True on successful flash, false on failure")
              + EXPERIMENTAL)
                 .c_str(),
             ReleaseLock())
        .def("flashFactoryEepromClear", &DeviceBase::flashFactoryEepromClear,
             "Destructive action, deletes Factory area EEPROM contents Requires FACTORY\n"
             "PROTECTED permissions\n\nThrows:\n    std::runtime_error if failed to flash the calibration\n\n"
             "Returns:\n    True on successful flash, false on failure",
             ReleaseLock())
        .def("flashFactoryCBAEepromClear", &DeviceBase::flashFactoryCBAEepromClear, py::arg("camSocket"),
             (std::string("Destructive action, deletes the Factory area of the camera board assembly EEPROM at camSocket.\n"
                          "Requires FACTORY PROTECTED permissions\n\nReturns:\n    True on successful flash, false on failure")
              + EXPERIMENTAL)
                 .c_str(),
             ReleaseLock())
        .def(
            "writeCcmEepromRaw",
            [](DeviceBase& self, Socket socket, const py::bytes& data, int offset) {
                // The view points straight into the buffer of the Python bytes object and takes
                // its length from there, so zero bytes inside the data don't cut it short. Making
                // the view needs the lock.
                const std::string_view view(data);
                // Copies the data into memory that belongs to C++, so the core never reads a
                // Python buffer while the lock is released. Each char is converted to an unsigned
                // byte with the same bits: 0xFF may be -1 as a char but is stored as 255. Empty
                // input gives an empty vector, which is still passed on.
                std::vector<std::uint8_t> bytes(view.begin(), view.end());
                // No size is passed, unlike in readCcmEepromRaw, because the vector carries its
                // own length. Four bytes at offset 32 are meant for positions 32 to 35.
                callWithoutLock([&] { self.writeCcmEepromRaw(socket, std::move(bytes), offset); });
            },
            py::arg("socket"), py::arg("data"), py::arg("offset") = 0,
            "Writes raw bytes at an absolute offset of the EEPROM of the compact camera module at\n"
            "socket. Requires FACTORY PROTECTED permissions\n\n"
            "Throws:\n    on any error")
        .def(
            "setCalibration",
            [](DeviceBase& self, const vnt::CalibrationHandler& handler) {
                // This overload is registered before the one that takes EepromData, and both share
                // one Python name, so pybind11 picks by argument type. The handler is a reference
                // to a Python-owned object and needs the copy under the lock.
                vnt::CalibrationHandler copy = handler;
                // The move hands the private copy to the core's handler overload; the argument
                // type selects it over the one taking an optional record.
                callWithoutLock([&] { self.setCalibration(std::move(copy)); });
            },
            "Sets the Calibration at runtime. This is not persistent and will be lost after\n"
            "device reset.\n\nThrows:\n    std::runtime_exception if failed to set the calibration")
        .def(
            "setCalibration",
            [](DeviceBase& self, std::optional<vnt::EepromData> eepromData) {
                // No explicit copy is needed here, because the optional is taken by value and
                // pybind11 fills it before the lambda runs, still under the lock. None arrives as
                // an empty optional and is passed on as such, not replaced by a default record.
                // None doesn't match the handler overload, which needs a real object, so it ends
                // up here.
                callWithoutLock([&] { self.setCalibration(std::move(eepromData)); });
            },
            py::arg("eepromData"),
            "Sets the Calibration at runtime from a calibration record. This is not persistent\n"
            "and will be lost after device reset; None makes the device run with its EEPROM\n"
            "calibration again.\n\nThrows:\n    std::runtime_exception if failed to set the calibration")
        .def(
            "setMultiDeviceCalibration",
            [](DeviceBase& self, std::optional<std::vector<vnt::MultiDeviceExtrinsics>> graph) {
                // The stl.h conversion has already built a new vector from the Python list, so
                // later changes to that list have no effect on this call. None and an empty list
                // stay different: None gives an empty optional, while [] gives an optional that
                // holds a vector with no elements.
                callWithoutLock([&] { self.setMultiDeviceCalibration(std::move(graph)); });
            },
            py::arg("graph"),
            "Sets the cross-device calibration graph at runtime. This is not persistent and\n"
            "will be lost after device reset. The device checks it against its own calibration\n"
            "first; None removes the graph.\n\nThrows:\n    if the graph is refused");
}

}  // namespace vantrel
