#pragma once

// The least of the Sync node's properties that messages need: the timestamp
// source a message group was synchronised with. The Sync node completes it.

#include <cstdint>

namespace vnt {

/// Specify properties for Sync.
struct SyncProperties {
    /// Which timestamp synchronisation compares.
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
};

}  // namespace vnt
