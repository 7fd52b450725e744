#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "core/BindingCallstack.hpp"
#include "core/RegistrationUnits.hpp"
#include "core/SimpleBaseTypes.hpp"
#include "vantrel/messages/ADatatype.hpp"
#include "vantrel/messages/Buffer.hpp"

namespace vantrel {

namespace py = pybind11;

namespace registrationchain_unit {

struct ChainEntry {
    const char* name;
    RegistrationFunction function;
};

// The units in chain order, after CommonBindings.
std::vector<ChainEntry> registrationOrder() {
    return {
#define VANTREL_REGISTRATION_UNIT(Unit) ChainEntry{#Unit, &Unit::bind},
#include "core/RegistrationUnits.def"
#undef VANTREL_REGISTRATION_UNIT
    };
}

// Test hook: VANTREL_TESTING_FAIL_REGISTRATION names a unit whose
// registration raises instead of running, to exercise the failure path.
void failingRegistration(py::module_&, BindingCallstack*) {
    PyErr_SetString(PyExc_RuntimeError, "registration failed on request (VANTREL_TESTING_FAIL_REGISTRATION)");
    throw py::error_already_set();
}

RegistrationFunction resolve(const char* name, RegistrationFunction function) {
    const char* failing = std::getenv("VANTREL_TESTING_FAIL_REGISTRATION");
    if(failing != nullptr && std::string(failing) == name) return &failingRegistration;
    return function;
}

}  // namespace registrationchain_unit

void registrationChainEnd(py::module_&, BindingCallstack*) {}

void runRegistrationChain(py::module_& m) {
    using namespace registrationchain_unit;
    // Pushed at the front in list order, so the first unit ends at the back,
    // which is the top of the stack; the terminator lies at the bottom.
    std::deque<RegistrationFunction> order;
    for(const auto& entry : registrationOrder()) {
        order.push_front(resolve(entry.name, entry.function));
    }
    order.push_front(&registrationChainEnd);
    BindingCallstack callstack(order);
    resolve("CommonBindings", &CommonBindings::bind)(m, &callstack);
    // Inherited message methods (getData, getTimestamp, ...) convert `self` directly.
    restoreSimpleBaseTypes({&typeid(vnt::ADatatype), &typeid(vnt::Buffer)});
}

}  // namespace vantrel
