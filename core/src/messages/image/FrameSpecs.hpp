#pragma once

#include <cstdint>

#include "vantrel/messages/image/FrameGeometry.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"

namespace vnt {

/// A frame's layout record for pixels laid out as `geometry` says, as ImgFrame::getGeometry reads it back; the bytes
/// per pixel follow from the type.
inline ImgFrame::Specs frameSpecs(const FrameGeometry& geometry) {
    return ImgFrame::Specs{geometry.type, geometry.width, geometry.height, geometry.stride, static_cast<std::uint32_t>(frameTypeToBpp(geometry.type)),
                           geometry.p1Offset, geometry.p2Offset, geometry.p3Offset};
}

}  // namespace vnt
