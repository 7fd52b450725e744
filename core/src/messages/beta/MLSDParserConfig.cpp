/*
 * Keeps a count and two thresholds behind the object's lock. Values are stored unchecked, written
 * to JSON metadata by serialize, and judged together by validate, which holds the lock throughout
 * so that it sees one consistent set.
 */
#include "vantrel/messages/beta/MLSDParserConfig.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "messages/beta/UnitRange.hpp"

namespace vnt::beta {

MLSDParserConfig::~MLSDParserConfig() = default;

void MLSDParserConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        j["topK"] = topK;
        j["scoreThreshold"] = scoreThreshold;
        j["distanceThreshold"] = distanceThreshold;
    });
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
    // The distance has a lower bound only: 250 passes, -1 fails, and NaN fails too because
    // comparing it with zero gives false. topK must be at least 1, and the score goes through
    // inUnitRange.
    return topK > 0 && inUnitRange(scoreThreshold) && distanceThreshold >= 0.0f;
}

std::string MLSDParserConfig::str() const {
    const auto guard = lock();
    return fmt::format("MLSDParserConfig(topK={}, scoreThreshold={}, distanceThreshold={})", topK, scoreThreshold, distanceThreshold);
}

}  // namespace vnt::beta
