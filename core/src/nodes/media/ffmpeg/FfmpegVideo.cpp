// libvantrel-video: the media nodes' video encoding, decoding and files over FFmpeg, loaded by the core on
// first use (nodes/media/VideoLibrary.hpp).

#include "vantrel/nodes/media/VideoFile.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <mutex>
#include <numeric>
#include <queue>
#include <set>
#include <stdexcept>

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <unistd.h>
#include <opencv2/core.hpp>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avstring.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
}

#include "nodes/media/VideoLibrary.hpp"
#include "nodes/media/ffmpeg/PlaneConversion.hpp"
#include "vantrel/core/ImageLimits.hpp"
#include "vantrel/core/PrivateFiles.hpp"
#include "vantrel/core/RegularFile.hpp"
#include "vantrel/messages/image/FrameConversion.hpp"
#include "vantrel/messages/image/FrameGeometry.hpp"

namespace vnt::media {

namespace video_file {

constexpr std::uint64_t MAX_AREA = 8192ULL * 8192ULL;

std::string avError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(code, text, sizeof(text));
    return text;
}

// FFmpeg's own messages below errors would flood the log of a program that replays damaged files on purpose.
void quietLibraries() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct CodecDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using AvFramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecDeleter>;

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

AVCodecID codecId(VideoCodec codec) {
    switch(codec) {
        case VideoCodec::MJPEG: return AV_CODEC_ID_MJPEG;
        case VideoCodec::H264: return AV_CODEC_ID_H264;
        case VideoCodec::H265: return AV_CODEC_ID_HEVC;
    }
    return AV_CODEC_ID_NONE;
}

/// How a frame type's planes map onto an FFmpeg pixel format: the format and, per FFmpeg plane, the frame's plane.
struct PixelMapping {
    AVPixelFormat format = AV_PIX_FMT_NONE;
    std::array<int, 3> planeOf{0, 1, 2};
};

std::optional<PixelMapping> pixelMapping(FrameType type) {
    switch(type) {
        case FrameType::NV12: return PixelMapping{AV_PIX_FMT_NV12};
        case FrameType::NV21: return PixelMapping{AV_PIX_FMT_NV21};
        case FrameType::YUV420p: return PixelMapping{AV_PIX_FMT_YUV420P};
        case FrameType::YUV422p: return PixelMapping{AV_PIX_FMT_YUV422P};
        case FrameType::YUV444p: return PixelMapping{AV_PIX_FMT_YUV444P};
        case FrameType::YUV422i: return PixelMapping{AV_PIX_FMT_YUYV422};
        case FrameType::GRAY8:
        case FrameType::RAW8:
        case FrameType::YUV400p: return PixelMapping{AV_PIX_FMT_GRAY8};
        case FrameType::BGR888i: return PixelMapping{AV_PIX_FMT_BGR24};
        case FrameType::RGB888i: return PixelMapping{AV_PIX_FMT_RGB24};
        // FFmpeg's planar RGB keeps the planes as G, B, R.
        case FrameType::RGB888p: return PixelMapping{AV_PIX_FMT_GBRP, {1, 2, 0}};
        case FrameType::BGR888p: return PixelMapping{AV_PIX_FMT_GBRP, {1, 0, 2}};
        default: return std::nullopt;
    }
}

/// Source planes of an image, with what keeps them alive.
struct SourceImage {
    SourcePlanes planes;
    std::shared_ptr<const Memory> memory;
    cv::Mat converted;
};

SourceImage sourceOf(const ImgFrame& frame) {
    SourceImage image;
    auto [geometry, memory] = frame.pixelSnapshot();
    const auto mapping = pixelMapping(geometry.type);
    if(mapping && memory) {
        const std::span<const std::uint8_t> bytes = memory->getData();
        const FrameLayout layout = checkFrameLayout(geometry, bytes);
        if(layout.empty()) throw std::runtime_error("Cannot encode a frame of zero width or height");
        image.planes.format = mapping->format;
        image.planes.width = static_cast<int>(geometry.width);
        image.planes.height = static_cast<int>(geometry.height);
        for(int i = 0; i < layout.planeCount; ++i) {
            const FramePlane& plane = layout.planes[static_cast<std::size_t>(mapping->planeOf[static_cast<std::size_t>(i)])];
            image.planes.data[static_cast<std::size_t>(i)] = bytes.data() + plane.offset;
            image.planes.linesize[static_cast<std::size_t>(i)] = static_cast<int>(plane.stride);
        }
        image.memory = std::move(memory);
        return image;
    }
    // Other types through their BGR or grey form.
    cv::Mat mat = frame.getCvFrame();
    if(mat.empty()) throw std::runtime_error("Cannot encode a frame of zero width or height");
    if(mat.depth() == CV_32F) mat.convertTo(mat, CV_8U, 255.0);
    if(mat.depth() == CV_16U) {
        image.planes.format = AV_PIX_FMT_GRAY16LE;
    } else {
        image.planes.format = mat.channels() == 1 ? AV_PIX_FMT_GRAY8 : AV_PIX_FMT_BGR24;
    }
    image.planes.width = mat.cols;
    image.planes.height = mat.rows;
    image.planes.data[0] = mat.data;
    image.planes.linesize[0] = static_cast<int>(mat.step[0]);
    image.converted = std::move(mat);
    return image;
}

/// The planes of an FFmpeg frame, padded as FFmpeg allocates its frames.
TargetPlanes planesOf(AVFrame* frame) {
    TargetPlanes planes;
    planes.padded = true;
    planes.format = frame->format;
    planes.width = frame->width;
    planes.height = frame->height;
    for(std::size_t i = 0; i < 4; ++i) {
        planes.data[i] = frame->data[i];
        planes.linesize[i] = frame->linesize[i];
    }
    return planes;
}

EncodedFrame::FrameType typeOfPacket(const AVPacket* packet) {
    std::size_t size = 0;
    const std::uint8_t* stats = av_packet_get_side_data(packet, AV_PKT_DATA_QUALITY_STATS, &size);
    if(stats != nullptr && size >= 5) {
        switch(static_cast<AVPictureType>(stats[4])) {
            case AV_PICTURE_TYPE_I: return EncodedFrame::FrameType::I;
            case AV_PICTURE_TYPE_P: return EncodedFrame::FrameType::P;
            case AV_PICTURE_TYPE_B: return EncodedFrame::FrameType::B;
            default: break;
        }
    }
    return (packet->flags & AV_PKT_FLAG_KEY) != 0 ? EncodedFrame::FrameType::I : EncodedFrame::FrameType::Unknown;
}

}  // namespace video_file

