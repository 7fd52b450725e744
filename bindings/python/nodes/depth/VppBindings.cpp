#include "core/RegistrationUnits.hpp"

namespace vantrel {

void VppBindings::bind(pybind11::module_& m, BindingCallstack* callstack) { passChainOn(m, callstack); }

}  // namespace vantrel
