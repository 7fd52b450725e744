#pragma once

// The least of the video encoder's properties that the record configuration
// needs: the encoding profile. The VideoEncoder node completes it.

#include <cstdint>

namespace vnt {

/// Specify properties for VideoEncoder such as profile, bitrate, ...
struct VideoEncoderProperties {
    /// Encoding profile, H264 (AVC), H265 (HEVC) or MJPEG
    enum class Profile : std::int32_t { H264_BASELINE = 0, H264_HIGH = 1, H264_MAIN = 2, H265_MAIN = 3, MJPEG = 4 };
};

}  // namespace vnt
