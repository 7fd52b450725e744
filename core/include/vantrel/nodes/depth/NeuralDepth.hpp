#pragma once

#include <memory>
#include <utility>

#include "vantrel/core/common/Enumerations.hpp"
#include "vantrel/messages/image/GPUStereoConfig.hpp"
#include "vantrel/messages/image/NeuralDepthConfig.hpp"
#include "vantrel/messages/other/VppConfig.hpp"
#include "vantrel/nodes/depth/Rectification.hpp"
#include "vantrel/nodes/depth/StereoDepth.hpp"
#include "vantrel/nodes/media/MessageDemux.hpp"
#include "vantrel/nodes/nn/NeuralNetwork.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/Properties.hpp"
#include "vantrel/pipeline/node/Sync.hpp"

// The composite depth nodes whose work uses the device's own accelerators
// (neural depth models, the GPU, the projection-pattern engine). They are
// built, configured and wired here. GPU stereo and the projection pattern run
// on emulated devices with CPU stand-ins (below); the neural ones need model
// weights the emulation does not have, so a pipeline that holds one fails at
// start naming the node.

namespace vnt {

/// Specify properties for NeuralDepth
struct NeuralDepthProperties : PropertiesSerializable<Properties, NeuralDepthProperties> {
    NeuralDepthConfig initialConfig;
};

struct GPUStereoProperties : PropertiesSerializable<Properties, GPUStereoProperties> {
    GPUStereoConfig initialConfig;
};

/// Specify properties for Vpp node
struct VppProperties : PropertiesSerializable<Properties, VppProperties> {
    /// Initial VPP configuration
    VppConfig initialConfig;
    /// Number of frames in pool for output frames
    std::int32_t numFramesPool = 4;
};

namespace node {

/// The reference of a subnode's member, or a clear error when the node was built without that subnode.
template <class T>
T& requireSubnode(const Node::Subnode<T>& holder, const char* parent, const char* child) {
    if(!holder) throw std::runtime_error(std::string(parent) + " was built without its " + child + " subnode");
    return *holder;
}

/// NeuralDepth node. Compute depth from left-right image pair using neural network.
class NeuralDepth : public DeviceNodeCRTP<DeviceNode, NeuralDepth, NeuralDepthProperties> {
   public:
    static constexpr const char* NAME = "NeuralDepth";

    NeuralDepth() = default;
    explicit NeuralDepth(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}
    ~NeuralDepth() override;

    std::shared_ptr<NeuralDepthConfig> initialConfig = std::make_shared<NeuralDepthConfig>();
    Subnode<Sync> sync{*this, "sync"};
    Subnode<MessageDemux> messageDemux{*this, "messageDemux"};
    Subnode<Rectification> rectification{*this, "rectification"};
    Subnode<NeuralNetwork> neuralNetwork{*this, "neuralNetwork"};

    /// Input for left ImgFrame of left-right pair. @throws std::runtime_error without the sync subnode
    Input& left() { return requireSubnode(sync, NAME, "sync").inputs["left"]; }
    /// Input for right ImgFrame of left-right pair. @throws std::runtime_error without the sync subnode
    Input& right() { return requireSubnode(sync, NAME, "sync").inputs["right"]; }
    /// Output for rectified left ImgFrame. @throws std::runtime_error without the rectification subnode
    Output& rectifiedLeft() { return requireSubnode(rectification, NAME, "rectification").output1; }
    /// Output for rectified right ImgFrame. @throws std::runtime_error without the rectification subnode
    Output& rectifiedRight() { return requireSubnode(rectification, NAME, "rectification").output2; }

    /// Input config to modify parameters in runtime.
    Input inputConfig{*this, {"inputConfig", "", true, 5, {{DatatypeEnum::NeuralDepthConfig, false}}, false}};
    Input nnDataInput{*this, {"nnDataInput", "", true, 5, {{DatatypeEnum::NNData, false}}, false}};
    Input leftFrameInternal{*this, {"leftFrameInternal", "", false, 1, {{DatatypeEnum::ImgFrame, false}}, false}};
    Input rightFrameInternal{*this, {"rightFrameInternal", "", false, 1, {{DatatypeEnum::ImgFrame, false}}, false}};
    Output disparity{*this, {"disparity", "", {{DatatypeEnum::ImgFrame, false}}}};
    Output depth{*this, {"depth", "", {{DatatypeEnum::ImgFrame, false}}}};
    Output edge{*this, {"edge", "", {{DatatypeEnum::ImgFrame, false}}}};
    Output confidence{*this, {"confidence", "", {{DatatypeEnum::ImgFrame, false}}}};

