#include "core/RegistrationUnits.hpp"

namespace py = pybind11;

// Common value types and enumerations: declared before every other unit and
// defined after all of them.
void CommonBindings::bind(py::module_& m, BindingCallstack* callstack) {
    // Declarations.

    passChainOn(m, callstack);

    // Definitions.
}
