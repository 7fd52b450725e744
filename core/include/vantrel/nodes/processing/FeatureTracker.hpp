#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <opencv2/core.hpp>

#include "vantrel/messages/image/FeatureTrackerConfig.hpp"
#include "vantrel/messages/other/TrackedFeatures.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/Properties.hpp"

namespace vnt {

/// Specify properties for FeatureTracker
struct FeatureTrackerProperties : PropertiesSerializable<Properties, FeatureTrackerProperties> {
    /// Initial feature tracker config
    FeatureTrackerConfig initialConfig;
    /// Number of shaves reserved for feature tracking. Maximum 2, minimum 1.
    std::int32_t numShaves = 1;
    /// Number of memory slices reserved for feature tracking. Maximum 2, minimum 1.
    std::int32_t numMemorySlices = 1;
};

/**
 * Feature tracking between consecutive grey frames, with IDs kept across frames.
 *
 * Per frame, with the configuration in force:
 * 1. Motion estimation (when enabled): the previous frame's features are
 *    followed into this frame. LUCAS_KANADE_OPTICAL_FLOW: pyramidal
 *    Lucas-Kanade optical flow (search window, pyramid levels (0: 3),
 *    iterations and epsilon from the configuration). HW_MOTION_ESTIMATION: the
 *    device's dense block-matching engine, emulated by OpenCV's DIS optical
 *    flow (a dense motion field from patch matching over a pyramid); a feature
 *    moves by the field's vector at its position, and its error is the mean
 *    absolute difference of the 9x9 patches around both positions. Either way
 *    a feature keeps its ID and grows one frame older, and is lost when the
 *    flow fails, leaves the image or its error exceeds
 *    lostFeatureErrorThreshold.
 * 2. Feature maintenance (when enabled): of two features closer than
 *    minimumDistanceBetweenFeatures the younger is dropped; new corners are
 *    then added up to numTargetFeatures, spread over a cellGridDimension x
 *    cellGridDimension grid and kept at that distance from the others. When
 *    maintenance is off, corners are detected only while no feature is tracked.
 * New corners are Harris or Shi-Tomasi corners (the detector type), sorted by
 * score when sorting is on, and get fresh IDs; numMaxFeatures (when above 0)
 * caps the total. Every feature carries its Harris score at its position.
 */
class FeatureTracking {
   public:
    /// The features of `grey`, the next frame after the last one given.
    std::vector<TrackedFeature> track(const cv::Mat& grey, const FeatureTrackerConfig& config);

   private:
    cv::Mat previous;
    std::vector<TrackedFeature> features;
    std::uint32_t nextId = 1;
};

namespace node {

/**
 * FeatureTracker node. Performs feature tracking and reidentification using motion
 * estimation between 2 consecutive frames.
 *
 * Each frame on inputImage yields a TrackedFeatures message (see
 * FeatureTracking) with the frame's sequence number and timestamps on
 * outputFeatures; the frame goes out on passthroughInputImage. A device node;
 * emulated devices run it.
 */
class FeatureTracker : public DeviceNodeCRTP<DeviceNode, FeatureTracker, FeatureTrackerProperties> {
   public:
    static constexpr const char* NAME = "FeatureTracker";

    explicit FeatureTracker(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}
    ~FeatureTracker() override;

    /// Initial config to use for feature tracking.
    std::shared_ptr<FeatureTrackerConfig> initialConfig = std::make_shared<FeatureTrackerConfig>();

    /// Input FeatureTrackerConfig message with ability to modify parameters in runtime. Default queue is non-blocking with size 4.
    Input inputConfig{*this, {"inputConfig", "", false, 4, {{DatatypeEnum::FeatureTrackerConfig, false}}, false}};
    /// Input message with frame data on which feature tracking is performed. Default queue is non-blocking with size 4.
    Input inputImage{*this, {"inputImage", "", false, 4, {{DatatypeEnum::ImgFrame, false}}, true}};
    /// Outputs TrackedFeatures message that carries tracked features results.
    Output outputFeatures{*this, {"outputFeatures", "", {{DatatypeEnum::TrackedFeatures, false}}}};
    /// Passthrough message on which the calculation was performed.
    Output passthroughInputImage{*this, {"passthroughInputImage", "", {{DatatypeEnum::ImgFrame, false}}}};

    /**
     * Specify allocated hardware resources for feature tracking. 2 shaves/memory
     * slices are required for optical flow, 1 for corner detection only.
     * @throws std::invalid_argument for a count other than 1 or 2
     */
    void setHardwareResources(int numShaves, int numMemorySlices);

    bool hasHostImplementation() const override { return true; }

   protected:
    void runHostImplementation() override;
};

}  // namespace node
}  // namespace vnt
