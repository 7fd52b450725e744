#include "vantrel/messages/nn/DetectionParserConfig.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace vnt {

DetectionParserConfig::~DetectionParserConfig() = default;

void DetectionParserConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    const auto guard = lock();
    nlohmann::json j = nlohmann::json::object();
    writeMetadata(j);
    j["confidenceThreshold"] = confidenceThreshold;
    j["iouThreshold"] = iouThreshold;
    const std::string text = j.dump();
    metadata.assign(text.begin(), text.end());
    datatype = getDatatype();
}

std::string DetectionParserConfig::str() const {
    const auto guard = lock();
    return fmt::format("DetectionParserConfig(confidenceThreshold={}, iouThreshold={})", confidenceThreshold, iouThreshold);
}

}  // namespace vnt
