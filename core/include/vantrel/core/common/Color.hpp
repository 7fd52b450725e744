#pragma once

namespace vnt {

/**
 * Color structure
 *
 * r,g,b,a color values with values in range [0.0, 1.0]
 */
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    Color() = default;
    /**
     * Checks each component (r, g, b, then a) against [0, 1] with a tolerance
     * of 1e-6 and stores them unchanged (not clamped).
     * @throws std::invalid_argument "Color values should be in range [0.0, 1.0]"
     */
    Color(float r, float g, float b, float a = 1.0f);
};

}  // namespace vnt
