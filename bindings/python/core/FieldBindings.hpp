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
// |   ... registered as a list class     | a view of the stored list (a bound     | copies the given list in         |
// |   (core/SharedItemListBinding.hpp)   | class, as above)                       |                                  |
// | vnt::SharedOptional<T>               | a view of the record, or None          | assigns in place; None clears    |
// | vnt::SharedItemMap<K, T>             | a new dict of views of the values      | replaces the map with copies     |
//
// Three other row kinds, for the few fields that differ:
//   - CopiedField: a bound record read as a new copy, not a view (changing
//     it changes nothing until it is assigned back);
//   - CheckedField: a value whose assignments pass a check of the core's
//     first (a size or count a consumer allocates or loops by);
//   - ReadOnlyField: read as a copy, never assigned from Python.
// and defineAccessors(cls, "getX", "setX", &Owner::x) binds a getter and a
// setter method (returning None) over one field, under the same guard.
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
#include <pybind11/typing.h>

#include "core/FieldAccess.hpp"
#include "core/PybindInternals.hpp"
#include "core/TypedObject.hpp"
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

/// A value row whose assignments are checked first: `check` throws for a value
/// the owner cannot hold (std::invalid_argument reaches Python as ValueError),
/// and the field keeps its value. The check is the core's, so that every other
/// way the value arrives can use it too.
template <class Owner, class T>
struct CheckedField {
    const char* name;
    T Owner::*member;
    void (*check)(T);
    const char* doc = "";
};

template <class Owner, class T>
CheckedField(const char*, T Owner::*, void (*)(T), const char*) -> CheckedField<Owner, T>;
template <class Owner, class T>
CheckedField(const char*, T Owner::*, void (*)(T)) -> CheckedField<Owner, T>;

/// A row whose bound record reads as a new copy instead of a view.
template <class Owner, class T>
struct CopiedField {
    const char* name;
    T Owner::*member;
    const char* doc = "";
};

template <class Owner, class T>
CopiedField(const char*, T Owner::*, const char*) -> CopiedField<Owner, T>;
template <class Owner, class T>
CopiedField(const char*, T Owner::*) -> CopiedField<Owner, T>;

/// A row read as a copy and never assigned from Python.
template <class Owner, class T>
struct ReadOnlyField {
    const char* name;
    T Owner::*member;
    const char* doc = "";
};

template <class Owner, class T>
ReadOnlyField(const char*, T Owner::*, const char*) -> ReadOnlyField<Owner, T>;
template <class Owner, class T>
ReadOnlyField(const char*, T Owner::*) -> ReadOnlyField<Owner, T>;

/// The Python view of one shared item (None for an empty pointer). Lock held.
template <class T>
pybind11::typing::Optional<T> sharedItemView(std::shared_ptr<T> item) {
    namespace py = pybind11;
    if(!item) return py::none();
    T* raw = item.get();
    // A view of this item may exist already; it holds a share itself. The
    // lookup takes a reference only while the view is alive: another thread
    // may be releasing its last one right now.
    if(const auto* type = pybind_internals::typeInfo(typeid(T))) {
        if(py::handle existing = pybind_internals::registeredInstance(raw, type)) {
            return py::reinterpret_steal<py::object>(existing);
        }
    }
    py::object view = py::cast(raw, py::return_value_policy::reference);
    auto* share = new std::shared_ptr<T>(std::move(item));
    py::capsule keeper(share, [](void* p) { delete static_cast<std::shared_ptr<T>*>(p); });
    pybind_internals::keepAlive(view, keeper);
    return view;
}

/// A new list of views of every item. Lock held.
template <class T>
pybind11::typing::List<T> sharedItemViews(const vnt::SharedItemVector<T>& items) {
    pybind11::typing::List<T> views(items.size());
    for(std::size_t i = 0; i < items.size(); ++i) {
        views[i] = sharedItemView(items.share(i));
    }
    return views;
}

/// A new dict of views of every value. Lock held.
template <class K, class T, class H>
pybind11::typing::Dict<K, T> sharedItemViews(const vnt::SharedItemMap<K, T, H>& items) {
    pybind11::typing::Dict<K, T> views;
    for(const auto& [key, value] : items.entries()) views[pybind11::cast(key)] = sharedItemView(value);
    return views;
}

// How each shared-item container is read, typed as the list, optional or dict
// of its items that it is (shares taken under the owner's
// field guard, views made after it: a message's lock must not be held while
// Python objects are made) and assigned (new items made before the guard is
// taken, old ones released after it).
template <class T>
struct SharedFieldKind : std::false_type {};

