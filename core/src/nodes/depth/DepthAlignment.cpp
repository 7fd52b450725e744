/*
 * Reprojects depth images into another camera's view, for single frames and for a stream. The node
 * keeps the latest target frame, reduced to its geometry by sensorView when a width is set, and
 * passes each depth frame with it to alignDepthFrame. That needs intrinsics for both frames, from
 * their transformations or else the calibration, and the relative pose if the sockets differ.
 * CalibratedPoses is shared across the loop, so poses are computed once per depth socket.
 */
#include "nodes/depth/DepthAlignment.hpp"

#include <chrono>
#include <functional>
#include <stdexcept>

#include <fmt/format.h>

#include "nodes/depth/StereoEngine.hpp"
#include "nodes/depth/StereoFrames.hpp"
#include "vantrel/core/ImageLimits.hpp"

namespace vnt {

namespace depth_align {

std::optional<cv::Matx33d> carriedIntrinsics(const ImgFrame& frame) {
    const auto t = frame.getTransformation();
    if(!t.isValid()) return std::nullopt;
    const auto k = t.getIntrinsicMatrix();
    // Real focal lengths are in pixels and far above 1, so unit focal lengths with a zero centre
    // column mark a matrix that was never filled in.
    if(k[0][0] == 1.0f && k[1][1] == 1.0f && k[0][2] == 0.0f) return std::nullopt;
    return cv::Matx33d(k[0][0], k[0][1], k[0][2], k[1][0], k[1][1], k[1][2], k[2][0], k[2][1], k[2][2]);
}

std::optional<cv::Matx33d> frameIntrinsics(const ImgFrame& frame, const EepromData& calibration) {
    if(auto carried = carriedIntrinsics(frame)) return carried;
    const auto socket = static_cast<CameraBoardSocket>(frame.getInstanceNum());
    // Focal lengths and centre are in pixels and change with resolution, so the calibration is
    // asked for them at this frame's size.
    const cv::Size size(static_cast<int>(frame.getWidth()), static_cast<int>(frame.getHeight()));
    if(const auto model = stereo::intrinsicsAt(calibration, socket, size)) return model->K;
    return std::nullopt;
}

// The returned reference stays valid when other roots are added later, since inserting into a
// std::map does not move its elements.
const std::map<CameraBoardSocket, stereo::CameraPose>& CalibratedPoses::from(CameraBoardSocket root) {
    auto found = poses_.find(root);
    if(found == poses_.end()) found = poses_.emplace(root, stereo::cameraPoses(calibration_, root)).first;
    return found->second;
}

// The poses are dropped on return; a loop over frames should hold a CalibratedPoses and call the
// other overload.
std::shared_ptr<ImgFrame> alignDepthFrame(const std::shared_ptr<ImgFrame>& depth, const ImgFrame& target, const EepromData& calibration) {
    CalibratedPoses poses(calibration);
    return alignDepthFrame(depth, target, poses);
}

std::shared_ptr<ImgFrame> alignDepthFrame(const std::shared_ptr<ImgFrame>& depth, const ImgFrame& target, CalibratedPoses& poses) {
    const EepromData& calibration = poses.calibration();
    const auto depthSocket = static_cast<CameraBoardSocket>(depth->getInstanceNum());
    const auto targetSocket = static_cast<CameraBoardSocket>(target.getInstanceNum());
    const cv::Size targetSize(static_cast<int>(target.getWidth()), static_cast<int>(target.getHeight()));
    if(targetSize.empty()) throw std::runtime_error("cannot align depth to a frame without a size");
    // The target's declared size, not pixels it holds, sizes the aligned depth.
    checkImageSize("the depth alignment target", target.getWidth(), target.getHeight());
    const auto depthTransformation = depth->getTransformation();
    const auto targetTransformation = target.getTransformation();
    // Hands back the same object, not a copy. A target without a valid transformation matches on
    // socket and size alone. This comes before the type and intrinsics checks, so such a frame
    // passes even without calibration.
    if(depthSocket == targetSocket && depth->getWidth() == target.getWidth() && depth->getHeight() == target.getHeight()
       && (!targetTransformation.isValid() || depthTransformation.isAlignedTo(targetTransformation))) {
        return depth;
    }
    const cv::Mat image = depth->getFrame();
    if(image.type() != CV_16UC1) throw std::runtime_error("cannot align depth that is not RAW16 millimetres");
    const auto fromK = frameIntrinsics(*depth, calibration);
    const auto toK = frameIntrinsics(target, calibration);
    // When both are missing, the message names the depth camera.
    if(!fromK || !toK) {
        throw std::runtime_error(fmt::format("cannot align depth from {} to {}: no intrinsics for {}", toString(depthSocket), toString(targetSocket),
                                             toString(fromK ? targetSocket : depthSocket)));
    }
    cv::Matx33d R = cv::Matx33d::eye();
    cv::Vec3d t(0, 0, 0);
    if(depthSocket != targetSocket) {
        const auto& relative = poses.from(depthSocket);
        const auto pose = relative.find(targetSocket);
        if(pose == relative.end()) {
            throw std::runtime_error(
                fmt::format("cannot align depth from {} to {}: the calibration does not link the two cameras", toString(depthSocket), toString(targetSocket)));
        }
        // Inverts the pose: it maps target to depth coordinates as rotation * p + position, while
        // the reprojection needs depth to target. With no rotation and position (2, 0, 0), t is
        // (-2, 0, 0).
        R = pose->second.rotation.t();
        t = -(R * pose->second.position);
    }
    // The geometry works in metres, the frames in millimetres: 1500 becomes 1.5 and returns as
    // 1500. The conversion back saturates at 65535.
    cv::Mat metres;
    image.convertTo(metres, CV_32F, 1.0 / 1000.0);
    cv::Mat aligned;
    stereo::reprojectDepth(metres, *fromK, *toK, targetSize, R, t).convertTo(aligned, CV_16U, 1000.0);
    auto out = std::make_shared<ImgFrame>();
    // The depth frame's metadata goes in first, so that the image, socket and transformation set
    // afterwards are the ones that hold.
    out->setMetadata(*depth);
    out->setCvFrame(aligned, ImgFrame::Type::RAW16);
    out->setInstanceNum(static_cast<std::uint32_t>(targetSocket));
    if(targetTransformation.isValid()) {
        out->setTransformation(targetTransformation);
    } else {
        // The target carries no transformation, so one is built from the intrinsics used above;
        // otherwise the result would not say which view it is in.
        const auto& k = *toK;
        out->setTransformation(ImgTransformation(static_cast<std::size_t>(targetSize.width), static_cast<std::size_t>(targetSize.height),
                                                 matrix::Matrix3f{{{static_cast<float>(k(0, 0)), 0.0f, static_cast<float>(k(0, 2))},
                                                                   {0.0f, static_cast<float>(k(1, 1)), static_cast<float>(k(1, 2))},
                                                                   {0.0f, 0.0f, 1.0f}}}));
    }
    return out;
}

std::shared_ptr<ImgFrame> sensorView(const std::shared_ptr<ImgFrame>& frame, std::uint32_t width) {
    const auto t = frame->getTransformation();
    const auto [sourceWidth, sourceHeight] = t.getSourceSize();
    // Also keeps the division below from meeting a zero source width.
    if(!t.isValid() || sourceWidth == 0 || width == 0) return frame;
    ImgTransformation view(sourceWidth, sourceHeight, t.getSourceIntrinsicMatrix(), t.getDistortionModel(), t.getDistortionCoefficients(), t.getExtrinsics());
    // One factor for both axes keeps the sensor's aspect ratio: a 1920x1200 sensor at width 640 is
    // scaled by 1/3.
    const float scale = static_cast<float>(width) / static_cast<float>(sourceWidth);
    view.addScale(scale, scale);
    const auto [w, h] = view.getSize();
    auto stand = std::make_shared<ImgFrame>();
    stand->setInstanceNum(frame->getInstanceNum());
    stand->setSize(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h));
    stand->setTransformation(view);
    return stand;
}

}  // namespace depth_align

