#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "vantrel/core/common/CalibrationHandler.hpp"
#include "vantrel/core/common/Point3f.hpp"
#include "vantrel/messages/other/PointCloudConfig.hpp"
#include "vantrel/nodes/processing/ImageManip.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/Properties.hpp"
#include "vantrel/pipeline/node/Sync.hpp"

namespace vnt {

/// Specify properties for PointCloud
struct PointCloudProperties : PropertiesSerializable<Properties, PointCloudProperties> {
    /// How the points are computed (PointCloud::useCPU / useCPUMT / useGPU)
    enum class ComputeMethod : std::int32_t { CPU = 0,
                                              CPU_MT = 1,
                                              GPU = 2 };

    PointCloudConfig initialConfig;
    std::int32_t numFramesPool = 4;
    ComputeMethod computeMethod = ComputeMethod::CPU;
    /// Threads per depth stream for ComputeMethod::CPU_MT
    std::uint32_t numThreads = 2;
    /// GPU device index for ComputeMethod::GPU
    std::uint32_t gpuDevice = 0;
};

namespace pointcloud {

/// A depth frame's intrinsics (pixels).
struct Intrinsics {
    float fx = 1, fy = 1, cx = 0, cy = 0;
};

/**
 * Deprojects a RAW16 depth image (`width` x `height`, row stride `stride`
 * values, millimetres) into points: x = (u - cx) z / fx, y = (v - cy) z / fy,
 * z, each multiplied by `scale` (units per millimetre) and then mapped by the
 * row-major 4x4 `transform`. Organized output keeps every pixel (zeros for
 * invalid depth); otherwise only pixels with depth are written. Rows are split
 * over `threads` threads. Returns the number of points written to `out`,
 * which must hold width x height points.
 */
std::size_t deproject(const std::uint16_t* depth, std::size_t width, std::size_t height, std::size_t stride, const Intrinsics& intrinsics,
                      float scale, const std::array<std::array<float, 4>, 4>& transform, bool organized, unsigned threads, Point3f* out);

}  // namespace pointcloud

namespace node {

/**
 * PointCloud node. Computes point cloud from depth frames.
 *
 * Depth frames (RAW16, millimetres, with their intrinsics in the frame's
 * transformation) linked to `inputDepth` and to further named depth inputs
 * are synchronised by the `sync` subnode, deprojected, transformed into the
 * configured target coordinate system and sent as one PointCloudData;
 * colour frames aligned to a depth stream colour its points.
 */
class PointCloud : public DeviceNodeCRTP<DeviceNode, PointCloud, PointCloudProperties>, public HostRunnable {
   public:
    static constexpr const char* NAME = "PointCloud";

    PointCloud();
    explicit PointCloud(std::shared_ptr<Device> device);
    ~PointCloud() override;

    /// Initial config to use when computing the point cloud.
    std::shared_ptr<PointCloudConfig> initialConfig = std::make_shared<PointCloudConfig>();
    /// Input PointCloudConfig message with ability to modify parameters in runtime. Default queue is non-blocking with size 4.
    Input inputConfig{*this, {"inputConfig", "", false, 4, {{DatatypeEnum::PointCloudConfig, false}}, false}};
    Subnode<Sync> sync{*this, "sync"};

   private:
    Input* depthInput = sync ? &sync->inputs[getDepthInputKey("")] : nullptr;

   public:
    /// Outputs PointCloudData message
    Output outputPointCloud{*this, {"outputPointCloud", "", {{DatatypeEnum::PointCloudData, false}}}};
    /// The depth frames the cloud was computed from (every stream of a merged group, in stream order).
    Output passthroughDepth{*this, {"passthroughDepth", "", {{DatatypeEnum::ImgFrame, false}}}};

    /// The default depth input (in the sync subnode). @throws std::runtime_error when the node was built without subnodes
    Input& inputDepth();
    /// The depth input of stream `name` (created on first use; empty: inputDepth). @throws std::runtime_error without the sync subnode
    Input& getDepthInput(const std::string& name);
    /// The colour input of the default stream (created on first use): RGB888i frames aligned to the depth.
    Input& getColorInput();
    /// The colour input paired with depth stream `name` (empty: the default one).
    Input& getColorInput(const std::string& name);
    /// Names of the depth streams, the default (unnamed) stream first.
    std::vector<std::string> getDepthInputNames() const;
    /// "depth" for the default stream (empty name), "depth/<name>" otherwise.
    static std::string getDepthInputKey(const std::string& name);
    /// "color" for the default stream (empty name), "color/<name>" otherwise.
    static std::string getColorInputKey(const std::string& name);

    void setNumFramesPool(int numFramesPool);
    /// Specify whether to run on host or device By default, the node will run on host.
    void setRunOnHost(bool runOnHost) { DeviceNode::setRunOnHost(runOnHost); }
    /// CPU, GPU or AUTO (GPU with a CPU fallback). @throws std::invalid_argument for HW or a value that is no backend
    PointCloud& setBackend(ImageManipProperties::Backend backend);
    ImageManipProperties::Backend getBackend() const;
    /// Threads per depth stream; with the CPU backend also picks CPU_MT (more than one) or CPU.
    PointCloud& setNumThreads(std::uint32_t numThreads);
    std::uint32_t getNumThreads() const;
    void useCPU();
    void useCPUMT(std::uint32_t numThreads = 2);
    /// GPU computation; without a GPU at run time the node warns and computes on the CPU.
    void useGPU(std::uint32_t device = 0);

    void setTargetCoordinateSystem(CameraBoardSocket targetCamera);
    void setTargetCoordinateSystem(HousingCoordinateSystem housingCS);
    void setTargetCoordinateSystem(const std::string& targetDeviceId, CameraBoardSocket targetCamera);
    void setTargetCoordinateSystem(const std::string& targetDeviceId, HousingCoordinateSystem housingCS);
    /// Deprecated: use setTargetCoordinateSystem(targetCamera).
    void setTargetCoordinateSystem(CameraBoardSocket targetCamera, bool useSpecTranslation);
    /// Deprecated: use setTargetCoordinateSystem(housingCS).
    void setTargetCoordinateSystem(HousingCoordinateSystem housingCS, bool useSpecTranslation);
    /// Overrides the calibration used for a device's frames (host only; before the pipeline starts).
    void setDeviceCalibration(const std::string& deviceId, const CalibrationHandler& calibration);

    void buildStage1() override;

   protected:
    void runHostImplementation() override;

   private:
    // A queue of size 0 stores nothing in this library (it only runs callbacks), so the groups get a small queue.
    Input inSync{*this, {"inSync", "", false, 4, {{DatatypeEnum::MessageGroup, true}}, false}};
    mutable std::mutex streamsMutex;
    std::vector<std::string> depthNames{""};
    std::map<std::string, CalibrationHandler> deviceCalibrations;
};

}  // namespace node
}  // namespace vnt
