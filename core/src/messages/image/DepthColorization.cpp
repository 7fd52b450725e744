/*
 * Turns single-channel depth images into 8-bit BGR pictures through an OpenCV colormap. Both
 * colorizeDepthFrame forms check the input, allocate the output and hand it to colorizeInto, which
 * settles the depth range, builds a 256-colour palette and paints the rows in parallel. When the
 * given range does not ascend, validDepthPercentiles derives one from the image itself. Zero means
 * "no depth" throughout, as do negative and non-finite values once the image is float: such pixels
 * stay out of the percentiles and come out black.
 */
#include "vantrel/messages/image/DepthColorization.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace vnt::utility {

namespace {

// Maps a depth onto a colormap index 0..255 for a fixed range.
class DepthScale {
   public:
    DepthScale(double lo, double hi, bool useLog) : lo_(lo), useLog_(useLog) {
        // The negated test also catches NaN. A flat or reversed range is widened to the next
        // double above lo, which keeps span_ above zero for the divisions in index().
        if(!(hi > lo)) hi = std::nextafter(lo, std::numeric_limits<double>::infinity());
        span_ = hi - lo;
        // With lo above zero the logarithm works on depth / lo, because 1 + (depth - lo) / lo
        // equals that ratio. A lower bound of zero or less has no usable ratio, so a thousandth of
        // the span takes its place.
        scale_ = lo > 0 ? lo : span_ / 1000.0;
        logSpan_ = std::log1p(span_ / scale_);
    }

    std::uint8_t index(double depth) const {
        // Depths at or below the lower bound share index 0, and so does NaN, since the comparison
        // is negated.
        if(!(depth > lo_)) return 0;
        // For 500..8000 a depth of 2000 gives log(4) / log(16) = 0.5 on the log scale, near index
        // 128, but 1500 / 7500 = 0.2 and index 51 on the linear one.
        const double t = useLog_ ? std::log1p((depth - lo_) / scale_) / logSpan_ : (depth - lo_) / span_;
        // The clamp comes before the cast, because a depth beyond the range would otherwise wrap
        // around in eight bits.
        return t >= 1.0 ? 255 : static_cast<std::uint8_t>(std::lround(t * 255.0));
    }

   private:
    double lo_;
    double span_;
    double scale_;
    double logSpan_;
    bool useLog_;
};

double interpolate(double below, double above, double fraction) {
    return below + (above - below) * fraction;
}

// Counts how often each value occurs and finds ranks by walking the counts, so nothing is sorted.
// The matrix must be 8U or 16U, as whatever is not 8U is read as 16-bit.
std::optional<std::pair<float, float>> percentilesOfIntegers(const cv::Mat& depth, double low, double high) {
    const int levels = depth.depth() == CV_8U ? 256 : 65536;
    std::vector<std::uint64_t> counts(static_cast<std::size_t>(levels), 0);
    for(int r = 0; r < depth.rows; ++r) {
        if(depth.depth() == CV_8U) {
            const auto* p = depth.ptr<std::uint8_t>(r);
            for(int x = 0; x < depth.cols; ++x) ++counts[p[x]];
        } else {
            const auto* p = depth.ptr<std::uint16_t>(r);
            for(int x = 0; x < depth.cols; ++x) ++counts[p[x]];
        }
    }
    counts[0] = 0;  // zero is "no depth"
    std::uint64_t valid = 0;
    for(const auto c : counts) valid += c;
    if(valid == 0) return std::nullopt;

    // Value at rank k (0-based) of the sorted valid values.
    auto valueAtRank = [&counts](std::uint64_t k) {
        std::uint64_t seen = 0;
        for(std::size_t v = 1; v < counts.size(); ++v) {
            seen += counts[v];
            // With three pixels of value 10 and one of 20, ranks 0 to 2 give 10 and rank 3 gives
            // 20.
            if(seen > k) return static_cast<double>(v);
        }
        return static_cast<double>(counts.size() - 1);
    };
    auto percentile = [&](double p) {
        // The rank may be fractional: among the five values 100, 200, 300, 400 and 500, p = 10
        // gives rank 0.4 and hence 140. The percentage has to lie in 0..100.
        const double pos = p / 100.0 * static_cast<double>(valid - 1);
        const auto below = static_cast<std::uint64_t>(std::floor(pos));
        // At p = 100, or with a single valid pixel, there is no next rank, so the last one is used
        // twice.
        const std::uint64_t above = std::min(below + 1, valid - 1);
        return interpolate(valueAtRank(below), valueAtRank(above), pos - static_cast<double>(below));
    };
    return std::make_pair(static_cast<float>(percentile(low)), static_cast<float>(percentile(high)));
}

// Gathers the valid values and partitions them around the wanted rank, which costs less than a
// full sort. Percentages follow the same interpolation rule as in percentilesOfIntegers.
std::optional<std::pair<float, float>> percentilesOfFloats(const cv::Mat& depth, double low, double high) {
    std::vector<float> values;
    values.reserve(depth.total());
    for(int r = 0; r < depth.rows; ++r) {
        const auto* p = depth.ptr<float>(r);
        for(int x = 0; x < depth.cols; ++x) {
            // NaN has to stay out, since it has no place in the ordering that nth_element relies
            // on.
            if(std::isfinite(p[x]) && p[x] > 0.0f) values.push_back(p[x]);
        }
    }
    if(values.empty()) return std::nullopt;
    const std::size_t n = values.size();
    auto percentile = [&](double p) {
        const double pos = p / 100.0 * static_cast<double>(n - 1);
        const auto below = static_cast<std::size_t>(std::floor(pos));
        // This reorders values, which does not disturb the second percentile call: nth_element
        // accepts its input in whatever order it finds it.
        std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(below), values.end());
        const double lower = values[below];
        // The next rank is the smallest value after the partition point.
        const double upper = below + 1 < n ? *std::min_element(values.begin() + static_cast<std::ptrdiff_t>(below) + 1, values.end()) : lower;
        return interpolate(lower, upper, pos - static_cast<double>(below));
    };
    const double lo = percentile(low);
    const double hi = percentile(high);
    return std::make_pair(static_cast<float>(lo), static_cast<float>(hi));
}

