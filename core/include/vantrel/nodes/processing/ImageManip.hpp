#pragma once

#include <cstdint>
#include <memory>

#include "vantrel/messages/image/ImageManipConfig.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/Properties.hpp"

namespace vnt {

/// Specify properties for ImageManip
struct ImageManipProperties : PropertiesSerializable<Properties, ImageManipProperties> {
    enum class PerformanceMode : std::uint8_t { PERFORMANCE = 0,
                                                BALANCED = 1,
                                                LOW_POWER = 2 };
    enum class Backend : std::uint8_t { CPU = 0,
                                        HW = 1,
                                        GPU = 2,
                                        AUTO = 3 };

    /// The initial manipulation configuration.
    ImageManipConfig initialConfig;
    /// Maximum size of an output frame in bytes.
    std::int32_t outputFrameSize = 1048576;
    /// Number of frames in the output pool.
    std::int32_t numFramesPool = 4;
    /// Maximum size of the output pool in bytes.
    std::uint32_t maxPoolSize = 400000000;
    /// Preferred processing backend.
    Backend backend = Backend::AUTO;
    PerformanceMode performanceMode = PerformanceMode::PERFORMANCE;
};

namespace node {

/**
 * ImageManip node. Capability to crop, resize, warp, ... incoming image frames
 *
 * Each frame on inputImage is manipulated with the current configuration
 * (initialConfig until a configuration arrives on inputConfig) and sent on
 * out, with its transformation extended by the manipulation (see
 * ImageManipOperations.hpp). On a device, an output larger than the maximum
 * output frame size fails the node; on the host there is no such limit.
 */
class ImageManip : public DeviceNodeCRTP<DeviceNode, ImageManip, ImageManipProperties>, public HostRunnable {
   public:
    static constexpr const char* NAME = "ImageManip";

    ImageManip() = default;
    explicit ImageManip(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}
    ~ImageManip() override;

    /// Initial config to use when manipulating frames
    std::shared_ptr<ImageManipConfig> initialConfig = std::make_shared<ImageManipConfig>();

    /// Input ImageManipConfig message with ability to modify parameters in runtime
    Input inputConfig{*this, {"inputConfig", "", true, 3, {{DatatypeEnum::ImageManipConfig, true}}, false}};
    /// Input image to be modified
    Input inputImage{*this, {"inputImage", "", true, 3, {{DatatypeEnum::ImgFrame, true}}, false}};
    /// Outputs the manipulated frames.
    Output out{*this, {"out", "", {{DatatypeEnum::ImgFrame, true}}}};

    /// Specify whether to run on host or device (by default on the device when the node has one).
    ImageManip& setRunOnHost(bool runOnHost = true);
    /**
     * Set CPU as backend preference
     *
     * Parameter ``backend``:
     *     Backend preference
     *
     * Hardware-accelerated backends can cause some unexpected behavior when using
     * multiple ImageManip nodes in series. Currently, the only operation affected is
     * downscaling.
     */
    ImageManip& setBackend(ImageManipProperties::Backend backend);
    /// Set performance mode
    ImageManip& setPerformanceMode(ImageManipProperties::PerformanceMode performanceMode);
    /// Specify number of frames in the output pool
    void setNumFramesPool(int numFramesPool);
    /// Specify maximum size of an output frame in bytes
    void setMaxOutputFrameSize(int maxFrameSize);
    /// Specify maximum size of the output pool in bytes
    void setMaxPoolSize(unsigned int maxPoolSize);

   protected:
    void runHostImplementation() override;
};

}  // namespace node
}  // namespace vnt
