/*
 * Guards a single on/off setting with the object's lock, writes it to JSON metadata and prints it
 * as text.
 */
#include "vantrel/messages/beta/MapOutputParserConfig.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

namespace vnt::beta {

MapOutputParserConfig::~MapOutputParserConfig() = default;

void MapOutputParserConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        j["minMaxScaling"] = minMaxScaling;
    });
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
    // Both values of the flag are acceptable, so there is nothing to reject and validation
    // succeeds whatever was set.
    return true;
}

std::string MapOutputParserConfig::str() const {
    const auto guard = lock();
    return fmt::format("MapOutputParserConfig(minMaxScaling={})", minMaxScaling);
}

}  // namespace vnt::beta
