#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vnt {

/**
 * Pixel format of an image frame. ImgFrame exposes it as ImgFrame::Type.
 *
 * The values are part of the wire format and of the Python API and are fixed;
 * the enumerators are listed in the order in which they are published, which
 * is not the numeric order. A FrameType may hold any 32-bit value (it can be
 * built from an integer in Python); every function here treats a value outside
 * 0..33 as an unknown type and never indexes a table with it.
 */
enum class FrameType : std::int32_t {
    YUV422i = 0,
    YUV444p = 1,
    YUV420p = 2,
    YUV422p = 3,
    YUV400p = 4,
    RGBA8888 = 5,
    RGB161616 = 6,
    RGB888p = 7,
    BGR888p = 8,
    RGB888i = 9,
    BGR888i = 10,
    RGBF16F16F16p = 26,
    BGRF16F16F16p = 27,
    RGBF16F16F16i = 28,
    BGRF16F16F16i = 29,
    GRAY8 = 30,
    GRAYF16 = 31,
    LUT2 = 11,
    LUT4 = 12,
    LUT16 = 13,
    RAW16 = 14,
    RAW14 = 15,
    RAW12 = 16,
    RAW10 = 17,
    RAW8 = 18,
    PACK10 = 19,
    PACK12 = 20,
    YUV444i = 21,
    NV12 = 22,
    NV21 = 23,
    BITSTREAM = 24,
    HDR = 25,
    RAW32 = 32,
    NONE = 33,
};

/// Number of known frame types; known values are 0 .. kFrameTypeCount - 1.
inline constexpr int kFrameTypeCount = 34;

/// Every known frame type, in the order in which the enumeration publishes them.
inline constexpr std::array<FrameType, kFrameTypeCount> kFrameTypesInPublishedOrder = {
    FrameType::YUV422i,
    FrameType::YUV444p,
    FrameType::YUV420p,
    FrameType::YUV422p,
    FrameType::YUV400p,
    FrameType::RGBA8888,
    FrameType::RGB161616,
    FrameType::RGB888p,
    FrameType::BGR888p,
    FrameType::RGB888i,
    FrameType::BGR888i,
    FrameType::RGBF16F16F16p,
    FrameType::BGRF16F16F16p,
    FrameType::RGBF16F16F16i,
    FrameType::BGRF16F16F16i,
    FrameType::GRAY8,
    FrameType::GRAYF16,
    FrameType::LUT2,
    FrameType::LUT4,
    FrameType::LUT16,
    FrameType::RAW16,
    FrameType::RAW14,
    FrameType::RAW12,
    FrameType::RAW10,
    FrameType::RAW8,
    FrameType::PACK10,
    FrameType::PACK12,
    FrameType::YUV444i,
    FrameType::NV12,
    FrameType::NV21,
    FrameType::BITSTREAM,
    FrameType::HDR,
    FrameType::RAW32,
    FrameType::NONE,
};

