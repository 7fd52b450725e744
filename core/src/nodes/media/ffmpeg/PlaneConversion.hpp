#pragma once

// Pixel conversion and scaling between images in FFmpeg's pixel formats, for
// the video files' encoders and decoders. swscale does the work, except where
// a cheaper path gives its result byte for byte: same-size conversions between
// the 8-bit 4:2:0 layouts (planar, NV12, NV21, in either range) change every
// sample on its own, so they go through per-sample tables learnt from swscale
// itself. FFmpeg's types stay out of this header: formats are AVPixelFormat
// numbers.

#include <array>
#include <cstdint>
#include <memory>

namespace vnt::media {

/// An image's planes: pointers and line sizes per FFmpeg plane, in pixel format `format`.
template <class Byte>
struct Planes {
    int format = -1;
    int width = 0;
    int height = 0;
    std::array<Byte*, 4> data{};
    std::array<int, 4> linesize{};
    /// The memory around the rows is laid out as FFmpeg's own frames are (aligned lines, room past each row and
    /// past the last plane), so swscale, which reads and writes whole vectors beyond a row's end, may take it as
    /// it is. Images laid out exactly, as a frame's memory is, leave it false.
    bool padded = false;
};
using SourcePlanes = Planes<const std::uint8_t>;
using TargetPlanes = Planes<std::uint8_t>;

/// The same planes, to be read.
SourcePlanes readOnly(const TargetPlanes& planes);

/// The AVPixelFormat number of FFmpeg's name for a format ("nv12", "yuvj420p", ...); -1 for an unknown name.
int pixelFormatNamed(const char* name);

/// Converts and scales images with a cached swscale context (bilinear). Not thread-safe. Nothing past the rows of
/// an image that is not `padded` is read or written: its last rows (all of them, where a split is not sound) go
/// through padded frames of the scaler's own.
class Scaler {
   public:
    Scaler();
    ~Scaler();
    Scaler(const Scaler&) = delete;
    Scaler& operator=(const Scaler&) = delete;

    /// `from` converted to `to`'s format and size, into `to`'s planes.
    void convert(const SourcePlanes& from, const TargetPlanes& to);
    /// The same through swscale alone: the result convert() gives on every path.
    void convertWithSwscale(const SourcePlanes& from, const TargetPlanes& to);
    /// The same with every image that is not `padded` copied whole through padded frames: the result the others
    /// give.
    void convertThroughPaddedFrames(const SourcePlanes& from, const TargetPlanes& to);

    struct Impl;

   private:
    std::unique_ptr<Impl> impl;
};

}  // namespace vnt::media
