// Registered at its place in the chain; its types follow.
#include "core/RegistrationUnits.hpp"

namespace vantrel {

void ToFBindings::bind(pybind11::module_& m, BindingCallstack* callstack) {
    passChainOn(m, callstack);
}

}  // namespace vantrel
