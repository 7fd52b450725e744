// The Align node unit.
#include "core/RegistrationUnits.hpp"

namespace py = pybind11;

namespace vantrel {

void AlignBindings::bind(py::module_& m, BindingCallstack* callstack) {
    passChainOn(m, callstack);
}

}  // namespace vantrel
