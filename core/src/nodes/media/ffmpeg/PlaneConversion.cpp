#include "nodes/media/ffmpeg/PlaneConversion.hpp"

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

extern "C" {
#include <libavutil/cpu.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace vnt::media {

namespace plane_conversion {

/// Where an 8-bit 4:2:0 layout keeps its chroma: a plane each (U, then V), or both in one plane, interleaved.
struct Yuv420Layout {
    bool interleaved = false;
    bool vFirst = false;
};

std::optional<Yuv420Layout> yuv420Layout(int format) {
    switch(static_cast<AVPixelFormat>(format)) {
        case AV_PIX_FMT_YUV420P:
        case AV_PIX_FMT_YUVJ420P: return Yuv420Layout{false, false};
        case AV_PIX_FMT_NV12: return Yuv420Layout{true, false};
        case AV_PIX_FMT_NV21: return Yuv420Layout{true, true};
        default: return std::nullopt;
    }
}

/// A sample map as arithmetic: out = floor((multiplier * in + offset) / 2^shift), saturated to 0..255. The range
/// conversions swscale does are of this form, which vector code computes many samples at a time.
struct LinearMap {
    std::int32_t multiplier = 0;
    std::int32_t offset = 0;
    int shift = 0;
    bool identity = false;

    std::uint8_t operator()(int value) const {
        const std::int64_t out = (static_cast<std::int64_t>(multiplier) * value + offset) >> shift;
        return static_cast<std::uint8_t>(std::clamp<std::int64_t>(out, 0, 255));
    }
};

/// What a conversion makes of each sample value, per component (Y, U, V).
struct SampleTables {
    std::array<std::array<std::uint8_t, 256>, 3> of{};
    std::array<bool, 3> identity{};
    /// The same maps as arithmetic, when every component has such a form.
    std::optional<std::array<LinearMap, 3>> linear;
};

/// The arithmetic form of `table` with a multiplier vector code can take (below 2^15), if it has one.
std::optional<LinearMap> linearFormOf(const std::array<std::uint8_t, 256>& table) {
    int first = -1;
    int last = -1;
    for(int v = 0; v < 256; ++v) {
        if(table[static_cast<std::size_t>(v)] > 0 && table[static_cast<std::size_t>(v)] < 255) {
            if(first < 0) first = v;
            last = v;
        }
    }
    if(first < 0 || last <= first) return std::nullopt;
    const double slope = static_cast<double>(table[static_cast<std::size_t>(last)] - table[static_cast<std::size_t>(first)]) / (last - first);
    for(int shift = 8; shift <= 16; ++shift) {
        const std::int64_t unit = std::int64_t{1} << shift;
        const auto centre = static_cast<std::int64_t>(slope * static_cast<double>(unit));
        for(std::int64_t multiplier = std::max<std::int64_t>(1, centre - 64); multiplier <= centre + 64 && multiplier < 32768; ++multiplier) {
            // The offsets that give every value its result: an interval, narrowed value by value.
            std::int64_t low = INT32_MIN;
            std::int64_t high = INT32_MAX - 255 * multiplier;
            for(std::int64_t v = 0; v < 256 && low <= high; ++v) {
                const std::int64_t out = table[static_cast<std::size_t>(v)];
                if(out > 0) low = std::max(low, out * unit - multiplier * v);
                if(out < 255) high = std::min(high, (out + 1) * unit - 1 - multiplier * v);
            }
            if(low > high) continue;
            const LinearMap map{static_cast<std::int32_t>(multiplier), static_cast<std::int32_t>(low), shift};
            bool same = true;
            for(int v = 0; v < 256; ++v) same = same && map(v) == table[static_cast<std::size_t>(v)];
            if(same) return map;
        }
    }
    return std::nullopt;
}

/// One row of a component's samples: where they are and how many bytes apart (2 when interleaved with another).
template <class Byte>
struct SampleRow {
    Byte* at;
    int step;
};

/// The U and V samples of chroma row `row`.
template <class Byte>
std::pair<SampleRow<Byte>, SampleRow<Byte>> chromaRow(const Planes<Byte>& image, const Yuv420Layout& layout, int row) {
    Byte* first = image.data[1] + static_cast<std::ptrdiff_t>(row) * image.linesize[1];
    if(!layout.interleaved) return {{first, 1}, {image.data[2] + static_cast<std::ptrdiff_t>(row) * image.linesize[2], 1}};
    if(layout.vFirst) return {{first + 1, 2}, {first, 2}};
    return {{first, 2}, {first + 1, 2}};
}

void mapSamples(SampleRow<const std::uint8_t> from, SampleRow<std::uint8_t> to, int start, int count, const std::array<std::uint8_t, 256>& table) {
    for(int x = start; x < count; ++x) to.at[x * to.step] = table[from.at[x * from.step]];
}

#if defined(__SSE2__)
// Vector code, 16 samples at a time, held as 16-bit lanes. Its helpers are inlined even in builds that inline
// little: a call per 16 samples would cost more than their work.
struct Lanes {
    __m128i low;
    __m128i high;
};

// Samples x..x+15 of a row; interleaved ones are read from the pair's first byte, so no read passes the row's end.
[[gnu::always_inline]] inline Lanes loadSamples(SampleRow<const std::uint8_t> row, bool secondOfPair, int x) {
    const __m128i zero = _mm_setzero_si128();
    if(row.step == 1) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row.at + x));
        return {_mm_unpacklo_epi8(bytes, zero), _mm_unpackhi_epi8(bytes, zero)};
    }
    const std::uint8_t* pairs = row.at - (secondOfPair ? 1 : 0) + 2 * static_cast<std::ptrdiff_t>(x);
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pairs));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pairs + 16));
    if(secondOfPair) return {_mm_srli_epi16(a, 8), _mm_srli_epi16(b, 8)};
    const __m128i mask = _mm_set1_epi16(0x00ff);
    return {_mm_and_si128(a, mask), _mm_and_si128(b, mask)};
}

