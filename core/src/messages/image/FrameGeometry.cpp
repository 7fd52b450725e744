/*
 * Turns a frame's type, size, stride and plane offsets into byte positions for each plane, and
 * rejects geometry that doesn't fit the data. A compile-time table holds one layout description
 * per frame type; the lookups read it, and the layout check combines it with the declared geometry
 * to get offsets, strides and row sizes. The packed helpers run that same check on a geometry with
 * only type and size set, so packed sizes and validated frames follow one set of rules. The table
 * is the only shared state and is constant. Rejected input ends in a std::runtime_error.
 */
#include "vantrel/messages/image/FrameGeometry.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace vnt {

namespace {

// Widths and heights above this are refused: every derived matrix dimension
// (rows of a stacked YUV view, columns times channels) must fit an int, and
// all byte arithmetic below stays far from 64-bit overflow.
constexpr std::uint32_t kMaxFrameSide = 1U << 28;

constexpr FramePlaneFormat kFull1{1, 1, 1, 1};

// bytesPerPixel covers a whole pixel while sampleBytes covers one channel value, so interleaved
// half-float RGB is 6 and 2. The bits argument can be smaller than the storage: RAW10 keeps 10
// significant bits in a 2-byte sample.
constexpr FramePixelFormat single(FrameType t, std::uint32_t bytesPerPixel, FrameSampleType s = FrameSampleType::U8,
                                  std::uint32_t sampleBytes = 1, std::uint32_t bits = 8) {
    FramePixelFormat f;
    f.type = t;
    f.planeCount = 1;
    f.planes[0] = {bytesPerPixel, 1, 1, 1};
    f.sample = s;
    f.sampleBytes = sampleBytes;
    f.significantBits = bits;
    return f;
}

constexpr FramePixelFormat planar3(FrameType t, std::uint32_t bytesPerSample, FrameSampleType s = FrameSampleType::U8) {
    FramePixelFormat f;
    f.type = t;
    f.planeCount = 3;
    f.planes = {FramePlaneFormat{bytesPerSample, 1, 1, 1}, {bytesPerSample, 1, 1, 1}, {bytesPerSample, 1, 1, 1}};
    f.sample = s;
    f.sampleBytes = bytesPerSample;
    f.significantBits = 8 * bytesPerSample;
    return f;
}

// Chroma planes have half the width and step by half the luma stride, with yDiv choosing the
// vertical subsampling. For 640x480 with stride 704 and yDiv 2, each chroma plane has 240 rows of
// 320 bytes, 352 bytes apart. Only yDiv 2 halves the rows, so only then must the height be even.
constexpr FramePixelFormat yuvPlanar(FrameType t, std::uint32_t yDiv) {
    FramePixelFormat f;
    f.type = t;
    f.planeCount = 3;
    f.planes = {kFull1, FramePlaneFormat{1, 2, yDiv, 2}, FramePlaneFormat{1, 2, yDiv, 2}};
    f.evenWidth = true;
    f.evenHeight = yDiv == 2;
    return f;
}

// The chroma plane interleaves two 1-byte samples per element, so half as many elements fill a row
// as long as the luma row. That is why its stride divisor is 1 and not 2.
constexpr FramePixelFormat semiPlanar(FrameType t) {
    FramePixelFormat f;
    f.type = t;
    f.planeCount = 2;
    f.planes = {kFull1, FramePlaneFormat{2, 2, 2, 1}};
    f.evenWidth = true;
    f.evenHeight = true;
    return f;
}

constexpr FramePixelFormat yuyv() {
    FramePixelFormat f = single(FrameType::YUV422i, 2);
    f.evenWidth = true;
    return f;
}

using T = FrameType;
using S = FrameSampleType;

// Indexed by type value; planeCount 0 marks a type without a readable layout.
constexpr std::array<FramePixelFormat, kFrameTypeCount> kFormats = [] {
    std::array<FramePixelFormat, kFrameTypeCount> a{};
    // Each entry is stored under its own type value, so the order of the calls below is free, but
    // a second entry for the same type would replace the first. As this runs at compile time, a
    // type value beyond the array stops the build.
    auto put = [&a](const FramePixelFormat& f) { a[static_cast<std::size_t>(f.type)] = f; };
    put(yuyv());
    put(planar3(T::YUV444p, 1));
    put(yuvPlanar(T::YUV420p, 2));
    put(yuvPlanar(T::YUV422p, 1));
    put(single(T::YUV400p, 1));
    put(planar3(T::RGB888p, 1));
    put(planar3(T::BGR888p, 1));
    put(single(T::RGB888i, 3));
    put(single(T::BGR888i, 3));
    put(single(T::RAW16, 2, S::U16, 2, 16));
    put(single(T::RAW14, 2, S::U16, 2, 14));
    put(single(T::RAW12, 2, S::U16, 2, 12));
    put(single(T::RAW10, 2, S::U16, 2, 10));
    put(single(T::RAW8, 1));
    put(single(T::YUV444i, 3));
    put(semiPlanar(T::NV12));
    // Same layout as NV12: the table describes where bytes lie, not channel order, so code that
    // needs the order must look at the type.
    put(semiPlanar(T::NV21));
    put(planar3(T::RGBF16F16F16p, 2, S::F16));
    put(planar3(T::BGRF16F16F16p, 2, S::F16));
    put(single(T::RGBF16F16F16i, 6, S::F16, 2, 16));
    put(single(T::BGRF16F16F16i, 6, S::F16, 2, 16));
    put(single(T::GRAY8, 1));
    put(single(T::GRAYF16, 2, S::F16, 2, 16));
    return a;
}();

std::string describeGeometry(const FrameGeometry& g) {
    return describeFrameType(g.type) + " " + std::to_string(g.width) + "x" + std::to_string(g.height);
}

[[noreturn]] void fail(const FrameGeometry& g, const std::string& what) {
    throw std::runtime_error("ImgFrame " + describeGeometry(g) + ": " + what);
}

}  // namespace

