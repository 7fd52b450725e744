#pragma once

#include <cstdint>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <optional>
#include <span>
#include <utility>

#include "vantrel/messages/image/FrameConversion.hpp"
#include "vantrel/messages/image/FrameGeometry.hpp"

namespace vnt {
class ImgFrame;
}

namespace vnt::utility {

/**
 * Colourises a single-channel depth image into a BGR image for display.
 *
 * The input is a single-channel depth matrix, usually in millimetres:
 * 16-bit unsigned, 32-bit float or 8-bit unsigned (other single-channel depths
 * are read as numbers too). Depths from minDepth to maxDepth are mapped onto
 * colormap indices 0 to 255 (minDepth to 0, maxDepth to 255; depths outside
 * the range take the nearest end). With useLog the mapping is logarithmic:
 * index = 255 * ln(1 + (d - lo) / s) / ln(1 + (hi - lo) / s) with s = lo when
 * lo is positive (so equal depth ratios get equal colour steps) and
 * s = (hi - lo) / 1000 otherwise; without it, linear. When maxDepth is not
 * above minDepth (both 0, for example), lo and hi are instead the 3rd and 95th
 * percentiles (linear interpolation between ranks, as numpy.percentile) of the
 * valid depths; if those coincide, depths at lo map to 0 and all above to 255.
 * Valid depths are finite and positive; every other pixel (0, negative, NaN,
 * infinite) comes out black (0, 0, 0), as does the whole image when no pixel
 * is valid.
 *
 * @param colormap an OpenCV colormap (cv::COLORMAP_AUTUMN .. cv::COLORMAP_DEEPGREEN)
 * @param allocator allocator of the result matrix (OpenCV's default when null)
 * @return a CV_8UC3 matrix of the input's size; empty when the input is empty
 * @throws std::runtime_error for an input with more than one channel or more than two dimensions
 * @throws std::invalid_argument for a colormap value OpenCV does not define
 */
cv::Mat colorizeDepthFrame(const cv::Mat& frame, float minDepth = 300.0f, float maxDepth = 12000.0f,
                           cv::ColormapTypes colormap = cv::COLORMAP_JET, bool useLog = true,
                           cv::MatAllocator* allocator = nullptr);

/**
 * Colourises the pixels of a depth frame (GRAY8, RAW8, YUV400p, RAW10..RAW16
 * or GRAYF16) as above into a packed BGR888i frame of the same size.
 * @throws std::runtime_error for any other frame type or a geometry that does not fit the bytes
 */
PackedFrame colorizeDepthFrame(const FrameGeometry& geometry, std::span<const std::uint8_t> data, float minDepth = 300.0f,
                               float maxDepth = 12000.0f, cv::ColormapTypes colormap = cv::COLORMAP_JET, bool useLog = true);

/**
 * Colorize a single-channel depth frame into a BGR888i ImgFrame, as above. The
 * result carries the metadata of `frame` (timestamps, sequence number, camera
 * settings, transformation) with the new type, size and packed layout.
 * @throws std::runtime_error for a type other than those above or a layout that does not fit the data
 */
ImgFrame colorizeDepthFrame(const ImgFrame& frame, float minDepth = 300.0f, float maxDepth = 12000.0f,
                            cv::ColormapTypes colormap = cv::COLORMAP_JET, bool useLog = true);

/**
 * The given percentiles (0..100) of the valid (finite, positive) values of a
 * single-channel matrix, interpolated linearly between ranks as
 * numpy.percentile does; empty when no value is valid.
 */
std::optional<std::pair<float, float>> validDepthPercentiles(const cv::Mat& depth, double low = 3.0, double high = 95.0);

}  // namespace vnt::utility
