#include "vantrel/messages/beta/SuperAnimalParserConfig.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

namespace vnt::beta {

namespace {

bool superAnimalParserConfigInUnitRange(float value) {
    return value >= 0.0f && value <= 1.0f;  // false for NaN
}

}  // namespace

SuperAnimalParserConfig::~SuperAnimalParserConfig() = default;

void SuperAnimalParserConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    const auto guard = lock();
    nlohmann::json j = nlohmann::json::object();
    writeMetadata(j);
    j["scoreThreshold"] = scoreThreshold;
    const std::string text = j.dump();
    metadata.assign(text.begin(), text.end());
    datatype = getDatatype();
}

void SuperAnimalParserConfig::setScoreThreshold(float threshold) {
    const auto guard = lock();
    scoreThreshold = threshold;
}

float SuperAnimalParserConfig::getScoreThreshold() const {
    const auto guard = lock();
    return scoreThreshold;
}

bool SuperAnimalParserConfig::validate() const {
    const auto guard = lock();
    return superAnimalParserConfigInUnitRange(scoreThreshold);
}

std::string SuperAnimalParserConfig::str() const {
    const auto guard = lock();
    return fmt::format("SuperAnimalParserConfig(scoreThreshold={})", scoreThreshold);
}

}  // namespace vnt::beta
