#pragma once

#include <cstdint>
#include <memory>

#include "vantrel/core/common/Enumerations.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"

namespace vnt {

/// How alignFrame renders its result.
struct FrameAlignmentOptions {
    /// Depth of the plane the input is assumed to show, in millimetres along the target camera's Z axis; 0: infinitely far.
    std::uint16_t staticDepthPlane = 0;
    /// AUTO: bilinear for NV12 and YUV420p, nearest-neighbour for other types (depth stays exact).
    Interpolation interpolation = Interpolation::AUTO;
    /// Output size; 0 x 0: the target's size.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    /// With an output size: scale the target's view uniformly and centre it (true) or stretch it (false).
    bool keepAspectRatio = true;
};

/**
 * Renders `input` as the camera of `alignTo` sees it: every output pixel is a
 * viewing ray of the target's image (its intrinsics and image transformation,
 * scaled to the output size), followed to the static depth plane (or to
 * infinity), moved into the input's camera by the two frames' extrinsics and
 * projected through the input's intrinsics and transformation. Lens distortion
 * is not modelled. The result has the input's type and metadata and the
 * target's transformation (with the output scaling); pixels that see nothing
 * of the input are 0. Frames whose transformations are already aligned are
 * only copied (or scaled).
 * @throws std::runtime_error when a frame has no pixels, its transformation
 *         cannot give viewing rays, or the two extrinsics share no coordinate system
 */
std::shared_ptr<ImgFrame> alignFrame(const ImgFrame& input, const ImgFrame& alignTo, const FrameAlignmentOptions& options);

}  // namespace vnt
