#pragma once

// Encoding frames into packets with FFmpeg's encoders.

#include <cstdint>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/codec_id.h>
}

#include "nodes/media/VideoLibrary.hpp"
#include "nodes/media/ffmpeg/FfmpegCalls.hpp"
#include "nodes/media/ffmpeg/PlaneConversion.hpp"

namespace vnt::media::ffmpeg {

/// Whether this build's FFmpeg has an encoder for `codec`; when not, `why` (if given) says so.
bool hasEncoder(VideoCodec codec, bool lossless, std::string* why);

/// FFmpeg's identifier of `codec`'s streams.
AVCodecID codecId(VideoCodec codec);

class FfmpegFrameEncoder final : public FrameEncoder::Impl {
   public:
    explicit FfmpegFrameEncoder(const EncoderSettings& settings);
    std::vector<EncodedPacket> encode(const ImgFrame& frame, std::int64_t pts) override;
    std::vector<EncodedPacket> flush() override;
    const EncoderSettings& settings() const override {
        return chosen;
    }

   private:
    /// The packets the encoder has ready.
    std::vector<EncodedPacket> drain();

    EncoderSettings chosen;
    CodecPtr context;
    AvFramePtr picture;
    PacketPtr packet;
    Scaler scaler;
};

}  // namespace vnt::media::ffmpeg
