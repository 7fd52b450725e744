#pragma once

#include <cstdint>

namespace vnt {

/// Byte counters of the XLink transport, for one link, one device or all of them.
struct ProfilingData {
    std::int64_t numBytesWritten = 0;
    std::int64_t numBytesRead = 0;
};

}  // namespace vnt
