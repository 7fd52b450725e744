/*
 * Turns images into compressed packets with FFmpeg's encoders. The constructor checks the
 * settings, picks an encoder, translates the settings into its options and opens it, then
 * allocates one picture and one packet that are reused for every frame. encode() converts an image
 * into that picture and sends it, flush() sends the end of the stream, and both collect the
 * finished packets through drain(). Packets can come out later than the frames they belong to, so
 * a caller needs flush() to get the last ones, and no frame can be encoded after it.
 */
#include "nodes/media/ffmpeg/FrameEncoder.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <new>
#include <stdexcept>

#include <fmt/format.h>

extern "C" {
#include <libavutil/opt.h>
}

#include "nodes/media/ffmpeg/FramePlanes.hpp"
#include "vantrel/core/ImageLimits.hpp"

namespace vnt::media::ffmpeg {

namespace frame_encoder {

// Only MJPEG looks at `lossless`, which selects the separate ljpeg encoder. H.264 and H.265 prefer
// libx264 and libx265, the encoders whose presets and tuning the constructor sets, and otherwise
// take FFmpeg's default for the codec. Null means there is none.
const AVCodec* findEncoder(VideoCodec codec, bool lossless) {
    switch(codec) {
        case VideoCodec::MJPEG: return lossless ? avcodec_find_encoder_by_name("ljpeg") : avcodec_find_encoder(AV_CODEC_ID_MJPEG);
        case VideoCodec::H264: {
            if(const AVCodec* x264 = avcodec_find_encoder_by_name("libx264")) return x264;
            return avcodec_find_encoder(AV_CODEC_ID_H264);
        }
        case VideoCodec::H265: {
            if(const AVCodec* x265 = avcodec_find_encoder_by_name("libx265")) return x265;
            return avcodec_find_encoder(AV_CODEC_ID_HEVC);
        }
    }
    return nullptr;
}

EncodedFrame::FrameType typeOfPacket(const AVPacket* packet) {
    std::size_t size = 0;
    const std::uint8_t* stats = av_packet_get_side_data(packet, AV_PKT_DATA_QUALITY_STATS, &size);
    // The picture type is the fifth byte, after a four-byte quality value, hence the minimum size.
    if(stats != nullptr && size >= 5) {
        switch(static_cast<AVPictureType>(stats[4])) {
            case AV_PICTURE_TYPE_I: return EncodedFrame::FrameType::I;
            case AV_PICTURE_TYPE_P: return EncodedFrame::FrameType::P;
            case AV_PICTURE_TYPE_B: return EncodedFrame::FrameType::B;
            default: break;
        }
    }
    // Without statistics the key flag is the only evidence, and it cannot tell a P-frame from a
    // B-frame.
    return (packet->flags & AV_PKT_FLAG_KEY) != 0 ? EncodedFrame::FrameType::I : EncodedFrame::FrameType::Unknown;
}

}  // namespace frame_encoder

bool hasEncoder(VideoCodec codec, bool lossless, std::string* why) {
    if(frame_encoder::findEncoder(codec, lossless) != nullptr) return true;
    if(why != nullptr) {
        *why = fmt::format("this build's FFmpeg libraries have no {}{} encoder", lossless && codec == VideoCodec::MJPEG ? "lossless " : "", toString(codec));
    }
    return false;
}

AVCodecID codecId(VideoCodec codec) {
    switch(codec) {
        case VideoCodec::MJPEG: return AV_CODEC_ID_MJPEG;
        case VideoCodec::H264: return AV_CODEC_ID_H264;
        case VideoCodec::H265: return AV_CODEC_ID_HEVC;
    }
    return AV_CODEC_ID_NONE;
}

FfmpegFrameEncoder::FfmpegFrameEncoder(const EncoderSettings& settings) {
    using namespace frame_encoder;
    quietLibraries();
    // Keeps the settings as given: the clamped and default values below go only into the codec
    // context, so settings() returns the caller's own.
    chosen = settings;
    auto& s = chosen;
    if(!fitsImageBound(s.width, s.height)) {
        throw std::runtime_error(fmt::format("Cannot encode frames of {}x{}", s.width, s.height));
    }
    // 4:2:0 video keeps one chroma sample for each 2x2 block of pixels, so 641x480 is refused
    // here.
    if(s.codec != VideoCodec::MJPEG && (s.width % 2 != 0 || s.height % 2 != 0)) {
        throw std::runtime_error(fmt::format("{} encoding needs an even width and height, not {}x{}", toString(s.codec), s.width, s.height));
    }
    const AVCodec* codec = findEncoder(s.codec, s.lossless);
    std::string why;
    // hasEncoder() repeats the failed lookup only to fill in `why`.
    if(codec == nullptr && !hasEncoder(s.codec, s.lossless, &why)) throw std::runtime_error(why);
    this->context.reset(avcodec_alloc_context3(codec));
    if(!this->context) throw std::bad_alloc();
    AVCodecContext* c = this->context.get();
    c->width = static_cast<int>(s.width);
    c->height = static_cast<int>(s.height);
    // Timestamps count units of 1/timeBase second: with a timeBase of 1000, a pts of 500 is half a
    // second.
    c->time_base = AVRational{1, std::max(1, s.timeBase)};
    const float fps = frameRateOrDefault(s.fps);
    // The rate becomes a fraction with terms up to 100000, so 29.97 is stored as 2997/100.
    c->framerate = av_d2q(fps, 100000);
    // No global header: the parameter sets travel in-band (Annex B), on every keyframe.
    AVPixelFormat format = AV_PIX_FMT_YUV420P;
    if(s.codec == VideoCodec::MJPEG && !s.lossless) format = AV_PIX_FMT_YUVJ420P;
    if(codec->pix_fmts != nullptr) {
        bool supported = false;
        for(const AVPixelFormat* f = codec->pix_fmts; *f != AV_PIX_FMT_NONE; ++f) supported = supported || *f == format;
        // The encoder's first format replaces an unsupported one. The picture is allocated in
        // whatever format is settled here, and encode() converts into it.
        if(!supported) format = codec->pix_fmts[0];
    }
    c->pix_fmt = format;
    const int quality = std::clamp(s.quality, 0, 100);
    if(s.codec == VideoCodec::MJPEG) {
        if(!s.lossless) {
            // JPEG quantiser scale 2 (best) .. 31 (worst).
            const int q = 2 + (100 - quality) * 29 / 100;
            // Quality 75 gives 2 + 725 / 100 = 9 in integer arithmetic. Equal qmin and qmax hold
            // every frame at that scale.
            c->flags |= AV_CODEC_FLAG_QSCALE;
            c->global_quality = q * FF_QP2LAMBDA;
            c->qmin = c->qmax = q;
        }
        // Slice threads only: frame threads would hold frames back, and a live encoder sends each one at once.
        c->thread_count = 0;
        c->thread_type = FF_THREAD_SLICE;
    } else {
        c->gop_size = std::max(1, s.keyframeFrequency);
        c->max_b_frames = s.profile == "baseline" ? 0 : std::max(0, s.numBFrames);
        // Allows 0.07 bits per pixel: 1920x1080 at 30 frames a second gets about 4.35 Mbit/s.
        // Widening to double first keeps the product from overflowing 32 bits.
        const std::int64_t automatic = static_cast<std::int64_t>(static_cast<double>(s.width) * s.height * fps * 0.07);
        const std::int64_t bitrate = s.bitrate > 0 ? s.bitrate : automatic;
        c->bit_rate = bitrate;
        if(!s.variableBitrate) {
            // A peak equal to the average, with a buffer of one second's bits, holds the rate
            // nearly constant. The buffer size is an int, hence the cap.
            c->rc_max_rate = bitrate;
            c->rc_buffer_size = static_cast<int>(std::min<std::int64_t>(bitrate, INT32_MAX));
        }
        c->thread_count = 0;
        // Slice threads hand each frame out as soon as it is encoded; frame threads encode several at once
        // (more throughput, a few frames of delay), which suits a file that is flushed at its end.
        c->thread_type = s.lowLatency ? FF_THREAD_SLICE : FF_THREAD_FRAME;
        const std::string preset = s.preset.empty() ? "veryfast" : s.preset;
        const std::string name = codec->name;
        if(name == "libx264" || name == "libx265") {
            av_opt_set(c->priv_data, "preset", preset.c_str(), 0);
            // Without B-frames a frame leaves the encoder as soon as it is encoded.
            if(s.lowLatency && c->max_b_frames == 0) av_opt_set(c->priv_data, "tune", "zerolatency", 0);
            // x265 prints its messages itself, so the log level set by quietLibraries() does not
            // reach it.
            if(name == "libx265") av_opt_set(c->priv_data, "x265-params", "log-level=error", 0);
        }
        if(!s.profile.empty()) av_opt_set(c->priv_data, "profile", s.profile.c_str(), 0);
        if(name == "libx264" && !s.profile.empty()) {
            // x264 takes the profile as a ceiling and reports the lowest one the coding tools in use need:
            // a fast preset alone makes every stream Constrained Baseline. The tools of the profile asked for
            // are turned on, so the stream is of that profile (and has its compression).
            const bool cabac = s.profile != "baseline";
            av_opt_set(c->priv_data, "coder", cabac ? "cabac" : "cavlc", 0);
            av_opt_set(c->priv_data, "8x8dct", s.profile == "high" ? "1" : "0", 0);
        }
    }
    // The encoder reads its options when it is opened, so all of them must be set before this
    // call.
    const int rc = avcodec_open2(c, codec, nullptr);
    if(rc < 0) throw std::runtime_error(fmt::format("Cannot open the {} encoder: {}", toString(s.codec), avError(rc)));
    this->picture.reset(av_frame_alloc());
    this->packet.reset(av_packet_alloc());
    if(!this->picture || !this->packet) throw std::bad_alloc();
    this->picture->format = c->pix_fmt;
    this->picture->width = c->width;
    this->picture->height = c->height;
    if(av_frame_get_buffer(this->picture.get(), 0) < 0) throw std::bad_alloc();
}

std::vector<EncodedPacket> FfmpegFrameEncoder::encode(const ImgFrame& frame, std::int64_t pts) {
    const SourceImage source = sourceOf(frame);
    AVFrame* picture = this->picture.get();
    // The encoder may still hold a reference to the previous frame's pixels. This gives the
    // picture a fresh buffer in that case, so that the conversion does not overwrite a frame still
    // being encoded.
    if(av_frame_make_writable(picture) < 0) throw std::bad_alloc();
    this->scaler.convert(source.planes, planesOf(picture));
    picture->pts = pts;
    const int rc = avcodec_send_frame(this->context.get(), picture);
    if(rc < 0) throw std::runtime_error("Video encoding failed: " + avError(rc));
    // May be empty, or hold packets of earlier frames, when B-frames or frame threads delay the
    // output.
    return this->drain();
}

std::vector<EncodedPacket> FfmpegFrameEncoder::flush() {
    // A null frame tells the encoder that no more input follows, so it releases what it held back.
    // A second flush gets AVERROR_EOF, which is accepted and yields no packets.
    const int rc = avcodec_send_frame(this->context.get(), nullptr);
    if(rc < 0 && rc != AVERROR_EOF) throw std::runtime_error("Video encoding failed: " + avError(rc));
    return this->drain();
}

std::vector<EncodedPacket> FfmpegFrameEncoder::drain() {
    using namespace frame_encoder;
    std::vector<EncodedPacket> out;
    for(;;) {
        const int rc = avcodec_receive_packet(context.get(), packet.get());
        // EAGAIN means the encoder wants another frame first, EOF that a flushed encoder is empty;
        // both end the loop normally.
        if(rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) break;
        if(rc < 0) throw std::runtime_error("Video encoding failed: " + avError(rc));
        EncodedPacket p;
        // The bytes are copied because the same AVPacket receives the next output.
        p.data.assign(packet->data, packet->data + packet->size);
        p.pts = packet->pts;
        p.dts = packet->dts == AV_NOPTS_VALUE ? packet->pts : packet->dts;
        p.keyframe = (packet->flags & AV_PKT_FLAG_KEY) != 0;
        // Each MJPEG frame is coded on its own, so it counts as an I-frame without looking at the
        // packet.
        p.type = chosen.codec == VideoCodec::MJPEG ? EncodedFrame::FrameType::I : typeOfPacket(packet.get());
        out.push_back(std::move(p));
        av_packet_unref(packet.get());
    }
    return out;
}

}  // namespace vnt::media::ffmpeg
