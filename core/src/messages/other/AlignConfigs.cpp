#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "vantrel/messages/other/AlignConfig.hpp"
#include "vantrel/messages/other/ImageAlignConfig.hpp"

namespace vnt {

namespace {

template <class Config>
void serializeConfig(const Config& config, nlohmann::json j, std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) {
    j["staticDepthPlane"] = config.staticDepthPlane;
    const std::string text = j.dump();
    metadata.assign(text.begin(), text.end());
    datatype = config.getDatatype();
}

}  // namespace

ImageAlignConfig::~ImageAlignConfig() = default;

void ImageAlignConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    const auto guard = lock();
    nlohmann::json j = nlohmann::json::object();
    writeMetadata(j);
    serializeConfig(*this, std::move(j), metadata, datatype);
}

std::string ImageAlignConfig::str() const {
    const auto guard = lock();
    return fmt::format("ImageAlignConfig(staticDepthPlane={})", staticDepthPlane);
}

AlignConfig::~AlignConfig() = default;

void AlignConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    const auto guard = lock();
    nlohmann::json j = nlohmann::json::object();
    writeMetadata(j);
    serializeConfig(*this, std::move(j), metadata, datatype);
}

std::string AlignConfig::str() const {
    const auto guard = lock();
    return fmt::format("AlignConfig(staticDepthPlane={})", staticDepthPlane);
}

}  // namespace vnt
