#include "vantrel/messages/beta/MPPalmDetectionParserConfig.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

namespace vnt::beta {

namespace {

bool mPPalmDetectionParserConfigInUnitRange(float value) {
    return value >= 0.0f && value <= 1.0f;  // false for NaN
}

}  // namespace

MPPalmDetectionParserConfig::~MPPalmDetectionParserConfig() = default;

void MPPalmDetectionParserConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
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

void MPPalmDetectionParserConfig::setConfidenceThreshold(float threshold) {
    const auto guard = lock();
    confidenceThreshold = threshold;
}

float MPPalmDetectionParserConfig::getConfidenceThreshold() const {
    const auto guard = lock();
    return confidenceThreshold;
}

void MPPalmDetectionParserConfig::setIouThreshold(float threshold) {
    const auto guard = lock();
    iouThreshold = threshold;
}

float MPPalmDetectionParserConfig::getIouThreshold() const {
    const auto guard = lock();
    return iouThreshold;
}

void MPPalmDetectionParserConfig::setMaxDetections(std::int32_t maxDetections) {
    const auto guard = lock();
    this->maxDetections = maxDetections;
}

std::int32_t MPPalmDetectionParserConfig::getMaxDetections() const {
    const auto guard = lock();
    return maxDetections;
}

bool MPPalmDetectionParserConfig::validate() const {
    const auto guard = lock();
    return mPPalmDetectionParserConfigInUnitRange(confidenceThreshold) && mPPalmDetectionParserConfigInUnitRange(iouThreshold) && maxDetections > 0;
}

std::string MPPalmDetectionParserConfig::str() const {
    const auto guard = lock();
    return fmt::format("MPPalmDetectionParserConfig(confidenceThreshold={}, iouThreshold={}, maxDetections={})", confidenceThreshold, iouThreshold, maxDetections);
}

}  // namespace vnt::beta
