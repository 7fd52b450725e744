/*
 * Registers Capability with Python without a constructor, declaring the class before the chain
 * continues and adding getName afterwards.
 */
#include "core/RegistrationUnits.hpp"
#include "vantrel/messages/other/Capability.hpp"

namespace vantrel {

namespace py = pybind11;

void CapabilityBindings::bind(py::module_& m, BindingCallstack* callstack) {
    py::class_<vnt::Capability> capability(m, "Capability");

    passChainOn(m, callstack);

    capability.def("getName", &vnt::Capability::getName);
}

}  // namespace vantrel
