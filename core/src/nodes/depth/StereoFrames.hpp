#pragma once

// What the stereo nodes share around the engine: the frames of one capture
// from the two inputs, the device calibration, the pair's grey views and
// their rectification, and output frames that keep the capture's identity.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include <opencv2/core.hpp>

#include "nodes/depth/StereoEngine.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/pipeline/Node.hpp"

namespace vnt {
class Device;
}

namespace vnt::stereo {

using FramePair = std::pair<std::shared_ptr<ImgFrame>, std::shared_ptr<ImgFrame>>;

/// The next left and right frames; with `frameSync`, of one capture (the older
/// frame is dropped until both sides show the same one). Nothing when a side
/// gave no frame. `take` gives a side's next frame.
template <class KeepGoing, class Take>
std::optional<FramePair> nextPair(Node::Input& left, Node::Input& right, bool frameSync, const KeepGoing& keepGoing, const Take& take) {
    auto l = take(left);
    auto r = take(right);
    if(!l || !r) return std::nullopt;
    if(frameSync) {
        while(l->getSequenceNum() != r->getSequenceNum() && keepGoing()) {
            if(l->getSequenceNum() < r->getSequenceNum()) {
                l = take(left);
            } else {
                r = take(right);
            }
            if(!l || !r) return std::nullopt;
        }
    }
    return FramePair{std::move(l), std::move(r)};
}

/// nextPair, waiting for each frame as long as it takes.
template <class KeepGoing>
std::optional<FramePair> nextPair(Node::Input& left, Node::Input& right, bool frameSync, const KeepGoing& keepGoing) {
    return nextPair(left, right, frameSync, keepGoing, [](Node::Input& input) { return input.get<ImgFrame>(); });
}

/// The device's calibration, or an empty one when there is no device or it has none.
EepromData deviceCalibration(const std::shared_ptr<Device>& device);

/// Grey views of a pair at the left view's size; nothing when either frame has no image.
std::optional<std::pair<cv::Mat, cv::Mat>> greyPair(const ImgFrame& left, const ImgFrame& right);

/// The pair's views through the rectifier's maps (as they are where it has none); `fill` as for remapGrey.
std::pair<cv::Mat, cv::Mat> rectifiedViews(const Rectifier& rectifier, const cv::Mat& leftGrey, const cv::Mat& rightGrey, int fill);

/// The confidence image of a matching cost: 255 certain .. 0.
cv::Mat confidenceOf(const cv::Mat& cost);

/// An intrinsic matrix as a transformation takes it.
matrix::Matrix3f toMatrix3f(const cv::Matx33d& m);

/// A frame of a node's output that keeps the capture's identity (`source`'s metadata), shown by camera `instance`.
std::shared_ptr<ImgFrame> outputFrame(const ImgFrame& source, const cv::Mat& image, FrameType type, const ImgTransformation& transformation,
                                      std::uint32_t instance);

}  // namespace vnt::stereo
