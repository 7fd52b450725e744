// The device search of the searching Device/DeviceBase constructors and of
// the pipeline's default constructor.
#pragma once

#include <pybind11/pybind11.h>

#include "core/InterpreterLock.hpp"
#include "core/SlicedWait.hpp"
#include "vantrel/device/DeviceDiscovery.hpp"

namespace vantrel {

/**
 * Waits the default search time for an available device, with the
 * interpreter lock released, and returns its description. Between looks the
 * core calls an abort callback on this thread, which takes the lock and runs
 * the pending signal handlers: a handler that raises (Ctrl-C) ends the search
 * with that exception. No device found: RuntimeError "No available devices",
 * or "No available devices (N connected, but in use)".
 *
 * One instance per device class; both search the same way.
 */
template <class DeviceClass>
vnt::DeviceInfo deviceSearchHelper() {
    return callWithoutLock([] { return vnt::DeviceDiscovery::findAvailableDevice(&checkSignalsTakingLock); });
}

/**
 * The search above, then `open(info)`; a device another opener takes first
 * is passed over for the next free one (vnt::DeviceDiscovery::openAvailableDevice).
 */
template <class DeviceClass, class Open>
auto openAvailable(const Open& open) {
    return vnt::DeviceDiscovery::openAvailableDevice([] { return deviceSearchHelper<DeviceClass>(); }, open);
}

/**
 * Call guard of the static device searches: the interpreter lock is released
 * for the call, and every device search the call makes checks for pending
 * signals between looks, as the search above does (Ctrl-C ends it).
 */
struct SearchChecksSignals {
    vnt::DeviceDiscovery::AbortScope abort{&checkSignalsTakingLock};
};

// The lock is released first and taken back last, around the scope.
using SearchReleasingLock = ReleaseLockWith<SearchChecksSignals>;

}  // namespace vantrel