    /// Links the pair to the node's inputs and picks the model.
    NeuralDepth& build(Output& leftInput, Output& rightInput, DeviceModelZoo model = DeviceModelZoo::NEURAL_DEPTH_480X300);
    /// Input size (width, height) of a built-in model. @throws std::invalid_argument for a value that is no model
    static std::pair<int, int> getInputSize(DeviceModelZoo model);
    NeuralDepth& setRectification(bool enable);
    DeviceModelZoo getModel() const { return model; }
    /// Refuses the start, naming this node: the network's weights are not part of this build.
    void buildStage1() override;

   private:
    DeviceModelZoo model = DeviceModelZoo::NEURAL_DEPTH_480X300;
};

/**
 * GPU-accelerated stereo depth node: disparity and depth maps from a
 * synchronized stereo camera pair computed on the device's GPU.
 *
 * Without that GPU (emulated devices) the matching is the CPU engine of
 * StereoDepth: rectification from the device calibration (calib3d, unless
 * setRectification(false)), semi-global block matching with a left-right
 * check, subpixel disparity. The confidence map is 255 minus the matching
 * cost; pixels whose confidence is below `confidenceThreshold` (0: none)
 * are invalid in disparity and depth. Disparity is RAW16 in eighths of a
 * pixel, depth RAW16 millimetres, both in the rectified left view.
 */
class GPUStereo : public DeviceNodeCRTP<DeviceNode, GPUStereo, GPUStereoProperties> {
   public:
    static constexpr const char* NAME = "GPUStereo";

    GPUStereo() = default;
    explicit GPUStereo(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}
    ~GPUStereo() override;

    Subnode<Sync> sync{*this, "sync"};
    Subnode<MessageDemux> messageDemux{*this, "messageDemux"};

    /// @throws std::runtime_error without the sync subnode
    Input& left() { return requireSubnode(sync, NAME, "sync").inputs["left"]; }
    /// @throws std::runtime_error without the sync subnode
    Input& right() { return requireSubnode(sync, NAME, "sync").inputs["right"]; }

    Input leftFrameInternal{*this, {"leftFrameInternal", "", false, 1, {{DatatypeEnum::ImgFrame, false}}, false}};
    Input rightFrameInternal{*this, {"rightFrameInternal", "", false, 1, {{DatatypeEnum::ImgFrame, false}}, false}};
    Output disparity{*this, {"disparity", "", {{DatatypeEnum::ImgFrame, false}}}};
    Output depth{*this, {"depth", "", {{DatatypeEnum::ImgFrame, false}}}};
    Output confidenceMap{*this, {"confidenceMap", "", {{DatatypeEnum::ImgFrame, false}}}};
    std::shared_ptr<GPUStereoConfig> initialConfig = std::make_shared<GPUStereoConfig>();

    GPUStereo& build(Output& leftInput, Output& rightInput);
    GPUStereo& setRectification(bool enable);
    bool getRectification() const { return rectify; }

    bool hasHostImplementation() const override { return true; }
    void runHostImplementation() override;
    /// Feeds the internal inputs from the outputs linked to `left` and `right` (unless linked by hand).
    void buildStage1() override;

   private:
    bool rectify = true;
};

/**
 * Vpp node. Apply Virtual Projection Pattern algorithm to stereo images based on disparity or depth.
 *
 * On the CPU wherever it runs: each synchronised group (left, right, and
 * disparity or depth, optionally confidence) gets the pattern of
 * vpp::apply (the same patch painted at x in the left view and at x - d in
 * the right one) as the current VppConfig sets it. Disparity is read as RAW8
 * whole pixels, RAW16 eighths of a pixel or GRAYF16 pixels; depth as RAW16
 * millimetres, turned into disparity with the left frame's focal length and
 * the calibrated baseline of the pair; confidence as RAW8 (/255), RAW16
 * (/65535) or GRAYF16. Guidance of another size is scaled to the images.
 * The outputs are grey (RAW8), with the metadata of the inputs.
 */
class Vpp : public DeviceNodeCRTP<DeviceNode, Vpp, VppProperties> {
   public:
    static constexpr const char* NAME = "Vpp";

