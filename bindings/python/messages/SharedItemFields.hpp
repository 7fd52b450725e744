#pragma once

// Fields of a message that hand out records of a list (or an optional record)
// to Python. Written once; every message unit with such a field uses it.
//
// The fault it prevents: a Python object that points into a std::vector
// element dangles as soon as the vector is replaced or grows (and one into a
// std::optional as soon as it is cleared), even while the message lives.
//
// How a message unit uses it:
//   1. The core message holds the field as vnt::SharedItemVector<T> (a list)
//      or vnt::SharedOptional<T> (an optional record), from
//      vantrel/core/SharedItems.hpp. They read like std::vector and
//      std::optional but keep every item in an allocation of its own.
//   2. The unit binds the field with defListField / defOptionalField, or
//      builds results with sharedItemViews / sharedItemView in its own
//      getters (getDetections() and the like).
// What Python then sees:
//   - Reading gives a new list (or the record, or None). Each element is a
//     view of the item itself: attribute writes through it change the
//     message. The view co-owns the item (not the message), so it stays valid
//     when the list is replaced, cleared or grows, or the message is dropped;
//     after a replacement it goes on showing the item it was taken from.
//   - Writing copies: assigning a list replaces every item with copies of the
//     given records; assigning a record to a present optional assigns it in
//     place (views see the new value); assigning None clears (views detach).
//   - Item classes may use any holder: views are non-owning instances whose
//     share of the item is held by a capsule they keep alive.
//   - Where a field should hand out copies on every read instead, bind a plain
//     std::vector<T> member with the standard list conversion instead.

#include <memory>
#include <optional>
#include <vector>

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "core/FieldAccess.hpp"
#include "vantrel/core/SharedItems.hpp"

namespace vantrel {

/// The Python view of one shared item (None for an empty pointer). Lock held.
template <class T>
pybind11::object sharedItemView(std::shared_ptr<T> item) {
    namespace py = pybind11;
    if(!item) return py::none();
    T* raw = item.get();
    // A view of this item may exist already; it holds a share itself. The
    // lookup takes a reference only while the view is alive: another thread
    // may be releasing its last one right now.
    if(const auto* type = py::detail::get_type_info(typeid(T))) {
        if(py::handle existing = py::detail::find_registered_python_instance(raw, type)) {
            return py::reinterpret_steal<py::object>(existing);
        }
    }
    py::object view = py::cast(raw, py::return_value_policy::reference);
    auto* share = new std::shared_ptr<T>(std::move(item));
    py::capsule keeper(share, [](void* p) { delete static_cast<std::shared_ptr<T>*>(p); });
    py::detail::keep_alive_impl(view, keeper);
    return view;
}

/// A new list of views of every item. Lock held.
template <class T>
pybind11::list sharedItemViews(const vnt::SharedItemVector<T>& items) {
    pybind11::list views(items.size());
    for(std::size_t i = 0; i < items.size(); ++i) {
        views[i] = sharedItemView(items.share(i));
    }
    return views;
}

/// Shares of every item of a list field, taken under the owner's field guard.
template <class Owner, class T>
std::vector<std::shared_ptr<T>> shareItems(pybind11::handle selfObject, const Owner& self,
                                           vnt::SharedItemVector<T> Owner::*member) {
    const FieldGuard guard(selfObject, self);
    const auto& items = self.*member;
    std::vector<std::shared_ptr<T>> shares;
    shares.reserve(items.size());
    for(std::size_t i = 0; i < items.size(); ++i) shares.push_back(items.share(i));
    return shares;
}

/// Binds a list field as a read-write property (see above).
template <class Class, class Owner, class T>
Class& defListField(Class& cls, const char* name, vnt::SharedItemVector<T> Owner::*member, const char* doc = nullptr) {
    namespace py = pybind11;
    auto getter = [member](const py::object& selfObject) {
        // Views are made after the guard is gone (a message's lock must not be held meanwhile).
        const auto shares = shareItems(selfObject, selfObject.cast<const Owner&>(), member);
        py::list views(shares.size());
        for(std::size_t i = 0; i < shares.size(); ++i) views[i] = sharedItemView(shares[i]);
        return views;
    };
    auto setter = [member](const py::object& selfObject, const std::vector<T>& values) {
        // The new items are made before the guard is taken, the old ones released after it.
        vnt::SharedItemVector<T> fresh(values);
        Owner& self = selfObject.cast<Owner&>();
        {
            const FieldGuard guard(selfObject, self);
            std::swap(self.*member, fresh);
        }
    };
    if(doc != nullptr) {
        cls.def_property(name, getter, setter, doc);
    } else {
        cls.def_property(name, getter, setter);
    }
    return cls;
}

/// Binds an optional record field as a read-write property (see above).
template <class Class, class Owner, class T>
Class& defOptionalField(Class& cls, const char* name, vnt::SharedOptional<T> Owner::*member,
                        const char* doc = nullptr) {
    namespace py = pybind11;
    auto getter = [member](const py::object& selfObject) {
        const Owner& self = selfObject.cast<const Owner&>();
        std::shared_ptr<T> share;
        {
            const FieldGuard guard(selfObject, self);
            share = (self.*member).share();
        }
        return sharedItemView(std::move(share));
    };
    auto setter = [member](const py::object& selfObject, const std::optional<T>& value) {
        storeField(selfObject, selfObject.cast<Owner&>(), member, value);
    };
    if(doc != nullptr) {
        cls.def_property(name, getter, setter, doc);
    } else {
        cls.def_property(name, getter, setter);
    }
    return cls;
}

}  // namespace vantrel
