/*
 * Gives Python the SystemInformation message: its class is declared on top of Buffer, the binding
 * chain is passed on, and then the constructor, the text form and the seven usage and temperature
 * fields are attached to the class.
 */
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/other/SystemInformation.hpp"

namespace vantrel {

namespace py = pybind11;

void SystemInformationBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::SystemInformation;

    auto info = declareMessage<SystemInformation, vnt::Buffer>(m, "SystemInformation", vnt::DatatypeEnum::SystemInformation,
                                                               "SystemInformation message. Carries memory usage, cpu usage and chip temperatures.");

    // The class is declared before this call and filled after it, so signatures written later in
    // the chain find it registered; pybind11 would print an unregistered type under its C++ name.
    passChainOn(m, callstack);

    // The record fields read as views that keep the message alive; assigning copies.
    info.def(py::init<>()).def("__repr__", &SystemInformation::str);
    defineFields(info, Field{"ddrMemoryUsage", &SystemInformation::ddrMemoryUsage},
                 Field{"cmxMemoryUsage", &SystemInformation::cmxMemoryUsage},
                 Field{"leonCssMemoryUsage", &SystemInformation::leonCssMemoryUsage},
                 Field{"leonMssMemoryUsage", &SystemInformation::leonMssMemoryUsage},
                 Field{"leonCssCpuUsage", &SystemInformation::leonCssCpuUsage},
                 Field{"leonMssCpuUsage", &SystemInformation::leonMssCpuUsage},
                 Field{"chipTemperature", &SystemInformation::chipTemperature});
}

}  // namespace vantrel