    Vpp() = default;
    explicit Vpp(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}
    ~Vpp() override;

    std::shared_ptr<VppConfig> initialConfig = std::make_shared<VppConfig>();
    Subnode<Sync> sync{*this, "sync"};
    /// Synchronised left and right images with either disparity or depth, and optional confidence.
    Input syncedInputs{*this, {"syncedInputs", "", false, 4, {{DatatypeEnum::MessageGroup, false}}, false}};

    /// The sync subnode's inputs by key. @throws std::runtime_error without the sync subnode
    Input& left() { return syncInput("left"); }
    Input& right() { return syncInput("right"); }
    Input& disparity() { return syncInput("disparity"); }
    Input& depth() { return syncInput("depth"); }
    Input& confidence() { return syncInput("confidence"); }

    Input inputConfig{*this, {"inputConfig", "", false, 4, {{DatatypeEnum::VppConfig, false}}, false}};
    Output leftOut{*this, {"leftOut", "", {{DatatypeEnum::ImgFrame, false}}}};
    Output rightOut{*this, {"rightOut", "", {{DatatypeEnum::ImgFrame, false}}}};

    Vpp& build(Output& leftInput, Output& rightInput, Output& disparityInput, Output& confidenceInput);

    bool hasHostImplementation() const override { return true; }
    void runHostImplementation() override;
    /// Links the sync child to `syncedInputs` (unless linked by hand).
    void buildStage1() override;

   private:
    Input& syncInput(const char* key) { return requireSubnode(sync, NAME, "sync").inputs[key]; }
};

/// NeuralAssistedStereo has no settings of its own: its subnodes carry them.
struct NeuralAssistedStereoProperties : PropertiesSerializable<Properties, NeuralAssistedStereoProperties> {};

/**
 * NeuralAssistedStereo node. Combines Neural Depth with VPP and traditional
 * Stereo Depth: rectification at full resolution, neural depth at low
 * resolution, the projection pattern from its disparity and confidence, and
 * stereo depth on the patterned images.
 */
class NeuralAssistedStereo : public DeviceNodeCRTP<DeviceNode, NeuralAssistedStereo, NeuralAssistedStereoProperties> {
   public:
    static constexpr const char* NAME = "NeuralAssistedStereo";

    NeuralAssistedStereo() = default;
    explicit NeuralAssistedStereo(const std::shared_ptr<Device>& device);
    ~NeuralAssistedStereo() override;

    Subnode<Rectification> rectification{*this, "rectification"};
    Subnode<NeuralDepth> neuralDepth{*this, "neuralDepth"};
    Subnode<Vpp> vpp{*this, "vpp"};
    Subnode<StereoDepth> stereoDepth{*this, "stereoDepth"};

    /// The subnodes' endpoints the composite exposes. @throws std::runtime_error without the subnode
    Input& inputVppConfig() { return requireSubnode(vpp, NAME, "vpp").inputConfig; }
    Input& inputStereoConfig() { return requireSubnode(stereoDepth, NAME, "stereoDepth").inputConfig; }
    Input& inputNeuralConfig() { return requireSubnode(neuralDepth, NAME, "neuralDepth").inputConfig; }
    Output& depth() { return requireSubnode(stereoDepth, NAME, "stereoDepth").depth; }
    Output& disparity() { return requireSubnode(stereoDepth, NAME, "stereoDepth").disparity; }

    /**
     * Wires the composite: the pair into rectification, the rectified pair
     * into neural depth and the pattern stage, its disparity and confidence
     * into the pattern stage, and the patterned pair into stereo depth.
     */
    NeuralAssistedStereo& build(Output& leftInput, Output& rightInput,
                                DeviceModelZoo neuralModel = DeviceModelZoo::NEURAL_DEPTH_384X240, bool rectifyImages = true);
    /// Refuses the start, naming this node (before its network subnode's own checks).
    void buildStage1() override;
};

}  // namespace node
}  // namespace vnt
