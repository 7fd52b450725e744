/*
 * Holds two settings, a confidence threshold and a step size, guards access through its getters
 * and setters with the message lock and writes both as JSON fields.
 */
#include "vantrel/messages/nn/SegmentationParserConfig.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace vnt {

SegmentationParserConfig::~SegmentationParserConfig() = default;

void SegmentationParserConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    // The lambda adds these two values to the JSON that serializeFields builds.
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        j["confidenceThreshold"] = confidenceThreshold;
        j["stepSize"] = stepSize;
    });
}

std::string SegmentationParserConfig::str() const {
    const auto guard = lock();
    return fmt::format("SegmentationParserConfig(confidenceThreshold={}, stepSize={})", confidenceThreshold, stepSize);
}

// Stored as given with no range check, so NaN or a value above 1 is kept too.
void SegmentationParserConfig::setConfidenceThreshold(float threshold) {
    const auto guard = lock();
    confidenceThreshold = threshold;
}

float SegmentationParserConfig::getConfidenceThreshold() const {
    const auto guard = lock();
    return confidenceThreshold;
}

// Zero is accepted as well; nothing is checked here.
void SegmentationParserConfig::setStepSize(std::uint32_t value) {
    const auto guard = lock();
    stepSize = value;
}

std::uint32_t SegmentationParserConfig::getStepSize() const {
    const auto guard = lock();
    return stepSize;
}

}  // namespace vnt
