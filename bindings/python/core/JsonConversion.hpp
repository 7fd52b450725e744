// The one way JSON crosses between Python and the library: values are checked
// against the nesting limit of vantrel/core/JsonDepth.hpp before pybind11_json
// converts them (its conversions recurse once per level), so a deeply nested
// value raises ValueError instead of exhausting the stack.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <pybind11/pybind11.h>
#include <pybind11/typing.h>
#include <pybind11_json/pybind11_json.hpp>

#include "vantrel/core/JsonDepth.hpp"

namespace vantrel {

/**
 * Raises ValueError (std::invalid_argument, throwJsonTooDeep) when `value`
 * nests lists, tuples and dicts (the containers pybind11_json converts) deeper
 * than vnt::MAX_JSON_DEPTH less `levelsAbove`, the levels it will sit under.
 * Looks no deeper than the limit, without recursion. Interpreter lock held.
 */
inline void checkJsonDepth(pybind11::handle value, const std::string& what, int levelsAbove = 0) {
    const int limit = vnt::MAX_JSON_DEPTH - levelsAbove;
    std::vector<std::pair<pybind11::object, int>> pending;
    pending.emplace_back(pybind11::reinterpret_borrow<pybind11::object>(value), 0);
    while(!pending.empty()) {
        auto [current, depth] = std::move(pending.back());
        pending.pop_back();
        const bool sequence = PyList_Check(current.ptr()) || PyTuple_Check(current.ptr());
        const bool mapping = PyDict_Check(current.ptr());
        if(!sequence && !mapping) continue;
        if(depth + 1 > limit) vnt::throwJsonTooDeep(what);
        // Values only: dictionary keys become strings.
        pybind11::object items = mapping ? pybind11::reinterpret_borrow<pybind11::dict>(current).attr("values")() : current;
        for(pybind11::handle item : items) {
            if(PyList_Check(item.ptr()) || PyTuple_Check(item.ptr()) || PyDict_Check(item.ptr())) {
                pending.emplace_back(pybind11::reinterpret_borrow<pybind11::object>(item), depth + 1);
            }
        }
    }
}

/// A Python value as JSON, refused past the nesting limit (see checkJsonDepth).
inline nlohmann::json toJson(pybind11::handle value, const std::string& what) {
    checkJsonDepth(value, what);
    return pyjson::to_json(value);
}

/// A Python argument that must have a JSON form: a value without one (a set, an
/// arbitrary object) raises TypeError, as a parameter of JSON type would.
inline nlohmann::json toJsonArgument(pybind11::handle value, const std::string& what) {
    checkJsonDepth(value, what);
    try {
        return pyjson::to_json(value);
    } catch(const std::runtime_error& e) {
        throw pybind11::type_error(what + ": " + e.what());
    }
}

/// A JSON value as Python objects, refused past the nesting limit.
inline pybind11::object fromJson(const nlohmann::json& value, const std::string& what) {
    vnt::checkJsonDepth(value, what);
    return pyjson::from_json(value);
}

/// A JSON document the library always makes as an object, as its dict: typed
/// so in signatures and stubs, where a plain JSON value reads as anything.
using JsonObject = pybind11::typing::Dict<pybind11::str, pybind11::object>;

inline JsonObject fromJsonObject(const nlohmann::json& value, const std::string& what) {
    if(!value.is_object()) throw std::logic_error(what + " is not a JSON object");
    return fromJson(value, what);
}

}  // namespace vantrel
