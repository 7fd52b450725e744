#include "nodes/media/ffmpeg/VideoFiles.hpp"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/avstring.h>
}

#include "core/SerialWorker.hpp"
#include "messages/image/FrameSpecs.hpp"
#include "nodes/media/ffmpeg/DescriptorIo.hpp"
#include "nodes/media/ffmpeg/FfmpegCalls.hpp"
#include "nodes/media/ffmpeg/FramePlanes.hpp"
#include "vantrel/core/ImageLimits.hpp"
#include "vantrel/messages/image/FrameConversion.hpp"
#include "vantrel/messages/image/FrameGeometry.hpp"

namespace vnt::media::ffmpeg {

namespace video_reader {

constexpr std::uint64_t MAX_AREA = 8192ULL * 8192ULL;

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
    // The stream itself, kept from the opening: reading on a demuxer may add streams and move the array that
    // `format->streams` points to while the caller's thread reads this one's fields.
    const AVStream* stream = nullptr;
    CodecPtr decoder;
    // The picture being converted, and the one after it, decoded on `decoding` meanwhile: the decoder gets its next
    // packets while the caller's thread copies a picture into a frame, rather than after. One picture ahead at most.
    AvFramePtr decoded;
    AvFramePtr ahead;
    bool aheadDecoded = false;
    // The stream's start as it stood once each picture was read (a container may learn it from its first packet).
    std::int64_t decodedStart = 0;
    std::int64_t aheadStart = 0;
    std::optional<SerialWorker> decoding;  // made by the first picture read
    PacketPtr packet;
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
        dropAhead();
        if(format != nullptr) avformat_close_input(&format);
    }

    // Waits for the picture decoded ahead and lets it go (with its failure: nobody asked for that picture yet).
    void dropAhead() {
        if(!decoding || !decoding->pending()) return;
        try {
            decoding->finish();
        } catch(const std::exception&) {
        }
        av_frame_unref(ahead.get());
    }

    // The next picture in `decoded` (the one decoded ahead, if any, failing as its decoding failed); false at the
    // end. Then the one after it is decoded ahead.
    bool takeNext() {
        bool have = false;
        if(decoding && decoding->pending()) {
            decoding->finish();
            have = aheadDecoded;
            std::swap(decoded, ahead);
            decodedStart = aheadStart;
        } else {
            have = decodeNext(decoded.get());
            decodedStart = streamStart();
        }
        if(!have) return false;
        if(!decoding) decoding.emplace();
        decoding->post([this] {
            aheadDecoded = decodeNext(ahead.get());
            aheadStart = streamStart();
        });
        return true;
    }

    std::runtime_error damaged(const std::string& what, int rc) const {
        return std::runtime_error(fmt::format("Cannot read video file '{}': {}: {}", path.string(), what, avError(rc)));
    }

    std::int64_t streamStart() const {
        const std::int64_t start = stream->start_time;
        return start != AV_NOPTS_VALUE ? start : 0;
    }

    // The next decoded picture in `picture`; false at the end.
    bool decodeNext(AVFrame* picture) {
        for(;;) {
            const int rc = avcodec_receive_frame(decoder.get(), picture);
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
    this->stream = this->format->streams[rc];
    const AVCodecParameters* par = this->stream->codecpar;
    if(!fitsImageBound(par->width, par->height) || static_cast<std::uint64_t>(par->width) * static_cast<std::uint64_t>(par->height) > MAX_AREA) {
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
    this->ahead.reset(av_frame_alloc());
    this->packet.reset(av_packet_alloc());
    if(!this->decoded || !this->ahead || !this->packet) throw std::bad_alloc();
}

std::uint32_t FfmpegVideoReader::width() const {
    return static_cast<std::uint32_t>(this->stream->codecpar->width);
}

std::uint32_t FfmpegVideoReader::height() const {
    return static_cast<std::uint32_t>(this->stream->codecpar->height);
}

double FfmpegVideoReader::fps() const {
    const AVRational rate = this->stream->avg_frame_rate;
    return rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
}

std::string FfmpegVideoReader::codecName() const {
    return avcodec_get_name(this->stream->codecpar->codec_id);
}

std::optional<DecodedFrame> FfmpegVideoReader::next(FrameType type, std::optional<std::pair<std::uint32_t, std::uint32_t>> size) {
    if(this->finished) return std::nullopt;
    const auto mapping = pixelMapping(type);
    if(!mapping && findFramePixelFormat(type) == nullptr) {
        throw std::runtime_error(fmt::format("Cannot replay frames as {}: that type has no pixel layout to convert to", describeFrameType(type)));
    }
    if(size && !fitsImageBound(size->first, size->second)) {
        throw std::runtime_error(fmt::format("Cannot replay frames at {}x{}", size->first, size->second));
    }
    if(!this->takeNext()) {
        this->finished = true;
        return std::nullopt;
    }
    AVFrame* picture = this->decoded.get();
    // Let go of the picture however this call ends: the decoder's buffers are few.
    const std::unique_ptr<AVFrame, decltype(&av_frame_unref)> release(picture, &av_frame_unref);
    if(!fitsImageBound(picture->width, picture->height)) {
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
    const auto write = [&](const PixelMapping& into, const FrameGeometry& geometry, std::span<std::uint8_t> bytes) {
        const FrameLayout layout = checkFrameLayout(geometry, std::span<const std::uint8_t>(bytes.data(), bytes.size()));
        this->scaler.convert(source, planesIn(layout, bytes.data(), into));
    };
    if(mapping) {
        const FrameGeometry geometry = packedFrameGeometry(type, width, height);
        // Every byte is written by the conversion: memory that starts undefined saves zeroing a frame per frame.
        auto memory = this->frameMemory(packedFrameSize(type, width, height));
        write(*mapping, geometry, memory->getData());
        frame->data = std::move(memory);
        frame->fb = frameSpecs(geometry);
    } else {
        cv::Mat bgr(static_cast<int>(height), static_cast<int>(width), CV_8UC3);
        const FrameGeometry geometry = packedFrameGeometry(FrameType::BGR888i, width, height);
        write(PixelMapping{AV_PIX_FMT_BGR24}, geometry, std::span<std::uint8_t>(bgr.data, bgr.total() * bgr.elemSize()));
        frame->setCvFrame(bgr, type);
    }
    frame->setSourceSize(width, height);
    frame->setTransformation(ImgTransformation(width, height));

    // The stream's start may change as the decoding thread reads on: the one of this picture was kept with it.
    std::int64_t pts = picture->best_effort_timestamp;
    if(pts == AV_NOPTS_VALUE) pts = 0;
    DecodedFrame out;
    out.frame = std::move(frame);
    out.timestampUs = av_rescale_q(pts - this->decodedStart, this->stream->time_base, AVRational{1, 1000000});
    return out;
}

void FfmpegVideoReader::rewind() {
    this->dropAhead();
    const int64_t start = this->stream->start_time;
    const int rc = av_seek_frame(this->format, this->streamIndex, start == AV_NOPTS_VALUE ? 0 : start, AVSEEK_FLAG_BACKWARD);
    if(rc < 0) throw this->damaged("cannot return to the start", rc);
    avcodec_flush_buffers(this->decoder.get());
    this->draining = false;
    this->finished = false;
}

}  // namespace video_reader

std::unique_ptr<VideoReader::Impl> videoReader(const std::filesystem::path& path) {
    return std::make_unique<video_reader::FfmpegVideoReader>(path);
}

}  // namespace vnt::media::ffmpeg
