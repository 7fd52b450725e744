/*
 * Cleans 16-bit depth images in which the value 0 marks a pixel without a measurement. Each filter
 * checks the image type first, leaves its input unchanged and returns a new image, so filters can
 * be chained in whatever order the caller picks. The free functions keep nothing between calls.
 * The temporal filter is the exception: it carries its last output and a per-pixel validity
 * history from frame to frame, so one instance must see the frames of one stream in order.
 */
#include "vantrel/nodes/sensors/DepthFilters.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include <fmt/format.h>
#include <opencv2/imgproc.hpp>

namespace vnt::depthfilters {

namespace {

// The filters read and write pixels as std::uint16_t without further checks, so each of them calls
// this before it touches a pixel.
void requireDepth(const cv::Mat& depth, const char* filter) {
    if(depth.type() != CV_16UC1) throw std::invalid_argument(fmt::format("The {} filter takes 16-bit depth images", filter));
}

// Rounds to the nearest integer, halves away from zero, and saturates rather than wraps: 2.5 gives
// 3, 70000 gives 65535 and -3 gives 0.
std::uint16_t clampDepth(float value) {
    return static_cast<std::uint16_t>(std::clamp(std::lround(value), 0L, 65535L));
}

// The recursive smoothing step between a pixel and its already filtered neighbour.
inline void smooth(std::uint16_t& pixel, float& current, float neighbour, bool neighbourValid, float alpha, int delta) {
    // A hole stays a hole here; smoothing never invents depth.
    if(pixel == 0) return;
    // A step of delta or more counts as an edge and is not blended across. With alpha 0.5 and
    // delta 20, a pixel of 1010 beside 1000 becomes 1005, while one of 1030 stays. A delta of 0 or
    // less turns smoothing off.
    if(neighbourValid && std::abs(current - neighbour) < static_cast<float>(delta)) {
        current = alpha * current + (1.0f - alpha) * neighbour;
        pixel = clampDepth(current);
    }
}

// One line of the spatial filter, forward then backward, over `count` pixels `step` apart.
void spatialLine(std::uint16_t* line, int count, std::ptrdiff_t step, float* scratch, float alpha, int delta) {
    // The scratch copy keeps the unrounded values for both passes, so the rounding done for the
    // stored pixels does not feed into the next step. It must have room for `count` floats.
    for(int i = 0; i < count; ++i) scratch[i] = line[i * step];
    for(int i = 1; i < count; ++i) {
        smooth(line[i * step], scratch[i], scratch[i - 1], line[(i - 1) * step] != 0, alpha, delta);
    }
    // The backward pass starts from the forward results, which balances the forward pass's pull
    // towards the start of the line.
    for(int i = count - 2; i >= 0; --i) {
        smooth(line[i * step], scratch[i], scratch[i + 1], line[(i + 1) * step] != 0, alpha, delta);
    }
}

// Decides whether a missing pixel may show its previous value. Bit 0 of `history` is the newest
// earlier frame and the current one is not in it yet. A history of binary 101 has two valid frames
// in the last three, so VALID_2_IN_LAST_3 holds.
bool persists(Persistency mode, std::uint8_t history) {
    const auto validIn = [history](int last) { return std::popcount(static_cast<unsigned>(history & ((1u << last) - 1u))); };
    switch(mode) {
        case Persistency::OFF:
            return false;
        case Persistency::VALID_8_OUT_OF_8:
            return history == 0xFF;
        case Persistency::VALID_2_IN_LAST_3:
            return validIn(3) >= 2;
        case Persistency::VALID_2_IN_LAST_4:
            return validIn(4) >= 2;
        case Persistency::VALID_2_OUT_OF_8:
            return validIn(8) >= 2;
        case Persistency::VALID_1_IN_LAST_2:
            return validIn(2) >= 1;
        case Persistency::VALID_1_IN_LAST_5:
            return validIn(5) >= 1;
        case Persistency::VALID_1_IN_LAST_8:
            return validIn(8) >= 1;
        case Persistency::INDEFINITELY:
            return true;
    }
    // Reached just by a value outside the enumeration, which then behaves like OFF.
    return false;
}

}  // namespace

// Zeros take part as ordinary values, so a hole may be filled, or a lone pixel erased, by its
// surroundings.
cv::Mat median(const cv::Mat& depth, int kernel) {
    requireDepth(depth, "median");
    if(kernel != 3 && kernel != 5 && kernel != 7) {
        throw std::invalid_argument(fmt::format("The median filter takes a 3, 5 or 7 pixel kernel, not {}", kernel));
    }
    cv::Mat out;
    // OpenCV's medianBlur takes 16-bit images for kernels of 3 and 5 only; 7 is computed by hand
    // below.
    if(kernel <= 5) {
        cv::medianBlur(depth, out, kernel);
        return out;
    }
    const int r = kernel / 2;
    cv::Mat padded;
    // Padding by r puts the window of pixel (x, y) at (x, y) to (x + 6, y + 6) of the padded
    // image, so the loops need no bounds checks.
    cv::copyMakeBorder(depth, padded, r, r, r, r, cv::BORDER_REPLICATE);
    out.create(depth.size(), CV_16UC1);
    std::array<std::uint16_t, 49> window{};
    for(int y = 0; y < depth.rows; ++y) {
        auto* dst = out.ptr<std::uint16_t>(y);
        for(int x = 0; x < depth.cols; ++x) {
            int n = 0;
            for(int dy = 0; dy < kernel; ++dy) {
                const auto* src = padded.ptr<std::uint16_t>(y + dy) + x;
                for(int dx = 0; dx < kernel; ++dx) window[n++] = src[dx];
            }
            // A partial sort is enough: of 49 values, the one at index 24 is the median.
            std::nth_element(window.begin(), window.begin() + n / 2, window.begin() + n);
            dst[x] = window[n / 2];
        }
    }
    return out;
}

// Flood-fills each connected region of valid pixels and zeroes those of at most `speckleRange`
// pixels; a range of 0 removes nothing.
cv::Mat speckle(const cv::Mat& depth, std::uint32_t speckleRange, std::uint32_t differenceThreshold) {
    requireDepth(depth, "speckle");
    cv::Mat out = depth.clone();
    const int w = depth.cols, h = depth.rows;
    std::vector<std::uint8_t> seen(static_cast<std::size_t>(w) * h, 0);
    std::vector<int> blob, stack;
    for(int start = 0; start < w * h; ++start) {
        const auto value = out.at<std::uint16_t>(start / w, start % w);
        if(seen[start] || value == 0) continue;
        blob.clear();
        stack.assign(1, start);
        // Marked when pushed, not when popped, so no pixel enters the stack twice and the blob's
        // size is exact.
        seen[start] = 1;
        while(!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            blob.push_back(p);
            const int px = p % w, py = p / w;
            const auto v = out.at<std::uint16_t>(py, px);
            const int neighbours[4][2] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
            for(const auto& [nx, ny] : neighbours) {
                if(nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                const int q = ny * w + nx;
                const auto u = out.at<std::uint16_t>(ny, nx);
                // Compares direct neighbours, not the blob's first pixel, so a gentle slope holds
                // together: with a threshold of 2, the run 1000, 1002, 1004 is one blob.
                if(seen[q] || u == 0 || static_cast<std::uint32_t>(std::abs(int(u) - int(v))) > differenceThreshold) continue;
                seen[q] = 1;
                stack.push_back(q);
            }
        }
        if(blob.size() <= speckleRange) {
            for(const int p : blob) out.at<std::uint16_t>(p / w, p % w) = 0;
        }
    }
    return out;
}

// Runs rows, then columns, in place on the copy, so every iteration works on the result of the one
// before. An iteration count below 1 still runs once.
cv::Mat spatial(const cv::Mat& depth, const SpatialParams& params) {
    requireDepth(depth, "spatial");
    cv::Mat out = depth.clone();
    const float alpha = std::clamp(params.alpha, 0.0f, 1.0f);
    // Sized for the longer side, since rows and columns share it.
    std::vector<float> scratch(static_cast<std::size_t>(std::max(out.cols, out.rows)));
    for(int iteration = 0; iteration < std::max(params.numIterations, 1); ++iteration) {
        for(int y = 0; y < out.rows; ++y) {
            auto* row = out.ptr<std::uint16_t>(y);
            if(params.holeFillingRadius > 0) {
                int lastValid = -1;
                for(int x = 0; x < out.cols; ++x) {
                    if(row[x] != 0) {
                        // Filled pixels do not move lastValid, so the radius counts from a pixel
                        // that was valid when the pass began: with radius 2, the row 500 0 0 0
                        // becomes 500 500 500 0. The next iteration sees the filled pixels as
                        // valid and can reach further.
                        lastValid = x;
                    } else if(lastValid >= 0 && x - lastValid <= params.holeFillingRadius) {
                        row[x] = row[lastValid];
                    }
                }
            }
            spatialLine(row, out.cols, 1, scratch.data(), alpha, params.delta);
        }
        // The row distance in 16-bit elements rather than bytes, because spatialLine steps a
        // std::uint16_t pointer.
        const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(out.step1());
        for(int x = 0; x < out.cols; ++x) spatialLine(out.ptr<std::uint16_t>(0) + x, out.rows, stride, scratch.data(), alpha, params.delta);
    }
    return out;
}

// Blends each pixel with the previous output, or bridges a hole with it for as long as the
// persistency mode allows.
cv::Mat TemporalFilter::apply(const cv::Mat& depth, const TemporalParams& params) {
    requireDepth(depth, "temporal");
    // The first frame, a new size and a reset all start with empty state, so that frame passes
    // through unblended.
    if(previous.size() != depth.size()) {
        previous = cv::Mat::zeros(depth.size(), CV_16UC1);
        history = cv::Mat::zeros(depth.size(), CV_8UC1);
    }
    const float alpha = std::clamp(params.alpha, 0.0f, 1.0f);
    cv::Mat out(depth.size(), CV_16UC1);
    for(int y = 0; y < depth.rows; ++y) {
        const auto* cur = depth.ptr<std::uint16_t>(y);
        auto* prev = previous.ptr<std::uint16_t>(y);
        auto* hist = history.ptr<std::uint8_t>(y);
        auto* dst = out.ptr<std::uint16_t>(y);
        for(int x = 0; x < depth.cols; ++x) {
            if(cur[x] != 0) {
                const bool close = prev[x] != 0 && std::abs(int(cur[x]) - int(prev[x])) < params.delta;
                // With alpha 0.4, a current 1000 and a previous 1010 give 1006. A change of delta
                // or more is taken over at once, so moving edges leave no trail.
                dst[x] = close ? clampDepth(alpha * cur[x] + (1.0f - alpha) * prev[x]) : cur[x];
            } else {
                dst[x] = prev[x] != 0 && persists(params.persistency, hist[x]) ? prev[x] : 0;
            }
            // Records whether the input was valid, not the output, so a held value cannot prolong
            // itself. It must follow the persists() call. Under VALID_1_IN_LAST_2, a pixel
            // measured once is held for two missing frames and dropped at the third.
            hist[x] = static_cast<std::uint8_t>((hist[x] << 1) | (cur[x] != 0 ? 1 : 0));
            prev[x] = dst[x];
        }
    }
    return out;
}

void TemporalFilter::reset() {
    // Released images have size 0x0, which makes apply() allocate fresh state for the next
    // non-empty frame.
    previous.release();
    history.release();
}

cv::Mat decimate(const cv::Mat& depth, int factor, DecimationMode mode) {
    requireDepth(depth, "decimation");
    if(factor < 1) throw std::invalid_argument(fmt::format("The decimation factor must be at least 1, not {}", factor));
    // Integer division drops the remainder at the right and bottom edges: 641 columns at factor 2
    // give 320.
    const int w = depth.cols / factor, h = depth.rows / factor;
    cv::Mat out(h, w, CV_16UC1);
    std::vector<std::uint16_t> valid;
    for(int y = 0; y < h; ++y) {
        for(int x = 0; x < w; ++x) {
            if(mode == DecimationMode::PIXEL_SKIPPING) {
                // Takes the block's top-left pixel as it is, even when it is a hole.
                out.at<std::uint16_t>(y, x) = depth.at<std::uint16_t>(y * factor, x * factor);
                continue;
            }
            valid.clear();
            for(int dy = 0; dy < factor; ++dy) {
                for(int dx = 0; dx < factor; ++dx) {
                    const auto v = depth.at<std::uint16_t>(y * factor + dy, x * factor + dx);
                    // Holes are left out so they do not drag the result towards 0; a block of
                    // nothing but holes stays 0.
                    if(v != 0) valid.push_back(v);
                }
            }
            std::uint16_t value = 0;
            if(!valid.empty() && mode == DecimationMode::NON_ZERO_MEDIAN) {
                std::nth_element(valid.begin(), valid.begin() + valid.size() / 2, valid.end());
                // For an even count this is the upper of the two middle values: 10, 20, 30, 40
                // gives 30.
                value = valid[valid.size() / 2];
            } else if(!valid.empty()) {
                double sum = 0;
                for(auto v : valid) sum += v;
                value = clampDepth(static_cast<float>(sum / valid.size()));
            }
            out.at<std::uint16_t>(y, x) = value;
        }
    }
    return out;
}

// Scales amplitude to a 0 to 1 confidence and drops the depth below `threshold`; a pixel exactly
// at it is kept.
ConfidenceResult confidence(const cv::Mat& depth, const cv::Mat& amplitude, float threshold) {
    requireDepth(depth, "confidence");
    if(amplitude.type() != CV_8UC1 && amplitude.type() != CV_16UC1) {
        throw std::invalid_argument("The confidence filter takes 8- or 16-bit amplitude images");
    }
    if(amplitude.size() != depth.size()) {
        throw std::invalid_argument(fmt::format("The confidence filter needs depth and amplitude of one size, got {}x{} and {}x{}", depth.cols,
                                                depth.rows, amplitude.cols, amplitude.rows));
    }
    const float full = amplitude.type() == CV_8UC1 ? 255.0f : 65535.0f;
    ConfidenceResult result{cv::Mat(depth.size(), CV_16UC1), cv::Mat(depth.size(), CV_16UC1)};
    for(int y = 0; y < depth.rows; ++y) {
        const auto* d = depth.ptr<std::uint16_t>(y);
        auto* outDepth = result.filteredDepth.ptr<std::uint16_t>(y);
        auto* outConfidence = result.confidence.ptr<std::uint16_t>(y);
        for(int x = 0; x < depth.cols; ++x) {
            const float a = amplitude.type() == CV_8UC1 ? amplitude.ptr<std::uint8_t>(y)[x] : amplitude.ptr<std::uint16_t>(y)[x];
            const float c = a / full;
            // Written for dropped pixels too, on the full 16-bit scale whatever the amplitude
            // type: an 8-bit 128 becomes 32896.
            outConfidence[x] = clampDepth(c * 65535.0f);
            outDepth[x] = c >= threshold ? d[x] : 0;
        }
    }
    return result;
}

}  // namespace vnt::depthfilters
