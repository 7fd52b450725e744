#pragma once

// Read-write properties for the plain fields of messages and their records,
// written as a table per class:
//
//     defineFields(thresholds,
//                  Field{"initialValue", &Thresholds::initialValue, INITIAL_VALUE_DOC},
//                  Field{"decreaseFactor", &Thresholds::decreaseFactor, DECREASE_FACTOR_DOC});
//
// What each kind of field gives Python:
//   - a record (a registered class): a view of the record inside its owner
//     that keeps the owner alive; assigning copies the given record in;
//   - an enumeration: a new member object holding a copy of the value (a view
//     would change when the field does);
//   - numbers, bools, optionals, strings and lists: values converted on every
//     read (a list is a new list); assigning converts and stores a copy.
// For list fields whose items must stay views, use SharedItemFields.hpp.

#include <type_traits>

#include <pybind11/pybind11.h>

#include "core/FieldAccess.hpp"

namespace vantrel {

/// One row of a field table: the Python name, the member and its docstring.
template <class Owner, class T>
struct Field {
    const char* name;
    T Owner::*member;
    const char* doc = "";
};

template <class Owner, class T>
Field(const char*, T Owner::*, const char*) -> Field<Owner, T>;
template <class Owner, class T>
Field(const char*, T Owner::*) -> Field<Owner, T>;

/// Defines the property of one row (see above). Reads and writes hold the
/// owner's field guard (core/FieldAccess.hpp).
template <class PyClass, class Owner, class T>
void defineField(PyClass& cls, const Field<Owner, T>& row) {
    namespace py = pybind11;
    const auto member = row.member;
    cls.def_property(
        row.name,
        [member](const py::object& selfObject) -> py::object {
            const Owner& self = selfObject.cast<const Owner&>();
            if constexpr(!std::is_enum_v<T>) {
                // A registered record is handed out as a view inside its owner.
                if(py::detail::get_type_info(typeid(T)) != nullptr) {
                    return py::cast(&(self.*member), py::return_value_policy::reference_internal, selfObject);
                }
            }
            return py::cast(copyField(selfObject, self, member));
        },
        [member](const py::object& selfObject, const T& value) { storeField(selfObject, selfObject.cast<Owner&>(), member, value); },
        row.doc);
}

/// Defines one property per row, in table order.
template <class PyClass, class... Rows>
PyClass& defineFields(PyClass& cls, const Rows&... rows) {
    (defineField(cls, rows), ...);
    return cls;
}

}  // namespace vantrel
