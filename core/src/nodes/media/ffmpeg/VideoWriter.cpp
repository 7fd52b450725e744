/*
 * Writes a single video stream into a container through libavformat, either encoding raw frames
 * itself or taking frames that are already encoded. Both ways meet in writeFirstOrNext(), which
 * puts the header before the first packet and then passes packets to the muxer. Raw frames get
 * their times from nextPts() and go through the encoder; encoded ones are held until
 * settleReorder() knows how far they are reordered, then writeReordered() derives their decoding
 * times. Times stay in microseconds until writePacket() converts them. finish() drains what is
 * still held or inside the encoder before it writes the trailer.
 */
#include "nodes/media/ffmpeg/VideoFiles.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <new>
#include <numeric>
#include <queue>
#include <set>
#include <span>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include "nodes/media/ffmpeg/DescriptorIo.hpp"
#include "nodes/media/ffmpeg/FrameEncoder.hpp"
#include "vantrel/core/ImageLimits.hpp"

namespace vnt::media::ffmpeg {

namespace video_writer {

// A writer's file and state; freed by its destructor also when opening the file fails half-way.
struct WriterState {
    std::filesystem::path path;
    AVFormatContext* format = nullptr;
    std::unique_ptr<DescriptorOutput> output;
    AVStream* stream = nullptr;
    // Null in a file that takes encoded frames; writeFrame() and writeEncoded() tell by it which
    // kind of input to refuse.
    std::unique_ptr<FfmpegFrameEncoder> encoder;
    VideoCodec codec = VideoCodec::H264;
    bool headerWritten = false;
    bool closed = false;
    std::int64_t lastPts = -1;
    std::int64_t firstTimestamp = 0;
    bool haveFirst = false;
    // Counts packets the muxer has accepted, so frames still held back or inside the encoder are
    // not in it yet.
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
    // Presentation times not yet handed out as decoding times, smallest on top. Each arrival adds
    // one and, after the first `reorderDelay` arrivals, also takes one away, so the queue stops
    // growing at that length.
    std::priority_queue<std::int64_t, std::vector<std::int64_t>, std::greater<>> undecoded;
    // Trimmed from the smallest up to 64 entries, which bounds the search for duplicates to the
    // latest times.
    std::set<std::int64_t> recentPts;

    std::int64_t periodUs() const {
        return static_cast<std::int64_t>(std::llround(1e6 / frameRateOrDefault(fps)));
    }

    // Learns the delay and the time origin from the held frames, then writes them in arrival
    // order. It runs when the probe is full, or from finish() when the file ends with fewer
    // frames; with nothing held it changes only the flag.
    void settleReorder() {
        if(reorderKnown) return;
        reorderKnown = true;
        // Display order: by presentation time, arrival order among equal times.
        std::vector<std::size_t> order(held.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return held[a].timestampUs < held[b].timestampUs; });
        for(std::size_t rank = 0; rank < order.size(); ++rank) {
            // order[rank] is the arrival index of the frame shown at `rank`, so the difference
            // says how many places late it arrives. Arrivals shown at 0, 3, 1, 2 give the order 0,
            // 2, 3, 1 and the differences 0, 1, 1, -2: a delay of 1. Frames arriving in display
            // order give 0.
            reorderDelay = std::max<std::int64_t>(reorderDelay, static_cast<std::int64_t>(order[rank]) - static_cast<std::int64_t>(rank));
        }
        // The earliest held time becomes zero, even if that frame was not the first to arrive.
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
        // The first arrivals have no earlier time to take, so they count up to zero in frame
        // periods. With a delay of 1 and a period of 33333, presentation times 0, 99999, 33333,
        // 66666 get decoding times -33333, 0, 33333, 66666: rising, and none after its own
        // presentation time.
        if(k < reorderDelay) {
            dts = -(reorderDelay - k) * periodUs();
        } else {
            dts = undecoded.top();
            undecoded.pop();
        }
        // A stream reordered deeper than its first frames showed: keep the file valid.
        if(dts > pts) dts = pts;
        // Decoding times must rise strictly, which wins over the frame's own time: if the raised
        // value passes `pts`, the next line moves `pts` up with it. Both rules, rising `dts` and
        // `dts` not above `pts`, hold only with the checks in this order.
        if(dts <= lastDts) dts = lastDts + 1;
        if(pts < dts) pts = dts;
        lastDts = dts;
        while(recentPts.size() > 64) recentPts.erase(recentPts.begin());
        writeFirstOrNext(data, keyframe, pts, dts);
    }

