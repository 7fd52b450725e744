#pragma once

// How binding code reads and writes the fields of an object that several
// Python threads (or a node thread and Python) may use at once:
//   - a message (anything derived from vnt::ADatatype): under the message's
//     own lock (ADatatype::lock). No Python object is made or released while
//     it is held: a value is copied under the lock and converted after it.
//   - any other object (a value record, a view of a record inside a message):
//     under a critical section on its Python object, which may stay held
//     while converting (the interpreter suspends it whenever the thread
//     waits). Without a free-threaded interpreter the interpreter lock
//     already serialises these and the critical section costs nothing.

#include <optional>
#include <type_traits>
#include <utility>

#include <pybind11/critical_section.h>
#include <pybind11/pybind11.h>

#include "vantrel/messages/ADatatype.hpp"

namespace vantrel {

/// Guards one access to the fields of `self` (see above).
class FieldGuard {
   public:
    template <class Owner>
    FieldGuard(pybind11::handle selfObject, const Owner& self) : message_(vnt::lockIfMessage(self)) {
        if(!message_.owns_lock()) section_.emplace(selfObject);
    }

   private:
    std::unique_lock<vnt::MessageMutex> message_;
    std::optional<pybind11::scoped_critical_section> section_;
};

/// A copy of a field of `self`, taken under its guard.
template <class Owner, class T>
T copyField(pybind11::handle selfObject, const Owner& self, T Owner::*member) {
    const FieldGuard guard(selfObject, self);
    return self.*member;
}

/// Stores `value` into a field of `self` under its guard.
template <class Owner, class T, class V>
void storeField(pybind11::handle selfObject, Owner& self, T Owner::*member, V&& value) {
    const FieldGuard guard(selfObject, self);
    self.*member = std::forward<V>(value);
}

/**
 * Replaces the message `target` (one held by value in a record) by a copy of
 * `source`: copied under the source's lock, stored under the target's, never
 * both at once; the replaced contents are released after the lock. Readers
 * of `target` (its methods, its fields from Python, a node thread copying
 * it) see the old or the new message, never a mix.
 */
template <class Message>
void assignMessage(Message& target, const Message& source) {
    static_assert(std::is_base_of_v<vnt::ADatatype, Message>);
    Message incoming = [&] {
        const auto guard = source.lock();
        return Message(source);
    }();
    {
        const auto guard = target.lock();
        std::swap(target, incoming);
    }
}

}  // namespace vantrel
