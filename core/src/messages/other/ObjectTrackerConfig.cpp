/*
 * Collects the ids of tracklets to remove and writes them as metadata and text. Single ids and
 * whole lists both go through forceRemoveID, which skips ids already present.
 */
#include "vantrel/messages/other/ObjectTrackerConfig.hpp"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

namespace vnt {

ObjectTrackerConfig::~ObjectTrackerConfig() = default;

void ObjectTrackerConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        j["trackletIdsToRemove"] = trackletIdsToRemove;
    });
}

std::string ObjectTrackerConfig::str() const {
    const auto guard = lock();
    return fmt::format("ObjectTrackerConfig(trackletIdsToRemove=[{}])", fmt::join(trackletIdsToRemove, ", "));
}

ObjectTrackerConfig& ObjectTrackerConfig::forceRemoveID(std::int32_t id) {
    const auto guard = lock();
    // A linear search keeps the order of first request: adding 5, 7 and 5 leaves 5, 7.
    if(std::find(trackletIdsToRemove.begin(), trackletIdsToRemove.end(), id) == trackletIdsToRemove.end()) {
        trackletIdsToRemove.push_back(id);
    }
    return *this;
}

ObjectTrackerConfig& ObjectTrackerConfig::forceRemoveIDs(const std::vector<std::int32_t>& ids) {
    // Holds the lock for the whole batch; forceRemoveID takes it again for each id, which needs a
    // re-entrant lock.
    const auto guard = lock();
    for(const std::int32_t id : ids) forceRemoveID(id);
    return *this;
}

}  // namespace vnt
