// The pipeline accessors that come in pairs: a form for the pipeline's
// default device, and a form whose first argument is one of its devices.
//
// One lock policy for every pair: the default form keeps the interpreter
// lock (it reads or sets the pipeline's own record). The device form keeps it
// too where it sets a single device field (chunk and buffer sizes, tuning
// blobs); the calibration and EEPROM accessors of a device release it around
// the core call (DeviceFormLock::released).
#pragma once

#include <memory>
#include <utility>

#include <pybind11/pybind11.h>

#include "core/InterpreterLock.hpp"
#include "pipeline/DeviceSlot.hpp"
#include "vantrel/pipeline/Pipeline.hpp"

namespace vantrel {

enum class DeviceFormLock { held,
                            released };

/// The two core member forms of an accessor of signature `R(A...)` (const or not).
template <class Signature>
struct DeviceOrDefaultForms;

template <class R, class... A>
struct DeviceOrDefaultForms<R(A...)> {
    using DefaultForm = R (vnt::PipelineImpl::*)(A...);
    using DeviceForm = R (vnt::PipelineImpl::*)(const std::shared_ptr<vnt::Device>&, A...);
    using Self = vnt::Pipeline&;

    static auto onDefault(DefaultForm form) {
        return [form](Self self, A... args) -> R { return (self.impl()->*form)(std::forward<A>(args)...); };
    }
    static auto onDevice(DeviceForm form) {
        return [form](Self self, const DeviceArg& device, A... args) -> R {
            return (self.impl()->*form)(device.device, std::forward<A>(args)...);
        };
    }
};

template <class R, class... A>
struct DeviceOrDefaultForms<R(A...) const> {
    using DefaultForm = R (vnt::PipelineImpl::*)(A...) const;
    using DeviceForm = R (vnt::PipelineImpl::*)(const std::shared_ptr<vnt::Device>&, A...) const;
    using Self = const vnt::Pipeline&;

    static auto onDefault(DefaultForm form) {
        return [form](Self self, A... args) -> R { return (self.impl()->*form)(std::forward<A>(args)...); };
    }
    static auto onDevice(DeviceForm form) {
        return [form](Self self, const DeviceArg& device, A... args) -> R {
            return (self.impl()->*form)(device.device, std::forward<A>(args)...);
        };
    }
};

/// Defines the default form of an accessor (lock held). `extra` are its py::arg names.
template <class Signature, class Class, class... Extra>
void defDefaultForm(Class& cls, const char* name, typename DeviceOrDefaultForms<Signature>::DefaultForm form, const char* doc,
                    const Extra&... extra) {
    cls.def(name, DeviceOrDefaultForms<Signature>::onDefault(form), extra..., doc);
}

/// Defines the device form of an accessor: the argument `device` comes first, then `extra`.
template <class Signature, DeviceFormLock lock, class Class, class... Extra>
void defDeviceForm(Class& cls, const char* name, typename DeviceOrDefaultForms<Signature>::DeviceForm form, const char* doc,
                   const Extra&... extra) {
    auto call = DeviceOrDefaultForms<Signature>::onDevice(form);
    if constexpr(lock == DeviceFormLock::released) {
        cls.def(name, std::move(call), pybind11::arg("device"), extra..., doc, ReleaseLock());
    } else {
        cls.def(name, std::move(call), pybind11::arg("device"), extra..., doc);
    }
}

/// Defines both forms, the default one first (the order in which overloads are tried).
template <class Signature, DeviceFormLock lock, class Class, class... Extra>
void defDeviceOrDefault(Class& cls, const char* name, typename DeviceOrDefaultForms<Signature>::DefaultForm defaultForm,
                        const char* defaultDoc, typename DeviceOrDefaultForms<Signature>::DeviceForm deviceForm, const char* deviceDoc,
                        const Extra&... extra) {
    defDefaultForm<Signature>(cls, name, defaultForm, defaultDoc, extra...);
    defDeviceForm<Signature, lock>(cls, name, deviceForm, deviceDoc, extra...);
}

}  // namespace vantrel
