#include "vantrel/messages/beta/SCRFDParserConfig.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

namespace vnt::beta {

namespace {

bool sCRFDParserConfigInUnitRange(float value) {
    return value >= 0.0f && value <= 1.0f;  // false for NaN
}

}  // namespace

SCRFDParserConfig::~SCRFDParserConfig() = default;

void SCRFDParserConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    const auto guard = lock();
    nlohmann::json j = nlohmann::json::object();
    writeMetadata(j);
    j["confidenceThreshold"] = confidenceThreshold;
    j["iouThreshold"] = iouThreshold;
    j["maxDetections"] = maxDetections;
    const std::string text = j.dump();
    metadata.assign(text.begin(), text.end());
    datatype = getDatatype();
}

void SCRFDParserConfig::setConfidenceThreshold(float threshold) {
    const auto guard = lock();
    confidenceThreshold = threshold;
}

float SCRFDParserConfig::getConfidenceThreshold() const {
    const auto guard = lock();
    return confidenceThreshold;
}

void SCRFDParserConfig::setIouThreshold(float threshold) {
    const auto guard = lock();
    iouThreshold = threshold;
}

float SCRFDParserConfig::getIouThreshold() const {
    const auto guard = lock();
    return iouThreshold;
}

void SCRFDParserConfig::setMaxDetections(std::int32_t maxDetections) {
    const auto guard = lock();
    this->maxDetections = maxDetections;
}

std::int32_t SCRFDParserConfig::getMaxDetections() const {
    const auto guard = lock();
    return maxDetections;
}

bool SCRFDParserConfig::validate() const {
    const auto guard = lock();
    return sCRFDParserConfigInUnitRange(confidenceThreshold) && sCRFDParserConfigInUnitRange(iouThreshold) && maxDetections > 0;
}

std::string SCRFDParserConfig::str() const {
    const auto guard = lock();
    return fmt::format("SCRFDParserConfig(confidenceThreshold={}, iouThreshold={}, maxDetections={})", confidenceThreshold, iouThreshold, maxDetections);
}

}  // namespace vnt::beta
