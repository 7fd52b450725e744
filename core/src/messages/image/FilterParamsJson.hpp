/*
 * Overloads of toJson turn a filter record into a flat JSON object, the argument's type deciding
 * which keys are written.
 */
#pragma once

// JSON forms of the filter parameter records, shared by the depth configurations.

#include <cstdint>

#include <nlohmann/json.hpp>

#include "vantrel/messages/image/FilterParams.hpp"

namespace vnt::filters::params {

inline nlohmann::json toJson(const SpatialFilter& f) {
    return {{"enable", f.enable}, {"holeFillingRadius", f.holeFillingRadius}, {"alpha", f.alpha}, {"delta", f.delta}, {"numIterations", f.numIterations}};
}

inline nlohmann::json toJson(const TemporalFilter& f) {
    // The mode is written as its integer value, so renumbering the enumerators would change the
    // meaning of JSON already stored.
    return {{"enable", f.enable}, {"persistencyMode", static_cast<std::int32_t>(f.persistencyMode)}, {"alpha", f.alpha}, {"delta", f.delta}};
}

inline nlohmann::json toJson(const ThresholdFilter& f) { return {{"minRange", f.minRange}, {"maxRange", f.maxRange}}; }

inline nlohmann::json toJson(const SpeckleFilter& f) {
    return {{"enable", f.enable}, {"speckleRange", f.speckleRange}, {"differenceThreshold", f.differenceThreshold}};
}

}  // namespace vnt::filters::params
