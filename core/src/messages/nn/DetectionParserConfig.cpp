/*
 * Writes the two thresholds of a detection parser as JSON metadata and as text; no range is
 * checked here.
 */
#include "vantrel/messages/nn/DetectionParserConfig.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace vnt {

DetectionParserConfig::~DetectionParserConfig() = default;

void DetectionParserConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        j["confidenceThreshold"] = confidenceThreshold;
        j["iouThreshold"] = iouThreshold;
    });
}

std::string DetectionParserConfig::str() const {
    // Keeps both thresholds from changing between the two reads, so the text shows a matching
    // pair.
    const auto guard = lock();
    return fmt::format("DetectionParserConfig(confidenceThreshold={}, iouThreshold={})", confidenceThreshold, iouThreshold);
}

}  // namespace vnt
