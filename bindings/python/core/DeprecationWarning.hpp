#pragma once

// The one way a binding warns that a name, member or constructor is
// deprecated.

#include <string>

#include <pybind11/pybind11.h>
#include <pybind11/warnings.h>

namespace vantrel {

/// Emits a DeprecationWarning attributed to the calling Python line (stack
/// level 1); raises the warning when the filters turn it into an error. Lock held.
inline void warnDeprecated(const char* text) {
    pybind11::warnings::warn(text, PyExc_DeprecationWarning, 1);
}

inline void warnDeprecated(const std::string& text) {
    warnDeprecated(text.c_str());
}

}  // namespace vantrel
