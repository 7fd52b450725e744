/*
 * Turns socket and sensor-type enums into text by switching on the integer value, so a number
 * outside the listed cases yields UNKNOWN instead of failing.
 */
#include "vantrel/core/common/CameraBoardSocket.hpp"

namespace vnt {

std::string toString(CameraBoardSocket socket) {
    switch(static_cast<std::int32_t>(socket)) {
        case -1: return "AUTO";
        case 0: return "CAM_A";
        case 1: return "CAM_B";
        case 2: return "CAM_C";
        case 3: return "CAM_D";
        case 4: return "CAM_E";
        case 5: return "CAM_F";
        case 6: return "CAM_G";
        case 7: return "CAM_H";
        case 8: return "CAM_I";
        case 9: return "CAM_J";
        case 10: return "CBA";
        default: return "UNKNOWN";
    }
}

// Numbers overlap with the socket overload: 0 is COLOR here but CAM_A there, so the argument's
// type matters.
std::string toString(CameraSensorType type) {
    switch(static_cast<std::int32_t>(type)) {
        case -1: return "AUTO";
        case 0: return "COLOR";
        case 1: return "MONO";
        case 2: return "TOF";
        case 3: return "THERMAL";
        default: return "UNKNOWN";
    }
}

}  // namespace vnt
