// pybind11's internals (its `detail` namespace) that the bindings use, all of them here: they are no part of
// pybind11's public interface and may change in any release, so an upgrade of pybind11 is this file's work (with
// cmake/pybind11-thread-type-cache.patch, which patches the same internals). The tree check refuses them elsewhere.
// The type_caster specialisations of pybind11's customisation point are not internals: they stay where their types are.
#pragma once

#include <type_traits>
#include <typeinfo>
#include <utility>

#include <pybind11/pybind11.h>

namespace vantrel::pybind_internals {

/// pybind11's record of a bound C++ class: its Python type, bases, casts.
using TypeInfo = pybind11::detail::type_info;

/// The record of a bound C++ type, or nullptr when the type is not bound (yet).
inline TypeInfo* typeInfo(const std::type_info& type) { return pybind11::detail::get_type_info(type); }
/// The record of a Python type made by pybind11, or nullptr for any other type.
inline TypeInfo* typeInfo(PyTypeObject* type) { return pybind11::detail::get_type_info(type); }

/// Whether T is bound as a class of its own.
template <class T>
bool isBound() {
    return typeInfo(typeid(T)) != nullptr;
}

/// The Python object wrapping `object` as its bound type, if one is alive: a borrowed handle, or a null one.
template <class T>
pybind11::handle wrapperOf(const T* object) {
    return pybind11::detail::get_object_handle(object, typeInfo(typeid(T)));
}

/// The Python object wrapping `object` as bound type `type`, if one is alive: a new reference, or a null
/// handle. Safe while another thread releases that object's last reference.
inline pybind11::handle registeredInstance(void* object, const TypeInfo* type) {
    return pybind11::detail::find_registered_python_instance(object, type);
}

/// The Python object registered at `object` whose class is T's or derives from it (a record bound as a
/// subclass of T is registered under its own class): a borrowed handle, or a null one.
template <class T>
pybind11::handle instanceOfClass(const T* object) {
    namespace detail = pybind11::detail;
    auto* const type = reinterpret_cast<PyTypeObject*>(detail::get_type_handle(typeid(T), true).ptr());
    return detail::with_instance_map(object, [&](detail::instance_map& instances) {
        const auto range = instances.equal_range(object);
        for(auto it = range.first; it != range.second; ++it) {
            if(PyObject_TypeCheck(reinterpret_cast<PyObject*>(it->second), type)) return pybind11::handle(reinterpret_cast<PyObject*>(it->second));
        }
        return pybind11::handle();
    });
}

/// Keeps `patient` alive at least as long as `nurse` (what py::keep_alive does for a call).
inline void keepAlive(pybind11::handle nurse, pybind11::handle patient) { pybind11::detail::keep_alive_impl(nurse, patient); }

/// Whether pybind11 converts T as a bound class (its generic caster) rather than as a value.
template <class T>
constexpr bool castAsBoundClass = std::is_base_of_v<pybind11::detail::type_caster_generic, pybind11::detail::make_caster<T>>;

/// The caster pybind11 converts a T argument with, and its result once loaded.
template <class T>
using Caster = pybind11::detail::make_caster<T>;
template <class T, class C>
decltype(auto) loaded(C&& caster) {
    return pybind11::detail::cast_op<T>(std::forward<C>(caster));
}

/// The plain function type of a callable (a lambda's call operator without its class).
template <class F>
using FunctionSignature = pybind11::detail::function_signature_t<F>;

/// Constructors written as functions of the instance being made: the function's first parameter, the marker
/// that tells pybind11 so (an extra of the `def("__init__", ...)`), and what stores the made object in it.
using ValueAndHolder = pybind11::detail::value_and_holder;
using NewStyleConstructor = pybind11::detail::is_new_style_constructor;
template <class Class, class Made>
void construct(ValueAndHolder& instance, Made&& made, bool needAlias) {
    pybind11::detail::initimpl::construct<Class>(instance, std::forward<Made>(made), needAlias);
}

/// Calls `visit(PyTypeObject*)` for every Python type pybind11 has registered, holding its internals lock.
template <class Visit>
void forEachRegisteredType(Visit&& visit) {
#ifdef Py_GIL_DISABLED
    using pybind11::detail::pycritical_section;  // named unqualified by the lock macro
#endif
    auto& internals = pybind11::detail::get_internals();
    PYBIND11_LOCK_INTERNALS(internals);
    for(const auto& entry : internals.registered_types_py) visit(entry.first);
}

/// The module's multi-phase start-up: pybind11's internals made before the module's first use of them; the
/// module as an interpreter's earlier execution completed it (a second import in one interpreter reuses it).
inline void ensureInternals() { pybind11::detail::ensure_internals(); }
inline bool isModuleCached(const pybind11::str& name) { return pybind11::detail::get_cached_module(name) != nullptr; }
inline void cacheCompletedModule(const pybind11::module_& m) { pybind11::detail::cache_completed_module(m); }

}  // namespace vantrel::pybind_internals
