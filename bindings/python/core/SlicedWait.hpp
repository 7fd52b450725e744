#pragma once

// Blocking native operations called from Python. A call never waits inside
// native code for more than 100 ms at a time: it waits in slices with the
// interpreter lock released, and between slices takes the lock back and runs
// pending signal handlers, so Ctrl-C (or any handler that raises) interrupts
// a wait of any length and other Python threads run while one thread waits.

#include <algorithm>
#include <chrono>
#include <optional>

#include <pybind11/pybind11.h>

#include "core/InterpreterLock.hpp"
#include "vantrel/core/Deadline.hpp"

namespace vantrel {

/// Longest time a blocking call waits inside native code before it checks for signals again.
inline constexpr std::chrono::milliseconds maxWaitSlice{100};

/// Runs pending signal handlers (interpreter lock held); throws the exception a handler raised.
inline void checkSignals() {
    if(PyErr_CheckSignals() != 0) throw pybind11::error_already_set();
}

/// As checkSignals, from native code that runs without the lock: takes it for the check.
inline void checkSignalsTakingLock() {
    pybind11::gil_scoped_acquire lock;
    checkSignals();
}

/**
 * The one sliced wait behind every blocking call from Python. Called and
 * returns with the interpreter lock held.
 *
 * Each round: pending signals are checked, then `attempt()` runs with the lock
 * held and must not block (a try-get); true ends the call with true. Then
 * `wait(slice)` runs with the lock released for at most `slice` (at most
 * 100 ms, less when the timeout ends sooner); it returns true when it
 * completed the operation itself (a send), which ends the call with true, or
 * false to go round again.
 *
 * Signals are only checked before an attempt, never after a success: a
 * message is never taken in a round whose signal handler raises, and an
 * operation that succeeded is reported as such (a handler that becomes due
 * meanwhile runs at the interpreter's next check). Nothing is lost to Ctrl-C.
 *
 * Without a timeout the rounds go on until success or an exception. With one,
 * once the time has passed `attempt()` gets one last chance and the call
 * returns its result; so a limited call waits at least its timeout, and a zero
 * or negative timeout makes one attempt and one wait of zero length.
 * Exceptions of `attempt` and `wait` propagate (with the lock held again).
 */
template <class Attempt, class Wait>
bool waitInSlices(std::optional<std::chrono::milliseconds> timeout, Attempt&& attempt, Wait&& wait) {
    using Clock = std::chrono::steady_clock;
    // A timeout beyond what the clock counts (datetime.timedelta.max) waits without a limit, never ends at once.
    const Clock::time_point deadline = timeout ? vnt::deadlineAfter<Clock>(*timeout) : Clock::time_point();
    while(true) {
        checkSignals();
        if(attempt()) return true;
        std::chrono::milliseconds slice = maxWaitSlice;
        if(timeout) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            slice = std::clamp(left, std::chrono::milliseconds(0), maxWaitSlice);
        }
        if(callWithoutLock([&] { return wait(slice); })) return true;
        if(timeout && Clock::now() >= deadline) {
            checkSignals();
            return attempt();
        }
    }
}

}  // namespace vantrel
