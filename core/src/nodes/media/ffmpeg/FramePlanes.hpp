#pragma once

// How the planes of a frame's memory and of FFmpeg's own frames are handed to the plane conversion.

#include <array>
#include <cstddef>
#include <memory>
#include <optional>

#include <opencv2/core.hpp>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include "nodes/media/ffmpeg/PlaneConversion.hpp"
#include "vantrel/messages/image/FrameGeometry.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"

namespace vnt::media::ffmpeg {

/// How a frame type's planes map onto an FFmpeg pixel format: the format and, per FFmpeg plane, the frame's plane.
struct PixelMapping {
    AVPixelFormat format = AV_PIX_FMT_NONE;
    std::array<int, 3> planeOf{0, 1, 2};
};

/// The FFmpeg format a frame type's memory is read and written as, or nothing for a type converted through BGR.
std::optional<PixelMapping> pixelMapping(FrameType type);

/// The planes of an image laid out as `layout` says at `bytes`, in the plane order of `mapping`'s format.
template <class Byte>
Planes<Byte> planesIn(const FrameLayout& layout, Byte* bytes, const PixelMapping& mapping) {
    Planes<Byte> planes;
    planes.format = mapping.format;
    planes.width = static_cast<int>(layout.geometry.width);
    planes.height = static_cast<int>(layout.geometry.height);
    for(int i = 0; i < layout.planeCount; ++i) {
        const FramePlane& plane = layout.planes[static_cast<std::size_t>(mapping.planeOf[static_cast<std::size_t>(i)])];
        planes.data[static_cast<std::size_t>(i)] = bytes + plane.offset;
        planes.linesize[static_cast<std::size_t>(i)] = static_cast<int>(plane.stride);
    }
    return planes;
}

/// Source planes of an image, with what keeps them alive.
struct SourceImage {
    SourcePlanes planes;
    std::shared_ptr<const Memory> memory;
    cv::Mat converted;
};

/// The planes of `frame` to encode: its own memory where its type maps onto an FFmpeg format, else its BGR or grey
/// form.
SourceImage sourceOf(const ImgFrame& frame);

/// The planes of an FFmpeg frame, padded as FFmpeg allocates its frames.
TargetPlanes planesOf(AVFrame* frame);

}  // namespace vnt::media::ffmpeg
