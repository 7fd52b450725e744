#pragma once

// How devices cross between Python and the pipeline bindings. The core holds
// devices as std::shared_ptr<vnt::Device>; the Python class `Device` and the
// opening of devices belong to the device unit. Until it is part of the
// module, these are the only places that touch devices:
//   - DeviceArg: an argument that accepts only an instance of vantrel.Device
//     (so overload resolution moves on for anything else), named "Device" in
//     signatures;
//   - deviceToPython: a device handle as a Python object (None when empty);
//   - findAndOpenDevice: the search of Pipeline() for an available device,
//     with the interpreter lock released and Ctrl-C honoured, then the
//     opening of what it found.
// The device unit replaces the bodies marked below and nothing else.

#include <memory>
#include <string>

#include <pybind11/pybind11.h>

#include "core/SlicedWait.hpp"
#include "vantrel/device/DeviceDiscovery.hpp"

namespace vnt {
class Device;
}

namespace vantrel {

/// A device argument (see above).
struct DeviceArg {
    std::shared_ptr<vnt::Device> device;
};

/// The Python class vantrel.Device, or None while the module has none.
inline pybind11::object pythonDeviceClass() {
    return pybind11::getattr(pybind11::module_::import("vantrel"), "Device", pybind11::none());
}

/// The Python class vantrel.DeviceInfo, or None while the module has none.
inline pybind11::object pythonDeviceInfoClass() {
    return pybind11::getattr(pybind11::module_::import("vantrel"), "DeviceInfo", pybind11::none());
}

/// The device handle of an instance of vantrel.Device. Lock held.
inline std::shared_ptr<vnt::Device> deviceFromPython(pybind11::handle object) {
    // Device unit: return object.cast<std::shared_ptr<vnt::Device>>();
    throw pybind11::type_error("vantrel.Device objects are not supported by this build of the module");
}

/// A device handle as a Python object; None when empty. Lock held.
inline pybind11::object deviceToPython(const std::shared_ptr<vnt::Device>& device) {
    if(!device) return pybind11::none();
    // Device unit: return pybind11::cast(device);
    throw pybind11::type_error("vantrel.Device objects are not supported by this build of the module");
}

/// Opens the device a search found. Called with the lock held.
inline std::shared_ptr<vnt::Device> openDevice(const vnt::DeviceInfo& info) {
    // Device unit: return std::make_shared<vnt::Device>(info);
    throw std::runtime_error("Cannot open device " + info.toString() + ": this build of the module has no device support");
}

/**
 * The first available device: searched for the core's default search time
 * with the interpreter lock released; the search checks for pending signals
 * (taking the lock only for that), so Ctrl-C ends it with KeyboardInterrupt.
 * Throws std::runtime_error "No available devices" (or "No available devices
 * (N connected, but in use)") when none is found. Returns with the lock held.
 */
inline vnt::DeviceInfo deviceSearchHelper() {
    ReleasedInterpreterLock released;
    return vnt::DeviceDiscovery::findAvailableDevice([] {
        pybind11::gil_scoped_acquire gil;
        checkSignals();
    });
}

}  // namespace vantrel

namespace pybind11 {
namespace detail {

template <>
struct type_caster<vantrel::DeviceArg> {
    PYBIND11_TYPE_CASTER(vantrel::DeviceArg, const_name("Device"));

    bool load(handle src, bool) {
        if(!src || src.is_none()) return false;
        object deviceClass = vantrel::pythonDeviceClass();
        if(deviceClass.is_none() || !isinstance(src, deviceClass)) return false;
        value.device = vantrel::deviceFromPython(src);
        return true;
    }

    static handle cast(const vantrel::DeviceArg& arg, return_value_policy, handle) {
        return vantrel::deviceToPython(arg.device).release();
    }
};

}  // namespace detail
}  // namespace pybind11
