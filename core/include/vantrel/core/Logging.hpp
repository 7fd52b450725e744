#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include <spdlog/spdlog.h>

namespace vnt {

/// The core library's logger ("vantrel"), created on first use.
std::shared_ptr<spdlog::logger> logger();

/// Parses a level name as used by VANTREL_LEVEL: trace, debug, info, warn,
/// error (or err), critical, off; case-insensitive. Empty optional if unknown.
std::optional<spdlog::level::level_enum> parseLogLevel(std::string_view name);

}  // namespace vnt