// The known-type test has to come first because the array index is not checked. The returned
// pointer refers to the static table, so it stays valid and must not be freed.
const FramePixelFormat* findFramePixelFormat(FrameType type) noexcept {
    if(!isKnownFrameType(type)) return nullptr;
    const FramePixelFormat& f = kFormats[static_cast<std::size_t>(frameTypeValue(type))];
    return f.planeCount > 0 ? &f : nullptr;
}

const FramePixelFormat& framePixelFormat(FrameType type) {
    if(const FramePixelFormat* f = findFramePixelFormat(type)) return *f;
    if(!isKnownFrameType(type)) throw std::runtime_error("ImgFrame " + describeFrameType(type) + " has no pixel layout");
    throw std::runtime_error("ImgFrame type " + describeFrameType(type) + " has no pixel layout that can be read or converted");
}

// True only if the first plane starts at byte 0, rows have no padding and each plane begins where
// the previous one ends. For 640x480 NV12 the second plane must start at 307200.
bool FrameLayout::isPacked() const noexcept {
    std::size_t expected = 0;
    for(int k = 0; k < planeCount; ++k) {
        const FramePlane& p = planes[static_cast<std::size_t>(k)];
        if(p.offset != expected || p.stride != p.rowBytes) return false;
        expected = p.offset + p.stride * p.rows;
    }
    return true;
}

// Works from the byte count alone and never touches pixels. A type without a layout throws even
// for an empty frame, while the size, parity and stride checks are skipped for one.
FrameLayout checkFrameLayout(const FrameGeometry& g, std::size_t dataSize) {
    const FramePixelFormat& f = framePixelFormat(g.type);
    FrameLayout layout;
    layout.geometry = g;
    layout.format = &f;
    layout.planeCount = f.planeCount;
    if(layout.empty()) return layout;  // nothing will be read, so no stride or offset matters

    if(g.width > kMaxFrameSide || g.height > kMaxFrameSide) {
        fail(g, "width and height must be at most " + std::to_string(kMaxFrameSide));
    }
    // Halving an odd dimension would round down and drop the last chroma column or row.
    if((f.evenWidth && g.width % 2 != 0) || (f.evenHeight && g.height % 2 != 0)) {
        fail(g, f.evenHeight ? "this type needs an even width and height" : "this type needs an even width");
    }

    const std::size_t packedRow = packedFrameStride(g.type, g.width);
    // A stride of 0 means rows without padding.
    const std::size_t stride = g.stride != 0 ? g.stride : packedRow;
    if(stride < packedRow) {
        fail(g, "stride " + std::to_string(stride) + " is shorter than one row of " + std::to_string(packedRow) + " bytes");
    }
    if(stride % f.sampleBytes != 0) {
        fail(g, "stride " + std::to_string(stride) + " is not a multiple of the " + std::to_string(f.sampleBytes) + "-byte sample");
    }

    const std::array<std::uint32_t, 3> declaredOffsets = {g.p1Offset, g.p2Offset, g.p3Offset};
    std::size_t nextOffset = g.p1Offset;
    for(int k = 0; k < f.planeCount; ++k) {
        const auto idx = static_cast<std::size_t>(k);
        const FramePlaneFormat& pf = f.planes[idx];
        FramePlane& p = layout.planes[idx];
        // A zero offset on a later plane means "directly after the previous plane"; for the first
        // plane, p1Offset is taken literally, zero included.
        p.offset = (k == 0 || declaredOffsets[idx] == 0) ? nextOffset : declaredOffsets[idx];
        p.stride = stride / pf.strideDivisor;
        p.rows = g.height / pf.yDivisor;
        p.elements = g.width / pf.xDivisor;
        p.rowBytes = std::size_t{p.elements} * pf.bytesPerElement;
        if(p.offset % f.sampleBytes != 0) {
            fail(g, "plane " + std::to_string(k + 1) + " offset " + std::to_string(p.offset) + " is not a multiple of the "
                        + std::to_string(f.sampleBytes) + "-byte sample");
        }
        // The derived start of the next plane includes the padding after this plane's last row.
        nextOffset = p.offset + p.stride * p.rows;
        if(p.rows != 0 && p.rowBytes != 0) {
            // The last row counts without its padding, so a buffer may end right after the final
            // pixel: 640x480 NV12 with stride 704 needs 506816 bytes, not 506880. The maximum is
            // taken because declared offsets need not ascend. The guard above keeps rows - 1 from
            // wrapping.
            layout.requiredBytes = std::max(layout.requiredBytes, p.offset + p.stride * (p.rows - 1) + p.rowBytes);
        }
    }
    if(layout.requiredBytes > dataSize) {
        fail(g, "stride " + std::to_string(stride) + " and plane offsets need " + std::to_string(layout.requiredBytes)
                    + " bytes, but the frame holds " + std::to_string(dataSize));
    }
    return layout;
}

