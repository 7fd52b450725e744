/*
 * Holds the settings of a feature tracker in three groups: corner detection, motion estimation and
 * feature maintenance. The setters replace a whole group or change single fields under the lock
 * and return the object for chaining. serialize and str share configJson, so the message and the
 * printed text carry the same configuration keys.
 */
#include "vantrel/messages/image/FeatureTrackerConfig.hpp"

#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace vnt {

namespace {

// Takes no lock itself; serialize and str hold it while they call, so the three groups come from
// one state. Enumerations are written as their integer values.
nlohmann::json configJson(const FeatureTrackerConfig& c) {
    const auto& cd = c.cornerDetector;
    const auto& me = c.motionEstimator;
    const auto& fm = c.featureMaintainer;
    return {{"cornerDetector",
             {{"type", static_cast<int>(cd.type)},
              {"cellGridDimension", cd.cellGridDimension},
              {"numTargetFeatures", cd.numTargetFeatures},
              {"numMaxFeatures", cd.numMaxFeatures},
              {"enableSobel", cd.enableSobel},
              {"enableSorting", cd.enableSorting},
              {"thresholds",
               {{"initialValue", cd.thresholds.initialValue},
                {"min", cd.thresholds.min},
                {"max", cd.thresholds.max},
                {"decreaseFactor", cd.thresholds.decreaseFactor},
                {"increaseFactor", cd.thresholds.increaseFactor}}}}},
            {"motionEstimator",
             {{"enable", me.enable},
              {"type", static_cast<int>(me.type)},
              {"opticalFlow",
               {{"pyramidLevels", me.opticalFlow.pyramidLevels},
                {"searchWindowWidth", me.opticalFlow.searchWindowWidth},
                {"searchWindowHeight", me.opticalFlow.searchWindowHeight},
                {"epsilon", me.opticalFlow.epsilon},
                {"maxIterations", me.opticalFlow.maxIterations}}}}},
            {"featureMaintainer",
             {{"enable", fm.enable},
              {"minimumDistanceBetweenFeatures", fm.minimumDistanceBetweenFeatures},
              {"lostFeatureErrorThreshold", fm.lostFeatureErrorThreshold},
              {"trackedFeatureThreshold", fm.trackedFeatureThreshold}}}};
}

}  // namespace

FeatureTrackerConfig::~FeatureTrackerConfig() = default;

void FeatureTrackerConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    const auto guard = lock();
    nlohmann::json j = configJson(*this);
    // Adds the message's own metadata to the same object, beside the three configuration groups.
    writeMetadata(j);
    const std::string text = j.dump();
    metadata.assign(text.begin(), text.end());
    datatype = getDatatype();
}

std::string FeatureTrackerConfig::str() const {
    const auto guard = lock();
    return "FeatureTrackerConfig(" + configJson(*this).dump() + ")";
}

// Switches the detector type alone, so the thresholds and feature counts set earlier remain.
FeatureTrackerConfig& FeatureTrackerConfig::setCornerDetector(CornerDetector::Type type) {
    const auto guard = lock();
    cornerDetector.type = type;
    return *this;
}

void FeatureTrackerConfig::CornerDetector::checkCellGridDimension(std::int32_t value) {
    // Both limits are allowed values.
    if(value < MIN_CELL_GRID_DIMENSION || value > MAX_CELL_GRID_DIMENSION) {
        throw std::invalid_argument(fmt::format("FeatureTrackerConfig: cellGridDimension must be {} to {}, not {}", MIN_CELL_GRID_DIMENSION,
                                                MAX_CELL_GRID_DIMENSION, value));
    }
}

FeatureTrackerConfig& FeatureTrackerConfig::setCornerDetector(const CornerDetector& config) {
    // Checked before anything is stored, so a refused configuration leaves the previous one whole.
    // The check looks at the argument alone and needs no lock.
    CornerDetector::checkCellGridDimension(config.cellGridDimension);
    const auto guard = lock();
    cornerDetector = config;
    return *this;
}

// Turning estimation off keeps its type and optical flow parameters for when it is turned on
// again.
FeatureTrackerConfig& FeatureTrackerConfig::setMotionEstimator(bool enable) {
    const auto guard = lock();
    motionEstimator.enable = enable;
    return *this;
}

FeatureTrackerConfig& FeatureTrackerConfig::setMotionEstimator(const MotionEstimator& config) {
    const auto guard = lock();
    motionEstimator = config;
    return *this;
}

// Choosing an estimator also enables motion estimation, so no separate setMotionEstimator(true) is
// needed.
FeatureTrackerConfig& FeatureTrackerConfig::setOpticalFlow() {
    const auto guard = lock();
    motionEstimator.enable = true;
    motionEstimator.type = MotionEstimator::Type::LUCAS_KANADE_OPTICAL_FLOW;
    return *this;
}

// The parameters and the switch to optical flow happen under the outer lock, so no reader holding
// the lock sees one without the other. The inner call locks again.
FeatureTrackerConfig& FeatureTrackerConfig::setOpticalFlow(const MotionEstimator::OpticalFlow& config) {
    const auto guard = lock();
    motionEstimator.opticalFlow = config;
    return setOpticalFlow();
}

// The optical flow parameters are left alone, and a later setOpticalFlow() without arguments picks
// them up again.
FeatureTrackerConfig& FeatureTrackerConfig::setHwMotionEstimation() {
    const auto guard = lock();
    motionEstimator.enable = true;
    motionEstimator.type = MotionEstimator::Type::HW_MOTION_ESTIMATION;
    return *this;
}

// Changes the switch alone; the distance and thresholds stay as they were.
FeatureTrackerConfig& FeatureTrackerConfig::setFeatureMaintainer(bool enable) {
    const auto guard = lock();
    featureMaintainer.enable = enable;
    return *this;
}

FeatureTrackerConfig& FeatureTrackerConfig::setFeatureMaintainer(FeatureMaintainer config) {
    const auto guard = lock();
    featureMaintainer = config;
    return *this;
}

// Sets the target count without touching numMaxFeatures.
FeatureTrackerConfig& FeatureTrackerConfig::setNumTargetFeatures(std::int32_t numTargetFeatures) {
    const auto guard = lock();
    cornerDetector.numTargetFeatures = numTargetFeatures;
    return *this;
}

}  // namespace vnt
