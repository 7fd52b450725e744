#pragma once

#include <chrono>
#include <cstdint>

namespace vnt {

/// Timestamp structure: a time point as seconds plus nanoseconds.
struct Timestamp {
    std::int64_t sec = 0;   ///< seconds
    std::int64_t nsec = 0;  ///< nanoseconds added to sec

    /// The steady-clock time point sec * 1e9 + nsec nanoseconds after the clock's epoch.
    std::chrono::time_point<std::chrono::steady_clock, std::chrono::nanoseconds> get() const {
        return std::chrono::time_point<std::chrono::steady_clock, std::chrono::nanoseconds>(std::chrono::nanoseconds(totalNanoseconds()));
    }

    /// The same instant read as a system-clock time point, in microseconds
    /// (the nanosecond sum divided by 1000, truncated toward zero).
    std::chrono::time_point<std::chrono::system_clock, std::chrono::microseconds> getSystemClock() const {
        return std::chrono::time_point<std::chrono::system_clock, std::chrono::microseconds>(
            std::chrono::microseconds(totalNanoseconds() / 1000));
    }

   private:
    std::int64_t totalNanoseconds() const {
        return sec * 1000000000LL + nsec;
    }
};

}  // namespace vnt