template <class T>
struct SharedFieldKind<vnt::SharedItemVector<T>> : std::true_type {
    using Assigned = std::vector<T>;
    template <class Owner>
    static pybind11::typing::List<T> read(pybind11::handle selfObject, const Owner& self, vnt::SharedItemVector<T> Owner::*member) {
        std::vector<std::shared_ptr<T>> shares;
        {
            const FieldGuard guard(selfObject, self);
            const auto& items = self.*member;
            shares.reserve(items.size());
            for(std::size_t i = 0; i < items.size(); ++i) shares.push_back(items.share(i));
        }
        pybind11::list views(shares.size());
        for(std::size_t i = 0; i < shares.size(); ++i) views[i] = sharedItemView(shares[i]);
        return views;
    }
    template <class Owner>
    static void assign(pybind11::handle selfObject, Owner& self, vnt::SharedItemVector<T> Owner::*member, const Assigned& values) {
        vnt::SharedItemVector<T> fresh(values);
        const FieldGuard guard(selfObject, self);
        std::swap(self.*member, fresh);
    }
};

template <class T>
struct SharedFieldKind<vnt::SharedOptional<T>> : std::true_type {
    using Assigned = std::optional<T>;
    template <class Owner>
    static pybind11::typing::Optional<T> read(pybind11::handle selfObject, const Owner& self, vnt::SharedOptional<T> Owner::*member) {
        std::shared_ptr<T> share;
        {
            const FieldGuard guard(selfObject, self);
            share = (self.*member).share();
        }
        return sharedItemView(std::move(share));
    }
    template <class Owner>
    static void assign(pybind11::handle selfObject, Owner& self, vnt::SharedOptional<T> Owner::*member, const Assigned& value) {
        storeField(selfObject, self, member, value);
    }
};

template <class K, class T, class H>
struct SharedFieldKind<vnt::SharedItemMap<K, T, H>> : std::true_type {
    using Assigned = std::unordered_map<K, T, H>;
    template <class Owner>
    static pybind11::typing::Dict<K, T> read(pybind11::handle selfObject, const Owner& self, vnt::SharedItemMap<K, T, H> Owner::*member) {
        std::vector<std::pair<K, std::shared_ptr<T>>> shares;
        {
            const FieldGuard guard(selfObject, self);
            for(const auto& [key, value] : (self.*member).entries()) shares.emplace_back(key, value);
        }
        pybind11::dict views;
        for(auto& [key, value] : shares) views[pybind11::cast(key)] = sharedItemView(std::move(value));
        return views;
    }
    template <class Owner>
    static void assign(pybind11::handle selfObject, Owner& self, vnt::SharedItemMap<K, T, H> Owner::*member, const Assigned& values) {
        const FieldGuard guard(selfObject, self);
        (self.*member).assign(values);
    }
};

// The class a row's owner is read as: the bound class itself when the member
// is declared in one of its bases, which need not be bound.
template <class PyClass, class Owner, class = void>
struct FieldOwner {
    using type = Owner;
};

template <class PyClass, class Owner>
struct FieldOwner<PyClass, Owner, std::void_t<typename PyClass::type>> {
    using type = std::conditional_t<std::is_base_of_v<Owner, typename PyClass::type>, typename PyClass::type, Owner>;
};