// Depth as a matrix that the colouring loops read: 8U and 16U stay as they
// are (they go through a lookup table), everything else becomes 32F.
cv::Mat readableDepth(const cv::Mat& frame) {
    if(frame.dims > 2) {
        throw std::runtime_error("colorizeDepthFrame: expected a two-dimensional depth image, got " + std::to_string(frame.dims)
                                 + " dimensions");
    }
    if(frame.channels() != 1) {
        throw std::runtime_error("colorizeDepthFrame: expected a single-channel depth image, got " + std::to_string(frame.channels())
                                 + " channels");
    }
    // The returned header shares the frame's pixels, so these three depths cost no copy.
    if(frame.depth() == CV_8U || frame.depth() == CV_16U || frame.depth() == CV_32F) return frame;
    cv::Mat f;
    frame.convertTo(f, CV_32F);
    return f;
}

// Writes into out in place, so out must already be a CV_8UC3 matrix of the frame's size.
void colorizeInto(const cv::Mat& frame, float minDepth, float maxDepth, cv::ColormapTypes colormap, bool useLog, cv::Mat& out) {
    if(static_cast<int>(colormap) < cv::COLORMAP_AUTUMN || static_cast<int>(colormap) > cv::COLORMAP_DEEPGREEN) {
        throw std::invalid_argument("colorizeDepthFrame: unknown colormap " + std::to_string(static_cast<int>(colormap)));
    }
    const cv::Mat depth = readableDepth(frame);

    double lo = minDepth;
    double hi = maxDepth;
    // Equal bounds such as 0 and 0, reversed bounds and NaN all select the automatic range.
    if(!(maxDepth > minDepth)) {
        const auto range = validDepthPercentiles(depth);
        if(!range) {
            out.setTo(cv::Scalar::all(0));
            return;
        }
        lo = range->first;
        hi = range->second;
    }
    const DepthScale scale(lo, hi, useLog);

    // Colouring a ramp of 0..255 once yields the palette, and each pixel then needs just a lookup.
    cv::Mat ramp(1, 256, CV_8UC1);
    for(int i = 0; i < 256; ++i) ramp.at<std::uint8_t>(0, i) = static_cast<std::uint8_t>(i);
    cv::Mat colors;
    cv::applyColorMap(ramp, colors, colormap);
    const auto* palette = colors.ptr<cv::Vec3b>(0);

    if(depth.depth() == CV_8U || depth.depth() == CV_16U) {
        // Every possible value coloured once; 0 (no depth) stays black.
        const int levels = depth.depth() == CV_8U ? 256 : 65536;
        std::vector<cv::Vec3b> lut(static_cast<std::size_t>(levels));
        lut[0] = cv::Vec3b(0, 0, 0);
        for(int v = 1; v < levels; ++v) lut[static_cast<std::size_t>(v)] = palette[scale.index(v)];
        // The rows are split among threads without a lock: the table and the depth are read, and a
        // thread writes its own output rows.
        cv::parallel_for_(cv::Range(0, depth.rows), [&](const cv::Range& rows) {
            for(int r = rows.start; r < rows.end; ++r) {
                auto* dst = out.ptr<cv::Vec3b>(r);
                if(depth.depth() == CV_8U) {
                    const auto* src = depth.ptr<std::uint8_t>(r);
                    for(int x = 0; x < depth.cols; ++x) dst[x] = lut[src[x]];
                } else {
                    const auto* src = depth.ptr<std::uint16_t>(r);
                    for(int x = 0; x < depth.cols; ++x) dst[x] = lut[src[x]];
                }
            }
        });
        return;
    }
    cv::parallel_for_(cv::Range(0, depth.rows), [&](const cv::Range& rows) {
        for(int r = rows.start; r < rows.end; ++r) {
            auto* dst = out.ptr<cv::Vec3b>(r);
            const auto* src = depth.ptr<float>(r);
            for(int x = 0; x < depth.cols; ++x) {
                const float d = src[x];
                // Missing depth needs its own branch, because index 0 would give it the palette's
                // first colour, the same as the nearest depths.
                dst[x] = std::isfinite(d) && d > 0.0f ? palette[scale.index(d)] : cv::Vec3b(0, 0, 0);
            }
        }
    });
}

}  // namespace