[[gnu::always_inline]] inline __m128i mapLanes(__m128i lanes, const LinearMap& map) {
    const __m128i zero = _mm_setzero_si128();
    // (value, 0) pairs times (multiplier, 0): each 32-bit lane holds multiplier * value.
    const __m128i multiplier = _mm_set1_epi32(map.multiplier);
    const __m128i offset = _mm_set1_epi32(map.offset);
    const __m128i shift = _mm_cvtsi32_si128(map.shift);
    const __m128i low = _mm_sra_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(lanes, zero), multiplier), offset), shift);
    const __m128i high = _mm_sra_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(lanes, zero), multiplier), offset), shift);
    return _mm_packs_epi32(low, high);
}

// 16 mapped samples, saturated to bytes.
[[gnu::always_inline]] inline __m128i mapToBytes(const Lanes& lanes, const LinearMap& map) {
    if(map.identity) return _mm_packus_epi16(lanes.low, lanes.high);
    return _mm_packus_epi16(mapLanes(lanes.low, map), mapLanes(lanes.high, map));
}

void mapLumaRow(const std::uint8_t* from, std::uint8_t* to, int count, const LinearMap& map) {
    int x = 0;
    for(; x + 16 <= count; x += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), mapToBytes(loadSamples({from, 1}, false, x), map));
    for(; x < count; ++x) to[x] = map(from[x]);
}

void mapChromaRow(std::pair<SampleRow<const std::uint8_t>, SampleRow<const std::uint8_t>> from, std::pair<SampleRow<std::uint8_t>, SampleRow<std::uint8_t>> to, int count,
                  const LinearMap& u, const LinearMap& v) {
    const bool fromVFirst = from.first.step == 2 && from.second.at < from.first.at;
    const bool toVFirst = to.first.step == 2 && to.second.at < to.first.at;
    int x = 0;
    for(; x + 16 <= count; x += 16) {
        const __m128i us = mapToBytes(loadSamples(from.first, fromVFirst, x), u);
        const __m128i vs = mapToBytes(loadSamples(from.second, from.second.step == 2 && !fromVFirst, x), v);
        if(to.first.step == 1) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to.first.at + x), us);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to.second.at + x), vs);
        } else {
            const __m128i first = toVFirst ? vs : us;
            const __m128i second = toVFirst ? us : vs;
            std::uint8_t* pairs = std::min(to.first.at, to.second.at) + 2 * static_cast<std::ptrdiff_t>(x);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pairs), _mm_unpacklo_epi8(first, second));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pairs + 16), _mm_unpackhi_epi8(first, second));
        }
    }
    for(; x < count; ++x) {
        to.first.at[x * to.first.step] = u(from.first.at[x * from.first.step]);
        to.second.at[x * to.second.step] = v(from.second.at[x * from.second.step]);
    }
}
#endif

