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
    std::filesystem::path videoPath, metadataPath;
    RecordConfig::CompressionLevel level;
    std::optional<std::uint32_t> rate;
    {
        std::lock_guard lock(settingsMutex);
        videoPath = videoFile;
        metadataPath = metadataFile;
        level = compressionLevel;
        rate = fps;
    }
    std::unique_ptr<media::VideoWriter> writer;
    std::unique_ptr<media::MessageFileWriter> metadata;
    if(!metadataPath.empty()) metadata = std::make_unique<media::MessageFileWriter>(metadataPath, level);
    bool encodedStream = false;
    std::int64_t frames = 0;
    std::optional<std::int64_t> firstSequence;
    // Metadata goes to its file in display order, as the frames are in the video: encoded frames arriving in
    // decoding order are put back in order through a window longer than any encoder's reordering.
    constexpr std::size_t METADATA_WINDOW = 32;
    using Pending = std::pair<std::int64_t, std::shared_ptr<Buffer>>;
    const auto later = [](const Pending& a, const Pending& b) { return a.first > b.first; };
    std::priority_queue<Pending, std::vector<Pending>, decltype(later)> pendingMetadata(later);
    const auto writeMetadata = [&](std::size_t keep) {
        while(metadata && pendingMetadata.size() > keep) {
            metadata->write(*pendingMetadata.top().second, true);
            pendingMetadata.pop();
        }
    };
    const auto record = [&](const std::shared_ptr<ADatatype>& message) {
        std::int64_t displayTime = 0;
        if(auto frame = std::dynamic_pointer_cast<ImgFrame>(message)) {
            if(writer && encodedStream) throw std::runtime_error("RecordVideo: an ImgFrame arrived in a stream of EncodedFrames; one file holds one kind");
            if(!writer) {
                media::EncoderSettings settings;
                settings.width = frame->getWidth();
                settings.height = frame->getHeight();
                const bool even = settings.width % 2 == 0 && settings.height % 2 == 0;
                settings.codec = even && media::encoderAvailable(media::VideoCodec::H264) ? media::VideoCodec::H264 : media::VideoCodec::MJPEG;
                const float frameFps = frame->getFps();
                settings.fps = rate ? static_cast<float>(*rate) : (frameFps > 0.0f ? frameFps : 30.0f);
                settings.preset = presetOf(level);
                settings.keyframeFrequency = keyframeInterval;
                settings.quality = level == RecordConfig::CompressionLevel::NONE ? 100 : 90;
                // Nobody waits for single frames of a file: the encoder may hold a few to work on several at once.
                settings.lowLatency = false;
                writer = std::make_unique<media::VideoWriter>(videoPath, settings);
            }
            // Frames arrive in display order.
            displayTime = rate ? frames * 1000000 / static_cast<std::int64_t>(*rate) : micros(frame->getTimestamp());
            writer->writeFrame(*frame, displayTime);
            displayTime = frames;
        } else if(auto encoded = std::dynamic_pointer_cast<EncodedFrame>(message)) {
            if(writer && !encodedStream) throw std::runtime_error("RecordVideo: an EncodedFrame arrived in a stream of ImgFrames; one file holds one kind");
            if(!writer) {
                const float frameFps = encoded->getFps();
                const float streamFps = rate ? static_cast<float>(*rate) : (frameFps > 0.0f ? frameFps : 30.0f);
                writer = std::make_unique<media::VideoWriter>(videoPath, codecOf(encoded->getProfile()), encoded->getWidth(), encoded->getHeight(), streamFps);
                encodedStream = true;
            }
            std::shared_ptr<Memory> memory;
            std::uint32_t offset = 0, size = 0;
            bool key = false;
            std::int64_t sequence = 0;
            Buffer::SteadyTimePoint captured;
            {
                const auto guard = encoded->lock();
                memory = encoded->data;
                offset = encoded->frameOffset;
                size = encoded->frameSize;
                key = encoded->profile == EncodedFrame::Profile::JPEG || encoded->type == EncodedFrame::FrameType::I;
                sequence = encoded->sequenceNum;
                captured = encoded->ts;
            }
            std::span<const std::uint8_t> bytes = std::as_const(*memory).getData();
            if(size != 0) {
                if(offset > bytes.size() || size > bytes.size() - offset) throw std::runtime_error("RecordVideo: an EncodedFrame's frame range lies outside its data");
                bytes = bytes.subspan(offset, size);
            }
            // Frames may arrive in decoding order: each is placed by its capture (its presentation), at the
            // capture time or, at a set rate, by its sequence number.
            if(rate) {
                if(!firstSequence) firstSequence = sequence;
                displayTime = (sequence - *firstSequence) * 1000000 / static_cast<std::int64_t>(*rate);
            } else {
                displayTime = micros(captured);
            }
            writer->writeEncoded(bytes, key, displayTime);
        } else {
            return;
        }
        if(metadata) {
            pendingMetadata.emplace(displayTime, std::static_pointer_cast<Buffer>(message));
            writeMetadata(METADATA_WINDOW);
        }
        ++frames;
    };
    while(mainLoop()) {
        std::shared_ptr<ADatatype> message;
        try {
            message = input.get();
        } catch(const MessageQueue::QueueException&) {
            break;  // stopping: the input was closed
        }
        record(message);
    }
    for(const auto& message : queuedAtStop.release()) record(message);
    if(writer) writer->close();
    writeMetadata(0);
    if(metadata) metadata->close();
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
