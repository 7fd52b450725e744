/*
 * Holds the settings for computing spatial locations from depth: global defaults plus a list of
 * regions, each with its own thresholds, algorithm and step size. Setters and getters work under
 * the guard from lock(), so a caller on another thread sees each call's effect as a whole. The
 * settings leave either as JSON fields through serialize() or as one line of text through str().
 * Two free functions support this by turning a requested step size into a usable one and an
 * algorithm into its name.
 */
#include "vantrel/messages/nn/SpatialLocationCalculatorConfig.hpp"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace vnt {

// A step of 1 or more is kept as given; zero and negative values mean "choose for me". MODE and
// MEDIAN then get 2 and the others 1, so (-1, MEDIAN) gives 2, (0, AVERAGE) gives 1 and (3, MODE)
// stays 3.
std::int32_t resolveStepSize(std::int32_t stepSize, SpatialLocationCalculatorAlgorithm algorithm) {
    if(stepSize >= 1) return stepSize;
    const bool histogram =
        algorithm == SpatialLocationCalculatorAlgorithm::MODE || algorithm == SpatialLocationCalculatorAlgorithm::MEDIAN;
    return histogram ? 2 : 1;
}

const char* spatialLocationCalculatorAlgorithmName(SpatialLocationCalculatorAlgorithm algorithm) {
    switch(algorithm) {
        case SpatialLocationCalculatorAlgorithm::AVERAGE: return "AVERAGE";
        case SpatialLocationCalculatorAlgorithm::MIN: return "MIN";
        case SpatialLocationCalculatorAlgorithm::MAX: return "MAX";
        case SpatialLocationCalculatorAlgorithm::MODE: return "MODE";
        case SpatialLocationCalculatorAlgorithm::MEDIAN: return "MEDIAN";
    }
    // Reached when the value matches no enumerator, for example after a cast from an integer, so
    // callers always get a printable string.
    return "UNKNOWN";
}

SpatialLocationCalculatorConfig::~SpatialLocationCalculatorConfig() = default;

// The callback fills in the fields when serializeFields runs it. Algorithms go out as their
// numeric values, so renumbering the enumerators changes the serialized form, and key names must
// stay in step with whatever reads them.
void SpatialLocationCalculatorConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        j["globalStepSize"] = globalStepSize;
        j["globalLowerThreshold"] = globalLowerThreshold;
        j["globalUpperThreshold"] = globalUpperThreshold;
        j["globalCalculationAlgorithm"] = static_cast<std::uint32_t>(globalCalculationAlgorithm);
        j["globalKeypointRadius"] = globalKeypointRadius;
        j["calculateSpatialKeypoints"] = calculateSpatialKeypoints;
        j["useSegmentation"] = useSegmentation;
        j["segmentationPassthrough"] = segmentationPassthrough;
        j["bBoxScaleFactor"] = bBoxScaleFactor;
        // Starting from an explicit array makes an empty region list serialize as [] instead of
        // null.
        nlohmann::json rois = nlohmann::json::array();
        for(const auto& c : config) {
            // The outer braces become a JSON object because each inner pair starts with a string
            // key; the four roi numbers become a plain array in the order x, y, width, height.
            rois.push_back({{"roi", {c.roi.x, c.roi.y, c.roi.width, c.roi.height}},
                            {"lowerThreshold", c.depthThresholds.lowerThreshold},
                            {"upperThreshold", c.depthThresholds.upperThreshold},
                            {"calculationAlgorithm", static_cast<std::uint32_t>(c.calculationAlgorithm)},
                            {"stepSize", c.stepSize}});
        }
        j["config"] = std::move(rois);
    });
}

// One guard covers the whole format call, so the printed values belong together. The step size
// appears as stored, not as resolved, and regions only as a count.
std::string SpatialLocationCalculatorConfig::str() const {
    const auto guard = lock();
    return fmt::format(
        "SpatialLocationCalculatorConfig(globalStepSize={}, globalLowerThreshold={}, globalUpperThreshold={}, "
        "globalCalculationAlgorithm={}, globalKeypointRadius={}, calculateSpatialKeypoints={}, useSegmentation={}, "
        "segmentationPassthrough={}, bBoxScaleFactor={}, rois={})",
        globalStepSize, globalLowerThreshold, globalUpperThreshold, spatialLocationCalculatorAlgorithmName(globalCalculationAlgorithm),
        globalKeypointRadius, calculateSpatialKeypoints, useSegmentation, segmentationPassthrough, bBoxScaleFactor, config.size());
}

