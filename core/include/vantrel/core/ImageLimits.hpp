#pragma once

#include <cstdint>

namespace vnt {

/// Largest width or height of an image the host allocates for: camera outputs,
/// model inputs and video frames are sized from requests, archives and files,
/// so a larger side is refused before any buffer is made. Signed, so that it
/// compares with both the unsigned sizes of requests and the signed extents
/// of model shapes and decoders.
inline constexpr std::int64_t MAX_IMAGE_SIDE = 16384;

}  // namespace vnt
