#pragma once

// What every part of the video library needs around FFmpeg's calls: owners of its objects, its error texts, its
// log level, and the frame rate taken where none is given.

#include <cmath>
#include <memory>
#include <mutex>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
}

namespace vnt::media::ffmpeg {

/// FFmpeg's text for an error code.
inline std::string avError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(code, text, sizeof(text));
    return text;
}

/// FFmpeg's own messages below errors would flood the log of a program that replays damaged files on purpose.
inline void quietLibraries() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

/// `fps` where it is a rate, else the 30 frames a second a stream without one is encoded and written at.
inline float frameRateOrDefault(float fps) {
    return fps > 0.0f && std::isfinite(fps) ? fps : 30.0f;
}

struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct CodecDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using AvFramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecDeleter>;

}  // namespace vnt::media::ffmpeg
