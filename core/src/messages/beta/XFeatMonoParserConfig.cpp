#include "vantrel/messages/beta/XFeatMonoParserConfig.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

namespace vnt::beta {

XFeatMonoParserConfig::~XFeatMonoParserConfig() = default;

void XFeatMonoParserConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    const auto guard = lock();
    nlohmann::json j = nlohmann::json::object();
    writeMetadata(j);
    j["maxKeypoints"] = maxKeypoints;
    const std::string text = j.dump();
    metadata.assign(text.begin(), text.end());
    datatype = getDatatype();
}

void XFeatMonoParserConfig::setMaxKeypoints(std::int32_t maxKeypoints) {
    const auto guard = lock();
    this->maxKeypoints = maxKeypoints;
}

std::int32_t XFeatMonoParserConfig::getMaxKeypoints() const {
    const auto guard = lock();
    return maxKeypoints;
}

bool XFeatMonoParserConfig::validate() const {
    const auto guard = lock();
    return maxKeypoints > 0;
}

std::string XFeatMonoParserConfig::str() const {
    const auto guard = lock();
    return fmt::format("XFeatMonoParserConfig(maxKeypoints={})", maxKeypoints);
}

}  // namespace vnt::beta
