/*
 * Provides the shared stderr logger, turns level names into levels, and thins out the log lines of
 * a failure that keeps repeating. The first failure is logged at once; later ones are counted and
 * summed up in one line when a failure arrives after the interval has passed. The destructor
 * reports whatever count is left.
 */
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
    // spdlog refuses a second logger of the same name, so creation must happen once even when
    // threads race here.
    std::call_once(once, [] {
        instance = spdlog::stderr_color_mt("vantrel");
        instance->set_level(spdlog::level::warn);
        instance->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [vantrel] [%l] %v");
    });
    return instance;
}

std::optional<spdlog::level::level_enum> parseLogLevel(std::string_view name) {
    std::string lower(name);
    // The unsigned char parameter matters: std::tolower is undefined for negative char values.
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

namespace {

std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

void logUnreported(const std::string& subject, std::uint64_t unreported, const std::string& lastText) {
    logger()->error("{} failed {} more time{} (latest: {})", subject, unreported, unreported == 1 ? "" : "s", lastText);
}

}  // namespace

RepeatedFailureLog::~RepeatedFailureLog() {
    // An exception leaving a destructor would end the process, so a failing log call is swallowed.
    try {
        if(unreported > 0) logUnreported(subject, unreported, lastText);
    } catch(...) {
    }
}

void RepeatedFailureLog::failed(const std::string& failedSubject, const std::string& text) {
    std::uint64_t toReport = 0;
    std::string latest;
    {
        std::lock_guard lock(mutex);
        subject = failedSubject;
        const auto now = Clock::now();
        if(count++ == 0) {
            lastLine = now;
            latest = text;
        } else {
            // With a 10 s interval and failures at 0, 3, 7 and 12 s, those at 3 and 7 are only
            // counted, and the one at 12 logs "failed 3 more times".
            ++unreported;
            lastText = firstLine(text);
            if(now - lastLine < interval) return;
            lastLine = now;
            toReport = unreported;
            unreported = 0;
            latest = lastText;
        }
    }
    // Logged outside the mutex: a sink may be slow.
    if(toReport == 0) {
        logger()->error("{} failed: {}", failedSubject, latest);
    } else {
        logUnreported(failedSubject, toReport, latest);
    }
}

std::uint64_t RepeatedFailureLog::getCount() const {
    std::lock_guard lock(mutex);
    return count;
}

}  // namespace vnt
