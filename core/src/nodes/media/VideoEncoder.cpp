/*
 * Encodes image frames on the host into H.264, H.265 or MJPEG packets. buildStage1() refuses a
 * profile that no encoder is available for; runHostImplementation() then copies the properties
 * into a session and passes each frame to encodeFrame(), which files it under an index, encodes it
 * and hands the resulting packets to sendPackets(). There a packet finds its source frame by that
 * index and takes over its metadata, since packets may come late or out of order. requestStop()
 * saves the queued frames, which are encoded after the loop, before the encoder is flushed.
 */
#include "vantrel/nodes/media/VideoEncoder.hpp"

#include <cmath>
#include <map>
#include <stdexcept>

#include <fmt/format.h>

#include "vantrel/messages/MessageQueue.hpp"
#include "vantrel/messages/image/EncodedFrame.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/nodes/media/VideoFile.hpp"

namespace vnt::node {

namespace video_encoder {

using Profile = VideoEncoderProperties::Profile;

media::VideoCodec codecOf(Profile profile) {
    switch(profile) {
        case Profile::MJPEG: return media::VideoCodec::MJPEG;
        case Profile::H265_MAIN: return media::VideoCodec::H265;
        // The H.264 profiles share one codec; what tells them apart is the profile name set in
        // encoderSettingsFor().
        default: return media::VideoCodec::H264;
    }
}

const char* profileName(Profile profile) {
    switch(profile) {
        case Profile::H264_BASELINE: return "H264_BASELINE";
        case Profile::H264_HIGH: return "H264_HIGH";
        case Profile::H264_MAIN: return "H264_MAIN";
        case Profile::H265_MAIN: return "H265_MAIN";
        case Profile::MJPEG: return "MJPEG";
    }
    return "?";
}

EncodedFrame::Profile encodedProfile(Profile profile) {
    switch(profile) {
        case Profile::MJPEG: return EncodedFrame::Profile::JPEG;
        case Profile::H265_MAIN: return EncodedFrame::Profile::HEVC;
        default: return EncodedFrame::Profile::AVC;
    }
}

// Lets sendPackets() skip an output nobody takes from, and with it the building of the bitstream
// frame.
bool consumed(const Node::Output& output) {
    return output.isRouted() || !output.getConnectedInputs().empty() || !output.getQueueConnections().empty();
}

// What the host loop carries from frame to frame: the settings read at start, the encoder (made for the first
// frame's size) and the frames inside it, whose metadata their packets take.
struct EncoderSession {
    // A copy made at start, so properties changed during the run do not affect the session.
    VideoEncoderProperties props;
    // True only for MJPEG, whatever the property says.
    bool lossless = false;
    std::unique_ptr<media::FrameEncoder> encoder;
    // Metadata of the frames inside the encoder, by presentation index (B-frames reorder them).
    std::map<std::int64_t, std::shared_ptr<ImgFrame>> pending;
    // `index` numbers the frames put in and is their presentation index; `sequence` counts the
    // packets that came out. They differ while the encoder holds frames back.
    std::int64_t index = 0;
    std::int64_t sequence = 0;
};

// How the stream that starts with `frame` is encoded.
media::EncoderSettings encoderSettingsFor(const EncoderSession& session, const ImgFrame& frame) {
    const VideoEncoderProperties& props = session.props;
    media::EncoderSettings settings;
    settings.codec = codecOf(props.profile);
    // Only H.264 has a profile name to pass on; for H.265 and MJPEG the field keeps its default.
    switch(props.profile) {
        case Profile::H264_BASELINE: settings.profile = "baseline"; break;
        case Profile::H264_MAIN: settings.profile = "main"; break;
        case Profile::H264_HIGH: settings.profile = "high"; break;
        default: break;
    }
    settings.width = frame.getWidth();
    settings.height = frame.getHeight();
    // A rate that is zero, negative, NaN or infinite becomes 30. The time base below follows from
    // it: 29.97 rounds to 30 ticks per second, and 0.4 rounds to 0 and is raised to 1.
    settings.fps = props.frameRate > 0.0f && std::isfinite(props.frameRate) ? props.frameRate : 30.0f;
    settings.bitrate = props.bitrate;
    settings.variableBitrate = props.rateCtrlMode == VideoEncoderProperties::RateControlMode::VBR;
    settings.quality = props.quality;
    settings.keyframeFrequency = props.keyframeFrequency;
    settings.numBFrames = props.numBFrames;
    settings.lossless = session.lossless;
    // One tick per frame: packets name their frame by index, and rate control sees the frame rate.
    settings.timeBase = std::max(1, static_cast<int>(std::lround(settings.fps)));
    settings.preset = "ultrafast";
    return settings;
}

// The frame a packet encodes, taken out of the pending ones (none when the encoder did not say).
std::shared_ptr<ImgFrame> takeSource(EncoderSession& session, std::int64_t pts) {
    const auto found = session.pending.find(pts);
    if(found == session.pending.end()) return nullptr;
    auto source = found->second;
    // Erased once found, so a frame's metadata serves one packet and the map stops holding the
    // frame.
    session.pending.erase(found);
    return source;
}

// The EncodedFrame of a packet, with its source frame's metadata (its data is set by the caller).
std::shared_ptr<EncodedFrame> encodedFrameOf(EncoderSession& session, const media::EncodedPacket& packet, const std::shared_ptr<ImgFrame>& source) {
    auto encoded = std::make_shared<EncodedFrame>();
    if(source) {
        const auto guard = source->lock();
        encoded->sequenceNum = source->sequenceNum;
        encoded->ts = source->ts;
        encoded->tsDevice = source->tsDevice;
        encoded->tsSystem = source->tsSystem;
        encoded->cam = source->cam;
        encoded->instanceNum = source->instanceNum;
        encoded->transformation = source->transformation;
    } else {
        // Without a source the packet count serves as the number, and the timestamps keep their
        // defaults.
        encoded->sequenceNum = session.sequence;
    }
    ++session.sequence;
    // The size the encoder was made for, which the first frame decided, not that of the source
    // frame.
    encoded->width = session.encoder->settings().width;
    encoded->height = session.encoder->settings().height;
    encoded->profile = encodedProfile(session.props.profile);
    encoded->lossless = session.lossless;
    // Both fields are unsigned: without the lower bound a bitrate of -1 would be reported as
    // 4294967295. A quality of 150 is reported as 100.
    encoded->quality = static_cast<std::uint32_t>(std::clamp(session.props.quality, 0, 100));
    encoded->bitrate = static_cast<std::uint32_t>(std::max(session.props.bitrate, 0));
    encoded->type = packet.type;
    encoded->frameOffset = 0;
    // Taken from the packet, so this function must run before sendPackets() moves the data out.
    encoded->frameSize = static_cast<std::uint32_t>(packet.data.size());
    return encoded;
}

// The same packet as a BITSTREAM image frame, for the bitstream output.
std::shared_ptr<ImgFrame> bitstreamFrameOf(const EncoderSession& session, const media::EncodedPacket& packet, const std::shared_ptr<ImgFrame>& source) {
    auto frame = std::make_shared<ImgFrame>();
    if(source) frame->setMetadata(*source);
    frame->setData(std::span<const std::uint8_t>(packet.data));
    // Set after the metadata, so the packet's type, size and stride stand whatever the source
    // frame brought along.
    frame->setType(FrameType::BITSTREAM);
    frame->setSize(session.encoder->settings().width, session.encoder->settings().height);
    frame->setStride(0);
    return frame;
}

// Sends each packet on the outputs someone takes from.
void sendPackets(EncoderSession& session, std::vector<media::EncodedPacket> packets, Node::Output& out, Node::Output& bitstream) {
    for(auto& packet : packets) {
        // Done even when no output is in use, so the entry does not linger in the pending map.
        const std::shared_ptr<ImgFrame> source = takeSource(session, packet.pts);
        auto encoded = encodedFrameOf(session, packet, source);
        // Must come before the move below, as it reads packet.data.
        if(consumed(bitstream)) bitstream.send(bitstreamFrameOf(session, packet, source));
        encoded->setData(std::move(packet.data));
        if(consumed(out)) out.send(encoded);
    }
}

// Encodes a frame (making the encoder for the first) and sends what the encoder gives back.
void encodeFrame(EncoderSession& session, const std::shared_ptr<ImgFrame>& frame, Node::Output& out, Node::Output& bitstream) {
    // The first frame fixes the encoder's settings, size included, for the whole stream.
    if(!session.encoder) session.encoder = std::make_unique<media::FrameEncoder>(encoderSettingsFor(session, *frame));
    // Filed before encoding, because encode() may return this very frame's packet. The cleanup
    // below relies on the map's ascending keys: at index 100 it drops those under 36 and keeps 36
    // to 100.
    session.pending[session.index] = frame;
    // An encoder holds back a few frames at most: older entries are frames it dropped.
    while(!session.pending.empty() && session.pending.begin()->first < session.index - 64) session.pending.erase(session.pending.begin());
    sendPackets(session, session.encoder->encode(*frame, session.index), out, bitstream);
    ++session.index;
}

}  // namespace video_encoder

VideoEncoder::VideoEncoder(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}
VideoEncoder::~VideoEncoder() = default;

VideoEncoder& VideoEncoder::build(Output& source) {
    source.link(input);
    return *this;
}

// Sets these two properties only; bitrate, quality and the others stay as they were.
void VideoEncoder::setDefaultProfilePreset(float fps, VideoEncoderProperties::Profile profile) {
    setProfile(profile);
    setFrameRate(fps);
}
void VideoEncoder::setNumFramesPool(int frames) {
    properties().numFramesPool = static_cast<std::uint32_t>(frames);
}
int VideoEncoder::getNumFramesPool() const {
    return static_cast<int>(properties().numFramesPool);
}
void VideoEncoder::setRateControlMode(VideoEncoderProperties::RateControlMode mode) {
    properties().rateCtrlMode = mode;
}
void VideoEncoder::setProfile(VideoEncoderProperties::Profile profile) {
    properties().profile = profile;
}
void VideoEncoder::setBitrate(int bitrate) {
    properties().bitrate = bitrate;
}
void VideoEncoder::setBitrateKbps(int bitrateKbps) {
    // Checked, so a large kilobit count cannot wrap into a small or negative bitrate.
    std::int32_t bits = 0;
    // 8000 kbps is stored as 8,000,000. The largest count that fits is 2,147,483; one more throws
    // and leaves the stored bitrate unchanged.
    if(__builtin_mul_overflow(bitrateKbps, 1000, &bits)) {
        throw std::overflow_error(fmt::format("VideoEncoder: {} kbps is beyond the largest bitrate", bitrateKbps));
    }
    properties().bitrate = bits;
}
void VideoEncoder::setKeyframeFrequency(int freq) {
    properties().keyframeFrequency = freq;
}
void VideoEncoder::setMaxOutputFrameSize(int maxFrameSize) {
    properties().outputFrameSize = maxFrameSize;
}
void VideoEncoder::setNumBFrames(int numBFrames) {
    properties().numBFrames = numBFrames;
}
void VideoEncoder::setQuality(int quality) {
    properties().quality = quality;
}
void VideoEncoder::setLossless(bool lossless) {
    properties().lossless = lossless;
}
void VideoEncoder::setFrameRate(float frameRate) {
    properties().frameRate = frameRate;
}
VideoEncoderProperties::RateControlMode VideoEncoder::getRateControlMode() const {
    return properties().rateCtrlMode;
}
VideoEncoderProperties::Profile VideoEncoder::getProfile() const {
    return properties().profile;
}
int VideoEncoder::getBitrate() const {
    return properties().bitrate;
}
int VideoEncoder::getBitrateKbps() const {
    // Whole kilobits, with the remainder dropped: 2,500,500 reads as 2500 and 999 as 0.
    return properties().bitrate / 1000;
}
int VideoEncoder::getKeyframeFrequency() const {
    return properties().keyframeFrequency;
}
int VideoEncoder::getNumBFrames() const {
    return properties().numBFrames;
}
int VideoEncoder::getQuality() const {
    return properties().quality;
}
float VideoEncoder::getFrameRate() const {
    return properties().frameRate;
}
bool VideoEncoder::getLossless() const {
    return properties().lossless;
}
int VideoEncoder::getMaxOutputFrameSize() const {
    return properties().outputFrameSize;
}

void VideoEncoder::buildStage1() {
    using namespace video_encoder;
    const auto& props = properties();
    // Lossless counts for MJPEG only; with other profiles the flag is ignored.
    // runHostImplementation() repeats this expression, and the two must agree, or the check would
    // ask about a different encoder than the one made.
    const bool lossless = props.lossless && props.profile == Profile::MJPEG;
    std::string why;
    if(!media::encoderAvailable(codecOf(props.profile), lossless, &why)) {
        throw std::runtime_error(fmt::format("Node 'VideoEncoder' (id {}) cannot encode with profile {}{}: {}", id, profileName(props.profile), lossless ? " (lossless)" : "", why));
    }
}

void VideoEncoder::runHostImplementation() {
    using namespace video_encoder;
    EncoderSession session;
    session.props = properties();
    session.lossless = session.props.lossless && session.props.profile == Profile::MJPEG;

    while(mainLoop()) {
        std::shared_ptr<ImgFrame> frame;
        try {
            // A message that is not an ImgFrame becomes null here and is skipped below.
            frame = std::dynamic_pointer_cast<ImgFrame>(input.get());
        } catch(const MessageQueue::QueueException&) {
            // The input was closed, which is how requestStop() wakes a waiting get().
            break;
        }
        if(frame) encodeFrame(session, frame, out, bitstream);
    }

    // Stopping: the frames still queued and those the encoder holds (B-frames) go out to whoever still takes them.
    try {
        // Queued frames go in before flush(), which brings out the last packets. If a consumer's
        // queue is closed, the exception ends the whole drain and the remaining frames are given
        // up.
        for(const auto& message : queuedAtStop.release()) {
            if(auto frame = std::dynamic_pointer_cast<ImgFrame>(message)) encodeFrame(session, frame, out, bitstream);
        }
        if(session.encoder) sendPackets(session, session.encoder->flush(), out, bitstream);
    } catch(const MessageQueue::QueueException&) {
        // The consumers stopped first.
    }
}

// Closes the input and keeps its queued frames before the base class stops the node; the node's
// thread collects them through release() once its loop has ended.
void VideoEncoder::requestStop() {
    queuedAtStop.take(input);
    DeviceNodeCRTP::requestStop();
}

}  // namespace vnt::node
