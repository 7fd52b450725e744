/*
 * Stores an RGBA color, throwing when a component falls outside 0 to 1.
 */
#include "vantrel/core/common/Color.hpp"

#include <stdexcept>

namespace vnt {

Color::Color(float r, float g, float b, float a) : r(r), g(g), b(b), a(a) {
    // Slack for rounding: 1.0000005f is accepted and stored as given, not clamped.
    constexpr float tolerance = 1e-6f;
    for(float component : {r, g, b, a}) {
        // NaN passes: neither comparison holds.
        if(component < -tolerance || component > 1.0f + tolerance) {
            throw std::invalid_argument("Color values should be in range [0.0, 1.0]");
        }
    }
}

}  // namespace vnt
