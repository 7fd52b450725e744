#include "vantrel/messages/image/FeatureTrackerConfig.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace vnt {

namespace {

nlohmann::json toJson(const FeatureTrackerConfig& c) {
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
    nlohmann::json j = toJson(*this);
    writeMetadata(j);
    const std::string text = j.dump();
    metadata.assign(text.begin(), text.end());
    datatype = getDatatype();
}

std::string FeatureTrackerConfig::str() const {
    return "FeatureTrackerConfig(" + toJson(*this).dump() + ")";
}

FeatureTrackerConfig& FeatureTrackerConfig::setCornerDetector(CornerDetector::Type type) {
    cornerDetector.type = type;
    return *this;
}

FeatureTrackerConfig& FeatureTrackerConfig::setCornerDetector(const CornerDetector& config) {
    cornerDetector = config;
    return *this;
}

FeatureTrackerConfig& FeatureTrackerConfig::setMotionEstimator(bool enable) {
    motionEstimator.enable = enable;
    return *this;
}

FeatureTrackerConfig& FeatureTrackerConfig::setMotionEstimator(const MotionEstimator& config) {
    motionEstimator = config;
    return *this;
}

FeatureTrackerConfig& FeatureTrackerConfig::setOpticalFlow() {
    motionEstimator.enable = true;
    motionEstimator.type = MotionEstimator::Type::LUCAS_KANADE_OPTICAL_FLOW;
    return *this;
}

FeatureTrackerConfig& FeatureTrackerConfig::setOpticalFlow(const MotionEstimator::OpticalFlow& config) {
    motionEstimator.opticalFlow = config;
    return setOpticalFlow();
}

FeatureTrackerConfig& FeatureTrackerConfig::setHwMotionEstimation() {
    motionEstimator.enable = true;
    motionEstimator.type = MotionEstimator::Type::HW_MOTION_ESTIMATION;
    return *this;
}

FeatureTrackerConfig& FeatureTrackerConfig::setFeatureMaintainer(bool enable) {
    featureMaintainer.enable = enable;
    return *this;
}

FeatureTrackerConfig& FeatureTrackerConfig::setFeatureMaintainer(FeatureMaintainer config) {
    featureMaintainer = config;
    return *this;
}

FeatureTrackerConfig& FeatureTrackerConfig::setNumTargetFeatures(std::int32_t numTargetFeatures) {
    cornerDetector.numTargetFeatures = numTargetFeatures;
    return *this;
}

}  // namespace vnt