namespace node {

DepthAlignment::DepthAlignment(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {
    setRunOnHost(true);
}

DepthAlignment::~DepthAlignment() = default;

void DepthAlignment::runHostImplementation() {
    // Without calibration only depth already in the target's view passes.
    const EepromData calibration = stereo::deviceCalibration(getDevice());
    // Holds a reference to `calibration`, which therefore has to be declared before it and live as
    // long as the loop.
    depth_align::CalibratedPoses poses(calibration);
    std::shared_ptr<ImgFrame> target;
    while(mainLoop()) {
        if(!target) {
            // Depth waits in its queue until there is a view to align to.
            inputAlignTo.MessageQueue::waitForMessage(std::chrono::milliseconds(100));
            if(auto next = inputAlignTo.tryGet<ImgFrame>()) target = depth_align::sensorView(next, sensorViewWidth);
            continue;
        }
        // A false result can also mean the node is stopping, so only a running node waits again.
        if(!MessageQueue::waitAny({std::ref<MessageQueue>(input), std::ref<MessageQueue>(inputAlignTo)})) {
            if(!isRunning()) break;
            continue;
        }
        while(auto next = inputAlignTo.tryGet<ImgFrame>()) target = depth_align::sensorView(next, sensorViewWidth);
        // The target queue was emptied just before, so these frames are aligned to the newest view
        // received.
        while(auto frame = input.tryGet<ImgFrame>()) {
            output.send(depth_align::alignDepthFrame(frame, *target, poses));
        }
    }
}

}  // namespace node
}  // namespace vnt
