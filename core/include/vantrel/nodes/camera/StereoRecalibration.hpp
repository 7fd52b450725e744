#pragma once

#include <optional>
#include <vector>

#include <opencv2/core.hpp>

#include "vantrel/core/common/CalibrationHandler.hpp"

namespace vnt::calibration {

/// How well a calibration explains the features matched between the two images of a stereo pair.
struct StereoQuality {
    /// Features matched between the images (after the cross-check).
    int matches = 0;
    /// Matches that agree with the epipolar geometry the essential matrix fit found.
    int inliers = 0;
    /// Median vertical distance of matched features in the rectified images, pixels.
    double rectificationErrorPx = 0.0;
    /// Mean Sampson distance of the inliers under the calibration, pixels.
    double sampsonErrorPx = 0.0;
    /// Share of the cells of a 10x10 grid over the left image that hold an inlier, 0 to 1.
    double coverage = 0.0;
};

/// The features of one image pair matched between left and right (pixel coordinates).
struct StereoMatches {
    std::vector<cv::Point2f> left;
    std::vector<cv::Point2f> right;
};

/**
 * ORB features matched between two 8-bit grayscale images (brute force,
 * Hamming distance, cross-checked), each match refined to a subpixel by
 * correlating the left feature's 15x15 neighbourhood in the right image;
 * matches that do not correlate are dropped.
 */
StereoMatches matchFeatures(const cv::Mat& leftImage, const cv::Mat& rightImage, int maxFeatures = 2000);

/**
 * The quality of the calibration of the pair (left, right) on these matches:
 * the features are undistorted and rectified with the calibration's own
 * rectification and their row difference measured.
 * @throws std::runtime_error when the calibration links neither camera to the other
 */
StereoQuality assessStereoCalibration(const CalibrationHandler& calibration, CameraBoardSocket left, CameraBoardSocket right, const StereoMatches& matches);

/**
 * A new calibration whose rotation from left to right is recovered from the
 * matches (essential matrix with RANSAC on undistorted points, then the pose
 * it implies); the translation, and so the camera centres and baseline, stay
 * those of `calibration`. None when the matches are too few (fewer than 15
 * inliers) to recover a rotation.
 * @throws std::runtime_error when the calibration has no direct link from left to right
 */
std::optional<CalibrationHandler> recalibrateStereoRotation(const CalibrationHandler& calibration,
                                                            CameraBoardSocket left,
                                                            CameraBoardSocket right,
                                                            const StereoMatches& matches);

}  // namespace vnt::calibration
