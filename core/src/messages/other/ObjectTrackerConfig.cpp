#include "vantrel/messages/other/ObjectTrackerConfig.hpp"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

namespace vnt {

ObjectTrackerConfig::~ObjectTrackerConfig() = default;

void ObjectTrackerConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    nlohmann::json j = nlohmann::json::object();
    writeMetadata(j);
    j["trackletIdsToRemove"] = trackletIdsToRemove;
    const std::string text = j.dump();
    metadata.assign(text.begin(), text.end());
    datatype = getDatatype();
}

std::string ObjectTrackerConfig::str() const {
    return fmt::format("ObjectTrackerConfig(trackletIdsToRemove=[{}])", fmt::join(trackletIdsToRemove, ", "));
}

ObjectTrackerConfig& ObjectTrackerConfig::forceRemoveID(std::int32_t id) {
    if(std::find(trackletIdsToRemove.begin(), trackletIdsToRemove.end(), id) == trackletIdsToRemove.end()) {
        trackletIdsToRemove.push_back(id);
    }
    return *this;
}

ObjectTrackerConfig& ObjectTrackerConfig::forceRemoveIDs(const std::vector<std::int32_t>& ids) {
    for(const std::int32_t id : ids) forceRemoveID(id);
    return *this;
}

}  // namespace vnt
