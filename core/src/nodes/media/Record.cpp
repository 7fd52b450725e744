#include "vantrel/nodes/media/Record.hpp"

#include <memory>
#include <stdexcept>

#include <fmt/format.h>

#include "vantrel/messages/MessageQueue.hpp"
#include "vantrel/messages/image/EncodedFrame.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/nodes/media/MessageFile.hpp"
#include "vantrel/nodes/media/VideoFile.hpp"

namespace vnt::node {

namespace recordnodes {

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

}  // namespace recordnodes

using namespace recordnodes;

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

void RecordVideo::run() {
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
    const auto timeOf = [&](const Buffer& message) {
        return rate ? frames * 1000000 / static_cast<std::int64_t>(*rate) : micros(message.getTimestamp());
    };
    while(mainLoop()) {
        std::shared_ptr<ADatatype> message;
        try {
            message = input.get();
        } catch(const MessageQueue::QueueException&) {
            break;  // stopping: the input was closed
        }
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
                writer = std::make_unique<media::VideoWriter>(videoPath, settings);
            }
            writer->writeFrame(*frame, timeOf(*frame));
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
            {
                const auto guard = encoded->lock();
                memory = encoded->data;
                offset = encoded->frameOffset;
                size = encoded->frameSize;
                key = encoded->profile == EncodedFrame::Profile::JPEG || encoded->type == EncodedFrame::FrameType::I;
            }
            std::span<const std::uint8_t> bytes = std::as_const(*memory).getData();
            if(size != 0) {
                if(offset > bytes.size() || size > bytes.size() - offset) throw std::runtime_error("RecordVideo: an EncodedFrame's frame range lies outside its data");
                bytes = bytes.subspan(offset, size);
            }
            writer->writeEncoded(bytes, key, timeOf(*encoded));
        } else {
            continue;
        }
        if(metadata) metadata->write(*std::static_pointer_cast<Buffer>(message), true);
        ++frames;
    }
    if(writer) writer->close();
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
    writer.close();
}

}  // namespace vnt::node
