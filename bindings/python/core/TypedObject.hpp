// Python objects a binding hands on as they are, with the type that
// signatures, help() and the type stubs show for them. A lambda that returns
// its `self` or a view as py::object would otherwise be typed `object`, which
// type checkers read as "anything": the caller's next mistake goes unseen.
// As an argument, ObjectOf<T> is checked to be an instance of T's class (a
// mismatch fails overload resolution with TypeError); Annotated accepts any
// object.
#pragma once

#include <pybind11/pybind11.h>
#include <pybind11/typing.h>
#include "core/PybindInternals.hpp"

namespace vantrel {

namespace typed_object_detail {
inline bool anyObject(PyObject* /*object*/) { return true; }

template <class T>
bool isInstanceOf(PyObject* object) {
    const auto* info = pybind_internals::typeInfo(typeid(T));
    return info != nullptr && PyObject_TypeCheck(object, info->type);
}
}  // namespace typed_object_detail

/// An object shown as the Python class bound for the C++ type `T` (a view of a
/// record inside its owner, a node returned by its own builder).
template <class T>
class ObjectOf : public pybind11::object {
    PYBIND11_OBJECT_DEFAULT(ObjectOf, object, typed_object_detail::isInstanceOf<T>)
};

/// An object shown as the annotation `Text` (a Python type expression such as
/// "typing.Self" or "type[T]").
template <pybind11::typing::StringLiteral Text>
class Annotated : public pybind11::object {
    PYBIND11_OBJECT_DEFAULT(Annotated, object, typed_object_detail::anyObject)
};

/// The object a method was called on, returned as it is (`__enter__`, a
/// builder that returns its node): typed as the class it was called on, so
/// a subclass keeps its own type.
using SelfObject = Annotated<"typing.Self">;

}  // namespace vantrel

namespace pybind11::detail {

template <class T>
struct handle_type_name<vantrel::ObjectOf<T>> {
    static constexpr auto name = make_caster<T>::name;
};

template <pybind11::typing::StringLiteral Text>
struct handle_type_name<vantrel::Annotated<Text>> {
    static constexpr auto name = const_name(Text.name);
};

}  // namespace pybind11::detail
