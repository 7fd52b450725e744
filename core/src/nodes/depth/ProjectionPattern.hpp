#pragma once

// The virtual projection pattern: texture painted into both views of a
// rectified stereo pair where a guidance disparity says which pixels
// correspond, so that a stereo matcher finds them even on textureless
// surfaces. A pure function of the pair, the guidance and the configuration.

#include <cstdint>
#include <optional>
#include <random>
#include <utility>

#include <opencv2/core.hpp>

#include "vantrel/core/common/CalibrationRecords.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/messages/other/VppConfig.hpp"

namespace vnt::vpp {

/**
 * Paints the pattern into a grey rectified pair (CV_8U, one size).
 *
 * `disparity` (CV_32F pixels of the left view, 0 invalid) guides it, and
 * `confidence` (CV_32F 0..1, or empty) gates it: pixels below the injection
 * parameters' confidence threshold get no pattern. With injection on, only
 * textureless pixels get it (the local standard deviation over a window of
 * `kernelSize`, divided by 16 grey levels, below `textureThreshold`), the
 * mask closed by `morphologyIterations` rounds of 3x3 morphology when
 * `useMorphology` is set; with injection off every guided pixel does.
 *
 * The pattern is a grid of square patches of `maxPatchSize` pixels (at least
 * 1) over the left view. Each patch has one grey value (`uniformPatch`) or one
 * per pixel: random for RANDOM, for MAXDIST the level of 0, 64, 128, 192, 255
 * farthest from the values already given to its left and upper neighbours. A
 * pixel (x, y) with disparity d gets the value blended in at (x, y) of the left
 * view and at (round(x - d), y) of the right view, with the weight
 * `blending` x (1 - r / (R + 1)) ^ `distanceGamma`, r the pixel's distance
 * from its patch centre and R the patch radius.
 */
std::pair<cv::Mat, cv::Mat> apply(const cv::Mat& left, const cv::Mat& right, const cv::Mat& disparity, const cv::Mat& confidence, const VppConfig& config,
                                  std::mt19937& rng);

/**
 * Guidance from depth: d = f B / Z in pixels of the left view at `size`, for
 * a depth frame of millimetres (resized to `size`, nearest). f is the left
 * frame's focal length (its transformation's, else the calibrated one at
 * `size`) and B the calibrated baseline of the two frames' cameras, looked up
 * once per pair of cameras and size rather than per frame.
 */
class DepthGuidance {
   public:
    /// The calibration is not copied: it must outlive this.
    explicit DepthGuidance(const EepromData& calibration) : calibration_(calibration) {}
    /// @throws std::runtime_error when the calibration does not link the frames' cameras
    cv::Mat operator()(const ImgFrame& left, const ImgFrame& right, const ImgFrame& depth, cv::Size size);

   private:
    struct PairAt {
        CameraBoardSocket left, right;
        cv::Size size;
        double focal;       // the calibrated left focal length at `size`
        double baselineCm;  // distance between the camera centres
    };
    const EepromData& calibration_;
    std::optional<PairAt> pair_;
};

}  // namespace vnt::vpp
