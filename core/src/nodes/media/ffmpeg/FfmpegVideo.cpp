// libvantrel-video: the media nodes' video encoding, decoding and files over FFmpeg, loaded by the core on
// first use (nodes/media/VideoLibrary.hpp). The encoder is FrameEncoder.cpp, the files VideoWriter.cpp and
// VideoReader.cpp.

#include "nodes/media/VideoLibrary.hpp"
#include "nodes/media/ffmpeg/FrameEncoder.hpp"
#include "nodes/media/ffmpeg/VideoFiles.hpp"

namespace vnt::media::ffmpeg {

class FfmpegVideoLibrary final : public VideoLibrary {
   public:
    bool encoderAvailable(VideoCodec codec, bool lossless, std::string* why) override {
        return hasEncoder(codec, lossless, why);
    }
    std::unique_ptr<FrameEncoder::Impl> encoder(const EncoderSettings& settings) override {
        return std::make_unique<FfmpegFrameEncoder>(settings);
    }
    std::unique_ptr<VideoWriter::Impl> writer(const std::filesystem::path& path, const EncoderSettings& settings) override {
        return encodingWriter(path, settings);
    }
    std::unique_ptr<VideoWriter::Impl> writer(const std::filesystem::path& path, VideoCodec codec, std::uint32_t width, std::uint32_t height, float fps) override {
        return encodedWriter(path, codec, width, height, fps);
    }
    std::unique_ptr<VideoReader::Impl> reader(const std::filesystem::path& path) override {
        return videoReader(path);
    }
};

}  // namespace vnt::media::ffmpeg

extern "C" __attribute__((visibility("default"))) vnt::media::VideoLibrary& vantrelVideoLibrary() {
    static vnt::media::ffmpeg::FfmpegVideoLibrary library;
    return library;
}
