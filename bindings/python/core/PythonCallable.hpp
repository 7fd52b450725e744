#pragma once

// A Python callable carried into native code (queue callbacks, node and
// device callbacks, progress callbacks). Native code copies, calls and drops
// such callables on its own threads, so every copy, call and release takes the
// interpreter lock for that moment only: re-entrantly, so it works whether or
// not the thread already holds it. Arguments are converted to Python and the
// result is converted or dropped while the lock is held; a native fallback of
// the caller then runs without it.

#include <cxxabi.h>

#include <stdexcept>
#include <utility>

#include <pybind11/pybind11.h>

#include "vantrel/core/ThreadEnd.hpp"

namespace vantrel {

class PythonCallable {
   public:
    PythonCallable() = default;
    /// Takes a reference to `callable`; the interpreter lock must be held.
    explicit PythonCallable(pybind11::object callable) : callable_(std::move(callable)) {}

    PythonCallable(const PythonCallable& other) {
        if(other.callable_) {
            pybind11::gil_scoped_acquire gil;
            callable_ = other.callable_;
        }
    }
    /// Moves the reference without touching its count: no lock needed.
    PythonCallable(PythonCallable&& other) noexcept : callable_(std::move(other.callable_)) {}
    PythonCallable& operator=(const PythonCallable& other) {
        if(this != &other) {
            PythonCallable copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    PythonCallable& operator=(PythonCallable&& other) noexcept {
        if(this != &other) {
            release();
            callable_ = std::move(other.callable_);
        }
        return *this;
    }
    ~PythonCallable() { release(); }

    explicit operator bool() const { return static_cast<bool>(callable_); }

    /// Calls with the given native arguments and drops the result. Does
    /// nothing once the interpreter is finalising (its threads cannot take the
    /// lock any more). A Python exception leaves as pybind11::error_already_set.
    template <class... Args>
    void operator()(Args&&... args) const {
        if(interpreterGone()) return;
        pybind11::gil_scoped_acquire gil;
        callable_(std::forward<Args>(args)...);
    }

    /// Runs `body(callable)` with the lock held: for a call whose arguments are
    /// made as Python objects first, or whose result needs the lock afterwards.
    /// Does nothing once the interpreter is finalising.
    template <class Body>
    void withLock(Body&& body) const {
        if(interpreterGone()) return;
        pybind11::gil_scoped_acquire gil;
        std::forward<Body>(body)(static_cast<const pybind11::object&>(callable_));
    }

    /// Calls and converts the result to R, both with the lock held.
    /// @throws std::runtime_error once the interpreter is finalising
    template <class R, class... Args>
    R call(Args&&... args) const {
        if(interpreterGone()) throw std::runtime_error("Python callback called while the interpreter is finalizing");
        pybind11::gil_scoped_acquire gil;
        return callable_(std::forward<Args>(args)...).template cast<R>();
    }

   private:
    static bool interpreterGone() { return !Py_IsInitialized() || Py_IsFinalizing(); }

    void release() noexcept {
        if(!callable_) return;
        if(interpreterGone()) {
            // Left to the dead interpreter rather than touched without its lock.
            callable_.release();
            return;
        }
        try {
            pybind11::gil_scoped_acquire gil;
            callable_ = pybind11::object();
        } catch(abi::__forced_unwind&) {
            // The finalisation started while this thread waited for the lock; the unwinding cannot leave here.
            vnt::parkForGood();
        }
    }

    pybind11::object callable_;
};

}  // namespace vantrel
