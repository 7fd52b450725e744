// Properties for container fields of value records.
#pragma once

#include <utility>

#include <pybind11/pybind11.h>

#include "core/FieldAccess.hpp"

/**
 * A read-write property whose getter returns a fresh copy of the field (a new
 * Python list or dict whose items are new objects) and whose setter replaces
 * the whole field. Items of a list or map field must never refer into the
 * container: a later assignment frees the storage they would show.
 */
template <typename PyClass, typename Record, typename Field, typename... Extra>
void defCopiedField(PyClass& cls, const char* name, Field Record::*member, const Extra&... extra) {
    namespace py = pybind11;
    cls.def_property(
        name,
        [member](const py::object& selfObject) -> Field {
            return vantrel::copyField(selfObject, selfObject.cast<const Record&>(), member);
        },
        [member](const py::object& selfObject, Field value) {
            vantrel::storeField(selfObject, selfObject.cast<Record&>(), member, std::move(value));
        },
        extra...);
}
