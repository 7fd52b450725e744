/*
 * Describes image memory as plane pointers, line sizes and an FFmpeg pixel format, the form the
 * plane conversion takes. A frame whose type has a mapping is described in place; otherwise its
 * OpenCV image is used. No pixels are copied on the mapped path, so the result carries the owner
 * of the memory its pointers refer to.
 */
#include "nodes/media/ffmpeg/FramePlanes.hpp"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <utility>

namespace vnt::media::ffmpeg {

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
        // Entry i names the frame plane that feeds FFmpeg plane i: with B, G, R stored as 0, 1, 2,
        // the order G, B, R reads 1, 0, 2.
        case FrameType::BGR888p: return PixelMapping{AV_PIX_FMT_GBRP, {1, 0, 2}};
        default: return std::nullopt;
    }
}

SourceImage sourceOf(const ImgFrame& frame) {
    SourceImage image;
    auto [geometry, memory] = frame.pixelSnapshot();
    const auto mapping = pixelMapping(geometry.type);
    // A mapped type without memory also takes the OpenCV path below.
    if(mapping && memory) {
        const std::span<const std::uint8_t> bytes = memory->getData();
        const FrameLayout layout = checkFrameLayout(geometry, bytes);
        if(layout.empty()) throw std::runtime_error("Cannot encode a frame of zero width or height");
        image.planes = planesIn(layout, bytes.data(), *mapping);
        image.memory = std::move(memory);
        return image;
    }
    // Other types through their BGR or grey form.
    cv::Mat mat = frame.getCvFrame();
    if(mat.empty()) throw std::runtime_error("Cannot encode a frame of zero width or height");
    // Scales 0..1 floats to bytes, saturating outside that range; the depth is then 8-bit, so the
    // format choice below sees a byte image.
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
    // Moving the Mat hands over its buffer without relocating it, so the plane pointer set above
    // stays valid.
    image.converted = std::move(mat);
    return image;
}

TargetPlanes planesOf(AVFrame* frame) {
    TargetPlanes planes;
    // Lets the scaler run swscale directly on these planes, including past row ends, so the
    // frame's buffers must have that room.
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

}  // namespace vnt::media::ffmpeg
