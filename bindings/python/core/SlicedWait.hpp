#pragma once

// Blocking native operations called from Python. A call never waits inside
// native code for more than 100 ms at a time: it waits in slices with the
// interpreter lock released, and between slices takes the lock back and runs
// pending signal handlers, so Ctrl-C (or any handler that raises) interrupts
// a wait of any length and other Python threads run while one thread waits.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include <pybind11/pybind11.h>

namespace vantrel {

/**
 * Releases the interpreter lock for a scope (like pybind11::gil_scoped_release)
 * around native work that may block. Unlike it, a thread other than the main
 * thread that would take the lock back while the interpreter is finalising (a
 * daemon thread still waiting on a queue at exit) parks for good instead:
 * CPython would end such a thread with pthread_exit, whose forced unwinding
 * cannot pass a destructor and would abort the whole process. The main thread,
 * which runs the finalisation, always takes the lock back.
 */
class ReleasedInterpreterLock {
   public:
    /// Interpreter lock held.
    ReleasedInterpreterLock() : onMainThread_(isMainThread()), state_(PyEval_SaveThread()) {}
    ~ReleasedInterpreterLock() {
        if(!onMainThread_) {
            while(Py_IsFinalizing()) std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        PyEval_RestoreThread(state_);
    }
    ReleasedInterpreterLock(const ReleasedInterpreterLock&) = delete;
    ReleasedInterpreterLock& operator=(const ReleasedInterpreterLock&) = delete;

    /// Lock held. The main thread is the one `threading` knows as such, asked once.
    static bool isMainThread() {
        static std::atomic<unsigned long> mainThread{0};
        unsigned long main = mainThread.load(std::memory_order_relaxed);
        if(main == 0) {
            main = pybind11::module_::import("threading").attr("main_thread")().attr("ident").cast<unsigned long>();
            mainThread.store(main, std::memory_order_relaxed);
        }
        return PyThread_get_thread_ident() == main;
    }

   private:
    bool onMainThread_;
    PyThreadState* state_;
};

/// Longest time a blocking call waits inside native code before it checks for signals again.
inline constexpr std::chrono::milliseconds maxWaitSlice{100};

/// Runs pending signal handlers (interpreter lock held); throws the exception a handler raised.
inline void checkSignals() {
    if(PyErr_CheckSignals() != 0) throw pybind11::error_already_set();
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
    const Clock::time_point deadline = timeout ? Clock::now() + *timeout : Clock::time_point();
    while(true) {
        checkSignals();
        if(attempt()) return true;
        std::chrono::milliseconds slice = maxWaitSlice;
        if(timeout) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            slice = std::clamp(left, std::chrono::milliseconds(0), maxWaitSlice);
        }
        bool done = false;
        {
            ReleasedInterpreterLock released;
            done = wait(slice);
        }
        if(done) return true;
        if(timeout && Clock::now() >= deadline) {
            checkSignals();
            return attempt();
        }
    }
}

}  // namespace vantrel