bool available(VideoCodec codec, bool lossless, std::string* why) {
    using namespace video_file;
    if(findEncoder(codec, lossless) != nullptr) return true;
    if(why != nullptr) {
        *why = fmt::format("this build's FFmpeg libraries have no {}{} encoder", lossless && codec == VideoCodec::MJPEG ? "lossless " : "", toString(codec));
    }
    return false;
}

// ---- Encoding ----

class FfmpegFrameEncoder final : public FrameEncoder::Impl {
   public:
    explicit FfmpegFrameEncoder(const EncoderSettings& settings);
    std::vector<EncodedPacket> encode(const ImgFrame& frame, std::int64_t pts) override;
    std::vector<EncodedPacket> flush() override;
    const EncoderSettings& settings() const override {
        return chosen;
    }

    EncoderSettings chosen;
    video_file::CodecPtr context;
    video_file::AvFramePtr picture;
    video_file::PacketPtr packet;
    Scaler scaler;

    std::vector<EncodedPacket> drain() {
        using namespace video_file;
        std::vector<EncodedPacket> out;
        for(;;) {
            const int rc = avcodec_receive_packet(context.get(), packet.get());
            if(rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) break;
            if(rc < 0) throw std::runtime_error("Video encoding failed: " + avError(rc));
            EncodedPacket p;
            p.data.assign(packet->data, packet->data + packet->size);
            p.pts = packet->pts;
            p.dts = packet->dts == AV_NOPTS_VALUE ? packet->pts : packet->dts;
            p.keyframe = (packet->flags & AV_PKT_FLAG_KEY) != 0;
            p.type = chosen.codec == VideoCodec::MJPEG ? EncodedFrame::FrameType::I : typeOfPacket(packet.get());
            out.push_back(std::move(p));
            av_packet_unref(packet.get());
        }
        return out;
    }
};

