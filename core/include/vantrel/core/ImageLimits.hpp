#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vnt {

/// Largest width or height of an image the host allocates for: camera outputs,
/// model inputs, video frames, ImageManip and Warp outputs, alignment targets
/// and stitched views are sized from requests, archives, files, messages and
/// settings, so a larger side is refused before any buffer is made. Signed, so
/// that it compares with both the unsigned sizes of requests and the signed
/// extents of model shapes and decoders.
inline constexpr std::int64_t MAX_IMAGE_SIDE = 16384;

/// Bytes of the largest frame the bound allows, at four bytes a pixel (BGRA,
/// or one 32-bit float): the most one image-sized buffer may take whatever its
/// shape, so that a buffer of many channels or wide elements at a size within
/// the bound is refused up front too.
inline constexpr std::uint64_t MAX_IMAGE_BYTES = static_cast<std::uint64_t>(MAX_IMAGE_SIDE) * MAX_IMAGE_SIDE * 4;

/// Whether both sides lie in 1..MAX_IMAGE_SIDE.
constexpr bool fitsImageBound(std::int64_t width, std::int64_t height) noexcept {
    return width >= 1 && height >= 1 && width <= MAX_IMAGE_SIDE && height <= MAX_IMAGE_SIDE;
}

/**
 * Refuses an image size outside the bound, before anything is allocated for it.
 * @throws std::invalid_argument "<what> <width>x<height> is outside 1 to 16384
 *         pixels a side", `what` naming the node and the image ("ImageManip:
 *         the output size")
 */
inline void checkImageSize(std::string_view what, std::int64_t width, std::int64_t height) {
    if(fitsImageBound(width, height)) return;
    throw std::invalid_argument(std::string(what) + " " + std::to_string(width) + "x" + std::to_string(height) + " is outside 1 to "
                                + std::to_string(MAX_IMAGE_SIDE) + " pixels a side");
}

/**
 * Refuses an image-sized buffer larger than the bound's frame.
 * @throws std::invalid_argument "<what> needs <bytes> bytes, more than a
 *         16384x16384 frame of 4 bytes a pixel (<MAX_IMAGE_BYTES>)"
 */
inline void checkImageBytes(std::string_view what, std::uint64_t bytes) {
    if(bytes <= MAX_IMAGE_BYTES) return;
    throw std::invalid_argument(std::string(what) + " needs " + std::to_string(bytes) + " bytes, more than a " + std::to_string(MAX_IMAGE_SIDE) + "x"
                                + std::to_string(MAX_IMAGE_SIDE) + " frame of 4 bytes a pixel (" + std::to_string(MAX_IMAGE_BYTES) + ")");
}

}  // namespace vnt