// Adds the check that needs the real address: offsets that are multiples of the sample size still
// give misaligned samples if the buffer itself starts at an odd address. One-byte samples need no
// check.
FrameLayout checkFrameLayout(const FrameGeometry& geometry, std::span<const std::uint8_t> data) {
    FrameLayout layout = checkFrameLayout(geometry, data.size());
    const std::uint32_t align = layout.format->sampleBytes;
    if(align > 1 && !layout.empty()) {
        for(int k = 0; k < layout.planeCount; ++k) {
            const auto address = reinterpret_cast<std::uintptr_t>(data.data()) + layout.planes[static_cast<std::size_t>(k)].offset;
            if(address % align != 0) fail(geometry, "pixel data is not aligned to its " + std::to_string(align) + "-byte samples");
        }
    }
    return layout;
}

// Averages storage over all planes, so subsampled chroma adds a fraction: NV12 gives 1 + 2/4 =
// 1.5. It counts stored bytes, so RAW10 gives 2. Types without a layout give 0 instead of
// throwing.
double frameBytesPerPixel(FrameType type) noexcept {
    const FramePixelFormat* f = findFramePixelFormat(type);
    if(f == nullptr) return 0.0;
    double bytes = 0.0;
    for(int k = 0; k < f->planeCount; ++k) {
        const FramePlaneFormat& p = f->planes[static_cast<std::size_t>(k)];
        bytes += static_cast<double>(p.bytesPerElement) / (p.xDivisor * p.yDivisor);
    }
    return bytes;
}

// Describes the first plane only and checks neither parity nor maximum width. The width is widened
// before multiplying, so the product is computed in std::size_t.
std::size_t packedFrameStride(FrameType type, std::uint32_t width) {
    const FramePlaneFormat& p0 = framePixelFormat(type).planes[0];
    return std::size_t{width / p0.xDivisor} * p0.bytesPerElement;
}

FrameGeometry packedFrameGeometry(FrameType type, std::uint32_t width, std::uint32_t height) {
    FrameGeometry g;
    g.type = type;
    g.width = width;
    g.height = height;
    // The largest possible data size turns off the buffer check but keeps the limits on side
    // length and parity.
    const FrameLayout layout = checkFrameLayout(g, ~std::size_t{0});
    const FramePlane& last = layout.planes[static_cast<std::size_t>(layout.planeCount - 1)];
    // Packed offsets ascend, so testing the last plane covers the others. A 65536x65536 RGB888p
    // frame fails here, as its third plane would start at 2^33.
    if(layout.planes[0].stride > UINT32_MAX || last.offset > UINT32_MAX) {
        fail(g, "a packed frame of this size does not fit 32-bit strides and plane offsets");
    }
    g.stride = static_cast<std::uint32_t>(layout.planes[0].stride);
    if(layout.planeCount > 1) g.p2Offset = static_cast<std::uint32_t>(layout.planes[1].offset);
    if(layout.planeCount > 2) g.p3Offset = static_cast<std::uint32_t>(layout.planes[2].offset);
    return g;
}

// The end of the last plane is the total, since packed planes follow each other without gaps:
// 640x480 NV12 gives 307200 + 640 * 240 = 460800. Unlike packedFrameGeometry, this has no 32-bit
// limit on offsets.
std::size_t packedFrameSize(FrameType type, std::uint32_t width, std::uint32_t height) {
    FrameGeometry g;
    g.type = type;
    g.width = width;
    g.height = height;
    const FrameLayout layout = checkFrameLayout(g, ~std::size_t{0});
    const FramePlane& last = layout.planes[static_cast<std::size_t>(layout.planeCount - 1)];
    return last.offset + last.stride * last.rows;
}

}  // namespace vnt