FfmpegFrameEncoder::FfmpegFrameEncoder(const EncoderSettings& settings) {
    using namespace video_file;
    quietLibraries();
    chosen = settings;
    auto& s = chosen;
    if(s.width == 0 || s.height == 0 || s.width > MAX_IMAGE_SIDE || s.height > MAX_IMAGE_SIDE) {
        throw std::runtime_error(fmt::format("Cannot encode frames of {}x{}", s.width, s.height));
    }
    if(s.codec != VideoCodec::MJPEG && (s.width % 2 != 0 || s.height % 2 != 0)) {
        throw std::runtime_error(fmt::format("{} encoding needs an even width and height, not {}x{}", toString(s.codec), s.width, s.height));
    }
    const AVCodec* codec = findEncoder(s.codec, s.lossless);
    std::string why;
    if(codec == nullptr && !available(s.codec, s.lossless, &why)) throw std::runtime_error(why);
    this->context.reset(avcodec_alloc_context3(codec));
    if(!this->context) throw std::bad_alloc();
    AVCodecContext* c = this->context.get();
    c->width = static_cast<int>(s.width);
    c->height = static_cast<int>(s.height);
    c->time_base = AVRational{1, std::max(1, s.timeBase)};
    const float fps = s.fps > 0.0f && std::isfinite(s.fps) ? s.fps : 30.0f;
    c->framerate = av_d2q(fps, 100000);
    // No global header: the parameter sets travel in-band (Annex B), on every keyframe.
    AVPixelFormat format = AV_PIX_FMT_YUV420P;
    if(s.codec == VideoCodec::MJPEG && !s.lossless) format = AV_PIX_FMT_YUVJ420P;
    if(codec->pix_fmts != nullptr) {
        bool supported = false;
        for(const AVPixelFormat* f = codec->pix_fmts; *f != AV_PIX_FMT_NONE; ++f) supported = supported || *f == format;
        if(!supported) format = codec->pix_fmts[0];
    }
    c->pix_fmt = format;
    const int quality = std::clamp(s.quality, 0, 100);
    if(s.codec == VideoCodec::MJPEG) {
        if(!s.lossless) {
            // JPEG quantiser scale 2 (best) .. 31 (worst).
            const int q = 2 + (100 - quality) * 29 / 100;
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
        const std::int64_t automatic = static_cast<std::int64_t>(static_cast<double>(s.width) * s.height * fps * 0.07);
        const std::int64_t bitrate = s.bitrate > 0 ? s.bitrate : automatic;
        c->bit_rate = bitrate;
        if(!s.variableBitrate) {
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
    using namespace video_file;
    const SourceImage source = sourceOf(frame);
    AVFrame* picture = this->picture.get();
    if(av_frame_make_writable(picture) < 0) throw std::bad_alloc();
    this->scaler.convert(source.planes, planesOf(picture));
    picture->pts = pts;
    const int rc = avcodec_send_frame(this->context.get(), picture);
    if(rc < 0) throw std::runtime_error("Video encoding failed: " + avError(rc));
    return this->drain();
}

std::vector<EncodedPacket> FfmpegFrameEncoder::flush() {
    using namespace video_file;
    const int rc = avcodec_send_frame(this->context.get(), nullptr);
    if(rc < 0 && rc != AVERROR_EOF) throw std::runtime_error("Video encoding failed: " + avError(rc));
    return this->drain();
}

// ---- Writing ----

// A writer's file and state; freed by its destructor also when opening the file fails half-way.
/// FFmpeg output into a new file made by the library (never a file opened by name, so never through a link someone
/// planted there): written under a temporary name beside the path, renamed onto it when finished.
class DescriptorOutput {
   public:
#if LIBAVFORMAT_VERSION_MAJOR >= 61
    using WrittenBytes = const std::uint8_t*;
#else
    using WrittenBytes = std::uint8_t*;
#endif

    explicit DescriptorOutput(const std::filesystem::path& path) : file(path, NewFilePlacement::Replace, "Cannot open video file for writing") {
        auto* buffer = static_cast<std::uint8_t*>(av_malloc(BUFFER_SIZE));
        if(buffer == nullptr) throw std::bad_alloc();
        context = avio_alloc_context(buffer, BUFFER_SIZE, 1, this, nullptr, &DescriptorOutput::write, &DescriptorOutput::seek);
        if(context == nullptr) {
            av_free(buffer);
            throw std::bad_alloc();
        }
    }
    ~DescriptorOutput() {
        if(context != nullptr) av_freep(&context->buffer);
        avio_context_free(&context);
    }
    DescriptorOutput(const DescriptorOutput&) = delete;
    DescriptorOutput& operator=(const DescriptorOutput&) = delete;

    AVIOContext* io() const { return context; }

    /// Writes out what FFmpeg still buffers and gives the file its name.
    void finish() {
        avio_flush(context);
        if(context->error < 0) throw std::runtime_error(fmt::format("Cannot write video file '{}': {}", file.path().string(), video_file::avError(context->error)));
        file.commit();
    }

   private:
    static constexpr int BUFFER_SIZE = 1 << 16;

    static int write(void* opaque, WrittenBytes from, int size) {
        auto* self = static_cast<DescriptorOutput*>(opaque);
        try {
            self->file.write(from, static_cast<std::size_t>(size));
        } catch(const std::runtime_error&) {
            return AVERROR(EIO);
        }
        return size;
    }
    static std::int64_t seek(void* opaque, std::int64_t offset, int whence) {
        const auto* self = static_cast<DescriptorOutput*>(opaque);
        if((whence & AVSEEK_SIZE) != 0) {
            struct stat info {};
            return ::fstat(self->file.fd(), &info) == 0 ? static_cast<std::int64_t>(info.st_size) : AVERROR(errno);
        }
        const off_t at = ::lseek(self->file.fd(), static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
        return at < 0 ? AVERROR(errno) : static_cast<std::int64_t>(at);
    }

    NewFile file;
    AVIOContext* context = nullptr;
};

struct WriterState {
    std::filesystem::path path;
    AVFormatContext* format = nullptr;
    std::unique_ptr<DescriptorOutput> output;
    AVStream* stream = nullptr;
    std::unique_ptr<FfmpegFrameEncoder> encoder;
    VideoCodec codec = VideoCodec::H264;
    bool headerWritten = false;
    bool closed = false;
    std::int64_t lastPts = -1;
    std::int64_t firstTimestamp = 0;
    bool haveFirst = false;
    std::int64_t frames = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    float fps = 30.0f;

    // Already encoded frames arrive in decoding order with presentation times. Their decoding times are the
    // presentation times in ascending order, `reorderDelay` frames behind: the delay is learnt from the
    // first frames (how far any of them arrives ahead of its place in display order), which are held back
    // until then.
    struct HeldPacket {
        std::vector<std::uint8_t> data;
        bool keyframe = false;
        std::int64_t timestampUs = 0;
    };
    static constexpr std::size_t REORDER_PROBE = 16;
    std::vector<HeldPacket> held;
    bool reorderKnown = false;
    std::int64_t reorderDelay = 0;
    std::int64_t encodedOrigin = 0;
    std::int64_t encodedArrivals = 0;
    std::int64_t lastDts = INT64_MIN;
    std::priority_queue<std::int64_t, std::vector<std::int64_t>, std::greater<>> undecoded;
    std::set<std::int64_t> recentPts;

    std::int64_t periodUs() const {
        return static_cast<std::int64_t>(std::llround(1e6 / (fps > 0.0f && std::isfinite(fps) ? fps : 30.0f)));
    }

    void settleReorder() {
        if(reorderKnown) return;
        reorderKnown = true;
        // Display order: by presentation time, arrival order among equal times.
        std::vector<std::size_t> order(held.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return held[a].timestampUs < held[b].timestampUs; });
        for(std::size_t rank = 0; rank < order.size(); ++rank) {
            reorderDelay = std::max<std::int64_t>(reorderDelay, static_cast<std::int64_t>(order[rank]) - static_cast<std::int64_t>(rank));
        }
        encodedOrigin = order.empty() ? 0 : held[order.front()].timestampUs;
        std::vector<HeldPacket> ready;
        ready.swap(held);
        for(auto& p : ready) writeReordered(p.data, p.keyframe, p.timestampUs);
    }

    void writeReordered(std::span<const std::uint8_t> data, bool keyframe, std::int64_t timestampUs) {
        std::int64_t pts = timestampUs - encodedOrigin;
        // Two frames never share a presentation time.
        while(recentPts.count(pts) != 0) ++pts;
        recentPts.insert(pts);
        undecoded.push(pts);
        const std::int64_t k = encodedArrivals++;
        std::int64_t dts = 0;
        if(k < reorderDelay) {
            dts = -(reorderDelay - k) * periodUs();
        } else {
            dts = undecoded.top();
            undecoded.pop();
        }
        // A stream reordered deeper than its first frames showed: keep the file valid.
        if(dts > pts) dts = pts;
        if(dts <= lastDts) dts = lastDts + 1;
        if(pts < dts) pts = dts;
        lastDts = dts;
        while(recentPts.size() > 64) recentPts.erase(recentPts.begin());
        writeFirstOrNext(data, keyframe, pts, dts);
    }

    void open() {
        using namespace video_file;
        quietLibraries();
        const std::string name = path.string();
        int rc = avformat_alloc_output_context2(&format, nullptr, nullptr, name.c_str());
        if(rc < 0 || format == nullptr) rc = avformat_alloc_output_context2(&format, nullptr, "matroska", name.c_str());
        if(rc < 0 || format == nullptr) throw std::runtime_error(fmt::format("Cannot write video file '{}': {}", name, avError(rc)));
        stream = avformat_new_stream(format, nullptr);
        if(stream == nullptr) throw std::bad_alloc();
        stream->time_base = AVRational{1, 1000000};
        AVCodecParameters* par = stream->codecpar;
        par->codec_type = AVMEDIA_TYPE_VIDEO;
        par->codec_id = codecId(codec);
        par->width = static_cast<int>(width);
        par->height = static_cast<int>(height);
        par->format = codec == VideoCodec::MJPEG ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
        stream->avg_frame_rate = av_d2q(fps > 0.0f && std::isfinite(fps) ? fps : 30.0f, 100000);
        if((format->oformat->flags & AVFMT_NOFILE) == 0) {
            output = std::make_unique<DescriptorOutput>(path);
            format->pb = output->io();
            format->flags |= AVFMT_FLAG_CUSTOM_IO;
        }
    }

    // Containers keep H.26x parameter sets apart from the frames: taken from the first frame that has them.
    void setParameterSets(std::span<const std::uint8_t> data) {
        if(codec == VideoCodec::MJPEG) return;
        std::vector<std::uint8_t> sets;
        std::size_t i = 0;
        const auto startCode = [&](std::size_t at) {
            return at + 3 <= data.size() && data[at] == 0 && data[at + 1] == 0 && (data[at + 2] == 1 || (at + 4 <= data.size() && data[at + 2] == 0 && data[at + 3] == 1));
        };
        std::vector<std::pair<std::size_t, std::size_t>> units;  // start of start code, start of payload
        for(i = 0; i + 3 <= data.size(); ++i) {
            if(startCode(i)) {
                const std::size_t payload = i + (data[i + 2] == 1 ? 3 : 4);
                units.emplace_back(i, payload);
                i = payload - 1;
            }
        }
        for(std::size_t u = 0; u < units.size(); ++u) {
            const std::size_t end = u + 1 < units.size() ? units[u + 1].first : data.size();
            const std::size_t payload = units[u].second;
            if(payload >= data.size()) continue;
            bool parameterSet = false;
            if(codec == VideoCodec::H264) {
                const int type = data[payload] & 0x1f;
                parameterSet = type == 7 || type == 8;
            } else {
                const int type = (data[payload] >> 1) & 0x3f;
                parameterSet = type >= 32 && type <= 34;
            }
            if(parameterSet) sets.insert(sets.end(), data.begin() + static_cast<std::ptrdiff_t>(units[u].first), data.begin() + static_cast<std::ptrdiff_t>(end));
        }
        if(sets.empty()) return;
        AVCodecParameters* par = stream->codecpar;
        par->extradata = static_cast<std::uint8_t*>(av_mallocz(sets.size() + AV_INPUT_BUFFER_PADDING_SIZE));
        if(par->extradata == nullptr) throw std::bad_alloc();
        std::copy(sets.begin(), sets.end(), par->extradata);
        par->extradata_size = static_cast<int>(sets.size());
    }

    void writeHeader() {
        using namespace video_file;
        const int rc = avformat_write_header(format, nullptr);
        if(rc < 0) throw std::runtime_error(fmt::format("Cannot write video file '{}': {}", path.string(), avError(rc)));
        headerWritten = true;
    }

    std::int64_t nextPts(std::int64_t timestampUs) {
        if(!haveFirst) {
            firstTimestamp = timestampUs;
            haveFirst = true;
        }
        std::int64_t pts = timestampUs - firstTimestamp;
        if(pts <= lastPts) pts = lastPts + 1;  // strictly increasing, as containers need
        lastPts = pts;
        return pts;
    }

    void writePacket(std::span<const std::uint8_t> data, bool keyframe, std::int64_t pts, std::int64_t dts) {
        using namespace video_file;
        PacketPtr packet(av_packet_alloc());
        if(!packet || av_new_packet(packet.get(), static_cast<int>(data.size())) < 0) throw std::bad_alloc();
        std::copy(data.begin(), data.end(), packet->data);
        packet->pts = pts;
        packet->dts = dts;
        if(keyframe) packet->flags |= AV_PKT_FLAG_KEY;
        packet->stream_index = stream->index;
        av_packet_rescale_ts(packet.get(), AVRational{1, 1000000}, stream->time_base);
        const int rc = av_interleaved_write_frame(format, packet.get());
        if(rc < 0) throw std::runtime_error(fmt::format("Cannot write video file '{}': {}", path.string(), avError(rc)));
        ++frames;
    }

    // The header waits for the first frame, whose parameter sets it carries.
    void writeFirstOrNext(std::span<const std::uint8_t> data, bool keyframe, std::int64_t pts, std::int64_t dts) {
        if(!headerWritten) {
            setParameterSets(data);
            writeHeader();
        }
        writePacket(data, keyframe, pts, dts);
    }

    void finish() {
        if(closed) return;
        closed = true;
        settleReorder();
        if(encoder) {
            for(auto& p : encoder->flush()) writeFirstOrNext(p.data, p.keyframe, p.pts, p.dts);
        }
        if(format != nullptr) {
            if(!headerWritten && stream != nullptr) writeHeader();  // an empty but valid file
            av_write_trailer(format);
            if(output) output->finish();
        }
    }

    ~WriterState() {
        if(format != nullptr) {
            format->pb = nullptr;  // the output's own, freed with it
            avformat_free_context(format);
        }
    }
};

class FfmpegVideoWriter final : public VideoWriter::Impl, WriterState {
   public:
    FfmpegVideoWriter(const std::filesystem::path& path, const EncoderSettings& settings);
    FfmpegVideoWriter(const std::filesystem::path& path, VideoCodec codec, std::uint32_t width, std::uint32_t height, float fps);
    void writeFrame(const ImgFrame& frame, std::int64_t timestampUs) override;
    void writeEncoded(std::span<const std::uint8_t> data, bool keyframe, std::int64_t timestampUs) override;
    void close() override {
        finish();
    }
    std::int64_t framesWritten() const override {
        return frames;
    }

    ~FfmpegVideoWriter() override {
        try {
            finish();
        } catch(const std::exception& e) {
            spdlog::error("Finishing video file '{}' failed: {}", path.string(), e.what());
        }
    }
};

FfmpegVideoWriter::FfmpegVideoWriter(const std::filesystem::path& path, const EncoderSettings& settings) {
    this->path = path;
    this->codec = settings.codec;
    this->width = settings.width;
    this->height = settings.height;
    this->fps = settings.fps;
    EncoderSettings encoding = settings;
    encoding.timeBase = 1000000;
    this->encoder = std::make_unique<FfmpegFrameEncoder>(encoding);
    this->open();
}

FfmpegVideoWriter::FfmpegVideoWriter(const std::filesystem::path& path, VideoCodec codec, std::uint32_t width, std::uint32_t height, float fps) {
    if(width == 0 || height == 0 || width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE) throw std::runtime_error(fmt::format("Cannot record frames of {}x{}", width, height));
    this->path = path;
    this->codec = codec;
    this->width = width;
    this->height = height;
    this->fps = fps;
    this->open();
}

void FfmpegVideoWriter::writeFrame(const ImgFrame& frame, std::int64_t timestampUs) {
    if(!this->encoder) throw std::logic_error("This video file takes encoded frames");
    if(this->closed) throw std::runtime_error("The video file is closed");
    const std::int64_t pts = this->nextPts(timestampUs);
    for(auto& p : this->encoder->encode(frame, pts)) this->writeFirstOrNext(p.data, p.keyframe, p.pts, p.dts);
}

void FfmpegVideoWriter::writeEncoded(std::span<const std::uint8_t> data, bool keyframe, std::int64_t timestampUs) {
    if(this->encoder) throw std::logic_error("This video file encodes its frames itself");
    if(this->closed) throw std::runtime_error("The video file is closed");
    if(this->reorderKnown) {
        this->writeReordered(data, keyframe, timestampUs);
        return;
    }
    this->held.push_back({std::vector<std::uint8_t>(data.begin(), data.end()), keyframe, timestampUs});
    if(this->held.size() >= REORDER_PROBE) this->settleReorder();
}

// ---- Reading ----

/// FFmpeg input over the descriptor of a regular file, so that FFmpeg itself opens nothing by name.
class DescriptorInput {
   public:
    explicit DescriptorInput(const std::filesystem::path& path) : file(path, "video file") {
        auto* buffer = static_cast<std::uint8_t*>(av_malloc(BUFFER_SIZE));
        if(buffer == nullptr) throw std::bad_alloc();
        context = avio_alloc_context(buffer, BUFFER_SIZE, 0, this, &DescriptorInput::read, nullptr, &DescriptorInput::seek);
        if(context == nullptr) {
            av_free(buffer);
            throw std::bad_alloc();
        }
    }
    ~DescriptorInput() {
        if(context != nullptr) av_freep(&context->buffer);
        avio_context_free(&context);
    }
    DescriptorInput(const DescriptorInput&) = delete;
    DescriptorInput& operator=(const DescriptorInput&) = delete;

    AVIOContext* io() const { return context; }

   private:
    static constexpr int BUFFER_SIZE = 1 << 16;

    static int read(void* opaque, std::uint8_t* into, int size) {
        const auto* self = static_cast<DescriptorInput*>(opaque);
        for(;;) {
            const ssize_t got = ::read(self->file.fd(), into, static_cast<std::size_t>(size));
            if(got > 0) return static_cast<int>(got);
            if(got == 0) return AVERROR_EOF;
            if(errno != EINTR) return AVERROR(errno);
        }
    }
    static std::int64_t seek(void* opaque, std::int64_t offset, int whence) {
        const auto* self = static_cast<DescriptorInput*>(opaque);
        if((whence & AVSEEK_SIZE) != 0) {
            struct stat info {};
            return ::fstat(self->file.fd(), &info) == 0 ? static_cast<std::int64_t>(info.st_size) : AVERROR(errno);
        }
        const off_t at = ::lseek(self->file.fd(), static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
        return at < 0 ? AVERROR(errno) : static_cast<std::int64_t>(at);
    }

    RegularFile file;
    AVIOContext* context = nullptr;
};

// Probing and opening a file is bounded in time as well as in bytes: a file that keeps FFmpeg busy
// longer than this is given up.
constexpr auto OPEN_TIME_LIMIT = std::chrono::seconds(10);

int openInterrupted(void* opaque) {
    const auto* deadline = static_cast<const std::chrono::steady_clock::time_point*>(opaque);
    return std::chrono::steady_clock::now() > *deadline ? 1 : 0;
}

// A reader's file and decoder; freed by its destructor also when opening the file fails half-way.
struct ReaderState {
    std::filesystem::path path;
    std::unique_ptr<DescriptorInput> input;
    std::chrono::steady_clock::time_point openDeadline = std::chrono::steady_clock::time_point::max();
    AVFormatContext* format = nullptr;
    int streamIndex = -1;
    video_file::CodecPtr decoder;
    video_file::AvFramePtr decoded;
    video_file::PacketPtr packet;
    Scaler scaler;
    bool draining = false;
    bool finished = false;
    // Memory of frames handed out before, written again once nobody else holds it: fresh memory for every frame
    // costs the kernel a page fault per page. Bounded, and given back with the reader.
    static constexpr std::size_t SPARE_FRAMES = 32;
    static constexpr std::size_t SPARE_BYTES = 128u << 20;
    std::vector<std::shared_ptr<UninitializedMemory>> spareMemory;

    // Memory for a frame of `size` bytes, all of which the caller writes.
    std::shared_ptr<UninitializedMemory> frameMemory(std::size_t size) {
        std::size_t kept = 0;
        for(auto it = spareMemory.begin(); it != spareMemory.end();) {
            if(it->use_count() == 1) {
                if((*it)->getSize() == size) {
                    // Pairs with the release of the last holder's reference: its reads of the pixels come first.
                    std::atomic_thread_fence(std::memory_order_acquire);
                    return *it;
                }
                it = spareMemory.erase(it);  // another size: of no more use
                continue;
            }
            kept += (*it)->getMaxSize();
            ++it;
        }
        auto memory = std::make_shared<UninitializedMemory>(size);
        if(spareMemory.size() < SPARE_FRAMES && kept + size <= SPARE_BYTES) spareMemory.push_back(memory);
        return memory;
    }

    ~ReaderState() {
        if(format != nullptr) avformat_close_input(&format);
    }

    std::runtime_error damaged(const std::string& what, int rc) const {
        using namespace video_file;
        return std::runtime_error(fmt::format("Cannot read video file '{}': {}: {}", path.string(), what, avError(rc)));
    }

    // The next decoded picture in `decoded`; false at the end.
    bool decodeNext() {
        for(;;) {
            const int rc = avcodec_receive_frame(decoder.get(), decoded.get());
            if(rc == 0) return true;
            if(rc == AVERROR_EOF) return false;
            if(rc != AVERROR(EAGAIN)) throw damaged("damaged video data", rc);
            if(draining) return false;
            const int read = av_read_frame(format, packet.get());
            if(read == AVERROR_EOF) {
                draining = true;
                avcodec_send_packet(decoder.get(), nullptr);
                continue;
            }
            if(read < 0) throw damaged("damaged container", read);
            if(packet->stream_index == streamIndex) {
                const int sent = avcodec_send_packet(decoder.get(), packet.get());
                av_packet_unref(packet.get());
                if(sent < 0 && sent != AVERROR(EAGAIN)) throw damaged("damaged video data", sent);
            } else {
                av_packet_unref(packet.get());
            }
        }
    }
};

class FfmpegVideoReader final : public VideoReader::Impl, ReaderState {
   public:
    explicit FfmpegVideoReader(const std::filesystem::path& path);
    std::uint32_t width() const override;
    std::uint32_t height() const override;
    double fps() const override;
    std::string codecName() const override;
    std::optional<DecodedFrame> next(FrameType type, std::optional<std::pair<std::uint32_t, std::uint32_t>> size) override;
    void rewind() override;
};

FfmpegVideoReader::FfmpegVideoReader(const std::filesystem::path& path) {
    using namespace video_file;
    quietLibraries();
    this->path = path;
    const std::string name = path.string();
    this->input = std::make_unique<DescriptorInput>(path);
    // The container is probed here and checked against the list, so that no other demuxer (a playlist that
    // names other files or URLs, say) ever reads the file.
    const AVInputFormat* container = nullptr;
    int rc = av_probe_input_buffer2(this->input->io(), &container, name.c_str(), nullptr, 0, 0);
    if(rc < 0 || container == nullptr) throw std::runtime_error(fmt::format("Cannot open video file '{}': {}", name, rc < 0 ? avError(rc) : "unknown format"));
    if(av_match_list(container->name, READABLE_CONTAINERS, ',') <= 0) {
        throw std::runtime_error(fmt::format("Cannot open video file '{}': its format ({}) is not one of the containers video files are read from ({})", name, container->name, READABLE_CONTAINERS));
    }
    this->format = avformat_alloc_context();
    if(this->format == nullptr) throw std::bad_alloc();
    this->format->pb = this->input->io();
    this->format->flags |= AVFMT_FLAG_CUSTOM_IO;
    this->openDeadline = std::chrono::steady_clock::now() + OPEN_TIME_LIMIT;
    this->format->interrupt_callback = AVIOInterruptCB{&openInterrupted, &this->openDeadline};
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", READABLE_CONTAINERS, 0);
    rc = avformat_open_input(&this->format, name.c_str(), container, &options);
    av_dict_free(&options);
    if(rc < 0) throw std::runtime_error(fmt::format("Cannot open video file '{}': {}", name, avError(rc)));
    rc = avformat_find_stream_info(this->format, nullptr);
    if(rc < 0) throw this->damaged("no stream information", rc);
    // Reading on is paced by the replay, not bounded by the time the opening took.
    this->openDeadline = std::chrono::steady_clock::time_point::max();
    const AVCodec* codec = nullptr;
    rc = av_find_best_stream(this->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if(rc < 0 || codec == nullptr) throw std::runtime_error(fmt::format("Cannot read video file '{}': it has no video stream that can be decoded", name));
    this->streamIndex = rc;
    const AVCodecParameters* par = this->format->streams[rc]->codecpar;
    if(par->width <= 0 || par->height <= 0 || static_cast<std::uint32_t>(par->width) > MAX_IMAGE_SIDE || static_cast<std::uint32_t>(par->height) > MAX_IMAGE_SIDE
       || static_cast<std::uint64_t>(par->width) * static_cast<std::uint64_t>(par->height) > MAX_AREA) {
        throw std::runtime_error(fmt::format("Cannot read video file '{}': its frame size {}x{} is out of range", name, par->width, par->height));
    }
    this->decoder.reset(avcodec_alloc_context3(codec));
    if(!this->decoder) throw std::bad_alloc();
    rc = avcodec_parameters_to_context(this->decoder.get(), par);
    if(rc < 0) throw this->damaged("bad stream parameters", rc);
    this->decoder->thread_count = 0;
    rc = avcodec_open2(this->decoder.get(), codec, nullptr);
    if(rc < 0) throw this->damaged("cannot open the decoder", rc);
    this->decoded.reset(av_frame_alloc());
    this->packet.reset(av_packet_alloc());
    if(!this->decoded || !this->packet) throw std::bad_alloc();
}

std::uint32_t FfmpegVideoReader::width() const {
    return static_cast<std::uint32_t>(this->format->streams[this->streamIndex]->codecpar->width);
}

std::uint32_t FfmpegVideoReader::height() const {
    return static_cast<std::uint32_t>(this->format->streams[this->streamIndex]->codecpar->height);
}

double FfmpegVideoReader::fps() const {
    const AVRational rate = this->format->streams[this->streamIndex]->avg_frame_rate;
    return rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
}

std::string FfmpegVideoReader::codecName() const {
    return avcodec_get_name(this->format->streams[this->streamIndex]->codecpar->codec_id);
}

std::optional<DecodedFrame> FfmpegVideoReader::next(FrameType type, std::optional<std::pair<std::uint32_t, std::uint32_t>> size) {
    using namespace video_file;
    if(this->finished) return std::nullopt;
    const auto mapping = pixelMapping(type);
    if(!mapping && findFramePixelFormat(type) == nullptr) {
        throw std::runtime_error(fmt::format("Cannot replay frames as {}: that type has no pixel layout to convert to", describeFrameType(type)));
    }
    if(size && (size->first == 0 || size->second == 0 || size->first > MAX_IMAGE_SIDE || size->second > MAX_IMAGE_SIDE)) {
        throw std::runtime_error(fmt::format("Cannot replay frames at {}x{}", size->first, size->second));
    }
    if(!this->decodeNext()) {
        this->finished = true;
        return std::nullopt;
    }
    AVFrame* picture = this->decoded.get();
    if(picture->width <= 0 || picture->height <= 0 || static_cast<std::uint32_t>(picture->width) > MAX_IMAGE_SIDE
       || static_cast<std::uint32_t>(picture->height) > MAX_IMAGE_SIDE) {
        throw std::runtime_error(fmt::format("Cannot read video file '{}': a frame of {}x{} is out of range", this->path.string(), picture->width, picture->height));
    }
    const SourcePlanes source = readOnly(planesOf(picture));
    std::uint32_t width = size ? size->first : static_cast<std::uint32_t>(picture->width);
    std::uint32_t height = size ? size->second : static_cast<std::uint32_t>(picture->height);
    const FramePixelFormat* layoutFormat = findFramePixelFormat(type);
    if(layoutFormat != nullptr) {
        // Chroma-subsampled types need even sides.
        if(layoutFormat->evenWidth) width += width % 2;
        if(layoutFormat->evenHeight) height += height % 2;
    }

    auto frame = std::make_shared<ImgFrame>();
    const auto write = [&](AVPixelFormat format, std::array<int, 3> planeOf, const FrameGeometry& geometry, std::span<std::uint8_t> bytes) {
        const FrameLayout layout = checkFrameLayout(geometry, std::span<const std::uint8_t>(bytes.data(), bytes.size()));
        TargetPlanes target;
        target.format = format;
        target.width = static_cast<int>(width);
        target.height = static_cast<int>(height);
        for(int i = 0; i < layout.planeCount; ++i) {
            const FramePlane& plane = layout.planes[static_cast<std::size_t>(planeOf[static_cast<std::size_t>(i)])];
            target.data[static_cast<std::size_t>(i)] = bytes.data() + plane.offset;
            target.linesize[static_cast<std::size_t>(i)] = static_cast<int>(plane.stride);
        }
        this->scaler.convert(source, target);
    };
    if(mapping) {
        const FrameGeometry geometry = packedFrameGeometry(type, width, height);
        // Every byte is written by the conversion: memory that starts undefined saves zeroing a frame per frame.
        auto memory = this->frameMemory(packedFrameSize(type, width, height));
        write(mapping->format, mapping->planeOf, geometry, memory->getData());
        frame->data = std::move(memory);
        frame->fb.type = type;
        frame->fb.width = geometry.width;
        frame->fb.height = geometry.height;
        frame->fb.stride = geometry.stride;
        frame->fb.bytesPP = static_cast<std::uint32_t>(frameTypeToBpp(type));
        frame->fb.p1Offset = geometry.p1Offset;
        frame->fb.p2Offset = geometry.p2Offset;
        frame->fb.p3Offset = geometry.p3Offset;
    } else {
        cv::Mat bgr(static_cast<int>(height), static_cast<int>(width), CV_8UC3);
        const FrameGeometry geometry = packedFrameGeometry(FrameType::BGR888i, width, height);
        write(AV_PIX_FMT_BGR24, {0, 1, 2}, geometry, std::span<std::uint8_t>(bgr.data, bgr.total() * bgr.elemSize()));
        frame->setCvFrame(bgr, type);
    }
    frame->setSourceSize(width, height);
    frame->setTransformation(ImgTransformation(width, height));

    const AVStream* stream = this->format->streams[this->streamIndex];
    std::int64_t pts = picture->best_effort_timestamp;
    if(pts == AV_NOPTS_VALUE) pts = 0;
    const std::int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    DecodedFrame out;
    out.frame = std::move(frame);
    out.timestampUs = av_rescale_q(pts - start, stream->time_base, AVRational{1, 1000000});
    av_frame_unref(picture);
    return out;
}

void FfmpegVideoReader::rewind() {
    const int rc = av_seek_frame(this->format, this->streamIndex, this->format->streams[this->streamIndex]->start_time == AV_NOPTS_VALUE ? 0 : this->format->streams[this->streamIndex]->start_time, AVSEEK_FLAG_BACKWARD);
    if(rc < 0) throw this->damaged("cannot return to the start", rc);
    avcodec_flush_buffers(this->decoder.get());
    this->draining = false;
    this->finished = false;
}

// ---- The library ----

class FfmpegVideoLibrary final : public VideoLibrary {
   public:
    bool encoderAvailable(VideoCodec codec, bool lossless, std::string* why) override {
        return available(codec, lossless, why);
    }
    std::unique_ptr<FrameEncoder::Impl> encoder(const EncoderSettings& settings) override {
        return std::make_unique<FfmpegFrameEncoder>(settings);
    }
    std::unique_ptr<VideoWriter::Impl> writer(const std::filesystem::path& path, const EncoderSettings& settings) override {
        return std::make_unique<FfmpegVideoWriter>(path, settings);
    }
    std::unique_ptr<VideoWriter::Impl> writer(const std::filesystem::path& path, VideoCodec codec, std::uint32_t width, std::uint32_t height, float fps) override {
        return std::make_unique<FfmpegVideoWriter>(path, codec, width, height, fps);
    }
    std::unique_ptr<VideoReader::Impl> reader(const std::filesystem::path& path) override {
        return std::make_unique<FfmpegVideoReader>(path);
    }
};

}  // namespace vnt::media

extern "C" __attribute__((visibility("default"))) vnt::media::VideoLibrary& vantrelVideoLibrary() {
    static vnt::media::FfmpegVideoLibrary library;
    return library;
}
