#pragma once

#include <cstdint>

namespace vnt {

/// How much the library logs, from everything (TRACE) to nothing (OFF).
enum class LogLevel : std::int32_t {
    TRACE = 0,
    DEBUG = 1,
    INFO = 2,
    WARN = 3,
    ERR = 4,
    CRITICAL = 5,
    OFF = 6,
};

}  // namespace vnt
