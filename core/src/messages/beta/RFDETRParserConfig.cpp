/*
 * Holds a confidence threshold, a mask confidence and a detection limit, with the object's lock
 * taken for each get, set, print and validation. Setters give no sign of a bad value; a caller
 * learns of it by calling validate, which returns false without saying which value was wrong.
 */
#include "vantrel/messages/beta/RFDETRParserConfig.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "messages/beta/UnitRange.hpp"

namespace vnt::beta {

RFDETRParserConfig::~RFDETRParserConfig() = default;

void RFDETRParserConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        j["confidenceThreshold"] = confidenceThreshold;
        j["maxDetections"] = maxDetections;
        j["maskConfidence"] = maskConfidence;
    });
}

void RFDETRParserConfig::setConfidenceThreshold(float threshold) {
    const auto guard = lock();
    confidenceThreshold = threshold;
}

float RFDETRParserConfig::getConfidenceThreshold() const {
    const auto guard = lock();
    return confidenceThreshold;
}

void RFDETRParserConfig::setMaxDetections(std::int32_t maxDetections) {
    const auto guard = lock();
    this->maxDetections = maxDetections;
}

std::int32_t RFDETRParserConfig::getMaxDetections() const {
    const auto guard = lock();
    return maxDetections;
}

void RFDETRParserConfig::setMaskConfidence(float threshold) {
    const auto guard = lock();
    maskConfidence = threshold;
}

float RFDETRParserConfig::getMaskConfidence() const {
    const auto guard = lock();
    return maskConfidence;
}

bool RFDETRParserConfig::validate() const {
    const auto guard = lock();
    // The tests stop at the first failure. The limit has no upper bound but must be at least 1, so
    // 0 and negative counts are rejected.
    return inUnitRange(confidenceThreshold) && inUnitRange(maskConfidence) && maxDetections > 0;
}

std::string RFDETRParserConfig::str() const {
    const auto guard = lock();
    return fmt::format("RFDETRParserConfig(confidenceThreshold={}, maxDetections={}, maskConfidence={})", confidenceThreshold, maxDetections, maskConfidence);
}

}  // namespace vnt::beta