    void open() {
        quietLibraries();
        const std::string name = path.string();
        int rc = avformat_alloc_output_context2(&format, nullptr, nullptr, name.c_str());
        // The container follows from the file name; a name FFmpeg cannot match to one gets
        // Matroska.
        if(rc < 0 || format == nullptr) rc = avformat_alloc_output_context2(&format, nullptr, "matroska", name.c_str());
        if(rc < 0 || format == nullptr) throw std::runtime_error(fmt::format("Cannot write video file '{}': {}", name, avError(rc)));
        stream = avformat_new_stream(format, nullptr);
        if(stream == nullptr) throw std::bad_alloc();
        // Only a wish: the muxer may choose another time base when the header is written, which is
        // why writePacket() rescales to the stream's.
        stream->time_base = AVRational{1, 1000000};
        AVCodecParameters* par = stream->codecpar;
        par->codec_type = AVMEDIA_TYPE_VIDEO;
        par->codec_id = codecId(codec);
        par->width = static_cast<int>(width);
        par->height = static_cast<int>(height);
        par->format = codec == VideoCodec::MJPEG ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
        stream->avg_frame_rate = av_d2q(frameRateOrDefault(fps), 100000);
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
        // Finds the units between start codes of three bytes (0 0 1) or four (0 0 0 1). Testing
        // the four-byte form at its first zero keeps that zero out of the preceding unit.
        for(i = 0; i + 3 <= data.size(); ++i) {
            if(startCode(i)) {
                const std::size_t payload = i + (data[i + 2] == 1 ? 3 : 4);
                units.emplace_back(i, payload);
                // The loop's own increment then lands on the first payload byte.
                i = payload - 1;
            }
        }
        for(std::size_t u = 0; u < units.size(); ++u) {
            const std::size_t end = u + 1 < units.size() ? units[u + 1].first : data.size();
            const std::size_t payload = units[u].second;
            // A start code at the very end has no header byte to read.
            if(payload >= data.size()) continue;
            bool parameterSet = false;
            if(codec == VideoCodec::H264) {
                // The low five bits of an H.264 unit's first byte are its type: 7 is a sequence
                // and 8 a picture parameter set. A byte of 0x67 gives 7.
                const int type = data[payload] & 0x1f;
                parameterSet = type == 7 || type == 8;
            } else {
                // H.265 keeps the type in the six bits above the lowest one: 32 to 34 are the
                // video, sequence and picture parameter sets. A byte of 0x40 gives 32.
                const int type = (data[payload] >> 1) & 0x3f;
                parameterSet = type >= 32 && type <= 34;
            }
            if(parameterSet) sets.insert(sets.end(), data.begin() + static_cast<std::ptrdiff_t>(units[u].first), data.begin() + static_cast<std::ptrdiff_t>(end));
        }
        if(sets.empty()) return;
        AVCodecParameters* par = stream->codecpar;
        // FFmpeg frees this with the stream, so it must come from its own allocator, and it
        // expects zeroed padding after the data. The sets keep their start codes, and the frame
        // itself is still written whole.
        par->extradata = static_cast<std::uint8_t*>(av_mallocz(sets.size() + AV_INPUT_BUFFER_PADDING_SIZE));
        if(par->extradata == nullptr) throw std::bad_alloc();
        std::copy(sets.begin(), sets.end(), par->extradata);
        par->extradata_size = static_cast<int>(sets.size());
    }

    void writeHeader() {
        const int rc = avformat_write_header(format, nullptr);
        if(rc < 0) throw std::runtime_error(fmt::format("Cannot write video file '{}': {}", path.string(), avError(rc)));
        headerWritten = true;
    }

    // Makes times relative to the first frame's. A time that repeats or goes back is moved just
    // past the last one: 1000, 1000, 900 become 0, 1, 2.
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
        PacketPtr packet(av_packet_alloc());
        // The packet owns a copy because the muxer may keep it for interleaving after the caller's
        // bytes are gone.
        if(!packet || av_new_packet(packet.get(), static_cast<int>(data.size())) < 0) throw std::bad_alloc();
        std::copy(data.begin(), data.end(), packet->data);
        packet->pts = pts;
        packet->dts = dts;
        if(keyframe) packet->flags |= AV_PKT_FLAG_KEY;
        packet->stream_index = stream->index;
        // With a stream time base of 1/1000, for example, 33333 becomes 33.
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
        // Set before the work, so that after a close() that threw, the destructor does not try to
        // finish the file a second time.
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

    // When a constructor of the derived class throws, only this destructor runs, not the one that
    // calls finish(), so a half-opened file gets no trailer.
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

    // Finishes a file that was not closed. The failure is logged because an exception must not
    // leave a destructor; callers who need to know of it call close() first.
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
    // The encoder then counts in microseconds, the unit nextPts() gives and writePacket() expects
    // back.
    encoding.timeBase = 1000000;
    this->encoder = std::make_unique<FfmpegFrameEncoder>(encoding);
    this->open();
}

FfmpegVideoWriter::FfmpegVideoWriter(const std::filesystem::path& path, VideoCodec codec, std::uint32_t width, std::uint32_t height, float fps) {
    // Checked before open(), which casts both sides to int.
    if(!fitsImageBound(width, height)) throw std::runtime_error(fmt::format("Cannot record frames of {}x{}", width, height));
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
    // One frame in need not mean one packet out: an encoder may hold frames back and give them up
    // later, the last ones through flush() in finish().
    for(auto& p : this->encoder->encode(frame, pts)) this->writeFirstOrNext(p.data, p.keyframe, p.pts, p.dts);
}

void FfmpegVideoWriter::writeEncoded(std::span<const std::uint8_t> data, bool keyframe, std::int64_t timestampUs) {
    if(this->encoder) throw std::logic_error("This video file encodes its frames itself");
    if(this->closed) throw std::runtime_error("The video file is closed");
    if(this->reorderKnown) {
        this->writeReordered(data, keyframe, timestampUs);
        return;
    }
    // Copied, since the caller's bytes need only last for this call. The sixteenth frame triggers
    // the writing of all sixteen; later ones go straight to writeReordered().
    this->held.push_back({std::vector<std::uint8_t>(data.begin(), data.end()), keyframe, timestampUs});
    if(this->held.size() >= REORDER_PROBE) this->settleReorder();
}

}  // namespace video_writer

std::unique_ptr<VideoWriter::Impl> encodingWriter(const std::filesystem::path& path, const EncoderSettings& settings) {
    return std::make_unique<video_writer::FfmpegVideoWriter>(path, settings);
}

std::unique_ptr<VideoWriter::Impl> encodedWriter(const std::filesystem::path& path, VideoCodec codec, std::uint32_t width, std::uint32_t height, float fps) {
    return std::make_unique<video_writer::FfmpegVideoWriter>(path, codec, width, height, fps);
}

}  // namespace vnt::media::ffmpeg
