#pragma once

// Test helpers for input nested too deep: JSON values and texts of a given depth.

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace vnt::testing {

/// A JSON text of `depth` nested empty lists.
inline std::string nestedLists(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

/// A JSON value of `depth` nested one-item lists around the number 1.
inline nlohmann::json nestedValue(int depth) {
    nlohmann::json value = 1;
    for(int i = 0; i < depth; ++i) value = nlohmann::json::array({std::move(value)});
    return value;
}

/// The text of the invalid_argument the call throws, or "(nothing thrown)".
inline std::string invalidArgumentText(const std::function<void()>& call) {
    try {
        call();
    } catch(const std::invalid_argument& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

}  // namespace vnt::testing
