#pragma once

#include "core/BindingCallstack.hpp"
#include "core/OpaqueTypes.hpp"

namespace vantrel {

// One struct per binding unit; each unit's source defines its bind().
#define VANTREL_BINDING_UNIT(Name)                                           \
    struct Name {                                                            \
        static void bind(pybind11::module_& m, BindingCallstack* callstack); \
    }

VANTREL_BINDING_UNIT(CommonBindings);
#define VANTREL_REGISTRATION_UNIT(Name) VANTREL_BINDING_UNIT(Name);
#include "core/RegistrationUnits.def"
#undef VANTREL_REGISTRATION_UNIT

}  // namespace vantrel
