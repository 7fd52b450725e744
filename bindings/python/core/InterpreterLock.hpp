#pragma once

// Where a binding releases the interpreter lock. One rule for every unit:
//
//   - A call that takes a core mutex, waits, or talks to a device runs without
//     the lock: other Python threads go on meanwhile, and a core thread that
//     needs the lock while the call holds one of its mutexes (a callback, a
//     host node) cannot deadlock against it.
//   - A pure value call (reading or setting a record's field, computing on a
//     value held by this thread) keeps it: releasing costs more than the call.
//   - A call whose documented behaviour fixes the choice keeps that choice; the
//     few that keep the lock although they take a core mutex never wait while
//     holding it (the pipeline's start, build and create, its device-field
//     setters, the XLinkConnection constructors).
//
// One spelling:
//   - `ReleaseLock()` as an annotation of the `.def`: arguments are converted
//     with the lock held, the bound function runs without it, and the result
//     is converted once it is held again. The bound function must take no
//     Python object by value (it would be dropped without the lock).
//     `ReleaseLockWith<Guards...>()` adds guards that run inside that scope.
//   - `callWithoutLock(f)` inside a lambda that has Python work of its own:
//     convert with the lock, call the core without it, convert the result
//     with it again.
//   - Blocking waits: `waitInSlices` (SlicedWait.hpp). Calls into Python from
//     core threads: `PythonCallable` (PythonCallable.hpp), which takes the lock
//     itself.

#include <cxxabi.h>

#include <atomic>
#include <utility>

#include <pybind11/pybind11.h>

#include "vantrel/core/ThreadEnd.hpp"

namespace vantrel {

/// Lock held. The main thread is the one `threading` knows as such, asked once.
inline bool isMainThread() {
    static std::atomic<unsigned long> mainThread{0};
    unsigned long main = mainThread.load(std::memory_order_relaxed);
    if(main == 0) {
        main = pybind11::module_::import("threading").attr("main_thread")().attr("ident").cast<unsigned long>();
        mainThread.store(main, std::memory_order_relaxed);
    }
    return PyThread_get_thread_ident() == main;
}

/**
 * Takes the interpreter lock back (PyEval_RestoreThread) where a forced unwind
 * cannot pass, a destructor: CPython ends a thread that waits for the lock when
 * the interpreter starts finalising with pthread_exit, and such a thread parks
 * for good instead (vnt::parkForGood), without the lock, which CPython dropped.
 */
inline void restoreLockOrPark(PyThreadState* state) noexcept {
    try {
        PyEval_RestoreThread(state);
    } catch(abi::__forced_unwind&) {
        vnt::parkForGood();
    }
}

/**
 * Releases the interpreter lock for a scope (like pybind11::gil_scoped_release).
 * Unlike it, a thread other than the main thread that would take the lock back
 * while the interpreter is finalising (a daemon thread still waiting on a
 * queue at exit) parks for good instead, also when the finalisation starts
 * while it waits for the lock: CPython would end such a thread with
 * pthread_exit, whose forced unwinding cannot leave this destructor (nor pass
 * an exception the scope is being left by) and would abort the whole process.
 * The main thread, which runs the finalisation, always takes the lock back.
 *
 * Spelled through ReleaseLock or callWithoutLock, not by hand.
 */
class ReleasedInterpreterLock {
   public:
    /// Interpreter lock held.
    ReleasedInterpreterLock() : onMainThread_(isMainThread()), state_(PyEval_SaveThread()) {}
    ~ReleasedInterpreterLock() {
        if(onMainThread_) {
            PyEval_RestoreThread(state_);
            return;
        }
        if(Py_IsFinalizing()) vnt::parkForGood();
        restoreLockOrPark(state_);
    }
    ReleasedInterpreterLock(const ReleasedInterpreterLock&) = delete;
    ReleasedInterpreterLock& operator=(const ReleasedInterpreterLock&) = delete;

   private:
    bool onMainThread_;
    PyThreadState* state_;
};

/// The call-guard annotation: the bound function runs without the lock.
using ReleaseLock = pybind11::call_guard<ReleasedInterpreterLock>;

/// ReleaseLock with guards of the call's own: they are made after the lock is
/// released and undone before it is taken back, so they must not touch Python.
template <class... Guards>
using ReleaseLockWith = pybind11::call_guard<ReleasedInterpreterLock, Guards...>;

/**
 * Runs `call` without the interpreter lock and returns its result, taking the
 * lock back first (also when it throws). Called with the lock held; `call`
 * must not touch Python objects.
 */
template <class Call>
decltype(auto) callWithoutLock(Call&& call) {
    ReleasedInterpreterLock released;
    return std::forward<Call>(call)();
}

}  // namespace vantrel
