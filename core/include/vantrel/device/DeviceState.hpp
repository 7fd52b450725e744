#pragma once

#include <cstdint>

namespace vnt {

/// State of a device that is part of a running pipeline.
enum class DeviceState : std::int32_t { RUNNING = 0,
                                        DISCONNECTED = 1,
                                        RECONNECTING = 2,
                                        FAILED = 3 };

}  // namespace vnt
