#pragma once

#include <memory>

#include "vantrel/nodes/media/QueuedAtStop.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/VideoEncoderProperties.hpp"

namespace vnt {
namespace node {

/**
 * VideoEncoder node. Encodes frames into MJPEG, H264 or H265.
 *
 * Takes ImgFrames (NV12 as cameras send them; other readable types are
 * converted) and sends each encoded frame on `out` as an EncodedFrame and on
 * `bitstream` as an ImgFrame of type BITSTREAM, on whichever of the two is
 * consumed. Frames of another size than the first are scaled to it. Where no
 * encoder hardware is present (emulated devices) the encoding is FFmpeg's:
 * profile, bitrate and rate-control mode, quality (MJPEG, and H.26x without
 * a bitrate), keyframe frequency, B-frames (not in the baseline profile) and
 * lossless JPEG are honoured; H.264 streams use the coding tools of the
 * profile asked for and report it. Frames leave the encoder as soon as it can
 * hand them out (a live consumer waits); with B-frames they leave in decoding
 * order. When the pipeline stops, queued frames and those inside the encoder
 * are encoded and sent on while the consumers still take them. A profile
 * whose encoder the libraries lack fails the pipeline's start, naming the node.
 */
class VideoEncoder : public DeviceNodeCRTP<DeviceNode, VideoEncoder, VideoEncoderProperties> {
   public:
    static constexpr const char* NAME = "VideoEncoder";

    explicit VideoEncoder(std::shared_ptr<Device> device);
    ~VideoEncoder() override;

    /// Input for NV12 ImgFrame to be encoded
    Input input{*this, {"in", "", true, 3, {{DatatypeEnum::ImgFrame, true}}, false}};
    /// Outputs ImgFrame message that carries BITSTREAM encoded (MJPEG, H264 or H265) frame data. Mutually exclusive with out.
    Output bitstream{*this, {"bitstream", "", {{DatatypeEnum::ImgFrame, false}}}};
    /// Outputs EncodedFrame message that carries encoded (MJPEG, H264 or H265) frame data. Mutually exclusive with bitstream.
    Output out{*this, {"out", "", {{DatatypeEnum::EncodedFrame, false}}}};

    /// Links `input` to this node's input.
    VideoEncoder& build(Output& input);

    void setDefaultProfilePreset(float fps, VideoEncoderProperties::Profile profile);
    void setNumFramesPool(int frames);
    int getNumFramesPool() const;
    void setRateControlMode(VideoEncoderProperties::RateControlMode mode);
    void setProfile(VideoEncoderProperties::Profile profile);
    void setBitrate(int bitrate);
    void setBitrateKbps(int bitrateKbps);
    void setKeyframeFrequency(int freq);
    void setMaxOutputFrameSize(int maxFrameSize);
    void setNumBFrames(int numBFrames);
    void setQuality(int quality);
    void setLossless(bool lossless);
    void setFrameRate(float frameRate);
    VideoEncoderProperties::RateControlMode getRateControlMode() const;
    VideoEncoderProperties::Profile getProfile() const;
    int getBitrate() const;
    int getBitrateKbps() const;
    int getKeyframeFrequency() const;
    int getNumBFrames() const;
    int getQuality() const;
    float getFrameRate() const;
    bool getLossless() const;
    int getMaxOutputFrameSize() const;

    bool hasHostImplementation() const override { return true; }
    /// Fails, naming the node, when the profile's encoder is missing.
    void buildStage1() override;
    void requestStop() override;

   protected:
    void runHostImplementation() override;

   private:
    QueuedAtStop queuedAtStop;
};

}  // namespace node
}  // namespace vnt
