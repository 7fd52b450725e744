#pragma once

// The work of the stereo depth node, in pieces tests can drive: the pair's
// calibration, rectification maps, semi-global matching with a left-right
// check and a matching cost, the configured post-processing filters, depth
// conversion and reprojection into another camera.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include <opencv2/core.hpp>

#include "vantrel/core/common/CalibrationRecords.hpp"
#include "vantrel/messages/image/StereoDepthConfig.hpp"

namespace vnt::stereo {

/// Poses of the calibrated cameras relative to `root`: camera-to-root rotation and the camera centre (centimetres).
struct CameraPose {
    cv::Matx33d rotation = cv::Matx33d::eye();
    cv::Vec3d position{0, 0, 0};
};

/// Every camera connected to `root` through the extrinsics (in either direction); `useSpecTranslation` takes the design translations.
std::map<CameraBoardSocket, CameraPose> cameraPoses(const EepromData& calibration, CameraBoardSocket root, bool useSpecTranslation = false);

/// One camera's intrinsics at a frame size.
struct CameraModelAt {
    cv::Matx33d K = cv::Matx33d::eye();
    std::vector<double> distortion;
    cv::Size size;
};

/// The calibrated intrinsics of `socket` scaled to `size` (the calibrated field of view); nothing without them.
std::optional<CameraModelAt> intrinsicsAt(const EepromData& calibration, CameraBoardSocket socket, cv::Size size);

/// A calibrated pair: p_right = R p_left + T (centimetres).
struct PairCalibration {
    CameraModelAt left, right;
    cv::Matx33d R = cv::Matx33d::eye();
    cv::Vec3d T{0, 0, 0};
};

/// The pair from a device calibration, at the given frame sizes; nothing when either camera or their link is missing.
std::optional<PairCalibration> pairFromCalibration(const EepromData& calibration, CameraBoardSocket left, CameraBoardSocket right, cv::Size leftSize,
                                                   cv::Size rightSize, bool useSpecTranslation = false);

/// Rectification of a pair at one size: remap tables, the rectified projection and the geometry depth needs.
struct Rectifier {
    cv::Size size;
    cv::Mat leftMapX, leftMapY, rightMapX, rightMapY;
    cv::Matx33d R1 = cv::Matx33d::eye(), R2 = cv::Matx33d::eye();  ///< original camera to rectified camera
    cv::Matx33d rectifiedK = cv::Matx33d::eye();                   ///< intrinsics of both rectified views
    double baselineCm = 0.0;                                       ///< distance between the camera centres
};

/**
 * Rectification maps from the calibration (calib3d: stereoRectify and
 * initUndistortRectifyMap). `alpha` is the free scaling (negative: OpenCV's
 * automatic choice).
 */
Rectifier makeRectifier(const PairCalibration& pair, cv::Size size, double alpha);

/// makeRectifier when `rectify` is on; else the pair as it is: no maps, the
/// left view's intrinsics and the distance between the camera centres.
Rectifier pairRectifier(const PairCalibration& pair, cv::Size size, bool rectify, double alpha);

/// Remaps a grey frame with one side's maps; `fill` is a grey value, or -1 to replicate edge pixels.
cv::Mat remapGrey(const cv::Mat& grey, const cv::Mat& mapX, const cv::Mat& mapY, int fill);

/// Disparity of the left view in pixels (CV_32F, 0 where invalid) and its matching cost (CV_8U, 0 certain .. 255).
struct Matched {
    cv::Mat disparity;
    cv::Mat cost;
};

/**
 * Semi-global matching of a rectified grey pair. The search range is 96 (or
 * 64) disparities, 192 with extended disparity, starting at the disparity
 * shift; the left-right check compares with the right view's own matching
 * and invalidates pixels that disagree by more than the check threshold (a
 * tenth of it in pixels, at least one); the cost combines that disagreement
 * with the texture of the left view, and pixels whose cost exceeds the
 * confidence threshold are invalidated.
 *
 * @throws std::runtime_error naming the sizes unless both views are grey
 *         (CV_8UC1), of one size, and wider than the disparity shift plus the
 *         search range
 */
Matched matchPair(const cv::Mat& left, const cv::Mat& right, const StereoDepthConfig& config);

/// The post-processing filters in the configured order; keeps what the temporal filter needs between frames.
class PostProcessor {
   public:
    /// Filters `disparity` (CV_32F, pixels, 0 invalid) in place; may decimate it. `leftGrey` is the rectified left view.
    void apply(cv::Mat& disparity, const cv::Mat& leftGrey, const StereoDepthConfig& config);
    void reset();

   private:
    cv::Mat previous;      // last filtered disparity (temporal)
    cv::Mat validHistory;  // CV_8U bit history of validity, newest in bit 0
};

/// Depth in metres (CV_32F, 0 invalid) from disparity: focal * baseline / disparity.
cv::Mat disparityToMetres(const cv::Mat& disparity, double focalPx, double baselineCm);

/// Encodes metres in the configured depth unit as RAW16 (0 invalid, saturated at 65535).
cv::Mat encodeDepth(const cv::Mat& metres, LengthUnit unit, float customMultiplier);

/// Invalidates (sets to 0) depths whose value in the depth unit (metres times `unitScale`) lies outside [minRange, maxRange].
void limitDepthRange(cv::Mat& metres, double unitScale, double minRange, double maxRange);

/// Disparity as sent: 16-bit with the fractional bits when subpixel is on, else whole pixels in 8 bits.
struct EncodedDisparity {
    cv::Mat image;
    bool subpixel = false;
};
EncodedDisparity encodeDisparity(const cv::Mat& disparity, const StereoDepthConfig::AlgorithmControl& control);

/**
 * Reprojects a depth map (metres, CV_32F) seen by a camera with intrinsics
 * `fromK` into a camera with intrinsics `toK` at `toSize`, where p_to =
 * R p_from + t (centimetres); the nearest surface wins where points collide.
 * Each source pixel fills its footprint in the target (several pixels where
 * the target samples more finely); remaining one-pixel gaps are closed.
 */
cv::Mat reprojectDepth(const cv::Mat& metres, const cv::Matx33d& fromK, const cv::Matx33d& toK, cv::Size toSize, const cv::Matx33d& R, const cv::Vec3d& tCm);

/// The median of each non-zero neighbourhood for a kernel of 3, 5 or 7 (zeros stay zero).
void medianFilter(cv::Mat& disparity, int kernel);

}  // namespace vnt::stereo