void SpatialLocationCalculatorConfig::setROIs(const std::vector<SpatialLocationCalculatorConfigData>& ROIs) {
    const auto guard = lock();
    config = ROIs;
}

void SpatialLocationCalculatorConfig::addROI(SpatialLocationCalculatorConfigData& ROI) {
    const auto guard = lock();
    config.push_back(ROI);
}

// Returns a separate vector, which the caller can walk after the guard is released.
std::vector<SpatialLocationCalculatorConfigData> SpatialLocationCalculatorConfig::getConfigData() const {
    const auto guard = lock();
    return config.toVector();
}

// Both limits change under one guard, so getDepthThresholds() cannot return a new lower limit with
// an old upper one.
void SpatialLocationCalculatorConfig::setDepthThresholds(std::uint32_t lowerThreshold, std::uint32_t upperThreshold) {
    const auto guard = lock();
    globalLowerThreshold = lowerThreshold;
    globalUpperThreshold = upperThreshold;
}

void SpatialLocationCalculatorConfig::setCalculationAlgorithm(SpatialLocationCalculatorAlgorithm calculationAlgorithm) {
    const auto guard = lock();
    globalCalculationAlgorithm = calculationAlgorithm;
}

// Stored unchanged, including values below 1, which resolveStepSize() maps to a default that
// depends on the algorithm.
void SpatialLocationCalculatorConfig::setStepSize(std::int32_t stepSize) {
    const auto guard = lock();
    globalStepSize = stepSize;
}

void SpatialLocationCalculatorConfig::setKeypointRadius(std::int32_t radius) {
    const auto guard = lock();
    globalKeypointRadius = radius;
}

void SpatialLocationCalculatorConfig::setCalculateSpatialKeypoints(bool value) {
    const auto guard = lock();
    calculateSpatialKeypoints = value;
}

void SpatialLocationCalculatorConfig::setUseSegmentation(bool value) {
    const auto guard = lock();
    useSegmentation = value;
}

void SpatialLocationCalculatorConfig::setSegmentationPassthrough(bool value) {
    const auto guard = lock();
    segmentationPassthrough = value;
}

void SpatialLocationCalculatorConfig::setBoundingBoxScaleFactor(float scaleFactor) {
    // Written as a negated range test so that NaN, which fails every comparison, is rejected too.
    // 1.0 passes and 0.0 throws; the throw comes before any change, so the earlier factor stays in
    // place.
    if(!(scaleFactor > 0.0f && scaleFactor <= 1.0f)) {
        throw std::invalid_argument(fmt::format("Scale factor must be in the interval (0,1], not {}", scaleFactor));
    }
    const auto guard = lock();
    bBoxScaleFactor = scaleFactor;
}

std::pair<std::uint32_t, std::uint32_t> SpatialLocationCalculatorConfig::getDepthThresholds() const {
    const auto guard = lock();
    return {globalLowerThreshold, globalUpperThreshold};
}

SpatialLocationCalculatorAlgorithm SpatialLocationCalculatorConfig::getCalculationAlgorithm() const {
    const auto guard = lock();
    return globalCalculationAlgorithm;
}

std::int32_t SpatialLocationCalculatorConfig::getStepSize() const {
    const auto guard = lock();
    return globalStepSize;
}

std::int32_t SpatialLocationCalculatorConfig::getKeypointRadius() const {
    const auto guard = lock();
    return globalKeypointRadius;
}

bool SpatialLocationCalculatorConfig::getCalculateSpatialKeypoints() const {
    const auto guard = lock();
    return calculateSpatialKeypoints;
}

bool SpatialLocationCalculatorConfig::getUseSegmentation() const {
    const auto guard = lock();
    return useSegmentation;
}

bool SpatialLocationCalculatorConfig::getSegmentationPassthrough() const {
    const auto guard = lock();
    return segmentationPassthrough;
}

float SpatialLocationCalculatorConfig::getBoundingBoxScaleFactor() const {
    const auto guard = lock();
    return bBoxScaleFactor;
}

}  // namespace vnt
