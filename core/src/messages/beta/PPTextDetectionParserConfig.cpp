/*
 * Keeps two thresholds and a detection limit behind the object's lock, and writes them out as JSON
 * metadata or text. Each setter changes one value and performs no check, so a half-finished set of
 * values can exist between calls; validate reports on whatever is stored at that moment.
 */
#include "vantrel/messages/beta/PPTextDetectionParserConfig.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "messages/beta/UnitRange.hpp"

namespace vnt::beta {

PPTextDetectionParserConfig::~PPTextDetectionParserConfig() = default;

void PPTextDetectionParserConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        j["confidenceThreshold"] = confidenceThreshold;
        j["maskThreshold"] = maskThreshold;
        j["maxDetections"] = maxDetections;
    });
}

void PPTextDetectionParserConfig::setConfidenceThreshold(float threshold) {
    const auto guard = lock();
    confidenceThreshold = threshold;
}

float PPTextDetectionParserConfig::getConfidenceThreshold() const {
    const auto guard = lock();
    return confidenceThreshold;
}

void PPTextDetectionParserConfig::setMaskThreshold(float threshold) {
    const auto guard = lock();
    maskThreshold = threshold;
}

float PPTextDetectionParserConfig::getMaskThreshold() const {
    const auto guard = lock();
    return maskThreshold;
}

void PPTextDetectionParserConfig::setMaxDetections(std::int32_t maxDetections) {
    const auto guard = lock();
    this->maxDetections = maxDetections;
}

std::int32_t PPTextDetectionParserConfig::getMaxDetections() const {
    const auto guard = lock();
    return maxDetections;
}

bool PPTextDetectionParserConfig::validate() const {
    const auto guard = lock();
    // All three values are read under one lock, so they belong to the same moment. A limit of 0 is
    // invalid here, not a way to ask for no limit: maxDetections 0 gives false whatever the
    // thresholds are.
    return inUnitRange(confidenceThreshold) && inUnitRange(maskThreshold) && maxDetections > 0;
}

std::string PPTextDetectionParserConfig::str() const {
    const auto guard = lock();
    return fmt::format("PPTextDetectionParserConfig(confidenceThreshold={}, maskThreshold={}, maxDetections={})", confidenceThreshold, maskThreshold, maxDetections);
}

}  // namespace vnt::beta
