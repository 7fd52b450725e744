/*
 * Holds the settings for parsing a classification sequence and writes them out as metadata.
 * Accessors, validate() and str() each take the message lock for their own duration, so a single
 * call is consistent, but two successive calls may see different settings.
 */
#include "vantrel/messages/beta/ClassificationSequenceParserConfig.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <algorithm>
#include <nlohmann/json.hpp>

namespace vnt::beta {

ClassificationSequenceParserConfig::~ClassificationSequenceParserConfig() = default;

void ClassificationSequenceParserConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        j["ignoredIndexes"] = ignoredIndexes;
        j["removeDuplicates"] = removeDuplicates;
        j["concatenateClasses"] = concatenateClasses;
    });
}

// Stores the list as given; negative indexes are noticed only when validate() is called.
void ClassificationSequenceParserConfig::setIgnoredIndexes(const std::vector<std::int32_t>& indexes) {
    const auto guard = lock();
    ignoredIndexes = indexes;
}

// Returns a copy, so the caller can go through it after the lock is released.
std::vector<std::int32_t> ClassificationSequenceParserConfig::getIgnoredIndexes() const {
    const auto guard = lock();
    return ignoredIndexes;
}

void ClassificationSequenceParserConfig::setRemoveDuplicates(bool enabled) {
    const auto guard = lock();
    removeDuplicates = enabled;
}

bool ClassificationSequenceParserConfig::getRemoveDuplicates() const {
    const auto guard = lock();
    return removeDuplicates;
}

void ClassificationSequenceParserConfig::setConcatenateClasses(bool enabled) {
    const auto guard = lock();
    concatenateClasses = enabled;
}

bool ClassificationSequenceParserConfig::getConcatenateClasses() const {
    const auto guard = lock();
    return concatenateClasses;
}

bool ClassificationSequenceParserConfig::validate() const {
    const auto guard = lock();
    // An empty list is valid, because all_of is true for an empty range. One negative entry, as in
    // [0, -1], makes the whole config invalid.
    return std::all_of(ignoredIndexes.begin(), ignoredIndexes.end(), [](std::int32_t i) { return i >= 0; });
}

std::string ClassificationSequenceParserConfig::str() const {
    const auto guard = lock();
    // Joined inside the brackets, the indexes 0 and 3 print as [0, 3].
    return fmt::format("ClassificationSequenceParserConfig(ignoredIndexes=[{}], removeDuplicates={}, concatenateClasses={})", fmt::join(ignoredIndexes, ", "), removeDuplicates, concatenateClasses);
}

}  // namespace vnt::beta
