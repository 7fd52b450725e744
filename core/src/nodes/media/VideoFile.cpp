/*
 * Forwards the public encoder, writer and reader classes to implementations that live in a
 * separately loaded video library. Each constructor asks videoLibrary() for an Impl and keeps it,
 * and the other methods pass their arguments on to it unchanged. The constructors and
 * encoderAvailable() therefore need the library and throw when it cannot be loaded, while the
 * methods of an existing object go straight to its Impl.
 */
#include "vantrel/nodes/media/VideoFile.hpp"

#include "core/LibraryDirectory.hpp"
#include "nodes/media/VideoLibrary.hpp"

namespace vnt::media {

VideoLibrary& loadVideoLibrary(const std::string& file) {
    // A symbol looked up by name carries no type, so VideoLibraryEntry must match the exported
    // function's signature exactly. The trailing call runs that function and yields the library
    // object.
    return reinterpret_cast<VideoLibraryEntry>(loadLibraryEntry(file, VIDEO_LIBRARY_ENTRY, "video library"))();
}

VideoLibrary& videoLibrary() {
    return libraryBesideCore<VideoLibrary>(VIDEO_LIBRARY_FILE, VIDEO_LIBRARY_ENTRY, "video library");
}

const char* toString(VideoCodec codec) {
    switch(codec) {
        case VideoCodec::MJPEG: return "MJPEG";
        case VideoCodec::H264: return "H.264";
        case VideoCodec::H265: return "H.265";
    }
    // Reached only by a value that is none of the enumerators, such as an integer cast to
    // VideoCodec.
    return "?";
}

bool encoderAvailable(VideoCodec codec, bool lossless, std::string* why) {
    return videoLibrary().encoderAvailable(codec, lossless, why);
}

FrameEncoder::FrameEncoder(const EncoderSettings& settings) : impl(videoLibrary().encoder(settings)) {}

// Defined here because VideoLibrary.hpp makes Impl a complete type, which its destruction needs.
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

// The FFmpeg library answers this overload with encodedWriter() and the one taking EncoderSettings
// with encodingWriter(), so the constructor chosen decides the kind of writer.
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
