#include "vantrel/nodes/sensors/ToFStereoFusionConfig.hpp"

#include <stdexcept>

namespace vnt::beta {

ToFStereoFusionConfig& ToFStereoFusionConfig::setConfidenceThreshold(float threshold) {
    // Written so that NaN, which fails every comparison, is refused as well.
    if(!(threshold >= 0.0f && threshold <= 1.0f)) throw std::invalid_argument("confidence threshold must be between 0 and 1");
    confidenceThreshold = threshold;
    return *this;
}

ToFStereoFusionConfig& ToFStereoFusionConfig::setCropToOverlap(bool enabled) {
    cropToOverlap = enabled;
    return *this;
}

}  // namespace vnt::beta
