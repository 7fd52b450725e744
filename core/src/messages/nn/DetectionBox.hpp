#pragma once
// The bounding box with its legacy corner coordinates, kept alike by every detection type.

#include <array>
#include <stdexcept>
#include <string>

#include "vantrel/core/common/RotatedRect.hpp"

namespace vnt::detail {

/// Stores `box` in `slot` and the legacy corners of `detection` from `outer` ([xmin, ymin, xmax, ymax]).
template <class Detection, class Slot>
void setDetectionBox(Detection& detection, Slot& slot, const RotatedRect& box, const std::array<float, 4>& outer) {
    slot = box;
    detection.xmin = outer[0];
    detection.ymin = outer[1];
    detection.xmax = outer[2];
    detection.ymax = outer[3];
}

/// The legacy corners when any is set, else the outer rectangle of the box in `slot`.
template <class Detection, class Slot>
std::array<float, 4> outerDetectionBox(const Detection& detection, const Slot& slot, const char* name) {
    const Detection& d = detection;
    if(d.xmin != 0.0f || d.ymin != 0.0f || d.xmax != 0.0f || d.ymax != 0.0f) return {d.xmin, d.ymin, d.xmax, d.ymax};
    if(!slot) throw std::runtime_error(std::string(name) + " has neither a bounding box nor legacy coordinates");
    return slot->getOuterRect();
}

}  // namespace vnt::detail
