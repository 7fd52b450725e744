/*
 * Exposes the core's log levels and log records to Python. The enum and the class are first
 * registered empty, control then passes to the rest of the binding chain, and the enum members and
 * record fields are filled in afterwards.
 */
#include "core/EnumHelpers.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "vantrel/messages/LogMessage.hpp"

namespace vantrel {

namespace py = pybind11;

void LogBindings::bind(py::module_& m, BindingCallstack* callstack) {
    // Declarations. Records reach Python only from the core (log callbacks),
    // so LogMessage has no constructor.
    auto logLevel = declareEnum<vnt::LogLevel>(m, "LogLevel");
    py::class_<vnt::LogMessage> logMessage(m, "LogMessage");

    // pybind11 writes type names into a signature when def runs, so both types are registered
    // before the chain goes on; a function bound further down then shows their Python names.
    passChainOn(m, callstack);

    // Definitions.
    defineEnumMembers(logLevel, {{"TRACE", vnt::LogLevel::TRACE},
                                 {"DEBUG", vnt::LogLevel::DEBUG},
                                 {"INFO", vnt::LogLevel::INFO},
                                 {"WARN", vnt::LogLevel::WARN},
                                 {"ERR", vnt::LogLevel::ERR},
                                 {"CRITICAL", vnt::LogLevel::CRITICAL},
                                 {"OFF", vnt::LogLevel::OFF}});

    vantrel::defineFields(
        logMessage, vantrel::Field{"nodeIdName", &vnt::LogMessage::nodeIdName}, vantrel::Field{"level", &vnt::LogMessage::level},
        vantrel::Field{"time", &vnt::LogMessage::time}, vantrel::Field{"colorRangeStart", &vnt::LogMessage::colorRangeStart},
        vantrel::Field{"colorRangeEnd", &vnt::LogMessage::colorRangeEnd}, vantrel::Field{"payload", &vnt::LogMessage::payload});
}

}  // namespace vantrel