/// Defines the property of one row (see the table above). Reads and writes
/// hold the owner's field guard (core/FieldAccess.hpp).
template <class PyClass, class Declared, class T>
void defineField(PyClass& cls, const Field<Declared, T>& row) {
    namespace py = pybind11;
    using Owner = typename FieldOwner<PyClass, Declared>::type;
    T Owner::*const member = row.member;
    bool sharedItems = false;
    if constexpr(SharedFieldKind<T>::value) {
        // A shared-item list registered as a list class of its own is a bound class (below).
        sharedItems = !pybind_internals::isBound<T>();
    }
    if constexpr(SharedFieldKind<T>::value) {
        using Kind = SharedFieldKind<T>;
        if(sharedItems) {
            cls.def_property(
                row.name,
                [member](const py::object& selfObject) { return Kind::read(selfObject, selfObject.cast<const Owner&>(), member); },
                [member](const py::object& selfObject, const typename Kind::Assigned& value) {
                    Kind::assign(selfObject, selfObject.cast<Owner&>(), member, value);
                },
                row.doc);
        }
    }
    if constexpr(std::is_enum_v<T> || !pybind_internals::castAsBoundClass<T>) {
        // Values (numbers, text, containers, enumerations) are read as copies of their own type, so that
        // signatures and type stubs name it.
        if(!sharedItems) {
            cls.def_property(
                row.name, [member](const py::object& selfObject) { return copyField(selfObject, selfObject.cast<const Owner&>(), member); },
                [member](const py::object& selfObject, const T& value) { storeField(selfObject, selfObject.cast<Owner&>(), member, value); },
                row.doc);
        }
    } else if(!sharedItems) {
        cls.def_property(
            row.name,
            [member](const py::object& selfObject) -> ObjectOf<T> {
                const Owner& self = selfObject.cast<const Owner&>();
                if constexpr(!std::is_enum_v<T>) {
                    // A bound class (a record, an opaque vector) is handed out as a view inside its owner.
                    if(pybind_internals::isBound<T>()) {
                        return py::cast(&(self.*member), py::return_value_policy::reference_internal, selfObject);
                    }
                }
                return py::cast(copyField(selfObject, self, member));
            },
            [member](const py::object& selfObject, const T& value) {
                Owner& self = selfObject.cast<Owner&>();
                if constexpr(!std::is_enum_v<T>) {
                    if constexpr(std::is_base_of_v<vnt::ADatatype, T>) {
                        // A message member: its own lock guards it, as every reader of it takes that lock.
                        assignMessage(self.*member, value);
                        return;
                    } else if(pybind_internals::isBound<T>()) {
                        // Writes through a view of this member run under a critical section on the view
                        // (the view's own methods, attribute access): so does replacing the member.
                        // One section over both objects: a nested one could suspend the outer.
                        const py::object view = py::cast(&(self.*member), py::return_value_policy::reference_internal, selfObject);
                        const py::scoped_critical_section section(view, selfObject);
                        const auto messageLock = vnt::lockIfMessage(self);
                        self.*member = value;
                        return;
                    }
                }
                storeField(selfObject, self, member, value);
            },
            row.doc);
    }
}

/// A row whose reads are copies (see CopiedField).
template <class PyClass, class Declared, class T>
void defineField(PyClass& cls, const CopiedField<Declared, T>& row) {
    namespace py = pybind11;
    using Owner = typename FieldOwner<PyClass, Declared>::type;
    T Owner::*const member = row.member;
    cls.def_property(
        row.name, [member](const py::object& selfObject) { return copyField(selfObject, selfObject.cast<const Owner&>(), member); },
        [member](const py::object& selfObject, const T& value) { storeField(selfObject, selfObject.cast<Owner&>(), member, value); },
        row.doc);
}

/// A row whose assignments are checked (see CheckedField).
template <class PyClass, class Declared, class T>
void defineField(PyClass& cls, const CheckedField<Declared, T>& row) {
    namespace py = pybind11;
    using Owner = typename FieldOwner<PyClass, Declared>::type;
    T Owner::*const member = row.member;
    void (*const check)(T) = row.check;
    cls.def_property(
        row.name, [member](const py::object& selfObject) { return copyField(selfObject, selfObject.cast<const Owner&>(), member); },
        [member, check](const py::object& selfObject, const T& value) {
            check(value);
            storeField(selfObject, selfObject.cast<Owner&>(), member, value);
        },
        row.doc);
}

/// A read-only row (see ReadOnlyField).
template <class PyClass, class Declared, class T>
void defineField(PyClass& cls, const ReadOnlyField<Declared, T>& row) {
    namespace py = pybind11;
    using Owner = typename FieldOwner<PyClass, Declared>::type;
    T Owner::*const member = row.member;
    cls.def_property_readonly(
        row.name, [member](const py::object& selfObject) { return copyField(selfObject, selfObject.cast<const Owner&>(), member); },
        row.doc);
}

/// A getter and a setter method over one field, read and written as copies
/// under the owner's field guard; the setter returns None. Docstrings left
/// null mean none.
template <class PyClass, class Owner, class T>
PyClass& defineAccessors(PyClass& cls, const char* getter, const char* setter, T Owner::*member, const char* argument = "value",
                         const char* getterDoc = nullptr, const char* setterDoc = nullptr) {
    namespace py = pybind11;
    auto get = [member](const py::object& selfObject) { return copyField(selfObject, selfObject.cast<const Owner&>(), member); };
    auto set = [member](const py::object& selfObject, const T& value) {
        storeField(selfObject, selfObject.cast<Owner&>(), member, value);
    };
    if(getterDoc != nullptr) {
        cls.def(getter, get, getterDoc);
    } else {
        cls.def(getter, get);
    }
    if(setterDoc != nullptr) {
        cls.def(setter, set, py::arg(argument), setterDoc);
    } else {
        cls.def(setter, set, py::arg(argument));
    }
    return cls;
}

/// Defines one property per row, in table order.
template <class PyClass, class... Rows>
PyClass& defineFields(PyClass& cls, const Rows&... rows) {
    (defineField(cls, rows), ...);
    return cls;
}

}  // namespace vantrel
