#pragma once

#include <cstddef>
#include <cstdint>
#include <opencv2/core.hpp>
#include <span>
#include <vector>

#include "vantrel/messages/image/FrameGeometry.hpp"
#include "vantrel/messages/image/FrameType.hpp"

namespace vnt {

/**
 * Pixel access and colour conversion on raw frame bytes plus a declared
 * geometry. Every function checks the geometry against the bytes first
 * (checkFrameLayout) and throws std::runtime_error naming the type for a
 * geometry that does not fit, an unknown type, or a type without a readable
 * layout; nothing is read or written outside the given span. A frame of zero
 * width or height yields an empty matrix. The functions keep no state and may
 * run concurrently on different frames.
 *
 * Colour conventions (see FrameGeometry.hpp for the memory layouts): YUV is
 * ITU-R BT.601 video range, decoded and encoded with OpenCV's NV12, I420 and
 * YUY2 conversions where OpenCV has one and with the same matrix otherwise
 * (4:4:4, planar 4:2:2, and writing YUYV). Written 4:2:0 chroma is OpenCV's
 * BGR-to-I420 chroma; written 4:2:2 chroma is the average of each pixel pair.
 * Half floats are IEEE binary16.
 */

/**
 * Shape of the matrix that getFrameView gives for a layout.
 *
 * | Types                                          | sizes        | element  |
 * |------------------------------------------------|--------------|----------|
 * | BGR888i, RGB888i, YUV444i                      | H x W        | CV_8UC3  |
 * | YUV422i                                        | H x W        | CV_8UC2  |
 * | GRAY8, RAW8, YUV400p                           | H x W        | CV_8UC1  |
 * | RAW10, RAW12, RAW14, RAW16                     | H x W        | CV_16UC1 |
 * | GRAYF16                                        | H x W        | CV_16FC1 |
 * | RGBF16F16F16i, BGRF16F16F16i                   | H x W        | CV_16FC3 |
 * | BGR888p, RGB888p, YUV444p                      | 3 x H x W    | CV_8UC1  |
 * | RGBF16F16F16p, BGRF16F16F16p                   | 3 x H x W    | CV_16FC1 |
 * | NV12, NV21, YUV420p (planes stacked as OpenCV expects them) | H*3/2 x W | CV_8UC1 |
 * | YUV422p (Y, then U and V stacked)              | H*2 x W      | CV_8UC1  |
 *
 * When the frame's stride and plane offsets can be described by such a matrix
 * (`zeroCopy`), `offset` and `steps` address the frame's own bytes. Otherwise
 * (planes apart by uneven gaps, padded rows of YUV420p/YUV422p) they describe
 * the packed copy that getFrameView makes instead.
 */
struct FrameViewShape {
    int cvType = 0;
    std::vector<int> sizes;          ///< 2 or 3 dimensions, outermost first
    std::vector<std::size_t> steps;  ///< bytes per step of every dimension but the last
    std::size_t offset = 0;          ///< byte offset of the first element in the data
    bool zeroCopy = true;
};

/// The getFrame shape of a checked, non-empty layout.
FrameViewShape describeFrameView(const FrameLayout& layout);

/**
 * The frame's pixels as a matrix shaped by describeFrameView. Normally the
 * matrix refers to `data` without copying (so it is valid only while `data`
 * stays alive and unchanged; writing it writes the frame's bytes); for layouts
 * that need it, it owns a packed copy. Empty for a frame of zero area.
 */
cv::Mat getFrameView(const FrameGeometry& geometry, std::span<const std::uint8_t> data);

/**
 * Element type of the matrix that convertToCvFrame returns for a type:
 * CV_8UC3 (BGR) for every 8-bit colour and YUV type, CV_8UC1 for GRAY8, RAW8
 * and YUV400p, CV_16UC1 for RAW10..RAW16 (values as stored, not rescaled),
 * CV_32FC3 (BGR) for the four half-float colour types and CV_32FC1 for
 * GRAYF16. Throws std::runtime_error for a type without a readable layout.
 */
int cvFrameType(FrameType type);

/**
 * Converts the frame into the matrix that OpenCV code expects (see
 * cvFrameType), H x W. The result matrix is allocated once through `allocator`
 * (OpenCV's default allocator when null) and written in place, so an allocator
 * that hands out NumPy memory yields the final array without a second copy.
 */
cv::Mat convertToCvFrame(const FrameGeometry& geometry, std::span<const std::uint8_t> data,
                         cv::MatAllocator* allocator = nullptr);

/// Pixel bytes with the geometry that describes them.
struct PackedFrame {
    FrameGeometry geometry;
    std::vector<std::uint8_t> data;
};

/**
 * Converts an image into a packed frame of `type` with the image's width and
 * height (stride and plane offsets set explicitly). Accepted images, all two
 * dimensional:
 * - 8-bit colour and YUV types, GRAY8, RAW8, YUV400p: 8-bit unsigned with 3
 *   channels (BGR), 1 channel (grey) or 4 channels (BGRA, alpha dropped);
 *   grey types turn colour into grey with OpenCV's BGR-to-grey weights.
 * - RAW10..RAW16: 16-bit unsigned single channel, stored as is (a value above
 *   the type's largest, e.g. 1023 for RAW10, is refused), or any 8-bit image
 *   as above, made grey and shifted left to the type's bit depth.
 * - half-float types: 1, 3 or 4 channels of any numeric depth; the values are
 *   kept as numbers and rounded to the nearest half float (grey images are
 *   repeated into three channels for the colour types and colour images made
 *   grey for GRAYF16).
 * An empty image gives a frame of zero width and height and no bytes.
 * Throws std::runtime_error for an unsupported type or an image it cannot take,
 * and for an odd width or height where the type subsamples chroma.
 */
PackedFrame convertFromCvFrame(const cv::Mat& image, FrameType type);

/// As convertFromCvFrame, but writes into existing bytes laid out as `target`, whose width and height must match the image.
void convertFromCvFrameInto(const cv::Mat& image, const FrameGeometry& target, std::span<std::uint8_t> data);

/// The bytes of a matrix, element after element in row-major order, without its row padding.
std::vector<std::uint8_t> copyMatBytes(const cv::Mat& matrix);

}  // namespace vnt
