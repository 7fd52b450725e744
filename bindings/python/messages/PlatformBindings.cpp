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

    m.def("platform2string", &vnt::platform2string,
          "Convert Platform enum to string\n\n"
          "Parameter ``platform``:\n    Platform enum\n\n"
          "Returns:\n    std::string String representation of Platform");
    m.def("string2platform", &vnt::string2platform,
          "Convert string to Platform enum\n\n"
          "Parameter ``platform``:\n    String representation of Platform\n\n"
          "Returns:\n    Platform Platform enum");
}

}  // namespace vantrel
