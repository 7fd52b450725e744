#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "vantrel/messages/image/FrameType.hpp"

namespace vnt {

/**
 * Memory layout of the frame types whose pixels the core can read and convert.
 *
 * All offsets and strides are in bytes. A frame has one to three planes; the
 * first plane starts at p1Offset and has `stride` bytes per row. Multi-byte
 * samples are little-endian. The layouts:
 *
 * | Type                          | Planes (element, size)                          | Plane stride        |
 * |-------------------------------|-------------------------------------------------|---------------------|
 * | BGR888i, RGB888i              | 1: B,G,R (or R,G,B) bytes, W x H                | stride              |
 * | BGR888p, RGB888p              | 3: B, G, R (or R, G, B), one byte each, W x H   | stride              |
 * | YUV444i                       | 1: Y,U,V bytes, W x H                           | stride              |
 * | YUV444p                       | 3: Y, U, V, W x H                               | stride              |
 * | YUV422i                       | 1: Y0,U,Y1,V (YUYV) per pixel pair, W x H       | stride              |
 * | YUV422p                       | 3: Y W x H; U, V W/2 x H                        | stride, stride/2    |
 * | YUV420p (I420)                | 3: Y W x H; U, V W/2 x H/2                      | stride, stride/2    |
 * | NV12 / NV21                   | 2: Y W x H; interleaved U,V (V,U for NV21) W/2 x H/2 pairs | stride   |
 * | GRAY8, RAW8, YUV400p          | 1: one byte per pixel                           | stride              |
 * | RAW10, RAW12, RAW14, RAW16    | 1: one uint16 per pixel, value in the low 10/12/14/16 bits (not packed; PACK10/PACK12 are the packed forms) | stride |
 * | GRAYF16                       | 1: one IEEE half float per pixel                | stride              |
 * | RGBF16F16F16i, BGRF16F16F16i  | 1: three half floats per pixel                  | stride              |
 * | RGBF16F16F16p, BGRF16F16F16p  | 3: one half float per pixel each                | stride              |
 *
 * The YUV types use ITU-R BT.601 in video (limited) range, the same matrix as
 * OpenCV's NV12, I420 and YUY2 conversions. Types with horizontal chroma
 * subsampling need an even width, those with vertical subsampling an even
 * height. LUT2, LUT4, LUT16, PACK10, PACK12, BITSTREAM, HDR, RGBA8888,
 * RGB161616, RAW32 and NONE have no readable layout here.
 */
enum class FrameSampleType : std::uint8_t { U8,
                                            U16,
                                            F16 };

/// Layout of one plane relative to the frame's width, height and stride.
struct FramePlaneFormat {
    std::uint32_t bytesPerElement = 0;  ///< bytes of one element (NV12's U,V pair: 2)
    std::uint32_t xDivisor = 1;         ///< elements per row = width / xDivisor
    std::uint32_t yDivisor = 1;         ///< rows = height / yDivisor
    std::uint32_t strideDivisor = 1;    ///< plane stride = frame stride / strideDivisor
};

/// What a frame type's pixels look like in memory.
struct FramePixelFormat {
    FrameType type = FrameType::NONE;
    int planeCount = 0;
    std::array<FramePlaneFormat, 3> planes{};
    FrameSampleType sample = FrameSampleType::U8;
    std::uint32_t sampleBytes = 1;      ///< 1 or 2; strides and offsets must be multiples of it
    std::uint32_t significantBits = 8;  ///< bits of a sample that carry the value (RAW10: 10)
    bool evenWidth = false;             ///< chroma subsampled horizontally
    bool evenHeight = false;            ///< chroma subsampled vertically
};

/// The pixel layout of a type, or nullptr for an unknown type or one without a readable layout.
const FramePixelFormat* findFramePixelFormat(FrameType type) noexcept;

/// The pixel layout of a type; throws std::runtime_error naming the type when it has none.
const FramePixelFormat& framePixelFormat(FrameType type);

/**
 * Declared geometry of a frame, as a message stores it. A stride of 0 means
 * rows packed without padding; a p2Offset or p3Offset of 0 means that plane
 * follows the previous one directly (previous offset + its stride x rows).
 */
struct FrameGeometry {
    FrameType type = FrameType::NONE;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t stride = 0;
    std::uint32_t p1Offset = 0;
    std::uint32_t p2Offset = 0;
    std::uint32_t p3Offset = 0;
};

/// One plane of a checked layout; every byte it names lies inside the data.
struct FramePlane {
    std::size_t offset = 0;    ///< first byte of the plane
    std::size_t stride = 0;    ///< bytes from one row to the next
    std::size_t rowBytes = 0;  ///< bytes of pixel data per row
    std::uint32_t rows = 0;
    std::uint32_t elements = 0;  ///< elements per row
};

/// A geometry checked against the size of the stored bytes.
struct FrameLayout {
    FrameGeometry geometry;  ///< as declared (stride and offsets possibly 0)
    const FramePixelFormat* format = nullptr;
    int planeCount = 0;
    std::array<FramePlane, 3> planes{};
    std::size_t requiredBytes = 0;  ///< one past the last byte read

    bool empty() const noexcept { return geometry.width == 0 || geometry.height == 0; }
    /// True when each plane's rows are packed without padding and the planes follow each other from offset 0.
    bool isPacked() const noexcept;
};

/**
 * Checks that the declared geometry fits `dataSize` stored bytes and resolves
 * its planes. Throws std::runtime_error, with a text naming the type and the
 * geometry, when the type is unknown or has no readable layout, when the width
 * or height is odd where the type subsamples chroma, when the stride is
 * shorter than a row or not a multiple of the sample size, when a plane offset
 * is not a multiple of the sample size, or when any plane reaches past the
 * stored bytes. Sizes are computed without overflow. A frame of zero width or
 * height is valid (for a readable type) and needs no bytes.
 */
FrameLayout checkFrameLayout(const FrameGeometry& geometry, std::size_t dataSize);

/// As above, and checks that multi-byte samples are aligned in memory at `data`.
FrameLayout checkFrameLayout(const FrameGeometry& geometry, std::span<const std::uint8_t> data);

/**
 * Average bytes per pixel of a type over all its planes (NV12 and YUV420p 1.5,
 * YUV422i 2, BGR888i 3, RAW10 2, RGBF16F16F16p 6); 0 for a type without a
 * readable layout or an unknown value.
 */
double frameBytesPerPixel(FrameType type) noexcept;

/// Bytes of one packed row of the first plane (the stride used when stride is 0).
std::size_t packedFrameStride(FrameType type, std::uint32_t width);

/// The packed geometry of a frame (explicit stride and plane offsets); throws like checkFrameLayout.
FrameGeometry packedFrameGeometry(FrameType type, std::uint32_t width, std::uint32_t height);

/// Bytes of a packed frame of that type and size; throws like checkFrameLayout.
std::size_t packedFrameSize(FrameType type, std::uint32_t width, std::uint32_t height);

}  // namespace vnt
