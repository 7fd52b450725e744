#pragma once

namespace vnt::beta {

/// Configuration of the ToF/stereo fusion node.
struct ToFStereoFusionConfig {
    /// Confidence threshold of the fusion, in [0, 1].
    float confidenceThreshold = 0.5f;
    /**
     * Crop depth and confidence to the largest rectangle inside the geometric
     * overlap of the two sources (projection at infinity); the outputs keep
     * their resolution with updated intrinsics. Disabled by default; set it on
     * initialConfig before the pipeline starts.
     */
    bool cropToOverlap = false;

    /// @throws std::invalid_argument "confidence threshold must be between 0 and 1" outside [0, 1] and for NaN
    ToFStereoFusionConfig& setConfidenceThreshold(float threshold);
    ToFStereoFusionConfig& setCropToOverlap(bool enabled);
};

}  // namespace vnt::beta
