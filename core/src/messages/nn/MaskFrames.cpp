/*
 * Converts segmentation masks between image frames, OpenCV matrices and a tightly packed array
 * with one byte per pixel and no gaps between rows. Input is checked for pixel type and layout
 * before it is copied, and stored masks are checked for matching size before use. The parameter
 * named what opens each error message, so callers can say which mask failed.
 */
#include "messages/nn/MaskFrames.hpp"

#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "vantrel/core/CheckedArithmetic.hpp"
#include "vantrel/messages/image/FrameGeometry.hpp"

namespace vnt::detail {

MaskPixels maskPixelsFromFrame(const ImgFrame& frame, const char* what) {
    // Layout and bytes read together: another thread may change the frame meanwhile.
    const auto [frameGeometry, memory] = frame.pixelSnapshot();
    if(frameGeometry.type != FrameType::GRAY8 && frameGeometry.type != FrameType::RAW8) {
        throw std::invalid_argument(fmt::format("{} frame must be of type GRAY8 or RAW8, not {}", what, describeFrameType(frameGeometry.type)));
    }
    FrameGeometry geometry;
    geometry.type = frameGeometry.type;
    geometry.width = frameGeometry.width;
    geometry.height = frameGeometry.height;
    geometry.stride = frameGeometry.stride;
    const std::span<const std::uint8_t> bytes = memory->getData();
    FrameLayout layout;
    try {
        // Confirms that the layout fits the bytes held; the row copies below rely on it.
        layout = checkFrameLayout(geometry, bytes.size());
    } catch(const std::exception& e) {
        // Layout errors become invalid_argument, the same type as for a wrong pixel format.
        throw std::invalid_argument(fmt::format("{} frame: {}", what, e.what()));
    }
    const FramePlane& plane = layout.planes[0];
    MaskPixels result;
    result.width = geometry.width;
    result.height = geometry.height;
    result.bytes.resize(static_cast<std::size_t>(geometry.width) * geometry.height);
    // Copying by row drops the padding: with width 3 and stride 4, row 1 is read from byte 4 of
    // the plane and written at byte 3.
    for(std::uint32_t row = 0; row < geometry.height; ++row) {
        std::memcpy(result.bytes.data() + static_cast<std::size_t>(row) * geometry.width,
                    bytes.data() + plane.offset + static_cast<std::size_t>(row) * plane.stride, geometry.width);
    }
    return result;
}

std::span<const std::uint8_t> checkedMaskBytes(std::span<const std::uint8_t> bytes, std::uint64_t w, std::uint64_t h, const char* what) {
    if(bytes.empty() && w == 0 && h == 0) return {};
    // Width and height are plain fields that anyone may write: they must
    // describe exactly the bytes held before anything is read through them.
    const auto area = checkedMul(w, h);
    // OpenCV matrices count rows and columns in int, so a larger side could not be represented.
    const auto limit = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    // An empty area means the product overflowed; testing it first keeps it from being
    // dereferenced.
    if(!area || *area != bytes.size() || w > limit || h > limit) {
        throw std::runtime_error(fmt::format("{} is {}x{} pixels but holds {} bytes", what, w, h, bytes.size()));
    }
    return bytes;
}

std::vector<std::uint8_t> maskBytesFromMat(const cv::Mat& mask, const char* what) {
    // A matrix of more than two dimensions has no usable rows and cols, which the copy below
    // depends on.
    if(mask.type() != CV_8UC1 || mask.dims > 2) {
        throw std::invalid_argument(fmt::format("{} must be a two-dimensional single-channel 8-bit matrix (CV_8UC1)", what));
    }
    std::vector<std::uint8_t> bytes(mask.total());
    // A matrix may be a view into a larger one with gaps between rows, so each row is located
    // through ptr.
    for(int row = 0; row < mask.rows; ++row) {
        std::memcpy(bytes.data() + static_cast<std::size_t>(row) * mask.cols, mask.ptr(row), static_cast<std::size_t>(mask.cols));
    }
    return bytes;
}

ImgFrame maskFrame(std::span<const std::uint8_t> bytes, std::uint64_t width, std::uint64_t height) {
    ImgFrame frame;
    // The narrowing casts rely on sizes already limited by checkedMaskBytes. Stride equals width
    // because the bytes are packed.
    frame.setType(FrameType::GRAY8)
        .setWidth(static_cast<std::uint32_t>(width))
        .setHeight(static_cast<std::uint32_t>(height))
        .setStride(static_cast<std::uint32_t>(width));
    frame.setData(bytes);
    return frame;
}

}  // namespace vnt::detail
