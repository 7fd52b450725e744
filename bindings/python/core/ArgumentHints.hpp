// Notes for the common wrong calls. When no overload takes a call's arguments, pybind11 raises a TypeError
// ("get(): incompatible function arguments. The following argument types are supported: ...") that lists the
// signatures but not what was wrong with the call. A function given a hint here keeps that error, text and all, and
// gets a note beside it (BaseException.add_note) saying what to pass instead.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include <pybind11/pybind11.h>

namespace vantrel {

/// The arguments of a call as the caller gave them: positional ones (counting `self` for a method), then the
/// values of the keywords named by `keywordNames` (a tuple, or nullptr).
class CallArguments {
   public:
    CallArguments(PyObject* const* arguments, std::size_t positional, PyObject* keywordNames)
        : arguments(arguments), positional(positional), keywordNames(keywordNames) {}

    /// The argument at `position`, or the one given as `keyword`; a null handle when the call gave neither.
    pybind11::handle get(std::size_t position, const char* keyword) const;

   private:
    PyObject* const* arguments;
    std::size_t positional;
    PyObject* keywordNames;
};

/// What a hint says about a call that matched no overload: the note, or an empty text when it has nothing to say
/// about that call. Lock held; a Python error it raises leaves the note out.
using ArgumentHint = std::function<std::string(const CallArguments&)>;

/**
 * Gives the function `scope.name` (bound already, every overload of it) `hint`: the TypeError of a call that no
 * overload takes gets the note the hint gives for it. Any other error, and any call that matches, is left as it
 * is; a call that matches costs one more indirect call. A function not made as pybind11 makes its functions keeps
 * no hint, and the log says so. At import, lock held.
 */
void addArgumentHint(pybind11::handle scope, const char* name, ArgumentHint hint);

/// The hint for a timeout the caller gave as an int (seconds are a float or a datetime.timedelta), for a timeout
/// at `position` or given as the keyword "timeout".
ArgumentHint intTimeoutHint(std::size_t position);

/// A Python-like text of `value` (its repr); an empty text when that raised. Lock held.
std::string reprOf(pybind11::handle value);

}  // namespace vantrel