// One band: two luma rows and their chroma row.
void copyBand(const SourcePlanes& from, const Yuv420Layout& fromLayout, const TargetPlanes& to, const Yuv420Layout& toLayout, const SampleTables& tables, int band) {
    const int chromaWidth = from.width / 2;
    const auto source = chromaRow(from, fromLayout, band);
    const auto target = chromaRow(to, toLayout, band);
    for(int y = 2 * band; y < 2 * band + 2; ++y) {
        const std::uint8_t* in = from.data[0] + static_cast<std::ptrdiff_t>(y) * from.linesize[0];
        std::uint8_t* out = to.data[0] + static_cast<std::ptrdiff_t>(y) * to.linesize[0];
        if(tables.identity[0]) {
            std::memcpy(out, in, static_cast<std::size_t>(from.width));
            continue;
        }
#if defined(__SSE2__)
        if(tables.linear) {
            mapLumaRow(in, out, from.width, (*tables.linear)[0]);
            continue;
        }
#endif
        mapSamples({in, 1}, {out, 1}, 0, from.width, tables.of[0]);
    }
#if defined(__SSE2__)
    if(tables.linear) {
        mapChromaRow(source, target, chromaWidth, (*tables.linear)[1], (*tables.linear)[2]);
        return;
    }
#endif
    mapSamples(source.first, target.first, 0, chromaWidth, tables.of[1]);
    mapSamples(source.second, target.second, 0, chromaWidth, tables.of[2]);
}

// Band by band, on the calling thread: the work is a fraction of the codec's, and handing it to a thread pool
// costs more CPU than it saves (its workers spin beside the codec's threads).
void copyThroughTables(const SourcePlanes& from, const Yuv420Layout& fromLayout, const TargetPlanes& to, const Yuv420Layout& toLayout, const SampleTables& tables) {
    for(int band = 0; band < from.height / 2; ++band) copyBand(from, fromLayout, to, toLayout, tables, band);
}

// The probe image the tables are learnt from. Each row runs through every value (luma twice) in an order of its
// own, so a value's neighbours differ from row to row: a conversion that mixed neighbouring samples would give one
// value several results, and is left to swscale.
constexpr int PROBE_WIDTH = 512;
constexpr int PROBE_HEIGHT = 16;

std::uint8_t probeValue(int component, int x, int row) {
    const int step = 1 + 2 * ((row * 37 + component * 11) % 128);  // odd: each value once in 256 samples
    return static_cast<std::uint8_t>((step * x + row * 53 + component * 101) & 255);
}

/// A probe-sized image of a 4:2:0 layout in memory of its own.
struct ProbeImage {
    std::vector<std::uint8_t> luma = std::vector<std::uint8_t>(PROBE_WIDTH * PROBE_HEIGHT);
    std::vector<std::uint8_t> chroma = std::vector<std::uint8_t>(PROBE_WIDTH * PROBE_HEIGHT / 2);
    TargetPlanes planes;

    ProbeImage(int format, const Yuv420Layout& layout) {
        planes.format = format;
        planes.width = PROBE_WIDTH;
        planes.height = PROBE_HEIGHT;
        planes.data[0] = luma.data();
        planes.linesize[0] = PROBE_WIDTH;
        planes.data[1] = chroma.data();
        if(layout.interleaved) {
            planes.linesize[1] = PROBE_WIDTH;
        } else {
            planes.linesize[1] = planes.linesize[2] = PROBE_WIDTH / 2;
            planes.data[2] = chroma.data() + chroma.size() / 2;
        }
    }
};

/// Calls `visit(component, x, row, sample)` for every sample of a probe-sized image.
template <class Byte, class Visit>
void forEachSample(const Planes<Byte>& image, const Yuv420Layout& layout, Visit&& visit) {
    for(int row = 0; row < PROBE_HEIGHT; ++row) {
        for(int x = 0; x < PROBE_WIDTH; ++x) visit(0, x, row, image.data[0][row * image.linesize[0] + x]);
    }
    for(int row = 0; row < PROBE_HEIGHT / 2; ++row) {
        const auto [u, v] = chromaRow(image, layout, row);
        for(int x = 0; x < PROBE_WIDTH / 2; ++x) {
            visit(1, x, row, u.at[x * u.step]);
            visit(2, x, row, v.at[x * v.step]);
        }
    }
}

