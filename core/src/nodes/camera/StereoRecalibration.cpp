/*
 * Finds matching points in a left and a right image, measures how far they stray from the geometry
 * a stored calibration predicts, and refits the rotation between the two cameras from them. The
 * matcher returns two pixel lists paired by index, and both the assessment and the refit take
 * those lists as input. Each of the two undistorts the points with the stored intrinsics and lets
 * a RANSAC essential matrix fit pick the inliers; that matrix itself is then dropped, and the
 * errors are computed from the calibration's own extrinsics. The functions keep no state between
 * calls, and a refit comes back as a changed copy of the calibration.
 */
#include "vantrel/nodes/camera/StereoRecalibration.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>

#include <opencv2/calib3d.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>

namespace vnt::calibration {
namespace stereo_recalibration {

// The first row sets the column count, so all rows must be at least that long; no rows give a 0x0
// matrix. Values widen to double because the readers below use at<double>.
cv::Mat toMat(const std::vector<std::vector<float>>& m) {
    cv::Mat out(static_cast<int>(m.size()), static_cast<int>(m.empty() ? 0 : m[0].size()), CV_64F);
    for(int i = 0; i < out.rows; ++i) {
        for(int j = 0; j < out.cols; ++j) out.at<double>(i, j) = m[i][j];
    }
    return out;
}

struct Camera {
    cv::Mat k;
    cv::Mat distortion;
};

Camera camera(const CalibrationHandler& calibration, CameraBoardSocket socket) {
    const auto coefficients = calibration.getDistortionCoefficients(socket);
    // A cv::Mat built on a vector only points at its data, and this vector is a temporary; clone()
    // copies the values before it goes.
    return {toMat(std::get<0>(calibration.getDefaultIntrinsics(socket))), cv::Mat(std::vector<double>(coefficients.begin(), coefficients.end())).clone()};
}

// Undistorted, normalised image coordinates (the plane z = 1 of each camera).
std::vector<cv::Point2f> normalised(const std::vector<cv::Point2f>& points, const Camera& c) {
    std::vector<cv::Point2f> out;
    // OpenCV rejects an empty point list, so no points simply give no points back. Without a new
    // projection matrix the result stays normalised instead of returning to pixels.
    if(!points.empty()) cv::undistortPoints(points, out, c.k, c.distortion);
    return out;
}

// The matrix form of the cross product: skew(t) * v equals t x v.
cv::Matx33d skew(const cv::Vec3d& t) {
    return {0, -t[2], t[1], t[2], 0, -t[0], -t[1], t[0], 0};
}

// Sampson distance of each match under the essential matrix, in pixels (normalised error times the focal length).
std::vector<double> sampson(const cv::Matx33d& essential, const std::vector<cv::Point2f>& l, const std::vector<cv::Point2f>& r, double focal) {
    std::vector<double> out;
    for(std::size_t i = 0; i < l.size(); ++i) {
        const cv::Vec3d x1(l[i].x, l[i].y, 1.0), x2(r[i].x, r[i].y, 1.0);
        const cv::Vec3d ex1 = essential * x1, etx2 = essential.t() * x2;
        const double numerator = x2.dot(ex1);
        const double denominator = ex1[0] * ex1[0] + ex1[1] * ex1[1] + etx2[0] * etx2[0] + etx2[1] * etx2[1];
        // For a pure sideways baseline t = (1, 0, 0) with no rotation, points (0, 0) and (0,
        // 0.001) give a numerator of 0.001 and a denominator of 2; at focal length 800 that is
        // about 0.57 pixels, for a row difference of 0.8. A zero denominator counts as no error.
        out.push_back(denominator > 0 ? std::abs(numerator) / std::sqrt(denominator) * focal : 0.0);
    }
    return out;
}

// Takes its own copy because nth_element reorders the values. An even count yields the upper of
// the two middle values: 1, 2, 3, 4 gives 3.
double median(std::vector<double> values) {
    if(values.empty()) return 0.0;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// Subpixel offset of a peak from its two neighbours (a parabola through the three).
double parabolaPeak(float before, float at, float after) {
    const double denominator = static_cast<double>(before) - 2.0 * at + after;
    // Scores 0.80, 0.90, 0.85 give 0.5 * -0.05 / -0.15, about 0.17 towards the higher neighbour.
    // Three scores nearly on a line have no usable peak, so the offset is 0.
    return std::abs(denominator) < 1e-9 ? 0.0 : 0.5 * (before - after) / denominator;
}

// ORB places features at whole pixels of its pyramid levels, a noise floor of a few tenths of a pixel on every row
// difference. The match is refined by correlating the left feature's neighbourhood in the right image around the
// matched feature: the left point becomes the patch centre, the right point the correlation peak to a subpixel.
// Matches whose patches do not correlate (or do not fit in the images) are dropped.
constexpr int PATCH = 7;
// Whole-pixel shifts tried each way: a 15x15 patch in a 21x21 area gives a 7x7 score map whose
// centre (3, 3) means no shift.
constexpr int SEARCH = 3;
constexpr float MIN_CORRELATION = 0.8f;

std::optional<std::pair<cv::Point2f, cv::Point2f>> refine(const cv::Mat& leftImage, const cv::Mat& rightImage, cv::Point2f left, cv::Point2f right) {
    const cv::Point l(cvRound(left.x), cvRound(left.y)), r(cvRound(right.x), cvRound(right.y));
    const cv::Rect patch(l.x - PATCH, l.y - PATCH, 2 * PATCH + 1, 2 * PATCH + 1);
    const cv::Rect area(r.x - PATCH - SEARCH, r.y - PATCH - SEARCH, 2 * (PATCH + SEARCH) + 1, 2 * (PATCH + SEARCH) + 1);
    // Cropping outside an image would throw, so the rounded left point needs 7 pixels of margin on
    // every side and the right one 10.
    if((patch & cv::Rect(0, 0, leftImage.cols, leftImage.rows)) != patch || (area & cv::Rect(0, 0, rightImage.cols, rightImage.rows)) != area) return std::nullopt;
    cv::Mat score;
    cv::matchTemplate(rightImage(area), leftImage(patch), score, cv::TM_CCOEFF_NORMED);
    cv::Point peak;
    double best = 0.0;
    cv::minMaxLoc(score, nullptr, &best, nullptr, &peak);
    // A peak on the border of the score map may belong to a better match outside the search area,
    // and it lacks a neighbour for the parabola reads below. Accepted whole-pixel shifts are
    // therefore at most 2.
    if(best < MIN_CORRELATION || peak.x == 0 || peak.y == 0 || peak.x == score.cols - 1 || peak.y == score.rows - 1) return std::nullopt;
    const double dx = parabolaPeak(score.at<float>(peak.y, peak.x - 1), score.at<float>(peak.y, peak.x), score.at<float>(peak.y, peak.x + 1));
    const double dy = parabolaPeak(score.at<float>(peak.y - 1, peak.x), score.at<float>(peak.y, peak.x), score.at<float>(peak.y + 1, peak.x));
    // A score position is the patch's top left corner within the area, so PATCH moves it to the
    // centre. With r.x = 100 the area starts at 90, and a peak at 3 gives 90 + 7 + 3 = 100.
    const cv::Point2f refined(static_cast<float>(area.x + PATCH + peak.x + dx), static_cast<float>(area.y + PATCH + peak.y + dy));
    return std::pair{cv::Point2f(static_cast<float>(l.x), static_cast<float>(l.y)), refined};
}

}  // namespace stereo_recalibration

namespace sr = stereo_recalibration;

StereoMatches matchFeatures(const cv::Mat& leftImage, const cv::Mat& rightImage, int maxFeatures) {
    auto orb = cv::ORB::create(maxFeatures);
    std::vector<cv::KeyPoint> keypointsLeft, keypointsRight;
    cv::Mat descriptorsLeft, descriptorsRight;
    orb->detectAndCompute(leftImage, cv::noArray(), keypointsLeft, descriptorsLeft);
    orb->detectAndCompute(rightImage, cv::noArray(), keypointsRight, descriptorsRight);
    StereoMatches out;
    if(descriptorsLeft.empty() || descriptorsRight.empty()) return out;
    // Cross-checking keeps a pair only if each descriptor is the other's nearest, so a keypoint
    // appears in at most one match. Hamming distance suits ORB's binary descriptors.
    cv::BFMatcher matcher(cv::NORM_HAMMING, true);
    std::vector<cv::DMatch> matches;
    matcher.match(descriptorsLeft, descriptorsRight, matches);
    for(const auto& m : matches) {
        if(auto refined = sr::refine(leftImage, rightImage, keypointsLeft[m.queryIdx].pt, keypointsRight[m.trainIdx].pt)) {
            // Both lists grow together, which keeps index i the same match in each.
            out.left.push_back(refined->first);
            out.right.push_back(refined->second);
        }
    }
    return out;
}

StereoQuality assessStereoCalibration(const CalibrationHandler& calibration, CameraBoardSocket left, CameraBoardSocket right, const StereoMatches& matches) {
    StereoQuality quality;
    quality.matches = static_cast<int>(matches.left.size());
    // With fewer than 8 matches only the match count is filled in.
    if(matches.left.size() < 8) return quality;
    const auto cl = sr::camera(calibration, left), cr = sr::camera(calibration, right);
    const auto rect = calibration.computeStereoRectification(left, right);
    std::vector<cv::Point2f> rectifiedLeft, rectifiedRight;
    // Passing the rectifying rotation and projection puts both point sets in rectified pixels,
    // where a true match should share its row.
    cv::undistortPoints(matches.left, rectifiedLeft, cl.k, cl.distortion, sr::toMat(rect.rotationLeft), sr::toMat(rect.projectionLeft));
    cv::undistortPoints(matches.right, rectifiedRight, cr.k, cr.distortion, sr::toMat(rect.rotationRight), sr::toMat(rect.projectionRight));

    // Which matches are real: those the geometry of the images themselves (an essential matrix fit) accepts.
    const auto nl = sr::normalised(matches.left, cl), nr = sr::normalised(matches.right, cr);
    cv::Mat inlierMask;
    const double focal = cl.k.at<double>(0, 0);
    // The points are already normalised, hence the identity camera matrix and a threshold of one
    // pixel divided by the focal length: 0.00125 at 800.
    cv::findEssentialMat(nl, nr, cv::Mat::eye(3, 3, CV_64F), cv::RANSAC, 0.999, 1.0 / focal, inlierMask);

    const auto extrinsics = sr::toMat(calibration.getCameraExtrinsics(left, right));
    const cv::Matx33d rotation = cv::Matx33d(extrinsics(cv::Rect(0, 0, 3, 3)));
    const cv::Vec3d translation(extrinsics.at<double>(0, 3), extrinsics.at<double>(1, 3), extrinsics.at<double>(2, 3));
    // Built from the calibration, not from the fit above, so the distances judge the calibration.
    // The length of the translation cancels out in the Sampson distance, so its unit does not
    // matter.
    const cv::Matx33d essential = sr::skew(translation) * rotation;
    const auto distances = sr::sampson(essential, nl, nr, focal);

    std::vector<double> rowErrors, sampsonErrors;
    std::set<int> cells;
    const int width = calibration.getSourceWidth(left), height = calibration.getSourceHeight(left);
    for(std::size_t i = 0; i < matches.left.size(); ++i) {
        // A failed fit leaves the mask empty and every match is skipped; the errors then read 0
        // along with an inlier count of 0.
        if(inlierMask.empty() || inlierMask.at<unsigned char>(static_cast<int>(i)) == 0) continue;
        rowErrors.push_back(std::abs(rectifiedLeft[i].y - rectifiedRight[i].y));
        sampsonErrors.push_back(distances[i]);
        // Sorts the left point into a 10x10 grid over the source size: x = 650 of 1280 falls in
        // column 5. The clamp keeps points on or past the edge in the outer cells.
        const int cx = std::clamp(static_cast<int>(matches.left[i].x * 10 / std::max(width, 1)), 0, 9);
        const int cy = std::clamp(static_cast<int>(matches.left[i].y * 10 / std::max(height, 1)), 0, 9);
        cells.insert(cy * 10 + cx);
    }
    quality.inliers = static_cast<int>(rowErrors.size());
    quality.rectificationErrorPx = sr::median(rowErrors);
    double sum = 0.0;
    for(double d : sampsonErrors) sum += d;
    quality.sampsonErrorPx = sampsonErrors.empty() ? 0.0 : sum / static_cast<double>(sampsonErrors.size());
    // The share of the 100 grid cells holding at least one inlier: 25 cells give 0.25.
    quality.coverage = static_cast<double>(cells.size()) / 100.0;
    return quality;
}

// Throws if the left camera's stored link does not lead straight to the right one, and returns
// nullopt when the matches or the geometry cannot support a fit.
std::optional<CalibrationHandler> recalibrateStereoRotation(const CalibrationHandler& calibration,
                                                            CameraBoardSocket left,
                                                            CameraBoardSocket right,
                                                            const StereoMatches& matches) {
    const auto record = calibration.getEepromData();
    const auto it = record.cameraData.find(left);
    if(it == record.cameraData.end() || it->second.extrinsics.toCameraSocket != right) {
        throw std::runtime_error("Recalibration needs a direct extrinsics link from " + toString(left) + " to " + toString(right));
    }
    if(matches.left.size() < 15) return std::nullopt;
    const auto cl = sr::camera(calibration, left), cr = sr::camera(calibration, right);
    const auto nl = sr::normalised(matches.left, cl), nr = sr::normalised(matches.right, cr);
    const double focal = cl.k.at<double>(0, 0);
    cv::Mat inlierMask;
    const cv::Mat essential = cv::findEssentialMat(nl, nr, cv::Mat::eye(3, 3, CV_64F), cv::RANSAC, 0.999, 1.0 / focal, inlierMask);
    // OpenCV can return no matrix or several stacked 3x3 candidates; both fail the row check. The
    // minimum of 15 is applied again, now to the inliers.
    if(essential.rows != 3 || inlierMask.empty() || cv::countNonZero(inlierMask) < 15) return std::nullopt;
    // The translation stays (the camera centres are kept), so only the three
    // rotation is fitted: Gauss-Newton on the Sampson distances of the inliers
    // under E = [t]x R, starting from the current rotation. A turn about the
    // axis perpendicular to both the baseline and the optical axis moves
    // features along their epipolar lines: the images barely show it, so it
    // stays as the calibration had it and only the turns about the baseline
    // and about the optical axis are fitted.
    std::vector<cv::Point2f> inLeft, inRight;
    for(int i = 0; i < inlierMask.rows; ++i) {
        if(inlierMask.at<unsigned char>(i) == 0) continue;
        inLeft.push_back(nl[i]);
        inRight.push_back(nr[i]);
    }
    const auto current = sr::toMat(calibration.getCameraExtrinsics(left, right));
    cv::Matx33d rotation = cv::Matx33d(current(cv::Rect(0, 0, 3, 3)));
    cv::Vec3d t(current.at<double>(0, 3), current.at<double>(1, 3), current.at<double>(2, 3));
    if(cv::norm(t) == 0.0) return std::nullopt;
    // Unit length lets t serve as a rotation axis below, so that the fitted steps are angles in
    // radians.
    t /= cv::norm(t);
    // Like the Sampson distances above, but signed and in normalised units: an absolute value
    // would break the derivative at zero.
    auto residuals = [&](const cv::Matx33d& r) {
        const cv::Matx33d e = sr::skew(t) * r;
        cv::Mat out(static_cast<int>(inLeft.size()), 1, CV_64F);
        for(std::size_t i = 0; i < inLeft.size(); ++i) {
            const cv::Vec3d x1(inLeft[i].x, inLeft[i].y, 1.0), x2(inRight[i].x, inRight[i].y, 1.0);
            const cv::Vec3d ex1 = e * x1, etx2 = e.t() * x2;
            const double denominator = std::sqrt(ex1[0] * ex1[0] + ex1[1] * ex1[1] + etx2[0] * etx2[0] + etx2[1] * etx2[1]);
            out.at<double>(static_cast<int>(i)) = denominator > 0 ? x2.dot(ex1) / denominator : 0.0;
        }
        return out;
    };
    auto rotate = [](const cv::Matx33d& r, cv::Vec3d step) {
        cv::Matx33d increment;
        cv::Rodrigues(step, increment);
        // The step's direction is the axis and its length the angle. Multiplying from the left
        // turns about axes in the right camera's frame, the frame t is given in.
        return increment * r;
    };
    const cv::Vec3d baselineAxis = t;
    // Removes the part of the z axis that lies along the baseline, leaving the two axes
    // perpendicular. For t = (0.6, 0, 0.8) this leaves (-0.48, 0, 0.36), scaled below to (-0.8, 0,
    // 0.6).
    cv::Vec3d opticalAxis = cv::Vec3d(0, 0, 1) - baselineAxis * baselineAxis[2];
    // A baseline along the optical axis leaves no second axis to turn about.
    if(cv::norm(opticalAxis) < 1e-6) return std::nullopt;
    opticalAxis /= cv::norm(opticalAxis);
    const cv::Vec3d axes[2] = {baselineAxis, opticalAxis};
    for(int iteration = 0; iteration < 20; ++iteration) {
        const cv::Mat r0 = residuals(rotation);
        cv::Mat jacobian(r0.rows, 2, CV_64F);
        constexpr double EPS = 1e-7;
        for(int k = 0; k < 2; ++k) {
            // Forward difference: the change in each residual for a tiny turn about axis k,
            // divided by that angle.
            cv::Mat column = (residuals(rotate(rotation, axes[k] * EPS)) - r0) / EPS;
            column.copyTo(jacobian.col(k));
        }
        // Huber weights: matches more than half a pixel off count less.
        const double knee = 0.5 / focal;
        cv::Mat weights(r0.rows, 1, CV_64F);
        // Residuals up to the knee keep weight 1; one of 2 pixels gets 0.5 / 2 = 0.25.
        for(int i = 0; i < r0.rows; ++i) weights.at<double>(i) = 1.0 / std::max(1.0, std::abs(r0.at<double>(i)) / knee);
        cv::Mat weighted;
        cv::repeat(weights, 1, 2, weighted);
        weighted = weighted.mul(jacobian);
        cv::Mat delta;
        // Solves the weighted 2x2 normal equations for the two angles. Cholesky fails when the
        // matches do not pin down both turns, and the refit is then given up.
        if(!cv::solve(weighted.t() * jacobian, -weighted.t() * r0, delta, cv::DECOMP_CHOLESKY)) return std::nullopt;
        const cv::Vec3d step = axes[0] * delta.at<double>(0) + axes[1] * delta.at<double>(1);
        rotation = rotate(rotation, step);
        // Running out of iterations is not treated as a failure: the last rotation is used.
        if(cv::norm(step) < 1e-10) break;
    }

    std::vector<std::vector<float>> rows(3, std::vector<float>(3));
    for(int i = 0; i < 3; ++i) {
        for(int j = 0; j < 3; ++j) rows[i][j] = static_cast<float>(rotation(i, j));
    }
    // Read again from the calibration because t was scaled to unit length.
    const auto translation = calibration.getCameraTranslationVector(left, right, false);
    // The changes go into a copy, so the caller's calibration stays as it was and can be compared
    // with the result.
    CalibrationHandler updated = calibration;
    updated.updateCameraExtrinsics(left, right, rows, translation);
    return updated;
}

}  // namespace vnt::calibration
