#include "vantrel/core/Logging.hpp"

#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string>

namespace vnt {

std::shared_ptr<spdlog::logger> logger() {
    static std::once_flag once;
    static std::shared_ptr<spdlog::logger> instance;
    std::call_once(once, [] {
        instance = spdlog::stderr_color_mt("vantrel");
        instance->set_level(spdlog::level::warn);
        instance->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [vantrel] [%l] %v");
    });
    return instance;
}

std::optional<spdlog::level::level_enum> parseLogLevel(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if(lower == "trace") return spdlog::level::trace;
    if(lower == "debug") return spdlog::level::debug;
    if(lower == "info") return spdlog::level::info;
    if(lower == "warn" || lower == "warning") return spdlog::level::warn;
    if(lower == "error" || lower == "err") return spdlog::level::err;
    if(lower == "critical") return spdlog::level::critical;
    if(lower == "off") return spdlog::level::off;
    return std::nullopt;
}

}  // namespace vnt
