#pragma once

// Every JSON document the library reads (files, archives, serialized
// messages, texts handed in by callers) and every JSON value it takes from a
// caller or converts is refused when its arrays and objects nest deeper than
// MAX_JSON_DEPTH, before anything recursive (a copy, a conversion, a dump)
// touches it: deeper nesting only serves to exhaust the stack or, with
// indentation, memory.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace vnt {

/// Deepest nesting of arrays and objects accepted (a scalar has depth 0, `[]` and `{}` depth 1).
inline constexpr int MAX_JSON_DEPTH = 256;

/// Throws std::invalid_argument "<what> nests arrays and objects deeper than 256 levels".
[[noreturn]] void throwJsonTooDeep(const std::string& what);

/**
 * Parses one JSON document (nlohmann::json::parse without comments), refusing
 * it with std::invalid_argument (throwJsonTooDeep) as soon as the parser
 * enters a level deeper than MAX_JSON_DEPTH. `callback`, when given, sees
 * every parse event as with nlohmann's parser callback. Syntax errors throw
 * nlohmann::json::parse_error.
 */
nlohmann::json parseJson(std::string_view text, const std::string& what, const nlohmann::json::parser_callback_t& callback = nullptr);

/// The nesting depth of a value, counted without recursion and without
/// looking deeper than `limit` + 1 levels.
int jsonDepth(const nlohmann::json& value, int limit = MAX_JSON_DEPTH);

/// Throws std::invalid_argument (throwJsonTooDeep) when `value` nests deeper than MAX_JSON_DEPTH.
void checkJsonDepth(const nlohmann::json& value, const std::string& what);

}  // namespace vnt
