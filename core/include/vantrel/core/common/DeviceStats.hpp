#pragma once

#include <cstdint>

namespace vnt {

/**
 * MemoryInfo structure
 *
 * Free, remaining and total memory stats
 */
struct MemoryInfo {
    std::int64_t remaining = 0;
    std::int64_t used = 0;
    std::int64_t total = 0;
};

/**
 * Chip temperature information.
 *
 * Multiple temperature measurement points and their average
 */
struct ChipTemperature {
    float css = 0.0f;
    float mss = 0.0f;
    float upa = 0.0f;
    float dss = 0.0f;
    float average = 0.0f;
};

/**
 * Chip temperature information.
 *
 * Multiple temperature measurement points and their average
 */
struct ChipTemperatureZQV4 {
    float cpuss = 0.0f;
    float gpuss = 0.0f;
    float mdmss = 0.0f;
    float video = 0.0f;
    float ddr = 0.0f;
    float camera = 0.0f;
    float average = 0.0f;
};

/**
 * CpuUsage structure
 *
 * Average usage in percent and time span of the average (since last query)
 */
struct CpuUsage {
    float average = 0.0f;
    std::int32_t msTime = 0;
};

/// Byte counters of a connection, a device or all devices together.
struct ProfilingData {
    std::int64_t numBytesWritten = 0;
    std::int64_t numBytesRead = 0;
};

}  // namespace vnt