/// What swscale makes of every sample value converting `fromFormat` to `toFormat`; empty when its result is not
/// one value per source value.
std::optional<SampleTables> learnTables(int fromFormat, const Yuv420Layout& fromLayout, int toFormat, const Yuv420Layout& toLayout, Scaler& reference) {
    ProbeImage probe(fromFormat, fromLayout);
    forEachSample(probe.planes, fromLayout, [](int component, int x, int row, std::uint8_t& sample) { sample = probeValue(component, x, row); });
    ProbeImage converted(toFormat, toLayout);
    reference.convertWithSwscale(readOnly(probe.planes), converted.planes);
    std::array<std::array<int, 256>, 3> seen{};
    for(auto& component : seen) component.fill(-1);
    bool oneValueEach = true;
    forEachSample(converted.planes, toLayout, [&](int component, int x, int row, std::uint8_t sample) {
        int& known = seen[static_cast<std::size_t>(component)][probeValue(component, x, row)];
        if(known < 0) known = sample;
        oneValueEach = oneValueEach && known == sample;
    });
    if(!oneValueEach) return std::nullopt;
    SampleTables tables;
    for(std::size_t c = 0; c < 3; ++c) {
        tables.identity[c] = true;
        for(std::size_t value = 0; value < 256; ++value) {
            tables.of[c][value] = static_cast<std::uint8_t>(seen[c][value]);
            tables.identity[c] = tables.identity[c] && seen[c][value] == static_cast<int>(value);
        }
    }
    std::array<LinearMap, 3> linear;
    bool allLinear = true;
    for(std::size_t c = 0; c < 3 && allLinear; ++c) {
        const auto form = linearFormOf(tables.of[c]);
        allLinear = form.has_value();
        if(form) linear[c] = *form;
        linear[c].identity = tables.identity[c];
    }
    if(allLinear) tables.linear = linear;
    return tables;
}

}  // namespace plane_conversion

SourcePlanes readOnly(const TargetPlanes& planes) {
    SourcePlanes source;
    source.format = planes.format;
    source.width = planes.width;
    source.height = planes.height;
    std::copy(planes.data.begin(), planes.data.end(), source.data.begin());
    source.linesize = planes.linesize;
    source.padded = planes.padded;
    return source;
}

int pixelFormatNamed(const char* name) {
    return static_cast<int>(av_get_pix_fmt(name));
}

namespace {

/// The planes of an image of `format`, `width` x `height`: how many, and the rows and bytes of a row of each.
struct PlaneGeometry {
    int count = 0;
    std::array<int, 4> rows{};
    std::array<int, 4> rowBytes{};
    std::array<int, 4> rowShift{};  // log2 of the image rows per row of the plane
};

PlaneGeometry geometryOf(int format, int width, int height) {
    const auto pixelFormat = static_cast<AVPixelFormat>(format);
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(pixelFormat);
    PlaneGeometry geometry;
    geometry.count = std::max(0, av_pix_fmt_count_planes(pixelFormat));
    for(int plane = 0; plane < geometry.count; ++plane) {
        const auto p = static_cast<std::size_t>(plane);
        geometry.rowShift[p] = plane == 1 || plane == 2 ? descriptor->log2_chroma_h : 0;
        geometry.rows[p] = AV_CEIL_RSHIFT(height, geometry.rowShift[p]);
        geometry.rowBytes[p] = av_image_get_linesize(pixelFormat, width, plane);
    }
    return geometry;
}

/// How far past a row's end swscale's vector code reaches: a vector of the widest kind this processor runs, the
/// alignment FFmpeg gives its frames' lines for it.
int vectorReach() {
    return static_cast<int>(av_cpu_max_align());
}

/// The last rows of a plane of rows of `rowBytes`, where a read or write that runs a vector past a row's end
/// leaves the plane.
int rowsNearTheEnd(int rowBytes) {
    return rowBytes <= 0 ? 0 : vectorReach() / rowBytes + 1;
}

/// `image` from row `row` of the image on (a row of its chroma planes' own rows as far down), `height` rows high.
template <class Byte>
Planes<Byte> rowsFrom(const Planes<Byte>& image, const PlaneGeometry& geometry, int row, int height) {
    Planes<Byte> part = image;
    part.height = height;
    for(int plane = 0; plane < geometry.count; ++plane) {
        const auto p = static_cast<std::size_t>(plane);
        part.data[p] = image.data[p] + static_cast<std::ptrdiff_t>(row >> geometry.rowShift[p]) * image.linesize[p];
    }
    return part;
}

/// What swscale's choices depend on in an image: its format and size, its line sizes and where its planes start
/// from a vector boundary.
struct Layout {
    int format = -1;
    int width = 0;
    int height = 0;
    bool padded = false;
    std::array<int, 4> linesize{};
    std::array<int, 4> offset{};
    bool operator==(const Layout&) const = default;
};

template <class Byte>
Layout layoutOf(const Planes<Byte>& image) {
    Layout layout{image.format, image.width, image.height, image.padded, image.linesize};
    for(std::size_t p = 0; p < 4; ++p) layout.offset[p] = static_cast<int>(reinterpret_cast<std::uintptr_t>(image.data[p]) % static_cast<std::uintptr_t>(vectorReach()));
    return layout;
}

/// An image in memory of its own laid out as `like` is: the same line sizes, each plane starting at the same
/// offset from a vector boundary, with room past its rows (so `padded` where `like` is). swscale picks some of its
/// code by a line's size, so what it does with an image is seen on one of the same layout.
struct LaidOutLike {
    std::array<std::vector<std::uint8_t>, 4> storage;
    TargetPlanes planes;

