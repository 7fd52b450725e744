#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <opencv2/core.hpp>

#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/messages/nn/ImgDetections.hpp"
#include "vantrel/messages/nn/SpatialImgDetections.hpp"
#include "vantrel/messages/nn/SpatialLocationCalculatorConfig.hpp"
#include "vantrel/messages/nn/SpatialLocationCalculatorData.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/Properties.hpp"

namespace vnt {

/// Specify properties for SpatialLocationCalculator
struct SpatialLocationCalculatorProperties : PropertiesSerializable<Properties, SpatialLocationCalculatorProperties> {
    SpatialLocationCalculatorConfig roiConfig;
};

namespace spatial {

/// Pinhole intrinsics of a depth image, in its own pixels.
struct Intrinsics {
    float fx = 0.0f;
    float fy = 0.0f;
    float cx = 0.0f;
    float cy = 0.0f;
};

/**
 * The intrinsics of a depth frame, from its transformation.
 * @throws std::runtime_error when the frame carries no usable intrinsic matrix
 */
Intrinsics frameIntrinsics(const ImgFrame& depth);

/**
 * The depth statistics and 3D position of one region of a depth image (CV_16UC1, depth
 * units). Only the pixels on the step grid of the region whose value lies between the
 * region's thresholds (zero, no measurement, never counts) take part, and of those only
 * the ones where `select` (same size as `depth`, CV_8UC1) is non-zero when it is given.
 * The chosen statistic is the Z; X and Y place the region's centre on the pinhole ray at
 * that depth. The region is clipped to the image; a normalized one is scaled to it first.
 * With no pixel taking part every value is 0.
 */
SpatialLocations computeSpatialLocation(const cv::Mat& depth,
                                        const SpatialLocationCalculatorConfigData& region,
                                        const Intrinsics& intrinsics,
                                        const cv::Mat* select = nullptr);

/// The region of a configuration entry, with the global settings standing in where the entry leaves them open.
SpatialLocationCalculatorConfigData effectiveRegion(const SpatialLocationCalculatorConfig& config,
                                                    const SpatialLocationCalculatorConfigData& entry);

/**
 * The spatial detections of `detections` over `depth`: each box (scaled about its centre
 * by the configuration's factor and mapped into the depth image through both messages'
 * transformations when they have them, else taken as normalized over the depth image),
 * the instance's pixels only when the configuration uses segmentation and the message
 * has a mask, and keypoints within the keypoint radius.
 */
std::shared_ptr<SpatialImgDetections> computeSpatialDetections(const ImgDetections& detections,
                                                               const ImgFrame& depth,
                                                               const SpatialLocationCalculatorConfig& config);

/// The results for the configuration's regions over one depth frame.
std::shared_ptr<SpatialLocationCalculatorData> computeRegions(const ImgFrame& depth, const SpatialLocationCalculatorConfig& config);

}  // namespace spatial

namespace node {

/**
 * SpatialLocationCalculator node. Calculates the spatial locations of detected
 * objects from the input depth map: the depth statistics inside each region
 * (between the depth thresholds) give Z, and the depth frame's intrinsics give X
 * and Y. Segmentation masks of the detections can refine the calculation to the
 * object's own pixels; with keypoints, the location is calculated around each
 * keypoint.
 */
class SpatialLocationCalculator
    : public DeviceNodeCRTP<DeviceNode, SpatialLocationCalculator, SpatialLocationCalculatorProperties>,
      public HostRunnable {
   public:
    static constexpr const char* NAME = "SpatialLocationCalculator";

    SpatialLocationCalculator() = default;
    explicit SpatialLocationCalculator(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}
    ~SpatialLocationCalculator() override;

    /// Initial config to use when calculating spatial location data.
    std::shared_ptr<SpatialLocationCalculatorConfig> initialConfig = std::make_shared<SpatialLocationCalculatorConfig>();

    /**
     * Input SpatialLocationCalculatorConfig message with ability to modify parameters
     * in runtime. Default queue is non-blocking with size 4.
     */
    Input inputConfig{*this, {"inputConfig", "", false, 4, {{DatatypeEnum::SpatialLocationCalculatorConfig, false}}, false}};
    /// Input ImgDetections whose spatial locations are calculated. Default queue is blocking with size 1.
    Input inputDetections{*this, {"inputDetections", "", true, 1, {{DatatypeEnum::ImgDetections, false}}, false}};
    /**
     * Input message with depth data used to retrieve spatial information about
     * detected object. Default queue is non-blocking with size 4.
     */
    Input inputDepth{*this, {"inputDepth", "", false, 4, {{DatatypeEnum::ImgFrame, false}}, false}};
    /// Outputs SpatialLocationCalculatorData with the spatial locations of each region of the configuration.
    Output out{*this, {"out", "", {{DatatypeEnum::SpatialLocationCalculatorData, false}}}};
    /// Outputs SpatialImgDetections carrying the spatial locations along with the input detections.
    Output outputDetections{*this, {"outputDetections", "", {{DatatypeEnum::SpatialImgDetections, false}}}};
    /**
     * Passthrough of the depth message on which the calculation was performed;
     * useful when the input queue is non-blocking.
     */
    Output passthroughDepth{*this, {"passthroughDepth", "", {{DatatypeEnum::ImgFrame, false}}}};

    void setRunOnHost(bool runOnHost) { DeviceNode::setRunOnHost(runOnHost); }

   protected:
    void runHostImplementation() override;
};

}  // namespace node
}  // namespace vnt
