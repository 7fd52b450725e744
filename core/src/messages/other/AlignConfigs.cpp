/*
 * Turns two configuration messages into metadata and readable text. Each carries the single field
 * staticDepthPlane: serialize hands serializeFields a callback that puts it into the JSON, and str
 * formats it under the message lock.
 */
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "vantrel/messages/other/AlignConfig.hpp"
#include "vantrel/messages/other/ImageAlignConfig.hpp"

namespace vnt {

ImageAlignConfig::~ImageAlignConfig() = default;

void ImageAlignConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) { j["staticDepthPlane"] = staticDepthPlane; });
}

std::string ImageAlignConfig::str() const {
    // The guard outlives the format call, so the field is read while the lock is still held.
    const auto guard = lock();
    return fmt::format("ImageAlignConfig(staticDepthPlane={})", staticDepthPlane);
}

AlignConfig::~AlignConfig() = default;

void AlignConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) { j["staticDepthPlane"] = staticDepthPlane; });
}

std::string AlignConfig::str() const {
    const auto guard = lock();
    return fmt::format("AlignConfig(staticDepthPlane={})", staticDepthPlane);
}

}  // namespace vnt
