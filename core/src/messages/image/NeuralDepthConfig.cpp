/*
 * Stores, reads back, prints and serializes two groups of neural depth settings, algorithmControl
 * and postProcessing. Each setter and getter holds the guard from lock() for its own call, and
 * setters return the object so that calls can be chained. serialize() gives serializeFields a
 * callback that fills in the JSON, while str() formats a shorter view of the same fields.
 */
#include "vantrel/messages/image/NeuralDepthConfig.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "messages/image/FilterParamsJson.hpp"

namespace vnt {

NeuralDepthConfig::~NeuralDepthConfig() = default;

void NeuralDepthConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    // The lambda captures by reference and reads the live fields when serializeFields runs it, so
    // it must not be kept for use after this object is gone.
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        j["algorithmControl"] = {{"depthUnit", static_cast<std::int32_t>(algorithmControl.depthUnit)},
                                 {"customDepthUnitMultiplier", algorithmControl.customDepthUnitMultiplier}};
        j["postProcessing"] = {{"confidenceThreshold", postProcessing.confidenceThreshold},
                               {"edgeThreshold", postProcessing.edgeThreshold},
                               {"thresholdFilter", filters::params::toJson(postProcessing.thresholdFilter)},
                               {"temporalFilter", filters::params::toJson(postProcessing.temporalFilter)}};
    });
}

std::string NeuralDepthConfig::str() const {
    // Taken before p is bound: p refers to the live settings and is no copy, so the guard has to
    // last until the text is built.
    const auto guard = lock();
    const auto& p = postProcessing;
    return fmt::format(
        "NeuralDepthConfig(depthUnit={}, customDepthUnitMultiplier={}, confidenceThreshold={}, edgeThreshold={}, thresholdFilter=[{}, {}], "
        "temporalFilter={})",
        static_cast<std::int32_t>(algorithmControl.depthUnit), algorithmControl.customDepthUnitMultiplier, p.confidenceThreshold, p.edgeThreshold,
        p.thresholdFilter.minRange, p.thresholdFilter.maxRange, p.temporalFilter.enable);
}

// The 8-bit parameter sets the range, with no clamp: an int argument of 256 has already wrapped to
// 0 when the body starts.
NeuralDepthConfig& NeuralDepthConfig::setConfidenceThreshold(std::uint8_t value) {
    const auto guard = lock();
    postProcessing.confidenceThreshold = value;
    return *this;
}

std::uint8_t NeuralDepthConfig::getConfidenceThreshold() const {
    const auto guard = lock();
    return postProcessing.confidenceThreshold;
}

NeuralDepthConfig& NeuralDepthConfig::setEdgeThreshold(std::uint8_t value) {
    const auto guard = lock();
    postProcessing.edgeThreshold = value;
    return *this;
}

std::uint8_t NeuralDepthConfig::getEdgeThreshold() const {
    const auto guard = lock();
    return postProcessing.edgeThreshold;
}

NeuralDepthConfig& NeuralDepthConfig::setDepthUnit(LengthUnit depthUnit) {
    const auto guard = lock();
    algorithmControl.depthUnit = depthUnit;
    return *this;
}

LengthUnit NeuralDepthConfig::getDepthUnit() const {
    const auto guard = lock();
    return algorithmControl.depthUnit;
}

NeuralDepthConfig& NeuralDepthConfig::setCustomDepthUnitMultiplier(float multiplier) {
    const auto guard = lock();
    algorithmControl.customDepthUnitMultiplier = multiplier;
    return *this;
}

float NeuralDepthConfig::getCustomDepthUnitMultiplier() const {
    const auto guard = lock();
    return algorithmControl.customDepthUnitMultiplier;
}

}  // namespace vnt