    template <class Byte>
    LaidOutLike(const Planes<Byte>& like, const PlaneGeometry& geometry) {
        planes.format = like.format;
        planes.width = like.width;
        planes.height = like.height;
        planes.linesize = like.linesize;
        planes.padded = like.padded;
        const int reach = vectorReach();
        for(int plane = 0; plane < geometry.count; ++plane) {
            const auto p = static_cast<std::size_t>(plane);
            storage[p].resize(static_cast<std::size_t>(like.linesize[p]) * static_cast<std::size_t>(geometry.rows[p] + 2) + 4 * static_cast<std::size_t>(reach));
            const auto want = reinterpret_cast<std::uintptr_t>(like.data[p]) % static_cast<std::uintptr_t>(reach);
            const auto have = reinterpret_cast<std::uintptr_t>(storage[p].data()) % static_cast<std::uintptr_t>(reach);
            planes.data[p] = storage[p].data() + (want + static_cast<std::uintptr_t>(reach) - have) % static_cast<std::uintptr_t>(reach);
        }
    }
    void fill(std::uint8_t value) {
        for(auto& bytes : storage) std::fill(bytes.begin(), bytes.end(), value);
    }
};

/// How an image is converted in two parts: its first `bodyRows` source rows where they are, the rest through padded
/// frames, whose result gives each target plane its rows from `tailFrom` on (the rows before are the first part's).
/// No body rows: the whole image goes through padded frames.
struct Split {
    int bodyRows = 0;
    std::array<int, 4> tailFrom{};
};

}  // namespace

struct Scaler::Impl {
    SwsContext* context = nullptr;
    // Formats and sizes `context` converts: from, then to (format, width, height).
    std::array<int, 6> contextMadeFor{};
    // Padded frames that swscale reads and writes in place of images laid out exactly; kept from call to call.
    AVFrame* paddedSource = nullptr;
    AVFrame* paddedTarget = nullptr;
    // Tables learnt so far, per pair of formats (empty: that pair goes through swscale).
    struct Learnt {
        int from;
        int to;
        std::optional<plane_conversion::SampleTables> tables;
    };
    std::vector<Learnt> learnt;
    // How images of a pair of layouts are split; learnt the first time the pair comes.
    struct KnownSplit {
        Layout from;
        Layout to;
        Split split;
    };
    std::vector<KnownSplit> splits;

    ~Impl() {
        sws_freeContext(context);
        av_frame_free(&paddedSource);
        av_frame_free(&paddedTarget);
    }

