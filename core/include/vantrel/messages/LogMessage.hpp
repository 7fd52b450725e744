#pragma once

#include <cstdint>
#include <string>

#include "vantrel/core/common/Timestamp.hpp"
#include "vantrel/messages/LogLevel.hpp"

namespace vnt {

/// One log record of a device or node, as handed to log callbacks.
struct LogMessage {
    /// Id or name of the record's source
    std::string nodeIdName;
    LogLevel level = LogLevel::TRACE;
    Timestamp time;
    /// Start and end offsets of the coloured range within `payload`
    std::uint64_t colorRangeStart = 0;
    std::uint64_t colorRangeEnd = 0;
    /// The message text
    std::string payload;
};

}  // namespace vnt
