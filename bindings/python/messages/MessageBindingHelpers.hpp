#pragma once

// The shape every message unit repeats, written once. A message unit
// includes this header only and reads like the tables of its message:
//
//     void GateControlBindings::bind(py::module_& m, BindingCallstack* callstack) {
//         using vnt::GateControl;
//         // Declarations.
//         auto cls = declareMessage<GateControl, vnt::Buffer>(m, "GateControl", vnt::DatatypeEnum::GateControl);
//
//         passChainOn(m, callstack);
//
//         // Definitions.
//         cls.def(py::init<>());
//         defineFields(cls, Field{"open", &GateControl::open}, Field{"numMessages", &GateControl::numMessages});
//     }
//
// declareMessage registers the class with the shared-ownership smart holder,
// its Python bases in the order given and the trampoline vnt::Py<T> (so
// Python may subclass it), and checks at registration that the core message
// reports `datatype`. Constructors go in with py::init<...>(): pybind11 builds
// the plain message for the class itself and the trampoline for a Python
// subclass. Fields go in as a table (core/FieldBindings.hpp), enumerations
// through core/EnumHelpers.hpp.

#include <stdexcept>
#include <string>
#include <type_traits>

#include <pybind11/pybind11.h>

#include "core/EnumHelpers.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "messages/PyMessage.hpp"
#include "vantrel/messages/DatatypeEnum.hpp"

namespace vantrel {

/// The trampoline of message type T: vnt::Py<T>, and vnt::PyADataType for the root.
template <class T>
using MessageTrampoline = std::conditional_t<std::is_same_v<T, vnt::ADatatype>, vnt::PyADataType, vnt::Py<T>>;

/// The Python class of message type T with its Python bases.
template <class T, class... Bases>
using MessageClass = pybind11::classh<T, Bases..., MessageTrampoline<T>>;

/// Declares a message class (see the top of this file) in `scope`. `doc`
/// nullptr registers the class without a docstring ("" gives an empty one).
template <class T, class... Bases>
MessageClass<T, Bases...> declareMessage(pybind11::handle scope, const char* name, vnt::DatatypeEnum datatype, const char* doc = nullptr) {
    static_assert(std::is_base_of_v<vnt::ADatatype, T>, "a message type derives from vnt::ADatatype");
    static_assert((std::is_base_of_v<Bases, T> && ...), "every Python base is a base of the message type");
    if constexpr(std::is_default_constructible_v<T>) {
        if(T().getDatatype() != datatype) {
            throw std::logic_error(std::string("Message class ") + name + " is declared with a datatype its messages do not report");
        }
    }
    return MessageClass<T, Bases...>(scope, name, doc);
}

}  // namespace vantrel
