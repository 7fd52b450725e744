#pragma once

// Depth moved into another camera's view: the frame operation (depth image ->
// 3D points -> the target camera -> a z-buffered depth image of the target's
// size) and the node that applies it to a stream, so the depth group and the
// spatial detection network align any backend the same way.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include <opencv2/core.hpp>

#include "nodes/depth/StereoEngine.hpp"
#include "vantrel/core/common/CalibrationRecords.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"

namespace vnt {

namespace depth_align {

/// The intrinsics a frame's transformation carries; nothing when it carries none (invalid, or the identity placeholder).
std::optional<cv::Matx33d> carriedIntrinsics(const ImgFrame& frame);

/// The intrinsics of a frame at its size: its transformation's, else the calibration's for its socket; nothing without either.
std::optional<cv::Matx33d> frameIntrinsics(const ImgFrame& frame, const EepromData& calibration);

/**
 * A calibration (not copied: it must outlive this) with the poses of its
 * cameras relative to each camera depth comes from, worked out on first use
 * and kept: they change only with the calibration, not from frame to frame.
 */
class CalibratedPoses {
   public:
    explicit CalibratedPoses(const EepromData& calibration) : calibration_(calibration) {}
    const EepromData& calibration() const { return calibration_; }
    /// stereo::cameraPoses(calibration(), root), computed once per root.
    const std::map<CameraBoardSocket, stereo::CameraPose>& from(CameraBoardSocket root);

   private:
    const EepromData& calibration_;
    std::map<CameraBoardSocket, std::map<CameraBoardSocket, stereo::CameraPose>> poses_;
};

/**
 * `depth` (RAW16 millimetres) as the camera of `target` sees it, at the
 * target's size: every valid pixel is lifted to a 3D point with the depth
 * frame's intrinsics, moved by the calibrated extrinsics between the two
 * sockets and projected with the target's intrinsics; the nearest surface
 * wins. The result has the depth frame's metadata and the target's socket
 * and transformation. A depth frame already in the target's view is returned
 * as it is.
 * @throws std::runtime_error when the depth is not RAW16, either frame lacks
 *         intrinsics or the calibration does not link the two sockets
 */
std::shared_ptr<ImgFrame> alignDepthFrame(const std::shared_ptr<ImgFrame>& depth, const ImgFrame& target, CalibratedPoses& calibration);

/// alignDepthFrame for one frame, working out the poses it needs.
std::shared_ptr<ImgFrame> alignDepthFrame(const std::shared_ptr<ImgFrame>& depth, const ImgFrame& target, const EepromData& calibration);

/// A frame without pixels standing for the whole sensor view of `frame`'s camera, `width` pixels wide; `frame` itself without a valid transformation.
std::shared_ptr<ImgFrame> sensorView(const std::shared_ptr<ImgFrame>& frame, std::uint32_t width);

}  // namespace depth_align

struct DepthAlignmentProperties : PropertiesSerializable<Properties, DepthAlignmentProperties> {};

namespace node {

/**
 * Aligns the depth frames of `input` to the view of the latest frame of
 * `inputAlignTo` (only its geometry is used) and sends them on `output`.
 * Depth waits until a target frame has arrived. Runs on the host by default,
 * beside the host filter stages that usually feed it.
 */
class DepthAlignment : public DeviceNodeCRTP<DeviceNode, DepthAlignment, DepthAlignmentProperties>, public HostRunnable {
   public:
    static constexpr const char* NAME = "DepthAlignment";

    explicit DepthAlignment(std::shared_ptr<Device> device);
    ~DepthAlignment() override;

    Input input{*this, {"input", "", false, 4, {{DatatypeEnum::ImgFrame, false}}, true}};
    Input inputAlignTo{*this, {"inputAlignTo", "", false, 1, {{DatatypeEnum::ImgFrame, false}}, false}};
    Output output{*this, {"output", "", {{DatatypeEnum::ImgFrame, false}}}};

    /// Instead of the target frames' own crop and size: the whole view of their sensor, `width` pixels wide (0: their own).
    void setSensorViewWidth(std::uint32_t width) { sensorViewWidth = width; }

   protected:
    void runHostImplementation() override;

   private:
    std::uint32_t sensorViewWidth = 0;
};

}  // namespace node
}  // namespace vnt
