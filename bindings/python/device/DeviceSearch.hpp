// The device search of the searching Device/DeviceBase constructors and of
// the pipeline's default constructor.
#pragma once

#include <pybind11/pybind11.h>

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

}  // namespace vantrel
