#pragma once

#include <memory>

#include "vantrel/nodes/camera/Camera.hpp"
#include "vantrel/nodes/depth/NeuralDepth.hpp"
#include "vantrel/nodes/nn/NeuralNetwork.hpp"
#include "vantrel/nodes/sensors/ToF.hpp"
#include "vantrel/nodes/sensors/ToFStereoFusionConfig.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/Properties.hpp"

namespace vnt::beta {

/// What the fusion node sends to its device: its configuration.
struct ToFStereoFusionProperties : PropertiesSerializable<Properties, ToFStereoFusionProperties> {
    ToFStereoFusionConfig initialConfig;
};

namespace node {

/**
 * ToFStereoFusion: fuses the depth of a time-of-flight sensor with neural
 * stereo depth from a left and a right camera.
 *
 * The node is a composite: a ToF group (`tof`), a NeuralDepth stage
 * (`neuralDepth`) fed by the camera pair, and the fusion network
 * (`neuralNetwork`) whose inputs are the ToF depth ("tofDepth") and the neural
 * depth and confidence ("stereoDepth", "stereoConfidence"); its result comes
 * back on `fusionInput`, and the node sends the fused depth (aligned to the
 * ToF sensor) and its confidence. `inputLeft` and `inputRight` are the
 * neural-depth stage's pair inputs, for frames that do not come from `build`.
 *
 * The work needs the ZQV4 chip's own engines, a time-of-flight sensor and
 * the weights of the neural stereo and fusion networks: constructing the node
 * for any other chip throws, and starting a pipeline with it fails naming the
 * node and what it lacks (the sensor, else the weights, which emulated
 * devices do not carry).
 */
class ToFStereoFusion : public DeviceNodeCRTP<DeviceNode, ToFStereoFusion, ToFStereoFusionProperties> {
   public:
    static constexpr const char* NAME = "ToFStereoFusion";
    /// Frame rate of build() when none is given.
    static constexpr float DEFAULT_FPS = 30.0f;
    /// The neural-depth model the camera pair is fitted to.
    static constexpr DeviceModelZoo STEREO_MODEL = DeviceModelZoo::NEURAL_DEPTH_480X300;

    /**
     * @throws std::invalid_argument without a device
     * @throws std::runtime_error "ToFStereoFusion is supported on ZQV4 devices only; device D is P" for other chips
     */
    explicit ToFStereoFusion(std::shared_ptr<Device> device);
    ~ToFStereoFusion() override;

    /// The fusion's configuration, shared with whoever holds it until the pipeline starts.
    std::shared_ptr<ToFStereoFusionConfig> initialConfig = std::make_shared<ToFStereoFusionConfig>();
    std::shared_ptr<vnt::node::ToF> tof;
    std::shared_ptr<vnt::node::NeuralDepth> neuralDepth;
    std::shared_ptr<vnt::node::NeuralNetwork> neuralNetwork;

    /// Fused depth, aligned to the ToF sensor.
    Output depth{*this, {"depth", "", {{DatatypeEnum::ImgFrame, false}}}};
    /// Confidence of the fused depth, with the same crop and transformation.
    Output confidence{*this, {"confidence", "", {{DatatypeEnum::ImgFrame, false}}}};
    /// The fusion network's result.
    Input fusionInput{*this, {"fusionInput", "", true, 3, {{DatatypeEnum::NNData, false}}, true}};

    /// The neural-depth stage's left and right inputs.
    Input& inputLeft;
    Input& inputRight;

    /**
     * Builds the fusion from a camera pair: each camera is asked for an
     * output at the neural-depth model's input size and `fps`, linked to the
     * neural-depth stage, and the ToF group runs at `fps` too. Everything is
     * checked before anything changes.
     * @throws std::invalid_argument for a missing camera, the same camera twice, a camera of another
     *         pipeline, or a rate that is not finite and positive
     * @throws std::runtime_error for a camera that is not built
     */
    ToFStereoFusion& build(const std::shared_ptr<vnt::node::Camera>& left, const std::shared_ptr<vnt::node::Camera>& right, float fps = DEFAULT_FPS);

    /// Checks, before anything starts, that the device has a time-of-flight sensor.
    void buildStage1() override;

   private:
    /// The device, once checked to be a ZQV4.
    static std::shared_ptr<Device> supportedDevice(std::shared_ptr<Device> device);
};

}  // namespace node
}  // namespace vnt::beta
