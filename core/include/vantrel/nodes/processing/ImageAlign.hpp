#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vantrel/core/common/Enumerations.hpp"
#include "vantrel/messages/other/AlignConfig.hpp"
#include "vantrel/messages/other/ImageAlignConfig.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/Properties.hpp"

namespace vnt {

/// Specify properties for ImageAlign
struct ImageAlignProperties : PropertiesSerializable<Properties, ImageAlignProperties> {
    ImageAlignConfig initialConfig;
    /// Num frames in output pool
    std::int32_t numFramesPool = 4;
    /// Optional output width
    std::int32_t alignWidth = 0;
    /// Optional output height
    std::int32_t alignHeight = 0;
    /// Warp HW IDs to use, if empty, use auto/default
    std::vector<std::int32_t> warpHwIds;
    /// Interpolation type to use
    Interpolation interpolation = Interpolation::AUTO;
    /// Whether to keep aspect ratio of the input or not
    bool outKeepAspectRatio = true;
    /// Number of shaves reserved.
    std::int32_t numShaves = 2;
};

/// Specify properties for Align
struct AlignProperties : PropertiesSerializable<Properties, AlignProperties> {
    AlignConfig initialConfig;
    /// Num frames in output pool
    std::int32_t numFramesPool = 4;
    /// Image interpolation. AUTO preserves the existing backend default.
    Interpolation interpolation = Interpolation::AUTO;
};

namespace node {

/**
 * The loop both alignment nodes share: the latest message of inputAlignTo is
 * the target; every message of `input` is aligned to it (frames through
 * alignFrame at the configuration's static depth plane, other transformable
 * messages through their transformTo) and sent on outputAligned, the original
 * on passthroughInput. Both run where setRunOnHost says: on their device by
 * default (so a node without a device needs setRunOnHost(true)).
 */
class AlignmentNode {
   protected:
    ~AlignmentNode() = default;
    bool hostRequested = false;
};

/// ImageAlign node: aligns the image frames of `input` to the frames of `inputAlignTo`.
class ImageAlign : public DeviceNodeCRTP<DeviceNode, ImageAlign, ImageAlignProperties>, public HostRunnable, private AlignmentNode {
   public:
    static constexpr const char* NAME = "ImageAlign";

    ImageAlign() = default;
    explicit ImageAlign(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}
    ~ImageAlign() override;

    /// The node's initial alignment configuration.
    std::shared_ptr<ImageAlignConfig> initialConfig = std::make_shared<ImageAlignConfig>();

    /// Input message with ability to modify parameters in runtime. Default queue is non-blocking with size 4.
    Input inputConfig{*this, {"inputConfig", "", false, 4, {{DatatypeEnum::ImageAlignConfig, false}}, false}};
    /// Input message. Default queue is non-blocking with size 4.
    Input input{*this, {"input", "", false, 4, {{DatatypeEnum::ImgFrame, false}}, false}};
    /// Input align to message. Default queue is non-blocking with size 1.
    Input inputAlignTo{*this, {"inputAlignTo", "", false, 1, {{DatatypeEnum::ImgFrame, false}}, true}};
    /// Outputs ImgFrame message that is aligned to inputAlignTo.
    Output outputAligned{*this, {"outputAligned", "", {{DatatypeEnum::ImgFrame, false}}}};
    /// Passthrough message on which the calculation was performed.
    Output passthroughInput{*this, {"passthroughInput", "", {{DatatypeEnum::ImgFrame, false}}}};

    /// Specify the output size of the aligned image
    ImageAlign& setOutputSize(int alignWidth, int alignHeight);
    /// Specify whether to keep aspect ratio when resizing
    ImageAlign& setOutKeepAspectRatio(bool keep);
    /// Specify interpolation method to use when resizing
    ImageAlign& setInterpolation(Interpolation interp);
    /// Specify number of shaves to use for this node
    ImageAlign& setNumShaves(int numShaves);
    /// Specify number of frames in the pool
    ImageAlign& setNumFramesPool(int numFramesPool);
    /// Specify whether to run on host or device By default, the node will run on device.
    void setRunOnHost(bool runOnHost);
    /// Check if the node is set to run on host
    bool runOnHost() const override { return hostRequested; }

   protected:
    void runHostImplementation() override;
};

/// Align node. Aligns ImgFrame and Transformable messages using ImgTransformation metadata.
class Align : public DeviceNodeCRTP<DeviceNode, Align, AlignProperties>, public HostRunnable, private AlignmentNode {
   public:
    static constexpr const char* NAME = "Align";

    Align() = default;
    explicit Align(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}
    ~Align() override;

    /// Initial config to use when aligning messages.
    std::shared_ptr<AlignConfig> initialConfig = std::make_shared<AlignConfig>();

    /// Input message with ability to modify parameters in runtime. Default queue is non-blocking with size 4.
    Input inputConfig{*this, {"inputConfig", "", false, 4, {{DatatypeEnum::AlignConfig, false}}, false}};
    /// Input message to be aligned: an ImgFrame or any Transformable message. Default queue is non-blocking with size 4.
    Input input{*this, {"input", "", false, 4, {{DatatypeEnum::ImgFrame, false}, {DatatypeEnum::Transformable, true}}, false}};
    /// Input align to message. Default queue is non-blocking with size 1.
    Input inputAlignTo{*this, {"inputAlignTo", "", false, 1, {{DatatypeEnum::ImgFrame, false}, {DatatypeEnum::Transformable, true}}, true}};
    /// Outputs the input message aligned to the inputAlignTo message, of the input's type.
    Output outputAligned{*this, {"outputAligned", "", {{DatatypeEnum::ImgFrame, false}, {DatatypeEnum::Transformable, true}}}};
    /// Passthrough message on which the calculation was performed.
    Output passthroughInput{*this, {"passthroughInput", "", {{DatatypeEnum::ImgFrame, false}, {DatatypeEnum::Transformable, true}}}};

    /// Specify number of frames in the pool
    Align& setNumFramesPool(int numFramesPool);
    /// Interpolation of the image remap; AUTO keeps the backend default.
    Align& setInterpolation(Interpolation interpolation);
    /// Specify whether to run on host or device By default, the node will run on device.
    void setRunOnHost(bool runOnHost);
    /// Check if the node is set to run on host
    bool runOnHost() const override { return hostRequested; }

   protected:
    void runHostImplementation() override;
};

}  // namespace node
}  // namespace vnt
