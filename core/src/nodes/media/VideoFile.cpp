#include "vantrel/nodes/media/VideoFile.hpp"

#include <dlfcn.h>

#include <stdexcept>

#include <fmt/format.h>

#include "core/LibraryDirectory.hpp"
#include "nodes/media/VideoLibrary.hpp"

namespace vnt::media {

VideoLibrary& loadVideoLibrary(const std::string& file) {
    // Never closed: encoders, files and the library's own threads may outlive any one user.
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if(handle == nullptr) {
        const char* why = ::dlerror();
        throw std::runtime_error(fmt::format("Cannot load the video library {}: {}", file, why != nullptr ? why : "unknown error"));
    }
    auto entry = reinterpret_cast<VideoLibraryEntry>(::dlsym(handle, VIDEO_LIBRARY_ENTRY));
    if(entry == nullptr) throw std::runtime_error(fmt::format("Cannot load the video library {}: it has no {}", file, VIDEO_LIBRARY_ENTRY));
    return entry();
}

VideoLibrary& videoLibrary() {
    // A library that cannot be loaded fails every caller the same way (the exception is kept and thrown again).
    static const auto loaded = []() -> std::pair<VideoLibrary*, std::string> {
        try {
            return {&loadVideoLibrary(coreLibraryDirectory() + VIDEO_LIBRARY_FILE), {}};
        } catch(const std::exception& e) {
            return {nullptr, e.what()};
        }
    }();
    if(loaded.first == nullptr) throw std::runtime_error(loaded.second);
    return *loaded.first;
}

const char* toString(VideoCodec codec) {
    switch(codec) {
        case VideoCodec::MJPEG: return "MJPEG";
        case VideoCodec::H264: return "H.264";
        case VideoCodec::H265: return "H.265";
    }
    return "?";
}

bool encoderAvailable(VideoCodec codec, bool lossless, std::string* why) {
    return videoLibrary().encoderAvailable(codec, lossless, why);
}

FrameEncoder::FrameEncoder(const EncoderSettings& settings) : impl(videoLibrary().encoder(settings)) {}

FrameEncoder::~FrameEncoder() = default;

const EncoderSettings& FrameEncoder::settings() const {
    return impl->settings();
}

std::vector<EncodedPacket> FrameEncoder::encode(const ImgFrame& frame, std::int64_t pts) {
    return impl->encode(frame, pts);
}

std::vector<EncodedPacket> FrameEncoder::flush() {
    return impl->flush();
}

VideoWriter::VideoWriter(const std::filesystem::path& path, const EncoderSettings& settings) : impl(videoLibrary().writer(path, settings)) {}

VideoWriter::VideoWriter(const std::filesystem::path& path, VideoCodec codec, std::uint32_t width, std::uint32_t height, float fps)
    : impl(videoLibrary().writer(path, codec, width, height, fps)) {}

VideoWriter::~VideoWriter() = default;

void VideoWriter::writeFrame(const ImgFrame& frame, std::int64_t timestampUs) {
    impl->writeFrame(frame, timestampUs);
}

void VideoWriter::writeEncoded(std::span<const std::uint8_t> data, bool keyframe, std::int64_t timestampUs) {
    impl->writeEncoded(data, keyframe, timestampUs);
}

void VideoWriter::close() {
    impl->close();
}

std::int64_t VideoWriter::framesWritten() const {
    return impl->framesWritten();
}

VideoReader::VideoReader(const std::filesystem::path& path) : impl(videoLibrary().reader(path)) {}

VideoReader::~VideoReader() = default;

std::uint32_t VideoReader::width() const {
    return impl->width();
}

std::uint32_t VideoReader::height() const {
    return impl->height();
}

double VideoReader::fps() const {
    return impl->fps();
}

std::string VideoReader::codecName() const {
    return impl->codecName();
}

std::optional<DecodedFrame> VideoReader::next(FrameType type, std::optional<std::pair<std::uint32_t, std::uint32_t>> size) {
    return impl->next(type, size);
}

void VideoReader::rewind() {
    impl->rewind();
}

}  // namespace vnt::media
