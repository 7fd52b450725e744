/*
 * Computes metric depth from two grey camera views. Calibration links and intrinsics become a
 * PairCalibration, and from that come the rectification maps, focal length and baseline. matchPair
 * yields a float disparity in pixels plus a cost per pixel, PostProcessor filters that disparity
 * in place, and the last functions convert it to metres, encode it or project it into another
 * camera. Zero means "no value" in both disparity and depth, and each stage relies on that.
 * PostProcessor alone carries state from frame to frame, for its temporal filter.
 */
#include "nodes/depth/StereoEngine.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>
#include <opencv2/calib3d.hpp>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

namespace vnt::stereo {

using PostProcessing = StereoDepthConfig::PostProcessing;

// Finds each reachable camera's pose in root coordinates, p_root = rotation * p + position, with
// positions in centimetres. A link can be followed in either direction. Cameras with no chain of
// links to root are left out of the result, and an unknown root gives an empty map.
std::map<CameraBoardSocket, CameraPose> cameraPoses(const EepromData& calibration, CameraBoardSocket root, bool useSpecTranslation) {
    std::map<CameraBoardSocket, CameraPose> poses;
    if(calibration.cameraData.count(root) == 0) return poses;
    poses[root] = CameraPose{};
    // Repeats until a pass adds nothing, because a link may be met before either of its ends has a
    // pose. With root C and links A to B and B to C, the first pass visits A in vain and then
    // places B; the second places A. Poses are added and not replaced, so the loop ends.
    for(bool grew = true; grew;) {
        grew = false;
        for(const auto& [from, info] : calibration.cameraData) {
            const auto to = info.extrinsics.toCameraSocket;
            // Skips links that name no target, point to themselves or lead to another device.
            if(to == CameraBoardSocket::AUTO || to == from || !info.extrinsics.toDeviceId.empty()) continue;
            const auto r = info.extrinsics.getRotationMatrix();
            const auto t = info.extrinsics.getTranslationVector(useSpecTranslation, LengthUnit::CENTIMETER);
            const cv::Matx33d rot(r[0][0], r[0][1], r[0][2], r[1][0], r[1][1], r[1][2], r[2][0], r[2][1], r[2][2]);
            const cv::Vec3d tv(t[0], t[1], t[2]);
            const bool haveFrom = poses.count(from) != 0;
            const bool haveTo = poses.count(to) != 0;
            // A link whose two ends both have poses changes nothing, so where links form a loop
            // the first path found decides.
            if(haveTo && !haveFrom) {
                // p_to = R p_from + t: the pose of `from` is pose(to) composed with [R | t].
                const CameraPose pt = poses[to];
                poses[from] = CameraPose{pt.rotation * rot, pt.position + pt.rotation * tv};
                grew = true;
            } else if(haveFrom && !haveTo) {
                const CameraPose pf = poses[from];
                // The link runs the wrong way here, so it is inverted: the transpose undoes the
                // rotation, and the inverse of [R | t] is [R^T | -R^T t].
                const cv::Matx33d back = rot.t();
                poses[to] = CameraPose{pf.rotation * back, pf.position + pf.rotation * (-(back * tv))};
                grew = true;
            }
        }
    }
    return poses;
}

// Scales the calibrated matrix to a frame of the given size, each axis by its own ratio. This
// holds for a resized full view, not for a crop. Calibrated at 1280x800 and asked for 640x400, a
// focal length of 800 becomes 400 and a centre of 640 becomes 320. An unknown camera, a matrix
// that is too small or a zero calibration size gives nullopt.
std::optional<CameraModelAt> intrinsicsAt(const EepromData& calibration, CameraBoardSocket socket, cv::Size size) {
    const auto camera = calibration.cameraData.find(socket);
    if(camera == calibration.cameraData.end()) return std::nullopt;
    const auto& info = camera->second;
    if(info.intrinsicMatrix.size() < 3 || info.intrinsicMatrix[0].size() < 3 || info.width == 0 || info.height == 0) return std::nullopt;
    const double sx = static_cast<double>(size.width) / info.width;
    const double sy = static_cast<double>(size.height) / info.height;
    const auto& k = info.intrinsicMatrix;
    CameraModelAt model;
    model.K = cv::Matx33d(k[0][0] * sx, k[0][1] * sx, k[0][2] * sx, 0.0, k[1][1] * sy, k[1][2] * sy, 0.0, 0.0, 1.0);
    model.distortion.assign(info.distortionCoeff.begin(), info.distortionCoeff.end());
    // calib3d takes 4, 5, 8, 12 or 14 coefficients.
    const std::size_t n = model.distortion.size();
    // Rounds the count up to the next accepted length. Six coefficients become eight with two
    // zeros added, none become four zeros, and a list longer than 14 is cut.
    const std::size_t fit = n <= 4 ? 4 : n <= 5 ? 5
                                     : n <= 8   ? 8
                                     : n <= 12  ? 12
                                                : 14;
    model.distortion.resize(fit, 0.0);
    model.size = size;
    return model;
}

// Needs intrinsics for both cameras and a chain of links joining them, otherwise it returns
// nullopt. Using the left camera as root gives the right pose directly in left coordinates.
std::optional<PairCalibration> pairFromCalibration(const EepromData& calibration, CameraBoardSocket left, CameraBoardSocket right, cv::Size leftSize,
                                                   cv::Size rightSize, bool useSpecTranslation) {
    auto l = intrinsicsAt(calibration, left, leftSize);
    auto r = intrinsicsAt(calibration, right, rightSize);
    if(!l || !r) return std::nullopt;
    const auto poses = cameraPoses(calibration, left, useSpecTranslation);
    const auto rp = poses.find(right);
    if(rp == poses.end()) return std::nullopt;
    PairCalibration pair{*l, *r};
    // Right camera pose in left coordinates: p_left = Rr p_right + c, so p_right = Rr^T (p_left - c).
    pair.R = rp->second.rotation.t();
    // With parallel cameras and the right one 7.5 cm along +x, T is (-7.5, 0, 0). This is the
    // left-to-right form that stereoRectify expects, and it stays in centimetres.
    pair.T = -(pair.R * rp->second.position);
    return pair;
}

// Builds the lookup maps that undistort both views and turn them so that matching points share a
// row, which the horizontal disparity search depends on.
Rectifier makeRectifier(const PairCalibration& pair, cv::Size size, double alpha) {
    Rectifier rect;
    rect.size = size;
    // Both views are brought to one size first: intrinsics scale with the frame.
    const auto scaled = [&](const CameraModelAt& m) {
        const double sx = static_cast<double>(size.width) / m.size.width;
        const double sy = static_cast<double>(size.height) / m.size.height;
        return cv::Matx33d(m.K(0, 0) * sx, m.K(0, 1) * sx, m.K(0, 2) * sx, 0, m.K(1, 1) * sy, m.K(1, 2) * sy, 0, 0, 1);
    };
    // Only the matrices are scaled. Distortion coefficients act on normalised coordinates, so they
    // hold at either size.
    const cv::Matx33d K1 = scaled(pair.left);
    const cv::Matx33d K2 = scaled(pair.right);
    cv::Mat R1, R2, P1, P2, Q;
    // CALIB_ZERO_DISPARITY gives both views the same principal point, so a point at infinity has
    // disparity 0. Depth as focal * baseline / disparity is valid only under that condition.
    cv::stereoRectify(K1, pair.left.distortion, K2, pair.right.distortion, size, pair.R, pair.T, R1, R2, P1, P2, Q, cv::CALIB_ZERO_DISPARITY, alpha, size);
    cv::initUndistortRectifyMap(K1, pair.left.distortion, R1, P1, size, CV_32FC1, rect.leftMapX, rect.leftMapY);
    cv::initUndistortRectifyMap(K2, pair.right.distortion, R2, P2, size, CV_32FC1, rect.rightMapX, rect.rightMapY);
    rect.R1 = cv::Matx33d(R1);
    rect.R2 = cv::Matx33d(R2);
    // Takes the left 3x3 part of P1, which describes the rectified left view. Depth computed from
    // rectified disparity must use this focal length, not the calibrated one.
    rect.rectifiedK = cv::Matx33d(P1.at<double>(0, 0), 0, P1.at<double>(0, 2), 0, P1.at<double>(1, 1), P1.at<double>(1, 2), 0, 0, 1);
    // The length of T drops its sign and direction, so the baseline is positive whichever side the
    // right camera is on.
    rect.baselineCm = cv::norm(pair.T);
    return rect;
}

// Without rectification the maps stay empty and the left matrix is used as it is, so size has to
// match the size the left model was made for.
Rectifier pairRectifier(const PairCalibration& pair, cv::Size size, bool rectify, double alpha) {
    if(rectify) return makeRectifier(pair, size, alpha);
    Rectifier rect;
    rect.size = size;
    rect.rectifiedK = pair.left.K;
    rect.baselineCm = cv::norm(pair.T);
    return rect;
}

// A negative fill repeats the edge pixels where the map points outside the source; otherwise those
// areas get the fill value, capped at 255.
cv::Mat remapGrey(const cv::Mat& grey, const cv::Mat& mapX, const cv::Mat& mapY, int fill) {
    cv::Mat out;
    if(fill < 0) {
        cv::remap(grey, out, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    } else {
        cv::remap(grey, out, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(std::min(fill, 255)));
    }
    return out;
}

namespace {

// Per-pixel work of a frame's tail, row by row on the calling thread. It runs
// beside the matcher of the next frame, and OpenCV has one parallel region per
// process: a loop that took it while the matcher was between two of its
// regions would leave the matcher's next one to a single thread.
template <class Body>
void eachRow(int rows, const Body& body) {
    for(int y = 0; y < rows; ++y) body(y);
}

// Reduces the census kernel to an odd square block. textureCost has tables for 5 and 7 only, so a
// new size here needs a table there too.
int blockSizeFor(const StereoDepthConfig::CensusTransform& census) {
    switch(census.kernelSize) {
        case StereoDepthConfig::CensusTransform::KernelSize::KERNEL_7x7:
        case StereoDepthConfig::CensusTransform::KernelSize::KERNEL_7x9: return 7;
        default: return 5;
    }
}

// Returns signed 16-bit disparities in 1/16 pixel. Pixels without a match hold (minDisparity - 1)
// * 16, the mark that matchPair tests for.
cv::Mat sgbm(const cv::Mat& left, const cv::Mat& right, int minDisparity, int numDisparities, int blockSize) {
    // The two smoothness penalties grow with block area: 200 and 800 for a block of 5, 392 and
    // 1568 for 7. The second must stay larger than the first, so that a jump costs more than a
    // slope of one disparity. Speckle filtering is off here, as it is a post-processing step.
    auto matcher = cv::StereoSGBM::create(minDisparity, numDisparities, blockSize, 8 * blockSize * blockSize, 32 * blockSize * blockSize, -1, 31, 5, 0,
                                          0, cv::StereoSGBM::MODE_SGBM_3WAY);
    cv::Mat disparity16;
    matcher->compute(left, right, disparity16);
    return disparity16;
}

// The texture term of the matching cost, round(255 * exp(-sd / 4)) for the
// standard deviation sd of the n pixels of a block, depends only on the
// integer n * S - M * M (S the sum of squares, M the sum): sd = sqrt(that) / n.
// It falls with that value, so 256 bounds hold it: bounds[t] is the largest
// value whose term is at least t.
class TextureCost {
   public:
    explicit TextureCost(int n) {
        // For n = 25 and a deviation of 4, v is (25 * 4)^2 = 10000 and the term is 255 * exp(-1),
        // rounded to 94. A flat block has v = 0 and gets the full 255.
        const auto term = [n](std::int64_t v) { return std::lround(255.0 * std::exp(-std::sqrt(static_cast<double>(v)) / n / 4.0)); };
        // An upper limit for n * S with 8-bit pixels. For n = 49 it is 156125025, so the bounds
        // fit in 32 bits.
        const std::int64_t largest = static_cast<std::int64_t>(n) * n * 255 * 255;
        bounds[0] = std::numeric_limits<std::int32_t>::max();
        for(int t = 1; t <= 255; ++t) {
            std::int64_t lo = 0, hi = largest;  // term(lo) >= t; the answer lies in [lo, hi]
            while(lo < hi) {
                // Rounds up so that the range still shrinks when hi is lo + 1; rounding down would
                // set lo to itself forever.
                const std::int64_t mid = (lo + hi + 1) / 2;
                if(term(mid) >= t)
                    lo = mid;
                else
                    hi = mid - 1;
            }
            bounds[t] = static_cast<std::int32_t>(lo);
        }
        bounds[256] = -1;
    }

    // Finds the largest t whose bound still covers v in eight comparisons, with no root or
    // exponential per pixel. For n = 25 and v = 10000, step 128 is refused, 64 taken, 32 refused,
    // 16, 8, 4 and 2 taken and 1 refused, which gives 94. It needs v >= 0 and bounds that never
    // rise with t.
    int operator()(std::int32_t v) const {
        int t = 0;
        for(int step = 128; step > 0; step /= 2) t += v <= bounds[t + step] ? step : 0;
        return t;
    }

   private:
    std::array<std::int32_t, 257> bounds{};
};

// The tables are built once, on first use. matchPair fetches its reference before starting the
// parallel loop, so the workers only read them.
const TextureCost& textureCost(int block) {
    static const TextureCost five(25), seven(49);
    return block == 7 ? seven : five;
}

}  // namespace

// Runs the matcher, then judges each pixel by left-right agreement and local texture. A rejected
// pixel has disparity 0. The cost goes from 0 (good) to 255 and stays at 255 for pixels dropped
// before it is computed.
Matched matchPair(const cv::Mat& left, const cv::Mat& right, const StereoDepthConfig& config) {
    const auto& control = config.algorithmControl;
    // Extended mode overrides the configured width. The matcher needs a multiple of 16, which 64,
    // 96 and 192 all are.
    const int width = control.enableExtended ? 192 : (config.costMatching.disparityWidth == StereoDepthConfig::CostMatching::DisparityWidth::DISPARITY_64 ? 64 : 96);
    // A negative shift counts as 0, since results at or below zero could not be told apart from
    // "no value".
    const int minDisparity = std::max(0, control.disparityShift);
    const int block = blockSizeFor(config.censusTransform);
    // OpenCV's matcher fails inside its parallel loop on a view no wider than
    // the search reaches, and its clean-up then throws while unwinding: a
    // crash, not an error. Refuse such a pair here, where every caller passes.
    const std::int64_t reach = static_cast<std::int64_t>(minDisparity) + width;
    // With a shift of 10 and a width of 96 the reach is 106, so the views need at least 107
    // columns. The sum is taken in 64 bits so that a huge shift cannot overflow and slip past this
    // test.
    if(left.cols <= reach || left.size() != right.size() || left.type() != CV_8UC1 || right.type() != CV_8UC1) {
        throw std::runtime_error(fmt::format(
            "stereo matching of a {}x{} left and a {}x{} right grey view needs two views of one size wider than {} "
            "pixels (the search of {} disparities from a shift of {})",
            left.cols, left.rows, right.cols, right.rows, reach, width, minDisparity));
    }
    const cv::Mat leftDisp16 = sgbm(left, right, minDisparity, width, block);

    // Every pixel is written below: no fill.
    Matched result;
    result.disparity.create(left.size(), CV_32F);
    result.cost.create(left.size(), CV_8U);
    // The right view's own disparities: matching the mirrored pair, read mirrored back by index.
    cv::Mat mirrored;
    if(control.enableLeftRightCheck) {
        cv::Mat lf, rf;
        cv::flip(left, lf, 1);
        cv::flip(right, rf, 1);
        // The matcher looks for a left pixel's partner further left in the right view. Seen from
        // the right view the partner lies further right, so flipping both views and swapping their
        // roles restores the expected direction. This check doubles the matching work.
        mirrored = sgbm(rf, lf, minDisparity, width, block);
    }
    // In 1/16 pixel: disparities at or below the invalid marks are invalid (the left one also at 0); left-right differences above check16 fail.
    const int invalid16 = std::max(0, (minDisparity - 1) * 16);
    // With a shift of 0 the right mark is -16 while the left one is raised to 0. With a shift of
    // 10 both are 144.
    const int invalidRight16 = (minDisparity - 1) * 16;
    // The threshold is in tenths of a pixel and never counts as less than one pixel: 25 gives 2.5
    // pixels, or 40 sixteenths, while 5 is raised to 16 sixteenths.
    const double checkPx = std::max(1.0, control.leftRightCheckThreshold / 10.0);
    const double check16 = checkPx * 16.0;
    const int threshold = config.costMatching.confidenceThreshold;
    const TextureCost& texture = textureCost(block);
    const int n = block * block;
    const int radius = block / 2;
    const int cols = left.cols;
    const int rows = left.rows;
    const auto matchRows = [&](const cv::Range& range) {
        // Texture: low local contrast makes matches uncertain. Exact block sums of the left view (edges reflected as OpenCV's default border).
        std::vector<std::int32_t> sums(static_cast<std::size_t>(cols + 2 * radius)), squares(sums.size());
        for(int y = range.start; y < range.end; ++y) {
            // These pointers skip the left margin, so image column x is stored at sums[x +
            // radius], and the block centred on x covers sums[x] to sums[x + block - 1].
            std::int32_t* const columnSums = sums.data() + radius;
            std::int32_t* const columnSquares = squares.data() + radius;
            std::fill_n(columnSums, cols, 0);
            std::fill_n(columnSquares, cols, 0);
            // Column sums are rebuilt for each row instead of slid down from the row above. No row
            // depends on another, so a band can start anywhere.
            for(int i = 0; i < block; ++i) {
                const auto* pixels = left.ptr<std::uint8_t>(cv::borderInterpolate(y + i - radius, rows, cv::BORDER_REFLECT_101));
                for(int x = 0; x < cols; ++x) {
                    const std::int32_t p = pixels[x];
                    columnSums[x] += p;
                    columnSquares[x] += p * p;
                }
            }
            // Fills the margins by copying finished column sums, which equals summing the
            // reflected pixels. With radius 2, columns -2 and -1 take the sums of columns 2 and 1.
            for(int i = 0; i < radius; ++i) {
                const int before = cv::borderInterpolate(i - radius, cols, cv::BORDER_REFLECT_101);
                const int after = cv::borderInterpolate(cols + i, cols, cv::BORDER_REFLECT_101);
                sums[i] = sums[before + radius];
                squares[i] = squares[before + radius];
                sums[cols + radius + i] = sums[after + radius];
                squares[cols + radius + i] = squares[after + radius];
            }
            const auto* d = leftDisp16.ptr<std::int16_t>(y);
            const auto* dMirrored = mirrored.empty() ? nullptr : mirrored.ptr<std::int16_t>(y);
            auto* out = result.disparity.ptr<float>(y);
            auto* cost = result.cost.ptr<std::uint8_t>(y);
            for(int x = 0; x < cols; ++x) {
                // The rejected state is written first, so each early continue below leaves a
                // complete result.
                out[x] = 0.0f;
                cost[x] = 255;
                if(d[x] <= invalid16) continue;
                int c = 0;
                if(dMirrored != nullptr) {
                    // The right view's pixel this one matches, rounded half away from zero.
                    const int x16 = 16 * x - d[x];
                    // At -8 or less the match would round to column -1 or beyond, outside the
                    // right view. Otherwise, with x = 10 and d = 37, x16 is 123 and xr is (123 +
                    // 8) >> 4 = 8. As d is positive here, xr cannot pass the last column either.
                    if(x16 <= -8) continue;
                    const int xr = (x16 + 8) >> 4;
                    const int dr = dMirrored[cols - 1 - xr];
                    if(dr < 0 || dr <= invalidRight16) continue;
                    const int diff16 = std::abs(d[x] - dr);
                    if(diff16 > check16) continue;
                    c += 4 * diff16;  // 64 per pixel of disagreement
                }
                std::int32_t s = 0, q = 0;
                for(int i = 0; i < block; ++i) {
                    s += sums[x + i];
                    q += squares[x + i];
                }
                // n * q - s * s is n squared times the block's variance, so it is never negative.
                // Both products stay within 156125025 for 49 pixels, so 32 bits are enough.
                c += texture(n * q - s * s);
                // Half a pixel of disagreement adds 4 * 8 = 32; with a texture term of 94 the cost
                // is 126. It is stored before the threshold test, so a pixel rejected there keeps
                // its real cost beside a disparity of 0.
                cost[x] = static_cast<std::uint8_t>(std::min(255, c));
                if(cost[x] > threshold) continue;
                out[x] = static_cast<float>(d[x]) / 16.0f;
            }
        }
    };
    // Bands of eight rows: the scratch rows are allocated once per band.
    cv::parallel_for_(cv::Range(0, rows), matchRows, std::max(1.0, rows / 8.0));
    return result;
}

// Sizes other than 3, 5 and 7 leave the image as it is. OpenCV's medianBlur handles float images
// only up to 5, so 7 is done by hand. Zeros take part in the median: a lone hole gets filled and a
// lone value among holes is removed.
void medianFilter(cv::Mat& disparity, int kernel) {
    if(kernel != 3 && kernel != 5 && kernel != 7) return;
    if(kernel <= 5) {
        cv::Mat out;
        cv::medianBlur(disparity, out, kernel);
        disparity = out;
        return;
    }
    const int r = kernel / 2;
    cv::Mat padded;
    cv::copyMakeBorder(disparity, padded, r, r, r, r, cv::BORDER_REPLICATE);
    cv::Mat out(disparity.size(), CV_32F);
    cv::parallel_for_(cv::Range(0, disparity.rows), [&](const cv::Range& rows) {
        std::array<float, 49> window{};
        for(int y = rows.start; y < rows.end; ++y) {
            for(int x = 0; x < disparity.cols; ++x) {
                int n = 0;
                for(int dy = 0; dy < kernel; ++dy) {
                    // The padding shifts the image by r, so a window that starts at padded (y, x)
                    // is centred on image pixel (y, x).
                    const float* row = padded.ptr<float>(y + dy) + x;
                    for(int dx = 0; dx < kernel; ++dx) window[n++] = row[dx];
                }
                std::nth_element(window.begin(), window.begin() + n / 2, window.begin() + n);
                out.at<float>(y, x) = window[n / 2];
            }
        }
    });
    disparity = out;
}

namespace {

// Shrinks the image by a factor of 1 to 4 and drops leftover rows and columns: 1281 columns at
// factor 4 give 320. Disparity values are not divided, so they still count pixels of the full-size
// view and need its focal length for depth.
void decimate(cv::Mat& disparity, const PostProcessing::DecimationFilter& filter) {
    const int factor = static_cast<int>(std::clamp<std::uint32_t>(filter.decimationFactor, 1, 4));
    if(factor == 1) return;
    cv::Mat out(disparity.rows / factor, disparity.cols / factor, CV_32F, cv::Scalar(0));
    using Mode = PostProcessing::DecimationFilter::DecimationMode;
    std::vector<float> values;
    for(int y = 0; y < out.rows; ++y) {
        for(int x = 0; x < out.cols; ++x) {
            if(filter.decimationMode == Mode::PIXEL_SKIPPING) {
                out.at<float>(y, x) = disparity.at<float>(y * factor, x * factor);
                continue;
            }
            values.clear();
            for(int dy = 0; dy < factor; ++dy)
                for(int dx = 0; dx < factor; ++dx) {
                    const float v = disparity.at<float>(y * factor + dy, x * factor + dx);
                    if(v > 0) values.push_back(v);
                }
            // A block without a valid value stays 0. Holes are left out of the mean and median, as
            // they would pull the result towards zero.
            if(values.empty()) continue;
            if(filter.decimationMode == Mode::NON_ZERO_MEAN) {
                double sum = 0;
                for(float v : values) sum += v;
                out.at<float>(y, x) = static_cast<float>(sum / values.size());
            } else {
                // For an even count this takes the upper of the two middle values, so the result
                // is a disparity that was really measured, not an average across an edge.
                std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
                out.at<float>(y, x) = values[values.size() / 2];
            }
        }
    }
    disparity = out;
}

void speckle(cv::Mat& disparity, const filters::params::SpeckleFilter& filter) {
    if(!filter.enable) return;
    // filterSpeckles works on 16-bit disparities; 1/16 pixel keeps the precision.
    cv::Mat d16;
    disparity.convertTo(d16, CV_16S, 16.0);
    // Connected regions of at most speckleRange pixels become 0. The cap keeps the unsigned
    // setting within int, and the difference is scaled by 16 to match the converted image.
    cv::filterSpeckles(d16, 0, static_cast<int>(std::min<std::uint32_t>(filter.speckleRange, 1u << 20)),
                       static_cast<double>(filter.differenceThreshold) * 16.0);
    cv::Mat back;
    d16.convertTo(back, CV_32F, 1.0 / 16.0);
    disparity = back;
}

// One recursive edge-preserving pass along a line of `n` values with stride `step`.
void spatialLine(float* v, int n, int step, float alpha, float delta, int holeRadius) {
    // The last measured value after smoothing. Filled holes do not update it, and gap counts the
    // hole pixels passed since then.
    float previous = 0.0f;
    int gap = 0;
    for(int i = 0; i < n; ++i) {
        float& cur = v[i * step];
        if(cur <= 0.0f) {
            // Small holes take the last valid value.
            if(previous > 0.0f && ++gap <= holeRadius) cur = previous;
            continue;
        }
        gap = 0;
        // With alpha 0.5, a 10 after a 12 becomes 11. A jump larger than delta is left alone and
        // the recursion restarts from the new value, which keeps depth edges sharp.
        if(previous > 0.0f && std::abs(cur - previous) <= delta) cur = alpha * cur + (1.0f - alpha) * previous;
        previous = cur;
    }
}

void spatial(cv::Mat& disparity, const filters::params::SpatialFilter& filter, float levels) {
    if(!filter.enable) return;
    const float alpha = std::clamp(filter.alpha, 0.0f, 1.0f);
    // The setting counts subpixel steps while the image holds pixels, hence the division: 8 at 8
    // levels is one pixel. Zero or less selects 3 pixels at any level count.
    const float delta = (filter.delta > 0 ? filter.delta : 3.0f * levels) / levels;
    const int radius = filter.holeFillingRadius;
    // Rows and columns are reached through one pointer with a stride of w, which is wrong if rows
    // have padding between them.
    CV_Assert(disparity.isContinuous());
    auto* data = disparity.ptr<float>();
    const int w = disparity.cols;
    const int h = disparity.rows;
    for(int it = 0; it < std::max(1, filter.numIterations); ++it) {
        for(int y = 0; y < h; ++y) {
            // Each line runs forward and then backward, so smoothing has no preferred side. Holes
            // also fill from both ends: with radius 2, a hole of 5 has one pixel left after the
            // first two passes.
            spatialLine(data + static_cast<std::ptrdiff_t>(y) * w, w, 1, alpha, delta, radius);
            spatialLine(data + static_cast<std::ptrdiff_t>(y) * w + (w - 1), w, -1, alpha, delta, radius);
        }
        for(int x = 0; x < w; ++x) {
            // Radius 0 turns hole filling off, so vertical passes smooth only.
            spatialLine(data + x, h, w, alpha, delta, 0);
            spatialLine(data + static_cast<std::ptrdiff_t>(h - 1) * w + x, h, -w, alpha, delta, 0);
        }
    }
}

// Whether an invalid pixel may keep its previous value, from its validity history (bit 0: last frame).
bool persists(filters::params::TemporalFilter::PersistencyMode mode, std::uint8_t history) {
    using PM = filters::params::TemporalFilter::PersistencyMode;
    // Counts valid frames among the latest ones. A history of binary 101 has two in the last
    // three, enough for VALID_2_IN_LAST_3.
    const auto count = [&](int frames) {
        int n = 0;
        for(int i = 0; i < frames; ++i) n += (history >> i) & 1;
        return n;
    };
    switch(mode) {
        case PM::VALID_8_OUT_OF_8: return count(8) == 8;
        case PM::VALID_2_IN_LAST_3: return count(3) >= 2;
        case PM::VALID_2_IN_LAST_4: return count(4) >= 2;
        case PM::VALID_2_OUT_OF_8: return count(8) >= 2;
        case PM::VALID_1_IN_LAST_2: return count(2) >= 1;
        case PM::VALID_1_IN_LAST_5: return count(5) >= 1;
        case PM::VALID_1_IN_LAST_8: return count(8) >= 1;
        case PM::PERSISTENCY_INDEFINITELY: return true;
        default: return false;
    }
}

// Blends each pixel with its own filtered past and can hold a lost value for some frames. The
// first frame, or a change of size, only seeds the state and passes through unchanged.
void temporal(cv::Mat& disparity, cv::Mat& previous, cv::Mat& history, const filters::params::TemporalFilter& filter, float levels) {
    if(!filter.enable) return;
    if(previous.size() != disparity.size()) {
        previous = disparity.clone();
        history = cv::Mat(disparity.size(), CV_8U, cv::Scalar(0));
        for(int y = 0; y < disparity.rows; ++y)
            for(int x = 0; x < disparity.cols; ++x) history.at<std::uint8_t>(y, x) = disparity.at<float>(y, x) > 0 ? 1 : 0;
        return;
    }
    const float alpha = std::clamp(filter.alpha, 0.0f, 1.0f);
    const float delta = (filter.delta > 0 ? filter.delta : 3.0f * levels) / levels;
    for(int y = 0; y < disparity.rows; ++y) {
        auto* cur = disparity.ptr<float>(y);
        auto* prev = previous.ptr<float>(y);
        auto* hist = history.ptr<std::uint8_t>(y);
        for(int x = 0; x < disparity.cols; ++x) {
            const bool valid = cur[x] > 0.0f;
            if(valid && prev[x] > 0.0f && std::abs(cur[x] - prev[x]) <= delta) cur[x] = alpha * cur[x] + (1.0f - alpha) * prev[x];
            // With VALID_2_IN_LAST_3 and two valid frames behind it, a lost pixel is held twice,
            // as the history goes 011, then 110, and is dropped on the third loss at 100.
            if(!valid && prev[x] > 0.0f && persists(filter.persistencyMode, hist[x])) cur[x] = prev[x];
            // Records whether the pixel was measured, not whether it was held. Otherwise a held
            // value would count as valid and keep itself alive.
            hist[x] = static_cast<std::uint8_t>((hist[x] << 1) | (valid ? 1 : 0));
            // A pixel that was not held stores 0 here, so a later frame cannot bring its old value
            // back.
            prev[x] = cur[x];
        }
    }
}

void brightness(cv::Mat& disparity, const cv::Mat& leftGrey, const PostProcessing::BrightnessFilter& filter) {
    if(leftGrey.size() != disparity.size()) return;
    if(filter.minBrightness <= 0 && filter.maxBrightness > 255) return;
    for(int y = 0; y < disparity.rows; ++y) {
        auto* d = disparity.ptr<float>(y);
        const auto* g = leftGrey.ptr<std::uint8_t>(y);
        for(int x = 0; x < disparity.cols; ++x) {
            // Both limits are exclusive: with 10 and 240, grey levels 11 to 239 keep their
            // disparity.
            if(g[x] <= filter.minBrightness || g[x] >= filter.maxBrightness) d[x] = 0.0f;
        }
    }
}

}  // namespace

// An empty previous image no longer matches the frame size, so the next temporal pass seeds itself
// again.
void PostProcessor::reset() {
    previous.release();
    validHistory.release();
}

// Brightness runs first, while the disparity still has the size of the grey view; after decimation
// the sizes would differ and the filter would do nothing. The rest follow the configured order,
// and those after decimation work on the smaller image.
void PostProcessor::apply(cv::Mat& disparity, const cv::Mat& leftGrey, const StereoDepthConfig& config) {
    const auto& post = config.postProcessing;
    // Subpixel steps per pixel, 8 for 3 fractional bits. encodeDisparity clamps the bits in the
    // same way, so the filter deltas and the encoded values share one step size.
    const float levels = config.algorithmControl.enableSubpixel ? static_cast<float>(1 << std::clamp(config.algorithmControl.subpixelFractionalBits, 0, 8)) : 1.0f;
    brightness(disparity, leftGrey, post.brightnessFilter);
    for(const auto filter : post.filteringOrder) {
        switch(filter) {
            case PostProcessing::Filter::MEDIAN: medianFilter(disparity, static_cast<int>(post.median)); break;
            case PostProcessing::Filter::DECIMATION: decimate(disparity, post.decimationFilter); break;
            case PostProcessing::Filter::SPECKLE: speckle(disparity, post.speckleFilter); break;
            case PostProcessing::Filter::SPATIAL: spatial(disparity, post.spatialFilter, levels); break;
            case PostProcessing::Filter::TEMPORAL: temporal(disparity, previous, validHistory, post.temporalFilter, levels); break;
            default: break;
        }
    }
}

// With a focal length of 800 pixels and a baseline of 7.5 cm, fb is 60, so a disparity of 30 is 2
// m. The focal length must belong to the image width in which the disparities were measured.
cv::Mat disparityToMetres(const cv::Mat& disparity, double focalPx, double baselineCm) {
    cv::Mat metres(disparity.size(), CV_32F, cv::Scalar(0));
    const double fb = focalPx * baselineCm / 100.0;
    eachRow(disparity.rows, [&](int y) {
        const auto* d = disparity.ptr<float>(y);
        auto* m = metres.ptr<float>(y);
        for(int x = 0; x < disparity.cols; ++x) m[x] = d[x] > 0.0f ? static_cast<float>(fb / d[x]) : 0.0f;
    });
    return metres;
}

// The scale is units per metre: at 1000, 2 m is stored as 2000. Depths too large for 16 bits stick
// at 65535 instead of wrapping round to a near value, and 0 stays 0.
cv::Mat encodeDepth(const cv::Mat& metres, LengthUnit unit, float customMultiplier) {
    const double scale = unit == LengthUnit::CUSTOM ? static_cast<double>(customMultiplier) : lengthUnitScale(unit);
    cv::Mat out(metres.size(), CV_16U);
    eachRow(metres.rows, [&](int y) {
        const auto* m = metres.ptr<float>(y);
        auto* o = out.ptr<std::uint16_t>(y);
        for(int x = 0; x < metres.cols; ++x) {
            const double v = m[x] > 0.0f ? std::round(m[x] * scale) : 0.0;
            o[x] = static_cast<std::uint16_t>(std::clamp(v, 0.0, 65535.0));
        }
    });
    return out;
}

// unitScale brings metres into the unit of the limits. Values equal to a limit are kept; those
// outside become "no value" instead of being clamped to the limit.
void limitDepthRange(cv::Mat& metres, double unitScale, double minRange, double maxRange) {
    eachRow(metres.rows, [&](int y) {
        auto* m = metres.ptr<float>(y);
        for(int x = 0; x < metres.cols; ++x) {
            if(m[x] <= 0.0f) continue;
            const double v = m[x] * unitScale;
            if(v < minRange || v > maxRange) m[x] = 0.0f;
        }
    });
}

// With subpixel on and 3 bits, 5.25 is stored as 42 in 16 bits; without it, as 5 in 8 bits. Larger
// values saturate. The subpixel flag tells the reader which form the image has.
EncodedDisparity encodeDisparity(const cv::Mat& disparity, const StereoDepthConfig::AlgorithmControl& control) {
    EncodedDisparity encoded;
    encoded.subpixel = control.enableSubpixel;
    if(control.enableSubpixel) {
        disparity.convertTo(encoded.image, CV_16U, static_cast<double>(1 << std::clamp(control.subpixelFractionalBits, 0, 8)));
    } else {
        disparity.convertTo(encoded.image, CV_8U);
    }
    return encoded;
}

// Projects each source pixel into the target camera and keeps the nearest depth where several
// land. R and tCm take source coordinates to target coordinates; the translation is in centimetres
// and is converted to match the depths.
cv::Mat reprojectDepth(const cv::Mat& metres, const cv::Matx33d& fromK, const cv::Matx33d& toK, cv::Size toSize, const cv::Matx33d& R, const cv::Vec3d& tCm) {
    cv::Mat out(toSize, CV_32F, cv::Scalar(0));
    const cv::Vec3d t = tCm / 100.0;
    const double fx = fromK(0, 0), fy = fromK(1, 1), cx = fromK(0, 2), cy = fromK(1, 2);
    for(int y = 0; y < metres.rows; ++y) {
        const auto* m = metres.ptr<float>(y);
        for(int x = 0; x < metres.cols; ++x) {
            // Written as a negation so that NaN is skipped along with zero and negative depths.
            if(!(m[x] > 0.0f)) continue;
            const double z = m[x];
            const cv::Vec3d p((x - cx) / fx * z, (y - cy) / fy * z, z);
            const cv::Vec3d q = R * p + t;
            // Points at or behind the target camera have no projection, and dividing by a depth
            // near zero would blow up.
            if(q[2] <= 1e-6) continue;
            const double u = toK(0, 0) * q[0] / q[2] + toK(0, 2);
            const double v = toK(1, 1) * q[1] / q[2] + toK(1, 2);
            // The source pixel's footprint in the target: where the target samples more finely it covers several pixels.
            const double halfW = 0.5 * toK(0, 0) / fx * z / q[2];
            const double halfH = 0.5 * toK(1, 1) / fy * z / q[2];
            int x0 = static_cast<int>(std::lround(u)), x1 = x0, y0 = static_cast<int>(std::lround(v)), y1 = y0;
            // Footprints narrower than 1.5 target pixels use just the nearest one. With u = 10.3
            // and halfW = 1, the range is ceil(9.3) = 10 to floor(11.3) = 11.
            if(halfW >= 0.75) {
                x0 = static_cast<int>(std::ceil(u - halfW));
                x1 = static_cast<int>(std::floor(u + halfW));
            }
            if(halfH >= 0.75) {
                y0 = static_cast<int>(std::ceil(v - halfH));
                y1 = static_cast<int>(std::floor(v + halfH));
            }
            // Clipping can leave a start beyond its end. The loops then do not run, which is how
            // points outside the target are dropped.
            x0 = std::max(x0, 0);
            y0 = std::max(y0, 0);
            x1 = std::min(x1, toSize.width - 1);
            y1 = std::min(y1, toSize.height - 1);
            const auto depth = static_cast<float>(q[2]);
            for(int vi = y0; vi <= y1; ++vi) {
                auto* row = out.ptr<float>(vi);
                for(int ui = x0; ui <= x1; ++ui) {
                    if(row[ui] == 0.0f || depth < row[ui]) row[ui] = depth;
                }
            }
        }
    }
    // Source pixels land sparsely where the target samples more finely: close one-pixel gaps.
    cv::Mat closed = out.clone();
    // Reads from out and writes to closed, so a filled pixel cannot feed its neighbour and spread
    // into larger holes. The outermost rows and columns are not filled.
    for(int y = 1; y + 1 < out.rows; ++y) {
        for(int x = 1; x + 1 < out.cols; ++x) {
            if(out.at<float>(y, x) != 0.0f) continue;
            const float l = out.at<float>(y, x - 1), r = out.at<float>(y, x + 1);
            const float u = out.at<float>(y - 1, x), d = out.at<float>(y + 1, x);
            // Fills only when both neighbours agree within 5 percent: 2.00 and 2.08 give 2.04,
            // while 2.0 and 2.2 leave the hole, as they may be two different surfaces. The
            // vertical pair is tried when the horizontal one fails.
            if(l > 0 && r > 0 && std::abs(l - r) < 0.05f * l)
                closed.at<float>(y, x) = 0.5f * (l + r);
            else if(u > 0 && d > 0 && std::abs(u - d) < 0.05f * u)
                closed.at<float>(y, x) = 0.5f * (u + d);
        }
    }
    return closed;
}

}  // namespace vnt::stereo
