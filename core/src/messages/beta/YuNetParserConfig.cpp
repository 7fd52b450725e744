#include "vantrel/messages/beta/YuNetParserConfig.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

namespace vnt::beta {

namespace {

bool yuNetParserConfigInUnitRange(float value) {
    return value >= 0.0f && value <= 1.0f;  // false for NaN
}

}  // namespace

YuNetParserConfig::~YuNetParserConfig() = default;

void YuNetParserConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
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

void YuNetParserConfig::setConfidenceThreshold(float threshold) {
    const auto guard = lock();
    confidenceThreshold = threshold;
}

float YuNetParserConfig::getConfidenceThreshold() const {
    const auto guard = lock();
    return confidenceThreshold;
}

void YuNetParserConfig::setIouThreshold(float threshold) {
    const auto guard = lock();
    iouThreshold = threshold;
}

float YuNetParserConfig::getIouThreshold() const {
    const auto guard = lock();
    return iouThreshold;
}

void YuNetParserConfig::setMaxDetections(std::int32_t maxDetections) {
    const auto guard = lock();
    this->maxDetections = maxDetections;
}

std::int32_t YuNetParserConfig::getMaxDetections() const {
    const auto guard = lock();
    return maxDetections;
}

bool YuNetParserConfig::validate() const {
    const auto guard = lock();
    return yuNetParserConfigInUnitRange(confidenceThreshold) && yuNetParserConfigInUnitRange(iouThreshold);
}

std::string YuNetParserConfig::str() const {
    const auto guard = lock();
    return fmt::format("YuNetParserConfig(confidenceThreshold={}, iouThreshold={}, maxDetections={})", confidenceThreshold, iouThreshold, maxDetections);
}

}  // namespace vnt::beta
