#pragma once

// The video files this library writes (VideoWriter.cpp) and reads (VideoReader.cpp).

#include <cstdint>
#include <filesystem>
#include <memory>

#include "nodes/media/VideoLibrary.hpp"

namespace vnt::media::ffmpeg {

/// A file at `path` that encodes the frames it is given with `settings`.
std::unique_ptr<VideoWriter::Impl> encodingWriter(const std::filesystem::path& path, const EncoderSettings& settings);

/// A file at `path` that takes frames already encoded with `codec`, of `width` x `height` at `fps`.
std::unique_ptr<VideoWriter::Impl> encodedWriter(const std::filesystem::path& path, VideoCodec codec, std::uint32_t width, std::uint32_t height, float fps);

/// The video file at `path`, opened for reading.
std::unique_ptr<VideoReader::Impl> videoReader(const std::filesystem::path& path);

}  // namespace vnt::media::ffmpeg
