#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <opencv2/core.hpp>

#include "vantrel/core/common/Enumerations.hpp"
#include "vantrel/core/common/Point2f.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/Properties.hpp"

namespace vnt {

/// Specify properties for Warp
struct WarpProperties : PropertiesSerializable<Properties, WarpProperties> {
    /// Output width
    std::int32_t outputWidth = 0;
    /// Output height
    std::int32_t outputHeight = 0;
    /// Maximum output frame size in bytes (eg: 300x300 BGR image -> 300*300*3 bytes)
    std::int32_t outputFrameSize = 1048576;
    /// Num frames in output pool
    std::int32_t numFramesPool = 4;
    /// Custom warp mesh width. Set to zero to disable
    std::int32_t meshWidth = 0;
    /// Custom warp mesh height. Set to zero to disable.
    std::int32_t meshHeight = 0;
    /// Custom warp mesh uri. Set to empty string to disable.
    std::string meshUri;
    /// Warp HW IDs to use, if empty, use auto/default
    std::vector<std::int32_t> warpHwIds;
    Interpolation interpolation = Interpolation::AUTO;
};

/**
 * The remap tables (CV_32FC1 x and y, output size) of a warp mesh: a grid of
 * meshWidth x meshHeight points, row by row, in input pixel coordinates,
 * whose corners sit on the output image's corners; between grid points the
 * input position is interpolated bilinearly. The tables hold OpenCV pixel
 * indices (centres at whole numbers), ready for cv::remap.
 * @throws std::invalid_argument when the mesh is smaller than 2 x 2, has another
 *         number of points, or the output size is not positive
 */
std::pair<cv::Mat, cv::Mat> warpMeshMaps(const std::vector<Point2f>& mesh, int meshWidth, int meshHeight, cv::Size output);

namespace node {

/**
 * Warp node. Capability to crop, resize, warp, ... incoming image frames
 *
 * Each frame on inputImage is remapped through the warp mesh (see
 * warpMeshMaps) onto a frame of the output size, in the input's type; without
 * a mesh the whole frame is scaled to the output size, and without an output
 * size the frame keeps its own. A device node; emulated devices run it.
 */
class Warp : public DeviceNodeCRTP<DeviceNode, Warp, WarpProperties> {
   public:
    static constexpr const char* NAME = "Warp";

    explicit Warp(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}
    ~Warp() override;

    /// Input image to be modified Default queue is blocking with size 8
    Input inputImage{*this, {"inputImage", "", true, 3, {{DatatypeEnum::ImgFrame, true}}, false}};
    /// Outputs ImgFrame message that carries warped image.
    Output out{*this, {"out", "", {{DatatypeEnum::ImgFrame, true}}}};

    /// Sets output frame size in pixels
    void setOutputSize(int width, int height);
    void setOutputSize(const std::tuple<int, int>& size);
    /// Specify number of frames in pool.
    void setNumFramesPool(int numFramesPool);
    /// Specify maximum size of output image.
    void setMaxOutputFrameSize(int maxFrameSize);
    /**
     * Set a custom warp mesh: width x height points, row by row, in input pixel
     * coordinates (see warpMeshMaps).
     * @throws std::invalid_argument when the point count is not width x height or the mesh is smaller than 2 x 2
     */
    void setWarpMesh(const std::vector<Point2f>& meshData, int width, int height);
    void setWarpMesh(const std::vector<std::pair<float, float>>& meshData, int width, int height);
    /// Specify which hardware warp engines to use (0, 1, 2)
    void setHwIds(const std::vector<int>& ids);
    std::vector<int> getHwIds() const;
    /// Specify which interpolation method to use
    void setInterpolation(Interpolation interpolation);
    Interpolation getInterpolation() const;

    bool hasHostImplementation() const override { return true; }

   protected:
    void runHostImplementation() override;

   private:
    std::vector<Point2f> mesh;
};

}  // namespace node
}  // namespace vnt
