/*
 * Presents the per-region depth results of a spatial calculation in three ways: JSON fields for
 * transport, readable text, and a plain vector for callers. All three read the same
 * spatialLocations list and leave it unchanged.
 */
#include "vantrel/messages/nn/SpatialLocationCalculatorData.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace vnt {

SpatialLocationCalculatorData::~SpatialLocationCalculatorData() = default;

// Of each result's config only the roi rectangle is written; its thresholds, algorithm and step
// size are left out. Coordinates become a three-number array in the order x, y, z.
void SpatialLocationCalculatorData::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        // An explicit array keeps a message without results as [] instead of null.
        nlohmann::json locations = nlohmann::json::array();
        for(const auto& l : spatialLocations) {
            locations.push_back({{"roi", {l.config.roi.x, l.config.roi.y, l.config.roi.width, l.config.roi.height}},
                                 {"depthAverage", l.depthAverage},
                                 {"depthMode", l.depthMode},
                                 {"depthMedian", l.depthMedian},
                                 {"depthMin", l.depthMin},
                                 {"depthMax", l.depthMax},
                                 {"depthAveragePixelCount", l.depthAveragePixelCount},
                                 {"spatialCoordinates", {l.spatialCoordinates.x, l.spatialCoordinates.y, l.spatialCoordinates.z}}});
        }
        j["spatialLocations"] = std::move(locations);
    });
}

// The guard is held while the whole list is walked. With no results the text ends in
// "spatialLocations=[])".
std::string SpatialLocationCalculatorData::str() const {
    const auto guard = lock();
    std::string text = fmt::format("SpatialLocationCalculatorData(sequenceNum={}, spatialLocations=[", sequenceNum);
    for(std::size_t i = 0; i < spatialLocations.size(); ++i) {
        const SpatialLocations& l = spatialLocations[i];
        // The separator goes before every entry but the first, so none trails the last.
        if(i != 0) text += ", ";
        text += fmt::format(
            "(roi=({}, {}, {}, {}), depthAverage={}, depthMedian={}, depthMode={}, depthMin={}, depthMax={}, "
            "pixels={}, xyz=({}, {}, {}))",
            l.config.roi.x, l.config.roi.y, l.config.roi.width, l.config.roi.height, l.depthAverage, l.depthMedian,
            l.depthMode, l.depthMin, l.depthMax, l.depthAveragePixelCount, l.spatialCoordinates.x,
            l.spatialCoordinates.y, l.spatialCoordinates.z);
    }
    return text + "])";
}

// Copies the results out under the guard, so the returned vector stays usable after it is
// released.
std::vector<SpatialLocations> SpatialLocationCalculatorData::getSpatialLocations() const {
    const auto guard = lock();
    return spatialLocations.toVector();
}

}  // namespace vnt
