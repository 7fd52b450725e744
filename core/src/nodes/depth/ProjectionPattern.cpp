/*
 * Paints matching grey texture into a rectified stereo pair and derives the guidance that places
 * it. DepthGuidance turns a depth frame into a disparity map, keeping the calibrated focal length
 * and baseline until the cameras or the size change. apply checks the images, lets patternMask
 * pick the pixels, fills a grid of patch values from the caller's generator, then blends one value
 * into both views at matching positions. The input images stay unchanged, as the painting goes
 * into clones.
 */
#include "nodes/depth/ProjectionPattern.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>
#include <opencv2/imgproc.hpp>

#include "nodes/depth/StereoEngine.hpp"

namespace vnt::vpp {

namespace {

// Where the pattern goes: guided, confident and (with injection) textureless pixels.
cv::Mat patternMask(const cv::Mat& left, const cv::Mat& disparity, const cv::Mat& confidence, const VppConfig::InjectionParameters& injection) {
    // Comparisons yield 0 or 255 per pixel, so the masks can be combined with a bitwise and.
    cv::Mat mask = disparity > 0.0f;
    if(!confidence.empty()) mask &= confidence >= injection.confidenceThreshold;
    if(!injection.useInjection) return mask;
    // With a window of 1 each pixel is its own mean, so the deviation is 0 and any positive
    // threshold marks the whole image as textureless.
    const int kernel = std::clamp(injection.kernelSize, 1, 31);
    cv::Mat f, mean, sq;
    left.convertTo(f, CV_32F);
    cv::blur(f, mean, cv::Size(kernel, kernel));
    cv::blur(f.mul(f), sq, cv::Size(kernel, kernel));
    // Mean of squares minus squared mean: a window half 0 and half 32 gives 512 - 16 * 16 = 256, a
    // deviation of 16, and 1.0 to compare with the threshold.
    cv::Mat variance = sq - mean.mul(mean);
    // Rounding can push the difference slightly below 0 in flat areas, where the square root would
    // give NaN.
    cv::max(variance, 0.0, variance);
    cv::Mat deviation;
    cv::sqrt(variance, deviation);
    cv::Mat textureless = deviation / 16.0f < injection.textureThreshold;
    if(injection.useMorphology && injection.morphologyIterations > 0) {
        cv::morphologyEx(textureless, textureless, cv::MORPH_CLOSE, cv::Mat::ones(3, 3, CV_8U), cv::Point(-1, -1), std::min(injection.morphologyIterations, 64));
    }
    // Combined after the closing, so pixels the closing fills in still need guidance and
    // confidence.
    return mask & textureless;
}

}  // namespace

std::pair<cv::Mat, cv::Mat> apply(const cv::Mat& left, const cv::Mat& right, const cv::Mat& disparity, const cv::Mat& confidence, const VppConfig& config,
                                  std::mt19937& rng) {
    if(left.type() != CV_8UC1 || right.type() != CV_8UC1 || left.size() != right.size()) {
        throw std::invalid_argument("The projection pattern needs a grey pair of one size");
    }
    if(disparity.type() != CV_32FC1 || disparity.size() != left.size()) throw std::invalid_argument("The projection pattern needs a float disparity of the pair's size");
    if(!confidence.empty() && (confidence.type() != CV_32FC1 || confidence.size() != left.size())) {
        throw std::invalid_argument("The projection pattern needs a float confidence of the pair's size");
    }
    cv::Mat outLeft = left.clone(), outRight = right.clone();
    const cv::Mat mask = patternMask(left, disparity, confidence, config.injectionParameters);
    const int patch = std::max<int>(1, config.maxPatchSize);
    // Also the offset of the patch centre from its first pixel: 2 for a patch of 5, and 1.5,
    // between two pixels, for a patch of 4.
    const double radius = (patch - 1) / 2.0;
    const double blending = std::clamp(static_cast<double>(config.blending), 0.0, 1.0);
    const double gamma = std::max(0.0f, config.distanceGamma);
    // Rounded up so a partial patch at the right or bottom edge has a value too: 10 columns with a
    // patch of 4 give 3.
    const int cols = (left.cols + patch - 1) / patch, rows = (left.rows + patch - 1) / patch;

    // One value per patch, chosen before painting so both views get the same one.
    std::vector<std::uint8_t> values(static_cast<std::size_t>(cols) * rows);
    std::uniform_int_distribution<int> grey(0, 255);
    constexpr std::array<int, 5> LEVELS{0, 64, 128, 192, 255};
    for(int r = 0; r < rows; ++r) {
        for(int c = 0; c < cols; ++c) {
            std::uint8_t value = static_cast<std::uint8_t>(grey(rng));
            if(config.patchColoringType == VppConfig::PatchColoringType::MAXDIST) {
                int best = -1;
                for(const int level : LEVELS) {
                    int distance = 256;
                    if(c > 0) distance = std::min(distance, std::abs(level - values[static_cast<std::size_t>(r) * cols + c - 1]));
                    if(r > 0) distance = std::min(distance, std::abs(level - values[static_cast<std::size_t>(r - 1) * cols + c]));
                    // Ties go to the random draw's nearest level, so flat regions do not repeat one pair of levels.
                    distance = distance * 256 - std::abs(level - value);
                    if(distance > best) {
                        best = distance;
                        value = static_cast<std::uint8_t>(level);
                    }
                }
            }
            values[static_cast<std::size_t>(r) * cols + c] = value;
        }
    }
    for(int y = 0; y < left.rows; ++y) {
        const auto* m = mask.ptr<std::uint8_t>(y);
        const auto* d = disparity.ptr<float>(y);
        auto* l = outLeft.ptr<std::uint8_t>(y);
        auto* rr = outRight.ptr<std::uint8_t>(y);
        const int pr = y / patch;
        const double dy = y - (pr * patch + radius);
        for(int x = 0; x < left.cols; ++x) {
            if(m[x] == 0) continue;
            const int xr = static_cast<int>(std::lround(x - d[x]));
            // The match falls outside the right view. The left pixel is skipped too, since texture
            // there would have no counterpart.
            if(xr < 0 || xr >= left.cols) continue;
            const int pc = x / patch;
            const double dx = x - (pc * patch + radius);
            // Without uniform patches the value is drawn once per pixel pair, so both views still
            // get the same one.
            const double value = config.uniformPatch ? values[static_cast<std::size_t>(pr) * cols + pc] : grey(rng);
            const double r = std::sqrt(dx * dx + dy * dy);
            // With a patch of 5 and gamma 1, the centre gets the full blending and a pixel 2 away
            // a third of it. From a patch of 6 up the corners lie beyond radius + 1; the inner max
            // then keeps pow from a negative base, which gives NaN for fractional exponents. Gamma
            // 0 makes the weight flat.
            const double weight = blending * std::pow(std::max(0.0, 1.0 - r / (radius + 1.0)), gamma);
            l[x] = cv::saturate_cast<std::uint8_t>((1.0 - weight) * l[x] + weight * value);
            // Blends with the original right pixel, not the painted one: several left pixels can
            // round to the same xr, and the last one then replaces the others instead of adding to
            // them.
            rr[xr] = cv::saturate_cast<std::uint8_t>((1.0 - weight) * right.ptr<std::uint8_t>(y)[xr] + weight * value);
        }
    }
    return {outLeft, outRight};
}

cv::Mat DepthGuidance::operator()(const ImgFrame& left, const ImgFrame& right, const ImgFrame& depth, cv::Size size) {
    const auto ls = static_cast<CameraBoardSocket>(left.getInstanceNum());
    const auto rs = static_cast<CameraBoardSocket>(right.getInstanceNum());
    // The calibration lookup is repeated only when a camera or the size differs from the cached
    // pair. On failure it throws and leaves the old cache entry as it was.
    if(!pair_ || pair_->left != ls || pair_->right != rs || pair_->size != size) {
        const auto pair = stereo::pairFromCalibration(calibration_, ls, rs, size, size);
        if(!pair) throw std::runtime_error(fmt::format("Vpp: depth guidance needs the calibration of {} and {}", toString(ls), toString(rs)));
        pair_ = PairAt{ls, rs, size, pair->left.K(0, 0), cv::norm(pair->T)};
    }
    const auto k = left.getTransformation().getIntrinsicMatrix();
    // A focal length of exactly 1 counts as not set, as in an identity matrix, and the calibrated
    // one is used.
    const double focal = k[0][0] != 1.0f ? k[0][0] : pair_->focal;
    cv::Mat millimetres;
    depth.getFrame(true).convertTo(millimetres, CV_32F);
    // Nearest neighbour keeps measured depths; interpolating would mix foreground with background,
    // or valid depths with the zeros of holes.
    if(millimetres.size() != size) cv::resize(millimetres, millimetres, size, 0, 0, cv::INTER_NEAREST);
    cv::Mat guidance = cv::Mat::zeros(size, CV_32F);
    // The factor 10 turns centimetres into millimetres to match the depth: focal 800 and baseline
    // 7.5 cm give 60000, so a depth of 2000 mm becomes 30 pixels.
    const double fbMm = focal * pair_->baselineCm * 10.0;
    for(int y = 0; y < guidance.rows; ++y) {
        const auto* z = millimetres.ptr<float>(y);
        auto* d = guidance.ptr<float>(y);
        // Missing depth becomes 0, which patternMask treats as no guidance; this also avoids
        // dividing by zero.
        for(int x = 0; x < guidance.cols; ++x) d[x] = z[x] > 0.0f ? static_cast<float>(fbMm / z[x]) : 0.0f;
    }
    return guidance;
}

}  // namespace vnt::vpp
