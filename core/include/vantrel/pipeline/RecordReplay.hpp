/*
 * Plain settings with no behaviour of their own: a default-constructed RecordConfig has state
 * NONE, while video encoding and camera syncing are already switched on.
 */
#pragma once

#include <cstdint>
#include <filesystem>

#include "vantrel/pipeline/VideoEncoderProperties.hpp"

namespace vnt {

/// Configuration for recording and replaying messages
struct RecordConfig {
    // RECORD is the zero value, so a zeroed state means RECORD; the initialiser of state is what
    // makes NONE the default.
    enum class RecordReplayState : std::int32_t { RECORD = 0,
                                                  REPLAY = 1,
                                                  NONE = 2 };
    enum class CompressionLevel : std::uint8_t { NONE = 0,
                                                 FASTEST = 1,
                                                 FAST = 2,
                                                 DEFAULT = 3,
                                                 SLOW = 4,
                                                 SLOWEST = 5 };

    struct VideoEncoding {
        bool enabled = true;
        std::int32_t bitrate = 0;
        // Differs from the H264_BASELINE default of VideoEncoderProperties.
        VideoEncoderProperties::Profile profile = VideoEncoderProperties::Profile::H264_MAIN;
        // In VideoEncoderProperties the flag of this name concerns MJPEG only, which is not the
        // default profile here.
        bool lossless = false;
        std::int32_t quality = 80;
    };

    RecordReplayState state = RecordReplayState::NONE;
    std::filesystem::path outputDir;
    VideoEncoding videoEncoding;
    CompressionLevel compressionLevel = CompressionLevel::DEFAULT;
    bool syncCameraOutputs = true;
};

}  // namespace vnt