    /// Fills the room past each row of `frame` (an image of `width` x `height`) with copies of the row's last
    /// pixel, and the row below the last with a copy of it. swscale reads there for the last pixel's chroma at odd
    /// widths and heights: this gives it that pixel's own, the same every time, where it would otherwise read
    /// whatever the memory held.
    static void extendRows(AVFrame* frame, int width, int height) {
        const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame->format));
        std::array<int, 4> steps{};
        av_image_fill_max_pixsteps(steps.data(), nullptr, descriptor);
        const bool subsampled = (descriptor->flags & AV_PIX_FMT_FLAG_RGB) == 0;
        for(int plane = 0; plane < 4 && frame->data[plane] != nullptr; ++plane) {
            const int rowBytes = av_image_get_linesize(static_cast<AVPixelFormat>(frame->format), width, plane);
            const int step = steps[static_cast<std::size_t>(plane)];
            if(rowBytes <= 0 || step <= 0 || rowBytes < step) continue;
            const int rows = (plane == 1 || plane == 2) && subsampled ? AV_CEIL_RSHIFT(height, descriptor->log2_chroma_h) : height;
            for(int r = 0; r < rows; ++r) {
                std::uint8_t* row = frame->data[plane] + static_cast<std::ptrdiff_t>(r) * frame->linesize[plane];
                for(int at = rowBytes; at + step <= frame->linesize[plane]; at += step) std::memcpy(row + at, row + rowBytes - step, static_cast<std::size_t>(step));
            }
            const std::uint8_t* last = frame->data[plane] + static_cast<std::ptrdiff_t>(rows - 1) * frame->linesize[plane];
            std::memcpy(frame->data[plane] + static_cast<std::ptrdiff_t>(rows) * frame->linesize[plane], last, static_cast<std::size_t>(frame->linesize[plane]));
        }
    }

    /// `frame` as an FFmpeg frame of `image`'s format and width, allocated again only when they change. It has
    /// two rows more than the image: the rows swscale's readers of row pairs reach below an odd height.
    template <class Byte>
    static AVFrame* paddedLike(AVFrame*& frame, const Planes<Byte>& image) {
        if(frame != nullptr && frame->format == image.format && frame->width == image.width && frame->height == image.height + 2) return frame;
        av_frame_free(&frame);
        frame = av_frame_alloc();
        if(frame == nullptr) throw std::bad_alloc();
        frame->format = image.format;
        frame->width = image.width;
        frame->height = image.height + 2;
        if(av_frame_get_buffer(frame, 0) < 0) throw std::runtime_error("Cannot convert frames for the video codec");
        return frame;
    }

    /// Makes `context` convert `from`'s format and size to `to`'s, made again only when they change.
    /// sws_getCachedContext cannot tell by itself: it keeps the full-range formats (yuvj420p, ...) as their
    /// limited-range ones with a range flag, so it sees a change and builds the context again on every call.
    template <class Source, class Target>
    void useContextFor(const Source& from, const Target& to) {
        const std::array<int, 6> wanted{from.format, from.width, from.height, to.format, to.width, to.height};
        if(context != nullptr && contextMadeFor == wanted) return;
        sws_freeContext(context);
        context = sws_getContext(from.width, from.height, static_cast<AVPixelFormat>(from.format), to.width, to.height, static_cast<AVPixelFormat>(to.format), SWS_BILINEAR,
                                 nullptr, nullptr, nullptr);
        if(context == nullptr) throw std::runtime_error("Cannot convert frames for the video codec");
        contextMadeFor = wanted;
    }

    /// `image`'s rows copied into the padded source frame, the room past them filled from the edge.
    SourcePlanes paddedCopy(const SourcePlanes& image) {
        AVFrame* padded = paddedLike(paddedSource, image);
        std::array<const std::uint8_t*, 4> data = image.data;
        std::array<int, 4> linesize = image.linesize;
        av_image_copy(padded->data, padded->linesize, data.data(), linesize.data(), static_cast<AVPixelFormat>(image.format), image.width, image.height);
        extendRows(padded, image.width, image.height);
        SourcePlanes copy = image;
        copy.padded = true;
        std::copy_n(padded->data, 4, copy.data.begin());
        std::copy_n(padded->linesize, 4, copy.linesize.begin());
        return copy;
    }

    /// Scaler::convertThroughPaddedFrames with the context made.
    void convertThroughPaddedFrames(const SourcePlanes& from, const TargetPlanes& to) {
        // An image laid out exactly is copied into (or out of) a padded frame, its rows' bytes alone. The frames are
        // aligned as the images FFmpeg hands out are, which is what picks swscale's code paths, so the result is the
        // one it gives on its own frames.
        const SourcePlanes source = from.padded ? from : paddedCopy(from);
        if(to.padded) {
            sws_scale(context, source.data.data(), source.linesize.data(), 0, from.height, to.data.data(), to.linesize.data());
            return;
        }
        AVFrame* padded = Impl::paddedLike(paddedTarget, to);
        sws_scale(context, source.data.data(), source.linesize.data(), 0, from.height, padded->data, padded->linesize);
        std::array<std::uint8_t*, 4> targetData = to.data;
        std::array<int, 4> targetLinesize = to.linesize;
        std::array<const std::uint8_t*, 4> result{padded->data[0], padded->data[1], padded->data[2], padded->data[3]};
        av_image_copy(targetData.data(), targetLinesize.data(), result.data(), padded->linesize, static_cast<AVPixelFormat>(to.format), to.width, to.height);
    }

    /// `from` converted into `to` in the two parts `split` says: its first rows where they are, the rest through a
    /// padded copy (where `from` is not padded) into the padded target frame, whose rows from `split.tailFrom` on
    /// are copied into `tailTo` (or, where `tailTo` is padded, straight into it). `tailTo` is `to` but where the
    /// split is learnt, which tells the parts' rows apart; there the padded target frame is filled with `fill`
    /// first.
    void convertInTwoParts(const SourcePlanes& from, const Split& split, const TargetPlanes& to, const TargetPlanes& tailTo, std::optional<std::uint8_t> fill = std::nullopt) {
        const int tailRows = from.height - split.bodyRows;
        // Whatever may fail comes before the first part, which leaves swscale expecting the rest.
        SourcePlanes tail = rowsFrom(from, geometryOf(from.format, from.width, from.height), split.bodyRows, tailRows);
        if(!from.padded) tail = paddedCopy(tail);
        const PlaneGeometry target = geometryOf(tailTo.format, tailTo.width, tailTo.height);
        AVFrame* padded = tailTo.padded ? nullptr : paddedLike(paddedTarget, tailTo);
        if(padded != nullptr && fill) {
            for(int plane = 0; plane < target.count; ++plane) {
                const auto p = static_cast<std::size_t>(plane);
                std::memset(padded->data[p], *fill, static_cast<std::size_t>(padded->linesize[p]) * static_cast<std::size_t>(target.rows[p]));
            }
        }
        sws_scale(context, from.data.data(), from.linesize.data(), 0, split.bodyRows, to.data.data(), to.linesize.data());
        if(padded == nullptr) {
            sws_scale(context, tail.data.data(), tail.linesize.data(), split.bodyRows, tailRows, tailTo.data.data(), tailTo.linesize.data());
            return;
        }
        sws_scale(context, tail.data.data(), tail.linesize.data(), split.bodyRows, tailRows, padded->data, padded->linesize);
        for(int plane = 0; plane < target.count; ++plane) {
            const auto p = static_cast<std::size_t>(plane);
            const int first = split.tailFrom[p];
            av_image_copy_plane(tailTo.data[p] + static_cast<std::ptrdiff_t>(first) * tailTo.linesize[p], tailTo.linesize[p],
                                padded->data[p] + static_cast<std::ptrdiff_t>(first) * padded->linesize[p], padded->linesize[p], target.rowBytes[p], target.rows[p] - first);
        }
    }

    /// How images of `from`'s and `to`'s formats and sizes are split; learnt from this pair the first time.
    const Split& splitFor(const SourcePlanes& from, const TargetPlanes& to) {
        const Layout fromLayout = layoutOf(from);
        const Layout toLayout = layoutOf(to);
        for(const KnownSplit& known : splits) {
            if(known.from == fromLayout && known.to == toLayout) return known.split;
        }
        const Split split = learnSplit(from, to);
        // A few layouts at most are converted by turns; a caller whose layouts keep changing learns them again.
        if(splits.size() == 8) splits.erase(splits.begin());
        splits.push_back({fromLayout, toLayout, split});
        return splits.back().split;
    }

    /// How `from` and `to` are split (no rows converted where they are, if they cannot be). The rest must hold
    /// every row whose vector reach leaves its plane, on both sides. What swscale does with a split image is seen
    /// rather than assumed, on noise laid out as `from` and `to` are: which target rows each part writes (each
    /// part is converted into memory filled with 0x00 and into memory filled with 0xFF: exactly the rows it wrote
    /// come out the same in both), and that the parts give what the padded frames give (some converters do the
    /// last rows of each call apart, and some leave a row's last pixels alone where a line has no room for a whole
    /// vector past them).
    Split learnSplit(const SourcePlanes& from, const TargetPlanes& to) {
        const AVPixFmtDescriptor* fromDescriptor = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(from.format));
        const AVPixFmtDescriptor* toDescriptor = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(to.format));
        if(fromDescriptor == nullptr || toDescriptor == nullptr) return {};
        // At an odd width the last pixel's chroma pairs it with the one past the row's end, which only the padded
        // copies hold the same every time.
        if(from.width % 2 != 0 && (fromDescriptor->log2_chroma_w != 0 || toDescriptor->log2_chroma_w != 0)) return {};
        const PlaneGeometry source = geometryOf(from.format, from.width, from.height);
        const PlaneGeometry target = geometryOf(to.format, to.width, to.height);
        for(int plane = 0; plane < 4; ++plane) {
            const auto p = static_cast<std::size_t>(plane);
            if(plane < source.count && from.linesize[p] < source.rowBytes[p]) return {};
            if(plane < target.count && to.linesize[p] < target.rowBytes[p]) return {};
        }
        // The rest starts at a row where every plane of both images starts one of its own (swscale's converters
        // take 4:2:0 rows in pairs).
        const int step = 1 << std::max(fromDescriptor->log2_chroma_h, toDescriptor->log2_chroma_h);
        int kept = step;
        for(int plane = 0; plane < source.count; ++plane) {
            const auto p = static_cast<std::size_t>(plane);
            kept = std::max(kept, rowsNearTheEnd(source.rowBytes[p]) << source.rowShift[p]);
        }
        const int body = (from.height - kept) / step * step;
        if(body <= 0) return {};

        LaidOutLike noise(from, source);
        std::uint32_t state = 0x2545F491u;
        for(auto& bytes : noise.storage) {
            for(auto& byte : bytes) {
                state = state * 1664525u + 1013904223u;
                byte = static_cast<std::uint8_t>(state >> 24);
            }
        }
        const SourcePlanes image = readOnly(noise.planes);
        LaidOutLike whole(to, target);
        convertThroughPaddedFrames(image, whole.planes);

        // Per run (0x00, 0xFF): the first rows' result, and the rest's (every row of the rest's planes taken).
        std::array<LaidOutLike, 2> first{LaidOutLike(to, target), LaidOutLike(to, target)};
        std::array<LaidOutLike, 2> last{LaidOutLike(to, target), LaidOutLike(to, target)};
        for(std::size_t run = 0; run < 2; ++run) {
            const std::uint8_t fill = run == 0 ? 0x00 : 0xFF;
            first[run].fill(fill);
            last[run].fill(fill);
            convertInTwoParts(image, Split{body}, first[run].planes, last[run].planes, fill);
        }
        Split split{body};
        for(int plane = 0; plane < target.count; ++plane) {
            const auto p = static_cast<std::size_t>(plane);
            const auto same = [&](const TargetPlanes& a, const TargetPlanes& b, int row) {
                const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(row) * a.linesize[p];
                return std::memcmp(a.data[p] + at, b.data[p] + at, static_cast<std::size_t>(target.rowBytes[p])) == 0;
            };
            int tailFrom = target.rows[p];
            while(tailFrom > 0 && same(last[0].planes, last[1].planes, tailFrom - 1)) --tailFrom;
            // The rows converted where they are stay clear of the plane's end.
            if(!to.padded && tailFrom > target.rows[p] - rowsNearTheEnd(target.rowBytes[p])) return {};
            for(int row = 0; row < target.rows[p]; ++row) {
                const auto& written = row < tailFrom ? first : last;
                const auto& untouched = row < tailFrom ? last : first;
                if(!same(written[0].planes, written[1].planes, row) || same(untouched[0].planes, untouched[1].planes, row) || !same(written[0].planes, whole.planes, row)) return {};
            }
            split.tailFrom[p] = tailFrom;
        }
        return split;
    }
};

