#pragma once

// The least of the timestamp record that log messages carry; the common
// value types complete it.

#include <cstdint>

namespace vnt {

/// Timestamp structure
struct Timestamp {
    std::int64_t sec = 0;   ///< seconds
    std::int64_t nsec = 0;  ///< nanoseconds added to `sec`
};

}  // namespace vnt
