/*
 * Holds the confidence threshold of a stereo configuration, read and written under the object's
 * lock and included in its serialized metadata.
 */
#include "vantrel/messages/image/GPUStereoConfig.hpp"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace vnt {

GPUStereoConfig::~GPUStereoConfig() = default;

void GPUStereoConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        j["confidenceThreshold"] = confidenceThreshold;
    });
}

std::string GPUStereoConfig::str() const {
    const auto guard = lock();
    return fmt::format("GPUStereoConfig(confidenceThreshold={})", confidenceThreshold);
}

GPUStereoConfig& GPUStereoConfig::setConfidenceThreshold(int threshold) {
    const auto guard = lock();
    // Clamped before narrowing, since the bare cast would wrap: 300 is stored as 255 and not 44,
    // and -5 as 0 and not 251.
    confidenceThreshold = static_cast<std::uint8_t>(std::clamp(threshold, 0, 255));
    return *this;
}

std::uint8_t GPUStereoConfig::getConfidenceThreshold() const {
    const auto guard = lock();
    return confidenceThreshold;
}

}  // namespace vnt
