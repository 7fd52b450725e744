#pragma once

// Python map classes over vnt::SharedItemMap (the map counterpart of the list
// fields in core/FieldBindings.hpp). Written once; every map whose
// entries Python reads as live views uses it.
//
// What Python sees:
//   - `map[key]` is a view of the stored value: changes through it change the
//     map. The view co-owns the value, so it stays valid when the entry is
//     replaced, deleted or the map is cleared (it then keeps the old value).
//   - `map[key] = value` copies the value in (into the existing entry, which
//     its views then show, or into a new one); `del map[key]` removes it.
//   - A missing key raises KeyError carrying the key; a key of the wrong type
//     raises TypeError, while `in` answers False.
//   - Iteration runs over a snapshot of the keys, so changing the map while
//     iterating is safe. keys(), values() and items() are live views that
//     hold a reference to the map (KeysView, ValuesView, ItemsView, shared by
//     every map bound here).

#include <utility>

#include <pybind11/pybind11.h>

#include "core/FieldBindings.hpp"
#include "vantrel/core/SharedItemMap.hpp"

namespace vantrel {

namespace detail {

/// A live view of a Python map object: it asks the map on every use.
struct MapView {
    pybind11::object map;
};
struct MapKeysView : MapView {};
struct MapValuesView : MapView {};
struct MapItemsView : MapView {};

/// Iterates over a snapshot of the keys; holds the map while it lives.
struct MapKeyIterator {
    pybind11::object map;
    pybind11::list keys;
    std::size_t next = 0;
};

/// Registers the three view classes in `scope` unless they exist already.
inline void registerMapViews(pybind11::handle scope) {
    namespace py = pybind11;
    if(py::detail::get_type_info(typeid(MapKeysView)) != nullptr) return;
    py::class_<MapKeyIterator>(scope, "KeyIterator")
        .def("__iter__", [](py::object self) { return self; })
        .def("__next__", [](MapKeyIterator& it) -> py::object {
            if(it.next >= it.keys.size()) throw py::stop_iteration();
            return it.keys[it.next++];
        });
    py::class_<MapKeysView>(scope, "KeysView")
        .def("__len__", [](const MapKeysView& view) { return py::len(view.map); })
        .def("__iter__", [](const MapKeysView& view) { return py::iter(view.map); })
        .def("__contains__", [](const MapKeysView& view, py::object key) { return view.map.contains(key); });
    py::class_<MapValuesView>(scope, "ValuesView")
        .def("__len__", [](const MapValuesView& view) { return py::len(view.map); })
        .def("__iter__", [](const MapValuesView& view) {
            py::list values;
            for(py::handle key : view.map) values.append(view.map[key]);
            return py::iter(values);
        });
    py::class_<MapItemsView>(scope, "ItemsView")
        .def("__len__", [](const MapItemsView& view) { return py::len(view.map); })
        .def("__iter__", [](const MapItemsView& view) {
            py::list items;
            for(py::handle key : view.map) items.append(py::make_tuple(key, view.map[key]));
            return py::iter(items);
        });
}

}  // namespace detail

/**
 * Defines the map protocol on `cls`, a class over vnt::SharedItemMap<K, V>
 * (see above). The view classes are registered in `viewScope` the first time.
 */
template <class Key, class Value, class Hash, class... Options>
void defineSharedItemMap(pybind11::class_<vnt::SharedItemMap<Key, Value, Hash>, Options...>& cls, pybind11::handle viewScope) {
    namespace py = pybind11;
    using Map = vnt::SharedItemMap<Key, Value, Hash>;
    detail::registerMapViews(viewScope);

    cls.def(py::init<>())
        .def(
            "__bool__", [](const Map& self) { return !self.empty(); }, "Check whether the map is nonempty")
        .def("__len__", &Map::size)
        .def("__iter__",
             [](py::object self) {
                 py::list keys;
                 for(const auto& entry : self.cast<const Map&>().entries()) keys.append(py::cast(entry.first));
                 return detail::MapKeyIterator{std::move(self), std::move(keys)};
             })
        .def("keys", [](py::object self) { return detail::MapKeysView{{std::move(self)}}; })
        .def("values", [](py::object self) { return detail::MapValuesView{{std::move(self)}}; })
        .def("items", [](py::object self) { return detail::MapItemsView{{std::move(self)}}; })
        .def("__getitem__",
             [](const Map& self, const Key& key) {
                 auto value = self.share(key);
                 if(!value) {
                     PyErr_SetObject(PyExc_KeyError, py::cast(key).ptr());
                     throw py::error_already_set();
                 }
                 return sharedItemView(std::move(value));
             })
        .def("__contains__", [](const Map& self, const Key& key) { return self.contains(key); })
        .def("__contains__", [](const Map&, const py::object&) { return false; })
        .def("__setitem__",
             [](Map& self, const Key& key, const Value& value) {
                 if(auto stored = self.share(key)) {
                     *stored = value;
                 } else {
                     self.insert_or_assign(key, value);
                 }
             })
        .def("__delitem__", [](Map& self, const Key& key) {
            if(self.erase(key) == 0) {
                PyErr_SetObject(PyExc_KeyError, py::cast(key).ptr());
                throw py::error_already_set();
            }
        });
}

}  // namespace vantrel
