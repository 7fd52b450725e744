// The Python types that DeviceBootloaderBindings::bind declares before it
// passes the chain on, how the operations that talk to the device are bound
// (shared by the families that flash and read its memories), and the functions
// (one per family, in the sources of this folder) that define their members
// after the chain has returned.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <pybind11/pybind11.h>

#include "core/InterpreterLock.hpp"
#include "core/JsonConversion.hpp"
#include "core/PythonCallable.hpp"
#include "device/DeviceBindingHelpers.hpp"
#include "vantrel/device/DeviceBootloader.hpp"

namespace vantrel {

namespace py = pybind11;

namespace devicebootloader_unit {

using vnt::DeviceBootloader;
using Config = DeviceBootloader::Config;
using vnt::bootloader::NetworkConfig;
using vnt::bootloader::UsbConfig;
using Memory = DeviceBootloader::Memory;
using Type = DeviceBootloader::Type;
using Path = std::filesystem::path;
using Bytes = std::vector<std::uint8_t>;
using Status = std::tuple<bool, std::string>;  // success and a message
using Progress = DeviceBootloader::ProgressCallback;

/// A progress callback argument: a Python callable, or None for none.
struct ProgressArg {
    vnt::DeviceBootloader::ProgressCallback callback;
};

/// A JSON value argument, converted while the lock is held.
struct JsonArg {
    nlohmann::json value;
};

}  // namespace devicebootloader_unit

}  // namespace vantrel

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
inline py::tuple statusTuple(const Status& status) {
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
auto flashing(Status (DeviceBootloader::*operation)(Args...)) {
    return [operation](DeviceBootloader& self, typename FromPython<Args>::type... args) {
        return statusTuple(callWithoutLock([&] { return (self.*operation)(toCore(std::move(args))...); }));
    };
}

// The tail of every flashing function's docstring.
inline constexpr const char* SUCCESS_AND_MESSAGE =
    "Returns:\n"
    "    Tuple of success and a message";

}  // namespace devicebootloader_unit

struct DeviceBootloaderUnitTypes {
    explicit DeviceBootloaderUnitTypes(py::module_& m);

    // Dropping the last reference closes the connection, which waits for an
    // operation another thread runs (whose progress callback may need the
    // lock): the destructor runs without the lock.
    py::class_<vnt::DeviceBootloader> deviceBootloader;
    py::enum_<vnt::bootloader::Type> type;
    py::enum_<vnt::bootloader::Memory> memory;
    py::enum_<vnt::bootloader::Section> section;
    py::class_<vnt::bootloader::UsbConfig> usbConfig;
    py::class_<vnt::bootloader::NetworkConfig> networkConfig;
    py::class_<vnt::DeviceBootloader::Config> config;
    py::class_<vnt::DeviceBootloader::ApplicationInfo> applicationInfo;
    py::class_<vnt::DeviceBootloader::MemoryInfo> memoryInfo;
};

// Member groups, in the order DeviceBootloaderBindings::bind defines them.
void defineBootloaderEnumerations(DeviceBootloaderUnitTypes& t);
void defineBootloaderConfigTypes(DeviceBootloaderUnitTypes& t);   // the value classes
void defineDeviceBootloader(DeviceBootloaderUnitTypes& t);        // connection, searches, queries
void defineBootloaderFirmware(DeviceBootloaderUnitTypes& t);      // bootloader, configuration, boot
void defineBootloaderMemoryAccess(DeviceBootloaderUnitTypes& t);  // boot headers, raw reads and writes

}  // namespace vantrel
