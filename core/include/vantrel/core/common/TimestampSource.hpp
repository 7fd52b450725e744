#pragma once

#include <cstdint>

namespace vnt {

/// Which timestamp synchronisation compares (the Sync node's choice, kept by the message groups it makes).
enum class TimestampSource : std::int32_t {
    /// DEVICE when the node runs on a device, HOST when it runs on the host
    DEFAULT = 0,
    /// the device's monotonic clock
    DEVICE = 1,
    /// the host-synchronised steady clock
    HOST = 2,
    /// the device's system clock
    SYSTEM = 3,
};

}  // namespace vnt
