#pragma once

#include <string>

#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"

namespace vnt {

/// MapData message. Carries grid map data and minX/minY messages to help place it
/// in 3D space.
///
/// It declares no datatype of its own and reports Buffer's.
class MapData : public Buffer {
   public:
    MapData() = default;
    ~MapData() override;

    /// Text form: the map's size and origin.
    std::string str() const;

    /// The grid map as a frame; its bytes and metadata are separate from the message's own.
    ImgFrame map;
    /// Position of the map's origin in the plane.
    float minX = 0.0F;
    float minY = 0.0F;
};

}  // namespace vnt
