/*
 * Guards one integer limit with the object's lock. The setter stores any value, zero and negatives
 * included; validate is the step that rejects them, so 0 fails and 1 passes.
 */
#include "vantrel/messages/beta/KeypointLimitConfig.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace vnt::beta {

KeypointLimitConfig::~KeypointLimitConfig() = default;

void KeypointLimitConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        j["maxKeypoints"] = maxKeypoints;
    });
}

void KeypointLimitConfig::setMaxKeypoints(std::int32_t maxKeypoints) {
    const auto guard = lock();
    this->maxKeypoints = maxKeypoints;
}

std::int32_t KeypointLimitConfig::getMaxKeypoints() const {
    const auto guard = lock();
    return maxKeypoints;
}

bool KeypointLimitConfig::validate() const {
    const auto guard = lock();
    return maxKeypoints > 0;
}

// The caller passes the name to print, so the same text code can serve more than one class.
std::string KeypointLimitConfig::fieldsText(std::string_view className) const {
    const auto guard = lock();
    return fmt::format("{}(maxKeypoints={})", className, maxKeypoints);
}

}  // namespace vnt::beta
