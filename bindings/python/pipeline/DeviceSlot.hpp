#pragma once

// How devices cross between Python and the pipeline bindings. The core holds
// devices as std::shared_ptr<vnt::Device>; the Python class `Device` and the
// opening of devices belong to the device unit. These are the only places
// where the pipeline bindings touch devices:
//   - DeviceArg: an argument that accepts only an instance of vantrel.Device
//     (so overload resolution moves on for anything else), named "Device" in
//     signatures;
//   - deviceToPython: a device handle as a Python object (None when empty);
//   - openDevice, with the device unit's deviceSearchHelper: the search of
//     Pipeline() for an available device, with the interpreter lock released
//     and Ctrl-C honoured, then the opening of what it found.

#include <memory>
#include <string>

#include <pybind11/pybind11.h>
#include <pybind11/typing.h>

#include "device/DeviceSearch.hpp"
#include "device/LiveDevices.hpp"
#include "vantrel/device/Device.hpp"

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
    return object.cast<std::shared_ptr<vnt::Device>>();
}

/// A device handle as a Python object (the one that wraps it already, if
/// any); None when empty. Lock held.
inline pybind11::typing::Optional<vnt::Device> deviceToPython(const std::shared_ptr<vnt::Device>& device) {
    if(!device) return pybind11::none();
    return pybind11::cast(device);
}

/// Opens the device a search found. Called with the lock held, which it keeps:
/// the pipeline's constructor opens its device holding the lock.
inline std::shared_ptr<vnt::Device> openDevice(const vnt::DeviceInfo& info) {
    auto device = std::make_shared<vnt::Device>(info);
    trackDevice(device);  // closed at exit, like the devices Python opens itself
    return device;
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
