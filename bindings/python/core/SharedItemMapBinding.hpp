#pragma once

// Python map classes over vnt::SharedItemMap (the map counterpart of the list
// fields in core/FieldBindings.hpp), on the one map protocol of
// core/MapProtocol.hpp. Every map whose entries Python reads as live views
// uses it.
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
#include "core/MapProtocol.hpp"
#include "core/PybindInternals.hpp"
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

/// Registers the three view classes in `scope` unless they exist already.
inline void registerMapViews(pybind11::handle scope) {
    namespace py = pybind11;
    if(pybind_internals::isBound<MapKeysView>()) return;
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

/// How the map protocol reads and changes a SharedItemMap.
template <class Map>
struct SharedItemMapAccess {
    using Key = typename Map::key_type;
    using Value = typename Map::mapped_type;
    static constexpr bool otherKeysAbsent = true;

    static pybind11::object keyObject(const Key& key) { return pybind11::cast(key); }
    static ObjectOf<Value> get(Map& map, const Key& key) {
        auto value = map.share(key);
        if(!value) missing(key);
        return sharedItemView(std::move(value));
    }
    static bool contains(const Map& map, const Key& key) { return map.contains(key); }
    static void set(Map& map, const Key& key, const Value& value) {
        if(auto stored = map.share(key)) {
            *stored = value;
        } else {
            map.insert_or_assign(key, value);
        }
    }
    static bool erase(Map& map, const Key& key) { return map.erase(key) != 0; }
    [[noreturn]] static void missing(const Key& key) {
        PyErr_SetObject(PyExc_KeyError, pybind11::cast(key).ptr());
        throw pybind11::error_already_set();
    }
};

}  // namespace detail

/**
 * Defines the map protocol on `cls`, a class over vnt::SharedItemMap<K, V>
 * (see above). The iterator and view classes are registered in `viewScope`
 * the first time.
 */
template <class Key, class Value, class Hash, class... Options>
void defineSharedItemMap(pybind11::class_<vnt::SharedItemMap<Key, Value, Hash>, Options...>& cls, pybind11::handle viewScope) {
    namespace py = pybind11;
    using Map = vnt::SharedItemMap<Key, Value, Hash>;
    detail::registerMapViews(viewScope);

    cls.def(py::init<>());
    defineMapProtocol<detail::SharedItemMapAccess<Map>>(cls, viewScope);
    cls.def("keys", [](py::object self) { return detail::MapKeysView{{std::move(self)}}; })
        .def("values", [](py::object self) { return detail::MapValuesView{{std::move(self)}}; })
        .def("items", [](py::object self) { return detail::MapItemsView{{std::move(self)}}; });
}

}  // namespace vantrel
