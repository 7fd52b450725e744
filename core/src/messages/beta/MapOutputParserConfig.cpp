#include "vantrel/messages/beta/MapOutputParserConfig.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

namespace vnt::beta {

MapOutputParserConfig::~MapOutputParserConfig() = default;

void MapOutputParserConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    const auto guard = lock();
    nlohmann::json j = nlohmann::json::object();
    writeMetadata(j);
    j["minMaxScaling"] = minMaxScaling;
    const std::string text = j.dump();
    metadata.assign(text.begin(), text.end());
    datatype = getDatatype();
}

void MapOutputParserConfig::setMinMaxScaling(bool enabled) {
    const auto guard = lock();
    minMaxScaling = enabled;
}

bool MapOutputParserConfig::getMinMaxScaling() const {
    const auto guard = lock();
    return minMaxScaling;
}

bool MapOutputParserConfig::validate() const {
    const auto guard = lock();
    return true;
}

std::string MapOutputParserConfig::str() const {
    const auto guard = lock();
    return fmt::format("MapOutputParserConfig(minMaxScaling={})", minMaxScaling);
}

}  // namespace vnt::beta
