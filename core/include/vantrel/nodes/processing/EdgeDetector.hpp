#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <opencv2/core.hpp>

#include "vantrel/messages/image/EdgeDetectorConfig.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/Properties.hpp"

namespace vnt {

/// Specify properties for EdgeDetector
struct EdgeDetectorProperties : PropertiesSerializable<Properties, EdgeDetectorProperties> {
    /// Initial edge detector config
    EdgeDetectorConfig initialConfig;
    /// Maximum output frame size in bytes (eg: 300x300 BGR image -> 300*300*3 bytes)
    std::int32_t outputFrameSize = 1048576;
    /// Num frames in output pool
    std::int32_t numFramesPool = 4;
};

/**
 * The edge image of a grey image: the magnitude sqrt(gx^2 + gy^2) of the two
 * 3x3 kernels' responses, saturated to 8 bits. Empty kernels stand for the
 * Sobel kernels ((1 0 -1) (2 0 -2) (1 0 -1) horizontally, its transpose
 * vertically). Borders are replicated.
 * @throws std::invalid_argument when a kernel is neither empty nor 3x3
 */
cv::Mat detectEdges(const cv::Mat& grey, const EdgeDetectorConfig::EdgeDetectorConfigData& kernels);

namespace node {

/**
 * EdgeDetector node. Performs edge detection using 3x3 Sobel filter
 *
 * Each frame on inputImage yields a GRAY8 frame of its size with the edge
 * magnitudes (see detectEdges), with the input's metadata and transformation,
 * on outputImage; the input goes out on passthroughInputImage. The kernels
 * come from initialConfig until an EdgeDetectorConfig arrives on inputConfig.
 * A device node; emulated devices run it.
 */
class EdgeDetector : public DeviceNodeCRTP<DeviceNode, EdgeDetector, EdgeDetectorProperties> {
   public:
    static constexpr const char* NAME = "EdgeDetector";

    explicit EdgeDetector(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}
    ~EdgeDetector() override;

    /// Initial config to use for edge detection.
    std::shared_ptr<EdgeDetectorConfig> initialConfig = std::make_shared<EdgeDetectorConfig>();

    /// Input EdgeDetectorConfig message with ability to modify parameters in runtime. Default queue is non-blocking with size 4.
    Input inputConfig{*this, {"inputConfig", "", false, 4, {{DatatypeEnum::EdgeDetectorConfig, false}}, false}};
    /// Input image on which edge detection is performed. Default queue is non-blocking with size 4.
    Input inputImage{*this, {"inputImage", "", false, 4, {{DatatypeEnum::ImgFrame, false}}, true}};
    /// Outputs image frame with detected edges
    Output outputImage{*this, {"outputImage", "", {{DatatypeEnum::ImgFrame, false}}}};
    /// Passthrough message on which the calculation was performed.
    Output passthroughInputImage{*this, {"passthroughInputImage", "", {{DatatypeEnum::ImgFrame, false}}}};

    /// Specify number of frames in pool.
    void setNumFramesPool(int numFramesPool);
    /// Specify maximum size of output image.
    void setMaxOutputFrameSize(int maxFrameSize);

    bool hasHostImplementation() const override { return true; }

   protected:
    void runHostImplementation() override;
};

}  // namespace node
}  // namespace vnt
