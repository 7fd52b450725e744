#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <variant>

#include "vantrel/core/common/LengthUnit.hpp"
#include "vantrel/nodes/depth/Depth.hpp"
#include "vantrel/nodes/depth/NeuralDepth.hpp"
#include "vantrel/nodes/depth/StereoDepth.hpp"
#include "vantrel/nodes/sensors/ToF.hpp"
#include "vantrel/pipeline/node/Sync.hpp"
#include "vantrel/pipeline/node/ThreadedHostNode.hpp"

namespace vnt {
namespace node {

class Camera;

/**
 * RGBD node. Combines depth and color frames into a single point cloud.
 *
 * Colour frames on `inColor` and depth frames (RAW16, millimetres) on
 * `inDepth` are paired by the `sync` subnode. Depth that is not aligned to
 * the colour frame (another camera or another size) is reprojected into it
 * with the calibration of the pipeline's device. Each pair is sent as an
 * RGBDData message (colour and aligned depth) and as a coloured point cloud
 * in the colour camera's coordinate system, in the node's depth unit.
 */
class RGBD : public NodeCRTP<ThreadedHostNode, RGBD> {
   public:
    static constexpr const char* NAME = "RGBD";
    /// A depth source for build(): the node whose depth output feeds this one.
    using DepthSource = std::variant<std::shared_ptr<Depth>, std::shared_ptr<StereoDepth>, std::shared_ptr<NeuralDepth>, std::shared_ptr<ToF>>;

    RGBD();
    ~RGBD() override;

    Subnode<Sync> sync{*this, "sync"};

   private:
    Input* colorInput = sync ? &sync->inputs["inColor"] : nullptr;
    Input* depthInput = sync ? &sync->inputs["inDepth"] : nullptr;

   public:
    /// Output point cloud.
    Output pcl{*this, {"pcl", "", {{DatatypeEnum::PointCloudData, false}}}};
    /// Output RGBD frames.
    Output rgbd{*this, {"rgbd", "", {{DatatypeEnum::RGBDData, false}}}};

    /// @throws std::runtime_error when the node was built without its sync subnode
    Input& inColor();
    Input& inDepth();

    RGBD& build();
    /**
     * Build RGBD node with specified size. With `autocreate`, creates the
     * colour camera and stereo depth aligned to it in the node's pipeline.
     */
    RGBD& build(bool autocreate, StereoDepth::PresetMode mode = StereoDepth::PresetMode::DEFAULT,
                const std::pair<int, int>& frameSize = {640, 400}, std::optional<float> fps = std::nullopt);
    /// Build RGBD node with camera and depth source node
    RGBD& build(const std::shared_ptr<Camera>& camera, const DepthSource& depthSource, const std::pair<int, int>& frameSize = {640, 400},
                std::optional<float> fps = std::nullopt);

    void setDepthUnit(LengthUnit depthUnit);
    /// Use single-threaded CPU for processing
    void useCPU();
    /// Use multi-threaded CPU for processing
    void useCPUMT(unsigned int numThreads = 2);
    /// Use GPU for processing; without a GPU the node warns at start and uses the CPU.
    void useGPU(unsigned int device = 0);
    /// Print available GPU devices
    void printDevices();

    void buildStage1() override;
    void run() override;

   private:
    Input inSync{*this, {"inSync", "", false, 4, {{DatatypeEnum::MessageGroup, true}}, false}};
    LengthUnit unit = LengthUnit::MILLIMETER;
    unsigned int threads = 1;
    bool gpuRequested = false;
};

}  // namespace node
}  // namespace vnt
