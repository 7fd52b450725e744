/*
 * Gives Python the hardware platform enum and two module-level functions that convert between its
 * values and strings. The enum is declared first, the rest of the chain runs, and members and
 * functions follow.
 */
#include "core/DocText.hpp"
#include "core/EnumHelpers.hpp"
#include "core/RegistrationUnits.hpp"
#include "vantrel/messages/Platform.hpp"

namespace vantrel {

namespace py = pybind11;

void PlatformBindings::bind(py::module_& m, BindingCallstack* callstack) {
    // Declarations.
    auto platform = declareEnum<vnt::Platform>(m, "Platform", "Hardware platform type");

    passChainOn(m, callstack);

    // Definitions. The functions take their argument positionally only.
    defineEnumMembers(platform, {{"ZQV2", vnt::Platform::ZQV2}, {"ZQV3", vnt::Platform::ZQV3}, {"ZQV4", vnt::Platform::ZQV4}});

    // Without a py::arg the name in the docstring is not a keyword: platform2string(platform=p)
    // raises TypeError, platform2string(p) works.
    m.def("platform2string", &vnt::platform2string,
          parameterDoc("Convert Platform enum to string",
                       {{"platform", "Platform enum"}},
                       "Returns:\n"
                       "    std::string String representation of Platform"));
    m.def("string2platform", &vnt::string2platform,
          parameterDoc("Convert string to Platform enum",
                       {{"platform", "String representation of Platform"}},
                       "Returns:\n"
                       "    Platform Platform enum"));
}

}  // namespace vantrel
