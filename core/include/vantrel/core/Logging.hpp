#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <spdlog/spdlog.h>

namespace vnt {

/// The core library's logger ("vantrel"), created on first use.
std::shared_ptr<spdlog::logger> logger();

/// Parses a level name as used by VANTREL_LEVEL: trace, debug, info, warn,
/// error (or err), critical, off; case-insensitive. Empty optional if unknown.
std::optional<spdlog::level::level_enum> parseLogLevel(std::string_view name);

/**
 * The log of one failure that may repeat many times a second (a callback that
 * throws on every message): the first failure is logged in full; later ones
 * are counted, and at most one line per interval reports how many there were
 * since the last line, with the first line of the latest error's text. A count
 * not reported yet is logged when the log is destroyed. Thread-safe.
 */
class RepeatedFailureLog {
   public:
    static constexpr std::chrono::milliseconds DEFAULT_INTERVAL{1000};

    explicit RepeatedFailureLog(std::chrono::milliseconds interval = DEFAULT_INTERVAL) : interval(interval) {}
    ~RepeatedFailureLog();
    RepeatedFailureLog(const RepeatedFailureLog&) = delete;
    RepeatedFailureLog& operator=(const RepeatedFailureLog&) = delete;

    /// One failure of `subject` (such as "Callback 3 of queue 'frames'") with its error text.
    void failed(const std::string& subject, const std::string& text);
    /// Failures so far, reported or not.
    std::uint64_t getCount() const;

   private:
    using Clock = std::chrono::steady_clock;

    const std::chrono::milliseconds interval;
    mutable std::mutex mutex;
    std::uint64_t count = 0;
    std::uint64_t unreported = 0;
    std::string subject;
    std::string lastText;
    Clock::time_point lastLine;
};

}  // namespace vnt
