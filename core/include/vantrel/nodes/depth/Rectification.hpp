#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/Properties.hpp"

namespace vnt {

/// Specify properties for Rectification.
struct RectificationProperties : PropertiesSerializable<Properties, RectificationProperties> {
    /// Requested width of the rectified outputs; empty: the input's.
    std::optional<std::uint32_t> outputWidth;
    /// Requested height of the rectified outputs; empty: the input's.
    std::optional<std::uint32_t> outputHeight;
    /// Whether rectification is applied (off: the inputs pass through, resized when asked).
    bool enableRectification = true;
};

namespace node {

/**
 * Rectifies a stereo pair: frames arriving together on `input1` (left) and
 * `input2` (right) are remapped with calib3d's stereo rectification of their
 * cameras (the board sockets in the frames' instance numbers) from the
 * calibration of the node's device, or of the pipeline's default device when
 * it runs on the host. Rectified frames carry the rectified intrinsics.
 */
class Rectification : public DeviceNodeCRTP<DeviceNode, Rectification, RectificationProperties>, public HostRunnable {
   public:
    static constexpr const char* NAME = "Rectification";

    Rectification() = default;
    explicit Rectification(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}
    ~Rectification() override;

    /// Input images to be rectified
    Input input1{*this, {"input1", "", true, 4, {{DatatypeEnum::ImgFrame, true}}, false}};
    Input input2{*this, {"input2", "", true, 4, {{DatatypeEnum::ImgFrame, true}}, false}};
    /// Passthrough for input messages (so the node can be placed between other nodes)
    Output passthrough1{*this, {"passthrough1", "", {{DatatypeEnum::ImgFrame, true}}}};
    Output passthrough2{*this, {"passthrough2", "", {{DatatypeEnum::ImgFrame, true}}}};
    /// Send outputs
    Output output1{*this, {"output1", "", {{DatatypeEnum::ImgFrame, false}}}};
    Output output2{*this, {"output2", "", {{DatatypeEnum::ImgFrame, false}}}};

    /// Specify whether to run on host or device By default, the node will run on device.
    void setRunOnHost(bool runOnHost) { DeviceNode::setRunOnHost(runOnHost); }
    Rectification& enableRectification(bool enable);
    Rectification& setOutputSize(std::uint32_t width, std::uint32_t height);

   protected:
    void runHostImplementation() override;
};

}  // namespace node
}  // namespace vnt
