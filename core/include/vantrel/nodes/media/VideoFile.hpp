#pragma once

// Video encoding, decoding and files for the media nodes, over FFmpeg's
// libraries (kept out of this header). Files are standard containers that
// ordinary players open: the container follows the file name's extension
// (.mp4, .mkv, .avi, .mov, ...), Matroska when the extension names none.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "vantrel/messages/image/EncodedFrame.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"

namespace vnt::media {

enum class VideoCodec { MJPEG,
                        H264,
                        H265 };

/// "MJPEG", "H.264" or "H.265".
const char* toString(VideoCodec codec);

/// How frames are encoded. Zero or negative numbers mean "the encoder's choice".
struct EncoderSettings {
    VideoCodec codec = VideoCodec::H264;
    /// Profile name ("baseline", "main", "high" for H.264; "main" for H.265) or empty for the encoder's default.
    /// An H.264 stream uses the coding tools of the profile named (CABAC from main, the 8x8 transform in high).
    std::string profile;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    float fps = 30.0f;
    /// Target bits per second; 0: chosen from the frame size and rate.
    std::int32_t bitrate = 0;
    /// Variable bitrate (a target); otherwise constant (target and ceiling).
    bool variableBitrate = false;
    /// 0..100; used by MJPEG, and by H.26x when no bitrate is given.
    std::int32_t quality = 80;
    std::int32_t keyframeFrequency = 30;
    std::int32_t numBFrames = 0;
    /// Lossless JPEG (MJPEG only).
    bool lossless = false;
    /// Encoder speed preset for H.26x ("ultrafast" .. "slow"); empty: "veryfast".
    std::string preset;
    /// Timestamps in units of 1/timeBase seconds (packets carry them back).
    std::int32_t timeBase = 1000000;
    /// Each frame leaves the encoder as soon as it can (slice threads, for a live consumer); otherwise the
    /// encoder works on several frames at once (frame threads, for files), holding a few back until flushed.
    bool lowLatency = true;
};

/**
 * Whether this build's libraries can encode `codec` (the lossless form for
 * MJPEG with `lossless`); when not, `why` (if given) receives a text saying so.
 */
bool encoderAvailable(VideoCodec codec, bool lossless = false, std::string* why = nullptr);

/// One encoded frame.
struct EncodedPacket {
    std::vector<std::uint8_t> data;
    std::int64_t pts = 0;
    /// Decoding time (differs from pts with B-frames).
    std::int64_t dts = 0;
    bool keyframe = false;
    EncodedFrame::FrameType type = EncodedFrame::FrameType::Unknown;
};

/**
 * Encodes image frames of any readable type (converted to what the encoder
 * takes; frames of another size are scaled to the encoder's). Not thread-safe.
 */
class FrameEncoder {
   public:
    /// @throws std::runtime_error when the codec is not available or does not take the settings
    explicit FrameEncoder(const EncoderSettings& settings);
    ~FrameEncoder();
    FrameEncoder(const FrameEncoder&) = delete;
    FrameEncoder& operator=(const FrameEncoder&) = delete;

    /// Encodes one frame with presentation time `pts`; returns the packets ready so far (possibly none, with B-frames).
    std::vector<EncodedPacket> encode(const ImgFrame& frame, std::int64_t pts);
    /// Drains the encoder at the end of a stream.
    std::vector<EncodedPacket> flush();
    const EncoderSettings& settings() const;

    struct Impl;

   private:
    std::unique_ptr<Impl> impl;
};

/**
 * Writes a video file: either image frames, encoded with `settings`, or
 * frames that are already encoded (copied in without re-encoding). Timestamps
 * are in microseconds: presentation times, made strictly increasing in
 * display order. Encoded frames may arrive in decoding order (B-frames): the
 * writer learns the stream's reordering from its first frames and gives every
 * packet a decoding time of its own. Not thread-safe.
 */
class VideoWriter {
   public:
    /// A file of frames encoded by this writer. @throws std::runtime_error when the file or encoder cannot be opened
    VideoWriter(const std::filesystem::path& path, const EncoderSettings& settings);
    /// A file of already encoded frames of this codec and size.
    VideoWriter(const std::filesystem::path& path, VideoCodec codec, std::uint32_t width, std::uint32_t height, float fps);
    ~VideoWriter();
    VideoWriter(const VideoWriter&) = delete;
    VideoWriter& operator=(const VideoWriter&) = delete;

    void writeFrame(const ImgFrame& frame, std::int64_t timestampUs);
    /// One encoded frame (an H.26x Annex B access unit or a JPEG image), in decoding order, with its presentation time.
    void writeEncoded(std::span<const std::uint8_t> data, bool keyframe, std::int64_t timestampUs);
    /// Flushes the encoder and finishes the file (also done by the destructor, which logs errors instead of throwing).
    void close();
    std::int64_t framesWritten() const;

    struct Impl;

   private:
    std::unique_ptr<Impl> impl;
};

/// A decoded frame with its presentation time in microseconds from the start of the file.
struct DecodedFrame {
    std::shared_ptr<ImgFrame> frame;
    std::int64_t timestampUs = 0;
};

/// The containers video files are read from: those the writer makes (MP4/MOV, Matroska, AVI, raw H.264/H.265).
inline constexpr const char* READABLE_CONTAINERS = "mov,mp4,matroska,webm,avi,h264,hevc";

/**
 * Reads a video file and decodes its first video stream. Only regular files
 * are opened (a FIFO, a device or a URL is refused at once, never waited
 * on), in one of READABLE_CONTAINERS; nothing else is opened on the file's
 * behalf (no playlists, no other protocols). Not thread-safe. Damaged input
 * ends with std::runtime_error naming the file.
 */
class VideoReader {
   public:
    /// @throws std::runtime_error when the file cannot be opened, has no video stream or an unreasonable size
    explicit VideoReader(const std::filesystem::path& path);
    ~VideoReader();
    VideoReader(const VideoReader&) = delete;
    VideoReader& operator=(const VideoReader&) = delete;

    std::uint32_t width() const;
    std::uint32_t height() const;
    /// The stream's average frame rate (0 when the file does not say).
    double fps() const;
    /// Name of the stream's codec ("h264", "mjpeg", ...).
    std::string codecName() const;

    /**
     * The next frame as an ImgFrame of `type`, scaled to `size` when given
     * (else the stream's size); empty at the end of the stream.
     * @throws std::runtime_error for a type frames cannot be converted to, or a damaged stream
     */
    std::optional<DecodedFrame> next(FrameType type, std::optional<std::pair<std::uint32_t, std::uint32_t>> size = std::nullopt);
    /// Starts again from the first frame.
    void rewind();

    struct Impl;

   private:
    std::unique_ptr<Impl> impl;
};

}  // namespace vnt::media
