#pragma once

#include <cstdint>
#include <memory>

#include <opencv2/core.hpp>

#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/messages/nn/AprilTagConfig.hpp"
#include "vantrel/messages/nn/AprilTags.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/Properties.hpp"

namespace vnt {

/// Specify properties for AprilTag
struct AprilTagProperties : PropertiesSerializable<Properties, AprilTagProperties> {
    AprilTagConfig initialConfig;
    /// Whether to wait for config at 'inputConfig' IO
    bool inputConfigSync = false;
    /// How many threads to use for AprilTag detection
    std::int32_t numThreads = 1;
};

namespace apriltag {

/**
 * The tags of one family found in a grey image (CV_8UC1), with the detector set
 * up as `config` says, on `numThreads` threads. Corners are in the image's pixels.
 * @throws std::invalid_argument for an image of another type or an unknown family
 */
std::vector<AprilTag> detect(const cv::Mat& grey, const AprilTagConfig& config, int numThreads = 1);

/**
 * The image of tag `id` of `family`, `pixelsPerCell` pixels per cell, with its white
 * border (what a printed tag looks like).
 * @throws std::invalid_argument for an unknown family or an id beyond the family's codes
 */
cv::Mat render(AprilTagConfig::Family family, int id, int pixelsPerCell);

}  // namespace apriltag

namespace node {

/// AprilTag node.
class AprilTag : public DeviceNodeCRTP<DeviceNode, AprilTag, AprilTagProperties>, public HostRunnable {
   public:
    static constexpr const char* NAME = "AprilTag";

    AprilTag() = default;
    explicit AprilTag(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}
    ~AprilTag() override;

    /// Initial config of the node; shared, so changes reach the node until it starts.
    std::shared_ptr<AprilTagConfig> initialConfig = std::make_shared<AprilTagConfig>();

    /// Input AprilTagConfig message with ability to modify parameters in runtime. Default queue is non-blocking with size 4.
    Input inputConfig{*this, {"inputConfig", "", false, 4, {{DatatypeEnum::AprilTagConfig, false}}, false}};
    /// Input message with frame data on which AprilTag detection is performed. Default queue is non-blocking with size 4.
    Input inputImage{*this, {"inputImage", "", false, 4, {{DatatypeEnum::ImgFrame, false}}, false}};
    /// Outputs AprilTags message that carries the detected tags.
    Output out{*this, {"out", "", {{DatatypeEnum::AprilTags, false}}}};
    /// Outputs AprilTagConfig message that contains the current configuration.
    Output outConfig{*this, {"outConfig", "", {{DatatypeEnum::AprilTagConfig, false}}}};
    /// Passthrough message on which the detection was performed.
    Output passthroughInputImage{*this, {"passthroughInputImage", "", {{DatatypeEnum::ImgFrame, false}}}};

    /// Specify whether to wait until a configuration message arrives on inputConfig before the first detection.
    void setWaitForConfigInput(bool wait);
    bool getWaitForConfigInput() const;
    /// Set number of threads to use for AprilTag detection.
    void setNumThreads(std::int32_t numThreads);
    std::int32_t getNumThreads() const;
    void setRunOnHost(bool runOnHost) { DeviceNode::setRunOnHost(runOnHost); }

   protected:
    void runHostImplementation() override;
};

}  // namespace node
}  // namespace vnt
