#pragma once

// The end of a wait of a caller's length. `now + timeout` in the clock's own unit overflows (undefined
// behaviour, in practice a time long past) for a timeout the clock cannot count, such as
// datetime.timedelta.max in nanoseconds: the wait would end at once as if its time had run out.

#include <chrono>

namespace vnt {

/// `timeout` after `now` on `Clock`; the clock's last time point where that lies beyond what the clock counts (a
/// wait that never ends early), `now` for a timeout of zero or less.
template <class Clock, class Rep, class Period>
typename Clock::time_point deadlineAfter(typename Clock::time_point now, std::chrono::duration<Rep, Period> timeout) {
    using Timeout = std::chrono::duration<Rep, Period>;
    if(timeout <= Timeout::zero()) return now;
    // The room left, in the timeout's unit truncated: a timeout below it converts and adds without overflow.
    const auto room = std::chrono::duration_cast<Timeout>(Clock::time_point::max() - now);
    if(timeout >= room) return Clock::time_point::max();
    return now + std::chrono::duration_cast<typename Clock::duration>(timeout);
}

/// `timeout` from now on `Clock`, as deadlineAfter.
template <class Clock, class Rep, class Period>
typename Clock::time_point deadlineAfter(std::chrono::duration<Rep, Period> timeout) {
    return deadlineAfter<Clock>(Clock::now(), timeout);
}

}  // namespace vnt
