#include "vantrel/messages/beta/XFeatStereoParserConfig.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

namespace vnt::beta {

XFeatStereoParserConfig::~XFeatStereoParserConfig() = default;

void XFeatStereoParserConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    const auto guard = lock();
    nlohmann::json j = nlohmann::json::object();
    writeMetadata(j);
    j["maxKeypoints"] = maxKeypoints;
    const std::string text = j.dump();
    metadata.assign(text.begin(), text.end());
    datatype = getDatatype();
}

void XFeatStereoParserConfig::setMaxKeypoints(std::int32_t maxKeypoints) {
    const auto guard = lock();
    this->maxKeypoints = maxKeypoints;
}

std::int32_t XFeatStereoParserConfig::getMaxKeypoints() const {
    const auto guard = lock();
    return maxKeypoints;
}

bool XFeatStereoParserConfig::validate() const {
    const auto guard = lock();
    return maxKeypoints > 0;
}

std::string XFeatStereoParserConfig::str() const {
    const auto guard = lock();
    return fmt::format("XFeatStereoParserConfig(maxKeypoints={})", maxKeypoints);
}

}  // namespace vnt::beta
