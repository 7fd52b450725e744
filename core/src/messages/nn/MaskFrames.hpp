#pragma once
// Masks of one byte per pixel (detection and segmentation masks): their
// checked layout and their conversions from and to GRAY8 frames.

#include <cstdint>
#include <span>
#include <vector>

#include <opencv2/core.hpp>

#include "vantrel/messages/image/ImgFrame.hpp"

namespace vnt::detail {

struct MaskPixels {
    std::vector<std::uint8_t> bytes;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

/// The pixels of a GRAY8 or RAW8 frame, row by row without padding.
/// @throws std::invalid_argument for another frame type or a frame whose data does not hold its size
MaskPixels maskPixelsFromFrame(const ImgFrame& frame, const char* what);

/// The mask bytes once width and height are checked to describe exactly them
/// (and to fit an OpenCV matrix); empty when there are no bytes and no size.
/// @throws std::runtime_error naming `what` otherwise
std::span<const std::uint8_t> checkedMaskBytes(std::span<const std::uint8_t> bytes, std::uint64_t width, std::uint64_t height,
                                               const char* what);

/// A GRAY8 frame holding a copy of checked mask bytes.
ImgFrame maskFrame(std::span<const std::uint8_t> bytes, std::uint64_t width, std::uint64_t height);

/// The bytes of a single-channel 8-bit two-dimensional matrix, row by row.
/// @throws std::invalid_argument naming `what` for any other matrix
std::vector<std::uint8_t> maskBytesFromMat(const cv::Mat& mask, const char* what);

/// A height x width CV_8UC1 matrix (from `allocator` when given) holding select(byte) for each mask byte.
template <class Select>
cv::Mat selectedMaskMat(std::span<const std::uint8_t> bytes, std::uint64_t width, std::uint64_t height, cv::MatAllocator* allocator,
                        Select select) {
    cv::Mat result;
    if(allocator != nullptr) result.allocator = allocator;
    result.create(static_cast<int>(height), static_cast<int>(width), CV_8UC1);
    std::uint8_t* out = result.ptr();  // freshly created: continuous
    for(std::size_t i = 0; i < bytes.size(); ++i) out[i] = select(bytes[i]);
    return result;
}

}  // namespace vnt::detail
