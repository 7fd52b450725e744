/*
 * Guards one score threshold with the object's lock. The setter takes any float as it is, and the
 * range test waits until validate passes the stored value to inUnitRange.
 */
#include "vantrel/messages/beta/KeypointScoreConfig.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "messages/beta/UnitRange.hpp"

namespace vnt::beta {

KeypointScoreConfig::~KeypointScoreConfig() = default;

void KeypointScoreConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        j["scoreThreshold"] = scoreThreshold;
    });
}

void KeypointScoreConfig::setScoreThreshold(float threshold) {
    const auto guard = lock();
    scoreThreshold = threshold;
}

float KeypointScoreConfig::getScoreThreshold() const {
    const auto guard = lock();
    return scoreThreshold;
}

bool KeypointScoreConfig::validate() const {
    const auto guard = lock();
    return inUnitRange(scoreThreshold);
}

// The name comes from the caller: className "X" with a threshold of 0.5 gives
// X(scoreThreshold=0.5).
std::string KeypointScoreConfig::fieldsText(std::string_view className) const {
    const auto guard = lock();
    return fmt::format("{}(scoreThreshold={})", className, scoreThreshold);
}

}  // namespace vnt::beta
