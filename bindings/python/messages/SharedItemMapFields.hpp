#pragma once

// Map fields whose values are handed out as live views: the map counterpart
// of defListField (SharedItemFields.hpp), for fields held as
// vnt::SharedItemMap (vantrel/core/SharedItemMap.hpp).
//   - Reading gives a new dict whose values are views of the stored values:
//     attribute writes through a view change the owner; adding or removing
//     keys of the dict does not. A view co-owns its value, so it stays valid
//     when the field is assigned anew (it then shows the value it was taken from).
//   - Writing replaces the whole map with copies of the given values.

#include <unordered_map>
#include <utility>
#include <vector>

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "messages/SharedItemFields.hpp"
#include "vantrel/core/SharedItemMap.hpp"

namespace vantrel {

/// A new dict of views of every value. Lock held.
template <class K, class T, class H>
pybind11::dict sharedItemViews(const vnt::SharedItemMap<K, T, H>& items) {
    pybind11::dict views;
    for(const auto& [key, value] : items.entries()) views[pybind11::cast(key)] = sharedItemView(value);
    return views;
}

/// Binds a map field as a read-write property (see above).
template <class Class, class Owner, class K, class T, class H>
Class& defMapField(Class& cls, const char* name, vnt::SharedItemMap<K, T, H> Owner::*member, const char* doc = "") {
    namespace py = pybind11;
    auto getter = [member](const py::object& selfObject) {
        const Owner& self = selfObject.cast<const Owner&>();
        std::vector<std::pair<K, std::shared_ptr<T>>> shares;
        {
            const FieldGuard guard(selfObject, self);
            for(const auto& [key, value] : (self.*member).entries()) shares.emplace_back(key, value);
        }
        py::dict views;
        for(auto& [key, value] : shares) views[py::cast(key)] = sharedItemView(std::move(value));
        return views;
    };
    auto setter = [member](const py::object& selfObject, const std::unordered_map<K, T, H>& values) {
        Owner& self = selfObject.cast<Owner&>();
        const FieldGuard guard(selfObject, self);
        (self.*member).assign(values);
    };
    cls.def_property(name, getter, setter, doc);
    return cls;
}

}  // namespace vantrel
