#pragma once

// Read-write properties for the fields of messages and value records, written
// as one table per class with one verb:
//
//     defineFields(thresholds,
//                  Field{"initialValue", &Thresholds::initialValue, INITIAL_VALUE_DOC},
//                  Field{"detections", &ImgDetections::detections},
//                  Field{"calibData", &DeviceProperties::calibData, CALIB_DATA_DOC});
//
// The member's type decides what Python gets; a row never names a policy:
//
// | member type                          | reading gives                          | assigning                        |
// |--------------------------------------|----------------------------------------|----------------------------------|
// | a bound class (record, opaque vector) | a view into the owner; keeps it alive  | copies the given object in       |
// | an enumeration                       | a new member holding the value         | stores the value                 |
// | a converted value (number, bool,     | a new object on every read (a list,    | converts and stores a copy       |
// | string, list, dict, optional, ...)   | dict or record items are copies)       |                                  |
// | vnt::SharedItemVector<T>             | a new list of views of the items       | replaces every item with copies  |
// | vnt::SharedOptional<T>               | a view of the record, or None          | assigns in place; None clears    |
// | vnt::SharedItemMap<K, T>             | a new dict of views of the values      | replaces the map with copies     |
//
// Why: a Python object that points into a std::vector element dangles once
// the vector is replaced or grows (one into a std::optional once it is
// cleared), even while the owner lives. So containers of converted values are
// copied on every read, and where items must stay live views the core holds
// them in the shared-item containers of vantrel/core/SharedItems.hpp and
// vantrel/core/SharedItemMap.hpp, which keep every item in an allocation of
// its own. A view of a shared item co-owns the item (not the owner): it stays
// valid when the container is replaced, cleared or grows, or the owner is
// dropped, and goes on showing the item it was taken from. Item classes may
// use any holder: views are non-owning instances whose share of the item is
// held by a capsule they keep alive.
//
// Getters written by hand (getDetections() and the like) build their results
// with sharedItemView / sharedItemViews.

#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "vantrel/core/SharedItemMap.hpp"
#include "vantrel/core/SharedItems.hpp"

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

/// The Python view of one shared item (None for an empty pointer). Lock held.
template <class T>
pybind11::object sharedItemView(std::shared_ptr<T> item) {
    namespace py = pybind11;
    if(!item) return py::none();
    T* raw = item.get();
    // A view of this item may exist already; it holds a share itself.
    if(const auto* type = py::detail::get_type_info(typeid(T))) {
        if(py::handle existing = py::detail::get_object_handle(raw, type)) {
            return py::reinterpret_borrow<py::object>(existing);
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

/// A new dict of views of every value. Lock held.
template <class K, class T, class H>
pybind11::dict sharedItemViews(const vnt::SharedItemMap<K, T, H>& items) {
    pybind11::dict views;
    for(const auto& [key, value] : items.entries()) views[pybind11::cast(key)] = sharedItemView(value);
    return views;
}

template <class T>
struct SharedFieldKind : std::false_type {};
template <class T>
struct SharedFieldKind<vnt::SharedItemVector<T>> : std::true_type {
    using Assigned = std::vector<T>;
    static pybind11::object read(const vnt::SharedItemVector<T>& field) { return sharedItemViews(field); }
    static void assign(vnt::SharedItemVector<T>& field, const Assigned& value) { field = value; }
};
template <class T>
struct SharedFieldKind<vnt::SharedOptional<T>> : std::true_type {
    using Assigned = std::optional<T>;
    static pybind11::object read(const vnt::SharedOptional<T>& field) { return sharedItemView(field.share()); }
    static void assign(vnt::SharedOptional<T>& field, const Assigned& value) { field = value; }
};
template <class K, class T, class H>
struct SharedFieldKind<vnt::SharedItemMap<K, T, H>> : std::true_type {
    using Assigned = std::unordered_map<K, T, H>;
    static pybind11::object read(const vnt::SharedItemMap<K, T, H>& field) { return sharedItemViews(field); }
    static void assign(vnt::SharedItemMap<K, T, H>& field, const Assigned& value) { field.assign(value); }
};

/// True for types Python sees as instances of a bound class (records, opaque
/// containers), false for types converted to new Python objects.
template <class T>
inline constexpr bool isBoundClass = std::is_base_of_v<pybind11::detail::type_caster_base<T>, pybind11::detail::make_caster<T>>;

/// Defines the property of one row (see the table above).
template <class PyClass, class Owner, class T>
void defineField(PyClass& cls, const Field<Owner, T>& row) {
    const auto member = row.member;
    if constexpr(SharedFieldKind<T>::value) {
        using Kind = SharedFieldKind<T>;
        cls.def_property(
            row.name,
            [member](const Owner& self) { return Kind::read(self.*member); },
            [member](Owner& self, const typename Kind::Assigned& value) { Kind::assign(self.*member, value); },
            row.doc);
    } else if constexpr(std::is_enum_v<T> || !isBoundClass<T>) {
        cls.def_property(
            row.name,
            [member](const Owner& self) -> T { return self.*member; },
            [member](Owner& self, T value) { self.*member = std::move(value); },
            row.doc);
    } else {
        cls.def_readwrite(row.name, member, row.doc);
    }
}

/// Defines one property per row, in table order.
template <class PyClass, class... Rows>
PyClass& defineFields(PyClass& cls, const Rows&... rows) {
    (defineField(cls, rows), ...);
    return cls;
}

}  // namespace vantrel
