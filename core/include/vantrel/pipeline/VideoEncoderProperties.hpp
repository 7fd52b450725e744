#pragma once

#include <cstdint>

#include "vantrel/pipeline/Properties.hpp"

namespace vnt {

/// Specify properties for VideoEncoder such as profile, bitrate, ...
struct VideoEncoderProperties : PropertiesSerializable<Properties, VideoEncoderProperties> {
    /// Encoding profile, H264 (AVC), H265 (HEVC) or MJPEG
    enum class Profile : std::int32_t { H264_BASELINE = 0,
                                        H264_HIGH = 1,
                                        H264_MAIN = 2,
                                        H265_MAIN = 3,
                                        MJPEG = 4 };
    /// Rate control mode specifies if constant or variable bitrate should be used (H264 / H265)
    enum class RateControlMode : std::int32_t { CBR = 0,
                                                VBR = 1 };

    /// Output bitrate in bits per second (constant bitrate); 0: chosen from the frame size and rate
    std::int32_t bitrate = 0;
    /// Every Nth frame is a keyframe (H264 / H265)
    std::int32_t keyframeFrequency = 30;
    /// Maximal bitrate
    std::int32_t maxBitrate = 0;
    /// Number of B frames inserted
    std::int32_t numBFrames = 0;
    /// Number of frames in the output pool
    std::uint32_t numFramesPool = 0;
    /// Size limit of one encoded output frame (0: none)
    std::int32_t outputFrameSize = 0;
    /// Encoding profile
    Profile profile = Profile::H264_BASELINE;
    /// Quality, 0 to 100
    std::int32_t quality = 80;
    /// Lossless JPEG encoding (MJPEG only)
    bool lossless = false;
    /// Constant or variable bitrate (H264 / H265)
    RateControlMode rateCtrlMode = RateControlMode::CBR;
    /// Expected frame rate
    float frameRate = 30.0f;
};

}  // namespace vnt
