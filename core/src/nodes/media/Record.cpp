#include "vantrel/nodes/media/Record.hpp"

#include <memory>
#include <queue>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "vantrel/messages/MessageQueue.hpp"
#include "vantrel/messages/image/EncodedFrame.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/nodes/media/MessageFile.hpp"
#include "vantrel/nodes/media/VideoFile.hpp"

namespace vnt::node {

namespace record_nodes {

const char* presetOf(RecordConfig::CompressionLevel level) {
    switch(level) {
        case RecordConfig::CompressionLevel::NONE: return "ultrafast";
        case RecordConfig::CompressionLevel::FASTEST: return "superfast";
        case RecordConfig::CompressionLevel::FAST: return "veryfast";
        case RecordConfig::CompressionLevel::DEFAULT: return "faster";
        case RecordConfig::CompressionLevel::SLOW: return "medium";
        case RecordConfig::CompressionLevel::SLOWEST: return "slow";
    }
    return "faster";
}

media::VideoCodec codecOf(EncodedFrame::Profile profile) {
    switch(profile) {
        case EncodedFrame::Profile::JPEG: return media::VideoCodec::MJPEG;
        case EncodedFrame::Profile::AVC: return media::VideoCodec::H264;
        case EncodedFrame::Profile::HEVC: return media::VideoCodec::H265;
    }
    return media::VideoCodec::MJPEG;
}

std::int64_t micros(Buffer::SteadyTimePoint t) {
    return std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count();
}

/// Metadata waiting for its place in display order, with its display time.
using PendingMetadata = std::pair<std::int64_t, std::shared_ptr<Buffer>>;
struct ShownLater {
    bool operator()(const PendingMetadata& a, const PendingMetadata& b) const { return a.first > b.first; }
};

// Metadata goes to its file in display order, as the frames are in the video: encoded frames arriving in
// decoding order are put back in order through a window longer than any encoder's reordering.
constexpr std::size_t METADATA_WINDOW = 32;

// What RecordVideo's loop carries from message to message: the settings read at start, the files (the video's
// opened by its first frame, which decides the codec) and how far the stream has come.
struct RecordSession {
    std::filesystem::path videoPath;
    RecordConfig::CompressionLevel level = RecordConfig::CompressionLevel::DEFAULT;
    std::optional<std::uint32_t> rate;
    std::int32_t keyframeInterval = 0;
    std::unique_ptr<media::VideoWriter> writer;
    std::unique_ptr<media::MessageFileWriter> metadata;
    bool encodedStream = false;
    std::int64_t frames = 0;
    std::optional<std::int64_t> firstSequence;
    std::priority_queue<PendingMetadata, std::vector<PendingMetadata>, ShownLater> pendingMetadata;
};

// How a stream of image frames that starts with `frame` is encoded: H.264 where the size and the libraries allow, else MJPEG.
media::EncoderSettings encoderSettingsFor(const RecordSession& session, const ImgFrame& frame) {
    media::EncoderSettings settings;
    settings.width = frame.getWidth();
    settings.height = frame.getHeight();
    const bool even = settings.width % 2 == 0 && settings.height % 2 == 0;
    settings.codec = even && media::encoderAvailable(media::VideoCodec::H264) ? media::VideoCodec::H264 : media::VideoCodec::MJPEG;
    const float frameFps = frame.getFps();
    settings.fps = session.rate ? static_cast<float>(*session.rate) : (frameFps > 0.0f ? frameFps : 30.0f);
    settings.preset = presetOf(session.level);
    settings.keyframeFrequency = session.keyframeInterval;
    settings.quality = session.level == RecordConfig::CompressionLevel::NONE ? 100 : 90;
    // Nobody waits for single frames of a file: the encoder may hold a few to work on several at once.
    settings.lowLatency = false;
    return settings;
}

// Encodes an image frame into the video; returns its display time: its place in the stream.
std::int64_t recordImage(RecordSession& session, const ImgFrame& frame) {
    if(session.writer && session.encodedStream) throw std::runtime_error("RecordVideo: an ImgFrame arrived in a stream of EncodedFrames; one file holds one kind");
    if(!session.writer) session.writer = std::make_unique<media::VideoWriter>(session.videoPath, encoderSettingsFor(session, frame));
    // Frames arrive in display order.
    const auto rate = session.rate;
    session.writer->writeFrame(frame, rate ? session.frames * 1000000 / static_cast<std::int64_t>(*rate) : micros(frame.getTimestamp()));
    return session.frames;
}

/// An encoded frame's bytes and what the file needs to know of them, read under the frame's lock.
struct EncodedBytes {
    std::shared_ptr<Memory> memory;
    std::span<const std::uint8_t> bytes;
    bool key = false;
    std::int64_t sequence = 0;
    Buffer::SteadyTimePoint captured;
};

EncodedBytes encodedBytesOf(const EncodedFrame& encoded) {
    EncodedBytes out;
    std::uint32_t offset = 0, size = 0;
    {
        const auto guard = encoded.lock();
        out.memory = encoded.data;
        offset = encoded.frameOffset;
        size = encoded.frameSize;
        out.key = encoded.profile == EncodedFrame::Profile::JPEG || encoded.type == EncodedFrame::FrameType::I;
        out.sequence = encoded.sequenceNum;
        out.captured = encoded.ts;
    }
    out.bytes = std::as_const(*out.memory).getData();
    if(size != 0) {
        if(offset > out.bytes.size() || size > out.bytes.size() - offset) throw std::runtime_error("RecordVideo: an EncodedFrame's frame range lies outside its data");
        out.bytes = out.bytes.subspan(offset, size);
    }
    return out;
}

// Copies an encoded frame into the video; returns its display time.
std::int64_t recordEncoded(RecordSession& session, const EncodedFrame& encoded) {
    if(session.writer && !session.encodedStream) throw std::runtime_error("RecordVideo: an EncodedFrame arrived in a stream of ImgFrames; one file holds one kind");
    if(!session.writer) {
        const float frameFps = encoded.getFps();
        const float streamFps = session.rate ? static_cast<float>(*session.rate) : (frameFps > 0.0f ? frameFps : 30.0f);
        session.writer = std::make_unique<media::VideoWriter>(session.videoPath, codecOf(encoded.getProfile()), encoded.getWidth(), encoded.getHeight(), streamFps);
        session.encodedStream = true;
    }
    const EncodedBytes frame = encodedBytesOf(encoded);
    // Frames may arrive in decoding order: each is placed by its capture (its presentation), at the
    // capture time or, at a set rate, by its sequence number.
    std::int64_t displayTime = 0;
    if(session.rate) {
        if(!session.firstSequence) session.firstSequence = frame.sequence;
        displayTime = (frame.sequence - *session.firstSequence) * 1000000 / static_cast<std::int64_t>(*session.rate);
    } else {
        displayTime = micros(frame.captured);
    }
    session.writer->writeEncoded(frame.bytes, frame.key, displayTime);
    return displayTime;
}

// Writes out the metadata waiting beyond the newest `keep`.
void writeMetadata(RecordSession& session, std::size_t keep) {
    while(session.metadata && session.pendingMetadata.size() > keep) {
        session.metadata->write(*session.pendingMetadata.top().second, true);
        session.pendingMetadata.pop();
    }
}

// Records one message: frames into the video, their metadata into its window; other messages are not recorded.
void recordMessage(RecordSession& session, const std::shared_ptr<ADatatype>& message) {
    std::int64_t displayTime = 0;
    if(const auto frame = std::dynamic_pointer_cast<ImgFrame>(message)) {
        displayTime = recordImage(session, *frame);
    } else if(const auto encoded = std::dynamic_pointer_cast<EncodedFrame>(message)) {
        displayTime = recordEncoded(session, *encoded);
    } else {
        return;
    }
    if(session.metadata) {
        session.pendingMetadata.emplace(displayTime, std::static_pointer_cast<Buffer>(message));
        writeMetadata(session, METADATA_WINDOW);
    }
    ++session.frames;
}

}  // namespace record_nodes

RecordVideo::RecordVideo() = default;
RecordVideo::~RecordVideo() = default;

RecordVideo& RecordVideo::setRecordMetadataFile(const std::filesystem::path& recordFile) {
    std::lock_guard lock(settingsMutex);
    metadataFile = recordFile;
    return *this;
}
RecordVideo& RecordVideo::setRecordVideoFile(const std::filesystem::path& recordFile) {
    std::lock_guard lock(settingsMutex);
    videoFile = recordFile;
    return *this;
}
RecordVideo& RecordVideo::setCompressionLevel(RecordConfig::CompressionLevel level) {
    std::lock_guard lock(settingsMutex);
    compressionLevel = level;
    return *this;
}
RecordVideo& RecordVideo::setFps(std::uint32_t rate) {
    std::lock_guard lock(settingsMutex);
    if(rate == 0) throw std::invalid_argument("RecordVideo: the frame rate must be positive");
    fps = rate;
    return *this;
}
std::filesystem::path RecordVideo::getRecordMetadataFile() const {
    std::lock_guard lock(settingsMutex);
    return metadataFile;
}
std::filesystem::path RecordVideo::getRecordVideoFile() const {
    std::lock_guard lock(settingsMutex);
    return videoFile;
}
RecordConfig::CompressionLevel RecordVideo::getCompressionLevel() const {
    std::lock_guard lock(settingsMutex);
    return compressionLevel;
}
std::optional<std::uint32_t> RecordVideo::getFps() const {
    std::lock_guard lock(settingsMutex);
    return fps;
}

void RecordVideo::buildStage1() {
    if(getRecordVideoFile().empty()) {
        throw std::runtime_error(fmt::format("RecordVideo (node {}): no video file to record to; call setRecordVideoFile first", id));
    }
}

void RecordVideo::requestStop() {
    queuedAtStop.take(input);
    ThreadedHostNode::requestStop();
}

void RecordVideo::run() {
    using namespace record_nodes;
    RecordSession session;
    std::filesystem::path metadataPath;
    {
        std::lock_guard lock(settingsMutex);
        session.videoPath = videoFile;
        metadataPath = metadataFile;
        session.level = compressionLevel;
        session.rate = fps;
    }
    session.keyframeInterval = keyframeInterval;
    if(!metadataPath.empty()) session.metadata = std::make_unique<media::MessageFileWriter>(metadataPath, session.level);

    while(mainLoop()) {
        std::shared_ptr<ADatatype> message;
        try {
            message = input.get();
        } catch(const MessageQueue::QueueException&) {
            break;  // stopping: the input was closed
        }
        recordMessage(session, message);
    }

    // Stopping: what was queued is recorded too, then the files are finished.
    for(const auto& message : queuedAtStop.release()) recordMessage(session, message);
    if(session.writer) session.writer->close();
    writeMetadata(session, 0);
    if(session.metadata) session.metadata->close();
}

RecordMetadataOnly::RecordMetadataOnly() = default;
RecordMetadataOnly::~RecordMetadataOnly() = default;

RecordMetadataOnly& RecordMetadataOnly::setRecordFile(const std::filesystem::path& file) {
    std::lock_guard lock(settingsMutex);
    recordFile = file;
    return *this;
}
RecordMetadataOnly& RecordMetadataOnly::setCompressionLevel(RecordConfig::CompressionLevel level) {
    std::lock_guard lock(settingsMutex);
    compressionLevel = level;
    return *this;
}
std::filesystem::path RecordMetadataOnly::getRecordFile() const {
    std::lock_guard lock(settingsMutex);
    return recordFile;
}
RecordConfig::CompressionLevel RecordMetadataOnly::getCompressionLevel() const {
    std::lock_guard lock(settingsMutex);
    return compressionLevel;
}

void RecordMetadataOnly::buildStage1() {
    if(getRecordFile().empty()) {
        throw std::runtime_error(fmt::format("RecordMetadataOnly (node {}): no file to record to; call setRecordFile first", id));
    }
}

void RecordMetadataOnly::requestStop() {
    queuedAtStop.take(input);
    ThreadedHostNode::requestStop();
}

void RecordMetadataOnly::run() {
    media::MessageFileWriter writer(getRecordFile(), getCompressionLevel());
    while(mainLoop()) {
        std::shared_ptr<ADatatype> message;
        try {
            message = input.get();
        } catch(const MessageQueue::QueueException&) {
            break;
        }
        if(auto buffer = std::dynamic_pointer_cast<Buffer>(message)) writer.write(*buffer);
    }
    for(const auto& message : queuedAtStop.release()) {
        if(auto buffer = std::dynamic_pointer_cast<Buffer>(message)) writer.write(*buffer);
    }
    writer.close();
}

}  // namespace vnt::node
