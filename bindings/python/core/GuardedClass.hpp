#pragma once

// A bound class whose methods and properties run under one guard, however a
// unit spells them (`cls.def(...)` chained or not, a member pointer or a
// lambda): the class says it once, the units never write a guard by hand.
// Two guards use it: a node's settings lock (NodeClass,
// pipeline/NodeBindingHelpers.hpp) and a critical section on a value record's
// Python object (RecordClass below). Static methods and constructors are
// left alone: they have no object to guard yet.

#include <functional>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include <pybind11/critical_section.h>
#include <pybind11/pybind11.h>

#include "core/PybindInternals.hpp"

namespace vantrel {

namespace bound_guard {

/// The signature R(Bound&, Args...) under which a member function M is called on the bound class.
template <class M>
struct Member;
template <class R, class C, class... Args>
struct Member<R (C::*)(Args...)> {
    template <class Bound>
    using Signature = R (*)(Bound&, Args...);
};
template <class R, class C, class... Args>
struct Member<R (C::*)(Args...) const> {
    template <class Bound>
    using Signature = R (*)(const Bound&, Args...);
};
template <class R, class C, class... Args>
struct Member<R (C::*)(Args...) noexcept> : Member<R (C::*)(Args...)> {};
template <class R, class C, class... Args>
struct Member<R (C::*)(Args...) const noexcept> : Member<R (C::*)(Args...) const> {};

/// `f`, whose signature is R(Self, Args...), run while a Guard made from `self` is held.
template <class Guard, class F, class R, class Self, class... Args>
auto guardedCallable(F f, R (*)(Self, Args...)) {
    return [f = std::move(f)](Self self, Args... args) -> R {
        const Guard guard(self);
        return std::invoke(f, std::forward<Self>(self), std::forward<Args>(args)...);
    };
}

template <class Guard, class M, class R, class Self, class... Args>
auto guardedMember(M member, R (*)(Self, Args...)) {
    return guardedCallable<Guard>([member](Self self, Args... args) -> R { return (self.*member)(std::forward<Args>(args)...); },
                                  static_cast<R (*)(Self, Args...)>(nullptr));
}

template <class Guard, class F, class R, class... Args>
auto guardedFunction(F f, R (*signature)(Args...)) {
    if constexpr(sizeof...(Args) > 0) {
        if constexpr(Guard::template guards<std::tuple_element_t<0, std::tuple<Args...>>>) {
            return guardedCallable<Guard>(std::move(f), signature);
        } else {
            static_assert(!Guard::everyMethod, "a method of this class takes the bound object (or its Python object) first");
            return f;
        }
    } else {
        static_assert(!Guard::everyMethod, "a method of this class takes the bound object (or its Python object) first");
        return f;
    }
}

/// What a guarded class binds in place of `f`: guarded when its first argument is an object the Guard
/// guards; a cpp_function, or a callable whose first argument the Guard does not take, is left as it is.
template <class Guard, class Bound, class F>
auto guarded(F f) {
    if constexpr(std::is_member_function_pointer_v<F>) {
        return guardedMember<Guard>(f, static_cast<typename Member<F>::template Signature<Bound>>(nullptr));
    } else if constexpr(std::is_same_v<F, pybind11::cpp_function> || std::is_same_v<F, std::nullptr_t>) {
        return f;
    } else {
        return guardedFunction<Guard>(std::move(f), static_cast<pybind_internals::FunctionSignature<F>*>(nullptr));
    }
}

}  // namespace bound_guard

/// A pybind11 class whose methods and properties run under a Guard (see the top of this file).
template <class Guard, class T, class... Options>
class GuardedClass : public pybind11::class_<T, Options...> {
   public:
    using Plain = pybind11::class_<T, Options...>;
    explicit GuardedClass(Plain cls) : Plain(std::move(cls)) {}
    template <class... Extra>
    GuardedClass(pybind11::handle scope, const char* name, const Extra&... extra) : Plain(scope, name, extra...) {}

    template <class Func, class... Extra>
    GuardedClass& def(const char* name, Func&& f, const Extra&... extra) {
        Plain::def(name, bound_guard::guarded<Guard, T>(std::decay_t<Func>(std::forward<Func>(f))), extra...);
        return *this;
    }
    template <class Func, class... Extra>
    GuardedClass& def_static(const char* name, Func&& f, const Extra&... extra) {
        Plain::def_static(name, std::forward<Func>(f), extra...);
        return *this;
    }
    /// Constructors (py::init), pickling (py::pickle) and other name-less forms.
    template <class Init, class... Extra>
        requires(!std::is_convertible_v<Init, const char*>)
    GuardedClass& def(Init&& init, const Extra&... extra) {
        Plain::def(std::forward<Init>(init), extra...);
        return *this;
    }
    template <class Getter, class Setter, class... Extra>
    GuardedClass& def_property(const char* name, Getter&& getter, Setter&& setter, const Extra&... extra) {
        Plain::def_property(name, bound_guard::guarded<Guard, T>(std::decay_t<Getter>(std::forward<Getter>(getter))),
                            bound_guard::guarded<Guard, T>(std::decay_t<Setter>(std::forward<Setter>(setter))), extra...);
        return *this;
    }
    template <class Getter, class... Extra>
    GuardedClass& def_property_readonly(const char* name, Getter&& getter, const Extra&... extra) {
        Plain::def_property_readonly(name, bound_guard::guarded<Guard, T>(std::decay_t<Getter>(std::forward<Getter>(getter))), extra...);
        return *this;
    }
};

/**
 * A critical section on the Python object of a value record of the bound
 * class T (or of a Python or bound subclass of it) for one call: methods that
 * replace owned storage (a string, a list, a map, an optional record) and the
 * readers of it follow each other in the free-threaded build; with the
 * interpreter lock the lock already does, and the section costs nothing.
 * Messages lock themselves (FieldAccess.hpp) and are not bound through it.
 */
template <class T>
class RecordGuard {
   public:
    /// What a record method takes first: the record, or its Python object. Every method does.
    template <class Self>
    static constexpr bool guards = std::is_convertible_v<std::remove_cvref_t<Self>, pybind11::handle>
                                   || std::is_same_v<std::remove_cv_t<std::remove_pointer_t<std::remove_cvref_t<Self>>>, T>;
    static constexpr bool everyMethod = true;

    explicit RecordGuard(pybind11::handle self) : section(self) {}
    explicit RecordGuard(const T& self) : RecordGuard(objectOf(&self)) {}
    explicit RecordGuard(const T* self) : RecordGuard(objectOf(self)) {}

   private:
    /// The Python object registered at `self` whose type is T's Python class or derives from it (a
    /// record bound as a subclass of T is registered under its own class).
    static pybind11::handle objectOf([[maybe_unused]] const T* self) {
#ifndef Py_GIL_DISABLED
        return {};  // the section does nothing here: no need to look for the object
#else
        return pybind_internals::instanceOfClass(self);
#endif
    }

    pybind11::scoped_critical_section section;
};

/// The class of a value record: every method and property runs under RecordGuard.
template <class T, class... Options>
using RecordClass = GuardedClass<RecordGuard<T>, T, Options...>;

}  // namespace vantrel
