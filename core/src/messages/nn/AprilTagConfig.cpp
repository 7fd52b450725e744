/*
 * Turns the tag detector's settings into JSON metadata and into a line of text for logs. Both
 * outputs list the same settings, with the quad thresholds grouped as a nested block, so a new
 * setting has to be added to each by hand.
 */
#include "vantrel/messages/nn/AprilTagConfig.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace vnt {

AprilTagConfig::~AprilTagConfig() = default;

void AprilTagConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        // The enum is written as its number, so renumbering its values changes what a reader of
        // the metadata sees.
        j["family"] = static_cast<std::int32_t>(family);
        j["quadDecimate"] = quadDecimate;
        j["quadSigma"] = quadSigma;
        j["refineEdges"] = refineEdges;
        j["decodeSharpening"] = decodeSharpening;
        j["maxHammingDistance"] = maxHammingDistance;
        // The JSON library makes an object of this list because each entry is a pair that starts
        // with a string; one entry of another shape would turn the whole into an array.
        j["quadThresholds"] = {{"minClusterPixels", quadThresholds.minClusterPixels},
                               {"maxNmaxima", quadThresholds.maxNmaxima},
                               {"criticalDegree", quadThresholds.criticalDegree},
                               {"maxLineFitMse", quadThresholds.maxLineFitMse},
                               {"minWhiteBlackDiff", quadThresholds.minWhiteBlackDiff},
                               {"deglitch", quadThresholds.deglitch}};
    });
}

std::string AprilTagConfig::str() const {
    // Held until the text is built, so the values belong to one state.
    const auto guard = lock();
    return fmt::format(
        "AprilTagConfig(family={}, quadDecimate={}, quadSigma={}, refineEdges={}, decodeSharpening={}, "
        "maxHammingDistance={}, quadThresholds=(minClusterPixels={}, maxNmaxima={}, criticalDegree={}, "
        "maxLineFitMse={}, minWhiteBlackDiff={}, deglitch={}))",
        static_cast<std::int32_t>(family), quadDecimate, quadSigma, refineEdges, decodeSharpening, maxHammingDistance,
        quadThresholds.minClusterPixels, quadThresholds.maxNmaxima, quadThresholds.criticalDegree,
        quadThresholds.maxLineFitMse, quadThresholds.minWhiteBlackDiff, quadThresholds.deglitch);
}

}  // namespace vnt