namespace frame_type_detail {

// One row per value 0..33: published name, the published bytes-per-pixel
// figure, and the planar and interleaved partners.
struct FrameTypeRow {
    std::string_view name;
    std::uint8_t bpp;
    FrameType planar;
    FrameType interleaved;
};

using T = FrameType;
inline constexpr std::array<FrameTypeRow, kFrameTypeCount> kFrameTypeRows = {{
    {"YUV422i", 1, T::YUV422p, T::YUV422i},
    {"YUV444p", 1, T::YUV444p, T::YUV444i},
    {"YUV420p", 1, T::YUV420p, T::YUV420p},
    {"YUV422p", 1, T::YUV422p, T::YUV422i},
    {"YUV400p", 1, T::YUV400p, T::YUV400p},
    {"RGBA8888", 1, T::RGBA8888, T::RGBA8888},
    {"RGB161616", 2, T::RGB161616, T::RGB161616},
    {"RGB888p", 1, T::RGB888p, T::RGB888i},
    {"BGR888p", 1, T::BGR888p, T::BGR888i},
    {"RGB888i", 3, T::RGB888p, T::RGB888i},
    {"BGR888i", 3, T::BGR888p, T::BGR888i},
    {"LUT2", 1, T::LUT2, T::LUT2},
    {"LUT4", 1, T::LUT4, T::LUT4},
    {"LUT16", 1, T::LUT16, T::LUT16},
    {"RAW16", 2, T::RAW16, T::RAW16},
    {"RAW14", 2, T::RAW14, T::RAW14},
    {"RAW12", 2, T::RAW12, T::RAW12},
    {"RAW10", 2, T::RAW10, T::RAW10},
    {"RAW8", 1, T::RAW8, T::RAW8},
    {"PACK10", 2, T::PACK10, T::PACK10},
    {"PACK12", 2, T::PACK12, T::PACK12},
    {"YUV444i", 1, T::YUV444p, T::YUV444i},
    {"NV12", 1, T::NV12, T::NV12},
    {"NV21", 1, T::NV21, T::NV21},
    {"BITSTREAM", 1, T::BITSTREAM, T::BITSTREAM},
    {"HDR", 1, T::HDR, T::HDR},
    {"RGBF16F16F16p", 2, T::RGBF16F16F16p, T::RGBF16F16F16i},
    {"BGRF16F16F16p", 2, T::BGRF16F16F16p, T::BGRF16F16F16i},
    {"RGBF16F16F16i", 2, T::RGBF16F16F16p, T::RGBF16F16F16i},
    {"BGRF16F16F16i", 2, T::BGRF16F16F16p, T::BGRF16F16F16i},
    {"GRAY8", 1, T::GRAY8, T::GRAY8},
    {"GRAYF16", 2, T::GRAYF16, T::GRAYF16},
    {"RAW32", 4, T::RAW32, T::RAW32},
    {"NONE", 0, T::NONE, T::NONE},
}};

// Bit v set for the interleaved formats YUV422i, RGB888i, BGR888i, YUV444i,
// RGBF16F16F16i and BGRF16F16F16i.
inline constexpr std::uint64_t kInterleavedBits =
    (1ULL << 0) | (1ULL << 9) | (1ULL << 10) | (1ULL << 21) | (1ULL << 28) | (1ULL << 29);

}  // namespace frame_type_detail

/// The integer value of a frame type.
constexpr std::int32_t frameTypeValue(FrameType type) noexcept {
    return static_cast<std::int32_t>(type);
}

/// Whether the value names one of the 34 known types (0..33).
constexpr bool isKnownFrameType(FrameType type) noexcept {
    return frameTypeValue(type) >= 0 && frameTypeValue(type) < kFrameTypeCount;
}

/**
 * The published bytes-per-pixel figure of a type (ImgFrame.typeToBpp): the
 * size of one sample of the first plane, so 3 for the interleaved 8-bit RGB
 * formats but 2 for the interleaved 16-bit float ones. 0 for NONE and for
 * unknown values. For the real per-plane layout see FrameGeometry.hpp.
 */
constexpr int frameTypeToBpp(FrameType type) noexcept {
    return isKnownFrameType(type) ? frame_type_detail::kFrameTypeRows[frameTypeValue(type)].bpp : 0;
}

/// True exactly for YUV422i, RGB888i, BGR888i, YUV444i, RGBF16F16F16i and BGRF16F16F16i.
constexpr bool frameTypeIsInterleaved(FrameType type) noexcept {
    return isKnownFrameType(type) && ((frame_type_detail::kInterleavedBits >> frameTypeValue(type)) & 1U) != 0;
}

/// The planar partner of an interleaved type; any other value (unknown ones included) maps to itself.
constexpr FrameType frameTypeToPlanar(FrameType type) noexcept {
    return isKnownFrameType(type) ? frame_type_detail::kFrameTypeRows[frameTypeValue(type)].planar : type;
}

/// The interleaved partner of a planar type; any other value (unknown ones included) maps to itself.
constexpr FrameType frameTypeToInterleaved(FrameType type) noexcept {
    return isKnownFrameType(type) ? frame_type_detail::kFrameTypeRows[frameTypeValue(type)].interleaved : type;
}

/// The enumerator name of a known type ("NV12"); an empty view for an unknown value.
constexpr std::string_view frameTypeName(FrameType type) noexcept {
    return isKnownFrameType(type) ? frame_type_detail::kFrameTypeRows[frameTypeValue(type)].name : std::string_view{};
}

/// The name of a type for messages: its enumerator name, or "unknown type <value>".
std::string describeFrameType(FrameType type);

}  // namespace vnt
