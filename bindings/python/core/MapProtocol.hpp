#pragma once

// The Python mapping protocol of every bound map class, written once: the node
// endpoint maps (Node.InputMap, Node.OutputMap) and the record maps over
// vnt::SharedItemMap (core/SharedItemMapBinding.hpp).
//
// defineMapProtocol<Access>(cls) defines __bool__, __len__, __iter__,
// __getitem__, __contains__, __setitem__ and __delitem__. What differs between
// the maps is said by the access record, never by a second copy of the
// protocol:
//
//     struct Access {
//         using Key = ...; using Value = ...;
//         static py::object keyObject(const Key&);               // a key as Python sees it
//         static ObjectOf<Value> get(Map&, const Key&);          // the entry (or raises the key error)
//         static bool contains(const Map&, const Key&);
//         static void set(Map&, const Key&, const Value&);       // copies the value in
//         static bool erase(Map&, const Key&);                   // false: no such key
//         static void missing(const Key&);                       // raises the map's key error
//         // optional:
//         static Key plainName(const Map&, const std::string&);  // a str names a key (before the Key overloads)
//         static constexpr bool otherKeysAbsent = true;          // `in` with an unconvertible key answers False
//     };
//
// Iteration runs over a snapshot of the keys taken when it starts, so the map
// may change meanwhile; the iterator (one class, _MapIterator, for every map)
// keeps the map's Python object alive.

#include <string>
#include <utility>

#include <pybind11/pybind11.h>
#include "core/PybindInternals.hpp"
#include "core/TypedObject.hpp"

namespace vantrel {

/// Iterates over a snapshot (keys, or (key, entry) pairs); holds the map while it lives.
struct MapSnapshotIterator {
    pybind11::list items;
    std::size_t next = 0;
    pybind11::object map;
};

/// Registers MapSnapshotIterator in `scope` unless it is registered already.
inline void registerMapSnapshotIterator(pybind11::handle scope) {
    namespace py = pybind11;
    if(pybind_internals::isBound<MapSnapshotIterator>()) return;
    py::class_<MapSnapshotIterator>(scope, "_MapIterator")
        .def("__iter__", [](py::object self) -> SelfObject { return self; })
        .def("__next__", [](MapSnapshotIterator& it) -> py::object {
            if(it.next >= it.items.size()) throw py::stop_iteration();
            return it.items[it.next++];
        });
}

/// An iterator over the keys of `self`, a map object, as its access record shows them.
template <class Access, class Map>
MapSnapshotIterator mapKeySnapshot(pybind11::object self) {
    MapSnapshotIterator iterator{pybind11::list(), 0, self};
    for(const auto& entry : self.cast<const Map&>().entries()) iterator.items.append(Access::keyObject(entry.first));
    return iterator;
}

template <class Access>
concept MapWithPlainNames = requires(const std::string& name) { Access::plainName; };

/**
 * Defines the mapping protocol on `cls` (see above). The iterator class is
 * registered in `iteratorScope` the first time.
 */
template <class Access, class Class>
Class& defineMapProtocol(Class& cls, pybind11::handle iteratorScope) {
    namespace py = pybind11;
    using Map = typename Class::type;
    using Key = typename Access::Key;
    using Value = typename Access::Value;
    registerMapSnapshotIterator(iteratorScope);

    cls.def(
           "__bool__", [](const Map& map) { return !map.empty(); }, "Check whether the map is nonempty")
        .def("__len__", [](const Map& map) { return map.size(); })
        .def("__iter__", &mapKeySnapshot<Access, Map>);

    // Plain-name forms first, so that a str never converts to a key.
    if constexpr(MapWithPlainNames<Access>) {
        cls.def(
            "__getitem__", [](Map& map, const std::string& name) { return Access::get(map, Access::plainName(map, name)); },
            py::arg("name"));
    }
    cls.def(
        "__getitem__", [](Map& map, const Key& key) { return Access::get(map, key); }, py::arg("key"));
    if constexpr(MapWithPlainNames<Access>) {
        cls.def(
            "__contains__", [](const Map& map, const std::string& name) { return Access::contains(map, Access::plainName(map, name)); },
            py::arg("name"));
    }
    cls.def(
        "__contains__", [](const Map& map, const Key& key) { return Access::contains(map, key); }, py::arg("key"));
    if constexpr(requires { Access::otherKeysAbsent; }) {
        if constexpr(Access::otherKeysAbsent) cls.def("__contains__", [](const Map&, const py::object&) { return false; });
    }
    cls.def(
        "__setitem__", [](Map& map, const Key& key, const Value& value) { Access::set(map, key, value); }, py::arg("key"),
        py::arg("value"));
    if constexpr(MapWithPlainNames<Access>) {
        cls.def(
            "__delitem__",
            [](Map& map, const std::string& name) {
                const Key key = Access::plainName(map, name);
                if(!Access::erase(map, key)) Access::missing(key);
            },
            py::arg("name"));
    }
    cls.def(
        "__delitem__",
        [](Map& map, const Key& key) {
            if(!Access::erase(map, key)) Access::missing(key);
        },
        py::arg("key"));
    return cls;
}

}  // namespace vantrel
