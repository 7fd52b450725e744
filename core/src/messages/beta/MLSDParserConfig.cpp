#include "vantrel/messages/beta/MLSDParserConfig.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

namespace vnt::beta {

namespace {

bool mLSDParserConfigInUnitRange(float value) {
    return value >= 0.0f && value <= 1.0f;  // false for NaN
}

}  // namespace

MLSDParserConfig::~MLSDParserConfig() = default;

void MLSDParserConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    const auto guard = lock();
    nlohmann::json j = nlohmann::json::object();
    writeMetadata(j);
    j["topK"] = topK;
    j["scoreThreshold"] = scoreThreshold;
    j["distanceThreshold"] = distanceThreshold;
    const std::string text = j.dump();
    metadata.assign(text.begin(), text.end());
    datatype = getDatatype();
}

void MLSDParserConfig::setTopK(std::int32_t topK) {
    const auto guard = lock();
    this->topK = topK;
}

std::int32_t MLSDParserConfig::getTopK() const {
    const auto guard = lock();
    return topK;
}

void MLSDParserConfig::setScoreThreshold(float threshold) {
    const auto guard = lock();
    scoreThreshold = threshold;
}

float MLSDParserConfig::getScoreThreshold() const {
    const auto guard = lock();
    return scoreThreshold;
}

void MLSDParserConfig::setDistanceThreshold(float threshold) {
    const auto guard = lock();
    distanceThreshold = threshold;
}

float MLSDParserConfig::getDistanceThreshold() const {
    const auto guard = lock();
    return distanceThreshold;
}

bool MLSDParserConfig::validate() const {
    const auto guard = lock();
    return topK > 0 && mLSDParserConfigInUnitRange(scoreThreshold) && distanceThreshold >= 0.0f;
}

std::string MLSDParserConfig::str() const {
    const auto guard = lock();
    return fmt::format("MLSDParserConfig(topK={}, scoreThreshold={}, distanceThreshold={})", topK, scoreThreshold, distanceThreshold);
}

}  // namespace vnt::beta
