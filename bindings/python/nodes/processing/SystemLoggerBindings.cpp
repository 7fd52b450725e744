// The SystemLogger node unit: SystemLoggerProperties and the device-only node SystemLogger (no Properties attribute).
#include "core/DocText.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/processing/SystemLogger.hpp"

namespace py = pybind11;

namespace vantrel {

// The module entry and the unit object are created first, the chain is passed on, and only then
// are members attached. pybind11 renders a signature when a member is defined, so a type
// registered by then appears under its Python name.
void SystemLoggerBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::SystemLoggerProperties;
    using vnt::node::SystemLogger;

    // Declarations.
    auto properties = declareProperties<SystemLoggerProperties>(m, "SystemLoggerProperties", "SystemLoggerProperties structure");
    // The options are read through the constructor call below, so the flag has to be set before
    // the unit is built. This unit accordingly makes no adoptProperties call.
    NodeUnitOptions<SystemLogger> options;
    options.noPropertiesAttribute = true;
    NodeUnit<SystemLogger> unit(m, "SystemLogger", NodeKind::Device, "SystemLogger node. Send system information periodically.", options);

    passChainOn(m, callstack);

    // Definitions.
    defineFields(properties,
                 Field{"rateHz", &SystemLoggerProperties::rateHz});
    // The setter works in hertz, so a rate of 2 asks for a message every 0.5 s.
    unit.endpoint("out", &SystemLogger::out,
                  "Outputs SystemInformation[ZQV4] message that carries various system information\nlike memory and CPU usage, "
                  "temperatures, ... For series 2 devices output\nSystemInformation message, for series 4 devices output "
                  "SystemInformationZQV4\nmessage")
        .def("setRate", &SystemLogger::setRate, py::arg("hz"),
             parameterDoc("Specify logging rate, at which messages will be sent out",
                          {{"hz", "Sending rate in hertz (messages per second)"}}))
        .def("getRate", &SystemLogger::getRate, "Gets logging rate, at which messages will be sent out");
    // Comes after the last endpoint and method of the unit; new members belong above it.
    unit.finish();
}

}  // namespace vantrel
