#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "vantrel/messages/image/FrameType.hpp"
#include "vantrel/pipeline/node/ThreadedHostNode.hpp"

namespace vnt {

namespace media {
class VideoReader;
}

namespace node {

/**
 * Replay node, used to replay a file to a source node.
 *
 * Decodes any video FFmpeg reads into ImgFrames of the output frame type
 * (YUV420p unless set) and size (the file's unless set) and sends them on
 * `out`, paced at the configured rate, else at the recorded timestamps (from
 * the metadata file when there is one, else the file's own). With a metadata
 * file written by RecordVideo each frame carries its recorded sequence
 * number, timestamps, camera settings and transformation; without one,
 * frames are numbered from 0 and stamped with the time they are sent. When
 * looping (the default) the stream starts over at its end, with timestamps
 * and sequence numbers continuing to grow. A file that cannot be read fails
 * the pipeline's start; one damaged further in ends the replay with an error.
 */
class ReplayVideo : public NodeCRTP<ThreadedHostNode, ReplayVideo> {
   public:
    static constexpr const char* NAME = "ReplayVideo";

    ReplayVideo();
    ~ReplayVideo() override;

    Output out{*this, {"out", "", {{DatatypeEnum::ImgFrame, false}}}};

    ReplayVideo& setReplayMetadataFile(const std::filesystem::path& replayFile);
    ReplayVideo& setReplayVideoFile(const std::filesystem::path& replayVideoFile);
    ReplayVideo& setOutFrameType(FrameType frameType);
    /// @throws std::invalid_argument for a size that is not positive
    ReplayVideo& setSize(std::int32_t width, std::int32_t height);
    ReplayVideo& setSize(std::pair<std::int32_t, std::int32_t> size);
    /// @throws std::invalid_argument for a rate that is not positive and finite
    ReplayVideo& setFps(float fps);
    ReplayVideo& setLoop(bool loop);
    std::filesystem::path getReplayMetadataFile() const;
    std::filesystem::path getReplayVideoFile() const;
    FrameType getOutFrameType() const;
    std::optional<std::pair<std::int32_t, std::int32_t>> getSize() const;
    std::optional<float> getFps() const;
    bool getLoop() const;

    /// The size of the frames sent: the set size, else the video file's. @throws std::runtime_error when neither is known
    std::pair<std::uint32_t, std::uint32_t> resolveSize() const;

    bool isSourceNode() const override { return true; }
    void buildStage1() override;
    void run() override;

   private:
    mutable std::mutex settingsMutex;
    std::optional<std::pair<std::int32_t, std::int32_t>> size;
    std::optional<float> fps;
    std::filesystem::path videoFile;
    std::filesystem::path metadataFile;
    FrameType outFrameType = FrameType::YUV420p;
    bool loop = true;
    std::unique_ptr<media::VideoReader> opened;
};

/**
 * Replays a message recording (RecordMetadataOnly's files) on `out`: every
 * message as it was recorded, paced at the configured rate or else at the
 * recorded timestamps, looping by default (timestamps and sequence numbers
 * then keep growing).
 */
class ReplayMetadataOnly : public NodeCRTP<ThreadedHostNode, ReplayMetadataOnly> {
   public:
    static constexpr const char* NAME = "ReplayMetadataOnly";

    ReplayMetadataOnly();
    ~ReplayMetadataOnly() override;

    /// Output for any type of messages to be transferred over XLink stream. Default queue is blocking with size 8
    Output out{*this, {"out", "", {{DatatypeEnum::Buffer, true}}}};

    ReplayMetadataOnly& setReplayFile(const std::filesystem::path& replayFile);
    ReplayMetadataOnly& setFps(float fps);
    ReplayMetadataOnly& setLoop(bool loop);
    std::filesystem::path getReplayFile() const;
    std::optional<float> getFps() const;
    bool getLoop() const;

    bool isSourceNode() const override { return true; }
    void buildStage1() override;
    void run() override;

   private:
    mutable std::mutex settingsMutex;
    std::filesystem::path replayFile;
    std::optional<float> fps;
    bool loop = true;
};

}  // namespace node
}  // namespace vnt