// Returns no value for an empty image or one without a valid pixel; colorizeInto then paints
// black.
std::optional<std::pair<float, float>> validDepthPercentiles(const cv::Mat& depth, double low, double high) {
    if(depth.empty()) return std::nullopt;
    const cv::Mat readable = readableDepth(depth);
    if(readable.depth() == CV_8U || readable.depth() == CV_16U) return percentilesOfIntegers(readable, low, high);
    return percentilesOfFloats(readable, low, high);
}

cv::Mat colorizeDepthFrame(const cv::Mat& frame, float minDepth, float maxDepth, cv::ColormapTypes colormap, bool useLog,
                           cv::MatAllocator* allocator) {
    if(frame.empty()) return {};
    readableDepth(frame);  // refuse a bad input before allocating
    cv::Mat out;
    // The allocator must be set before create, which is the call that obtains the memory.
    if(allocator != nullptr) out.allocator = allocator;
    out.create(frame.rows, frame.cols, CV_8UC3);
    colorizeInto(frame, minDepth, maxDepth, colormap, useLog, out);
    return out;
}

PackedFrame colorizeDepthFrame(const FrameGeometry& geometry, std::span<const std::uint8_t> data, float minDepth, float maxDepth,
                               cv::ColormapTypes colormap, bool useLog) {
    switch(geometry.type) {
        case FrameType::GRAY8:
        case FrameType::RAW8:
        case FrameType::YUV400p:
        case FrameType::RAW10:
        case FrameType::RAW12:
        case FrameType::RAW14:
        case FrameType::RAW16:
        case FrameType::GRAYF16:
            break;
        default:
            throw std::runtime_error("colorizeDepthFrame: ImgFrame type " + describeFrameType(geometry.type)
                                     + " is not a single-channel depth type");
    }
    const cv::Mat depth = getFrameView(geometry, data);
    PackedFrame result;
    // An empty depth view yields a 0 x 0 BGR888i frame, even if the geometry names other sizes.
    const std::uint32_t w = depth.empty() ? 0 : geometry.width;
    const std::uint32_t h = depth.empty() ? 0 : geometry.height;
    result.geometry = packedFrameGeometry(FrameType::BGR888i, w, h);
    result.data.resize(packedFrameSize(FrameType::BGR888i, w, h));
    if(depth.empty()) return result;
    // This header lies over result.data, so colouring fills the returned bytes directly. It relies
    // on the packed geometry having no row padding.
    cv::Mat out(static_cast<int>(h), static_cast<int>(w), CV_8UC3, result.data.data());
    colorizeInto(depth, minDepth, maxDepth, colormap, useLog, out);
    return result;
}

}  // namespace vnt::utility
