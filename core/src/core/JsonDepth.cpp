/*
 * Keeps JSON nesting within MAX_JSON_DEPTH, for text as it is parsed and for values already built.
 * Both paths report an excess through the same std::invalid_argument. Parsing refuses a container
 * as it opens, so text that is too deep is never built in full.
 */
#include "vantrel/core/JsonDepth.hpp"

#include <stdexcept>
#include <utility>
#include <vector>

namespace vnt {

void throwJsonTooDeep(const std::string& what) {
    throw std::invalid_argument(what + " nests arrays and objects deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels");
}

nlohmann::json parseJson(std::string_view text, const std::string& what, const nlohmann::json::parser_callback_t& callback) {
    using json = nlohmann::json;
    // `depth` counts the levels around the event: 0 when the outermost array or object starts.
    const json::parser_callback_t limited = [&](int depth, json::parse_event_t event, json& parsed) {
        if((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) && depth >= MAX_JSON_DEPTH) {
            throwJsonTooDeep(what);
        }
        // Without a caller's callback, returning true keeps every parsed value.
        return callback ? callback(depth, event, parsed) : true;
    };
    return json::parse(text.begin(), text.end(), limited, /*allow_exceptions=*/true, /*ignore_comments=*/false);
}

// Scalars count 0 and an empty array 1; [[1]] gives 2. The walk stops at the first container
// beyond limit, so the result is then a lower bound, not the full depth.
int jsonDepth(const nlohmann::json& value, int limit) {
    // Depth-first over containers only, with an explicit stack of (value, its depth).
    int deepest = 0;
    std::vector<std::pair<const nlohmann::json*, int>> pending{{&value, 0}};
    while(!pending.empty()) {
        const auto [current, depth] = pending.back();
        pending.pop_back();
        if(!current->is_structured()) continue;
        const int level = depth + 1;
        if(level > deepest) deepest = level;
        if(level > limit) return deepest;
        for(const auto& child : *current) {
            if(child.is_structured()) pending.emplace_back(&child, level);
        }
    }
    return deepest;
}

void checkJsonDepth(const nlohmann::json& value, const std::string& what) {
    if(jsonDepth(value) > MAX_JSON_DEPTH) throwJsonTooDeep(what);
}

}  // namespace vnt
