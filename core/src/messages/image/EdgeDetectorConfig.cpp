/*
 * Carries the two Sobel kernels of an edge detector: a setter stores them, serialize adds them to
 * the message's JSON and str prints them.
 */
#include "vantrel/messages/image/EdgeDetectorConfig.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

namespace vnt {

EdgeDetectorConfig::~EdgeDetectorConfig() = default;

void EdgeDetectorConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        j["sobelFilterHorizontalKernel"] = config.sobelFilterHorizontalKernel;
        j["sobelFilterVerticalKernel"] = config.sobelFilterVerticalKernel;
    });
}

std::string EdgeDetectorConfig::str() const {
    const auto guard = lock();
    return fmt::format("EdgeDetectorConfig(sobelFilterHorizontalKernel={}, sobelFilterVerticalKernel={})",
                       config.sobelFilterHorizontalKernel, config.sobelFilterVerticalKernel);
}

void EdgeDetectorConfig::setSobelFilterKernels(const std::vector<std::vector<std::int32_t>>& horizontalKernel,
                                               const std::vector<std::vector<std::int32_t>>& verticalKernel) {
    // Both kernels change under one lock, so str, which takes the same lock, cannot pair a new
    // horizontal kernel with an old vertical one.
    const auto guard = lock();
    config.sobelFilterHorizontalKernel = horizontalKernel;
    config.sobelFilterVerticalKernel = verticalKernel;
}

}  // namespace vnt
