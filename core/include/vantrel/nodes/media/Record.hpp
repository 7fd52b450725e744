#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>

#include "vantrel/nodes/media/QueuedAtStop.hpp"
#include "vantrel/pipeline/RecordReplay.hpp"
#include "vantrel/pipeline/node/ThreadedHostNode.hpp"

namespace vnt {
namespace node {

/**
 * RecordVideo node, used to record a video source stream to a file.
 *
 * ImgFrame streams are encoded (H.264 where the libraries have an encoder,
 * MJPEG otherwise; the compression level picks the encoder's speed);
 * EncodedFrame streams (H.264, H.265, MJPEG) are written as they are, without
 * re-encoding. The container follows the video file's extension (Matroska
 * when it names none). Frames are placed at their timestamps, or at 1/fps
 * apart once setFps was called. When a metadata file is set, every frame's
 * metadata (sequence number, timestamps, camera settings, transformation)
 * is written to it as a message recording (MessageFile.hpp) without pixels;
 * ReplayVideo gives it back to the replayed frames. Encoded streams may
 * arrive in decoding order (B-frames): each frame is placed at its own
 * presentation time, and the metadata file lists frames in display order.
 * When the pipeline stops, the frames still queued at the input are
 * recorded and the encoder is flushed before the files are closed.
 * Starting without a video file fails.
 */
class RecordVideo : public NodeCRTP<ThreadedHostNode, RecordVideo> {
   public:
    static constexpr const char* NAME = "RecordVideo";

    RecordVideo();
    ~RecordVideo() override;

    /// Input for ImgFrame or EncodedFrame messages to be recorded. Default queue is blocking with size 15
    Input input{*this, {"input", "", true, 15, {{DatatypeEnum::ImgFrame, false}, {DatatypeEnum::EncodedFrame, false}}, false}};

    RecordVideo& setRecordMetadataFile(const std::filesystem::path& recordFile);
    RecordVideo& setRecordVideoFile(const std::filesystem::path& recordFile);
    RecordVideo& setCompressionLevel(RecordConfig::CompressionLevel compressionLevel);
    RecordVideo& setFps(std::uint32_t fps);
    std::filesystem::path getRecordMetadataFile() const;
    std::filesystem::path getRecordVideoFile() const;
    RecordConfig::CompressionLevel getCompressionLevel() const;
    std::optional<std::uint32_t> getFps() const;

    void buildStage1() override;
    void run() override;
    void requestStop() override;

   private:
    QueuedAtStop queuedAtStop;
    mutable std::mutex settingsMutex;
    std::filesystem::path metadataFile;
    std::filesystem::path videoFile;
    RecordConfig::CompressionLevel compressionLevel = RecordConfig::CompressionLevel::DEFAULT;
    std::optional<std::uint32_t> fps;
    /// Frames between keyframes of encoded recordings (short, so a replay can start anywhere soon).
    std::int32_t keyframeInterval = 10;
};

/**
 * RecordMetadataOnly node, used to record a source stream to a file: any
 * Buffer message, with the compression level given, in the message recording
 * format of MessageFile.hpp (messages that serialise themselves keep every
 * field and their data; other types are kept as Buffers). Messages still
 * queued when the pipeline stops are recorded too. Starting without a record
 * file fails.
 */
class RecordMetadataOnly : public NodeCRTP<ThreadedHostNode, RecordMetadataOnly> {
   public:
    static constexpr const char* NAME = "RecordMetadataOnly";

    RecordMetadataOnly();
    ~RecordMetadataOnly() override;

    Input input{*this, {"input", "", true, 15, {{DatatypeEnum::Buffer, true}}, false}};

    RecordMetadataOnly& setRecordFile(const std::filesystem::path& recordFile);
    RecordMetadataOnly& setCompressionLevel(RecordConfig::CompressionLevel compressionLevel);
    std::filesystem::path getRecordFile() const;
    RecordConfig::CompressionLevel getCompressionLevel() const;

    void buildStage1() override;
    void run() override;
    void requestStop() override;

   private:
    QueuedAtStop queuedAtStop;
    mutable std::mutex settingsMutex;
    std::filesystem::path recordFile;
    RecordConfig::CompressionLevel compressionLevel = RecordConfig::CompressionLevel::DEFAULT;
};

}  // namespace node
}  // namespace vnt