Scaler::Scaler() : impl(std::make_unique<Impl>()) {}
Scaler::~Scaler() = default;

void Scaler::convert(const SourcePlanes& from, const TargetPlanes& to) {
    const auto fromLayout = plane_conversion::yuv420Layout(from.format);
    const auto toLayout = plane_conversion::yuv420Layout(to.format);
    const bool sameEvenSize = from.width == to.width && from.height == to.height && from.width > 0 && from.height > 0 && from.width % 2 == 0 && from.height % 2 == 0;
    if(fromLayout && toLayout && sameEvenSize) {
        auto known = std::find_if(impl->learnt.begin(), impl->learnt.end(), [&](const Impl::Learnt& l) { return l.from == from.format && l.to == to.format; });
        if(known == impl->learnt.end()) {
            impl->learnt.push_back({from.format, to.format, plane_conversion::learnTables(from.format, *fromLayout, to.format, *toLayout, *this)});
            known = std::prev(impl->learnt.end());
        }
        if(known->tables) {
            plane_conversion::copyThroughTables(from, *fromLayout, to, *toLayout, *known->tables);
            return;
        }
    }
    convertWithSwscale(from, to);
}

void Scaler::convertWithSwscale(const SourcePlanes& from, const TargetPlanes& to) {
    impl->useContextFor(from, to);
    if(from.padded && to.padded) {
        sws_scale(impl->context, from.data.data(), from.linesize.data(), 0, from.height, to.data.data(), to.linesize.data());
        return;
    }
    // swscale's vector code reads and writes up to a vector past each row's end. Inside a plane that lands in the
    // next row, which it reads for nothing it keeps and writes before that row is written, so only the last rows
    // of each plane need room past them: they go through padded frames, the rest is converted where it is.
    const Split& split = impl->splitFor(from, to);
    if(split.bodyRows == 0) {
        impl->convertThroughPaddedFrames(from, to);
        return;
    }
    impl->convertInTwoParts(from, split, to, to);
}

void Scaler::convertThroughPaddedFrames(const SourcePlanes& from, const TargetPlanes& to) {
    impl->useContextFor(from, to);
    impl->convertThroughPaddedFrames(from, to);
}

}  // namespace vnt::media
