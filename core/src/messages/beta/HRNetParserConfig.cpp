#include "vantrel/messages/beta/HRNetParserConfig.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

namespace vnt::beta {

namespace {

bool hRNetParserConfigInUnitRange(float value) {
    return value >= 0.0f && value <= 1.0f;  // false for NaN
}

}  // namespace

HRNetParserConfig::~HRNetParserConfig() = default;

void HRNetParserConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    const auto guard = lock();
    nlohmann::json j = nlohmann::json::object();
    writeMetadata(j);
    j["scoreThreshold"] = scoreThreshold;
    const std::string text = j.dump();
    metadata.assign(text.begin(), text.end());
    datatype = getDatatype();
}

void HRNetParserConfig::setScoreThreshold(float threshold) {
    const auto guard = lock();
    scoreThreshold = threshold;
}

float HRNetParserConfig::getScoreThreshold() const {
    const auto guard = lock();
    return scoreThreshold;
}

bool HRNetParserConfig::validate() const {
    const auto guard = lock();
    return hRNetParserConfigInUnitRange(scoreThreshold);
}

std::string HRNetParserConfig::str() const {
    const auto guard = lock();
    return fmt::format("HRNetParserConfig(scoreThreshold={})", scoreThreshold);
}

}  // namespace vnt::beta
