#pragma once

// The one boundary between the media nodes and the video library that does their encoding, decoding and files
// (libvantrel-video, over FFmpeg). FFmpeg's libraries and the hundred others they link (VA-API, VDPAU, X11, image
// decoders) cost a process that uses no media node most of its start-up, so the core does not link them: the
// video library sits beside the core library and is loaded on first use.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vantrel/nodes/media/VideoFile.hpp"

namespace vnt::media {

struct FrameEncoder::Impl {
    virtual ~Impl() = default;
    virtual std::vector<EncodedPacket> encode(const ImgFrame& frame, std::int64_t pts) = 0;
    virtual std::vector<EncodedPacket> flush() = 0;
    virtual const EncoderSettings& settings() const = 0;
};

/// Finishes its file when destroyed (logging errors).
struct VideoWriter::Impl {
    virtual ~Impl() = default;
    virtual void writeFrame(const ImgFrame& frame, std::int64_t timestampUs) = 0;
    virtual void writeEncoded(std::span<const std::uint8_t> data, bool keyframe, std::int64_t timestampUs) = 0;
    virtual void close() = 0;
    virtual std::int64_t framesWritten() const = 0;
};

struct VideoReader::Impl {
    virtual ~Impl() = default;
    virtual std::uint32_t width() const = 0;
    virtual std::uint32_t height() const = 0;
    virtual double fps() const = 0;
    virtual std::string codecName() const = 0;
    virtual std::optional<DecodedFrame> next(FrameType type, std::optional<std::pair<std::uint32_t, std::uint32_t>> size) = 0;
    virtual void rewind() = 0;
};

/// What the video library provides: the implementations behind VideoFile.hpp's classes.
class VideoLibrary {
   public:
    virtual ~VideoLibrary() = default;
    virtual bool encoderAvailable(VideoCodec codec, bool lossless, std::string* why) = 0;
    virtual std::unique_ptr<FrameEncoder::Impl> encoder(const EncoderSettings& settings) = 0;
    virtual std::unique_ptr<VideoWriter::Impl> writer(const std::filesystem::path& path, const EncoderSettings& settings) = 0;
    virtual std::unique_ptr<VideoWriter::Impl> writer(const std::filesystem::path& path, VideoCodec codec, std::uint32_t width, std::uint32_t height, float fps) = 0;
    virtual std::unique_ptr<VideoReader::Impl> reader(const std::filesystem::path& path) = 0;
};

/// The video library's file, in the directory of the core library.
inline constexpr const char* VIDEO_LIBRARY_FILE = "libvantrel-video.so";
/// Its one exported function: `VideoLibrary& vantrelVideoLibrary()`, valid while the process lives.
inline constexpr const char* VIDEO_LIBRARY_ENTRY = "vantrelVideoLibrary";
using VideoLibraryEntry = VideoLibrary& (*)();

/// The video library beside the core library, loaded by the first call (once; it stays loaded).
/// @throws std::runtime_error naming the library and why when it cannot be loaded (every later call does too)
VideoLibrary& videoLibrary();

/// Loads the video library of `file` (a path) and returns it; what videoLibrary() does with its own file.
/// @throws std::runtime_error naming `file` and why when it cannot be loaded or has no entry
VideoLibrary& loadVideoLibrary(const std::string& file);

}  // namespace vnt::media
