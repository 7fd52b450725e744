// Devices opened from Python, closed at interpreter exit.
#pragma once

#include <memory>

#include "vantrel/device/DeviceBase.hpp"

namespace vantrel {

/**
 * Remembers a device opened from Python (weakly). At interpreter exit, while
 * the interpreter can still run callbacks, every such device still open is
 * closed: its thread is joined before finalisation, when a thread that waits
 * for the interpreter lock inside a callback could no longer get it.
 */
void trackDevice(const std::shared_ptr<vnt::DeviceBase>& device);

}  // namespace vantrel
