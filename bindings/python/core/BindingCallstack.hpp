#pragma once

#include <deque>
#include <stack>

#include <pybind11/pybind11.h>

namespace vantrel {

// The registration chain: every binding unit has one registration function
// that declares its types, passes the chain on, and only then defines their
// members, so every type exists before any signature is rendered.
struct BindingCallstack;
using RegistrationFunction = void (*)(pybind11::module_& m, BindingCallstack* callstack);

struct BindingCallstack : std::stack<RegistrationFunction, std::deque<RegistrationFunction>> {
    using stack::stack;
};

/// Removes the registration function at the top of the chain and calls it.
inline void passChainOn(pybind11::module_& m, BindingCallstack* callstack) {
    RegistrationFunction next = callstack->top();
    callstack->pop();
    next(m, callstack);
}

/// Bottom of the chain: absorbs the last pass-on.
void registrationChainEnd(pybind11::module_& m, BindingCallstack* callstack);

/// Builds the chain (every unit in its fixed order, the terminator at the
/// bottom) and runs it, starting with CommonBindings::bind.
void runRegistrationChain(pybind11::module_& m);

}  // namespace vantrel
