#pragma once

// The properties of the Sync node: the timestamp source, the threshold and the attempts.

#include <cstdint>

#include "vantrel/core/common/Enumerations.hpp"
#include "vantrel/core/common/TimestampSource.hpp"
#include "vantrel/pipeline/Properties.hpp"

namespace vnt {

/// Specify properties for Sync.
struct SyncProperties : PropertiesSerializable<Properties, SyncProperties> {
    /// Which timestamp synchronisation compares.
    using TimestampSource = vnt::TimestampSource;

    /// The largest interval between the messages of one group, in nanoseconds.
    std::int64_t syncThresholdNs = 10000000;
    /// How many times a message is replaced to reach a synced group before the
    /// group is sent as it is: -1 sends only synced groups, 0 sends a group as
    /// soon as every input has a message.
    std::int32_t syncAttempts = -1;
    /// Which device processor runs the node (some device platforms only).
    ProcessorType processor = ProcessorType::LEON_CSS;
    /// Which timestamp is compared.
    TimestampSource timestampSource = TimestampSource::DEFAULT;
};

}  // namespace vnt
