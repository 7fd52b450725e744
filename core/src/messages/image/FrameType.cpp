/*
 * Turns a frame type into readable text, giving the number when it is unknown.
 */
#include "vantrel/messages/image/FrameType.hpp"

namespace vnt {

std::string describeFrameType(FrameType type) {
    if(isKnownFrameType(type)) return std::string(frameTypeName(type));
    return "unknown type " + std::to_string(frameTypeValue(type));
}

}  // namespace vnt
