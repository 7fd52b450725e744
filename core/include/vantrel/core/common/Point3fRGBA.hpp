#pragma once

#include <cstdint>
#include <type_traits>

namespace vnt {

/**
 * Point3fRGBA structure
 *
 * x,y,z coordinates and RGB color values that define a 3D point with color and
 * alpha. Point clouds are read as packed records of 16 bytes.
 */
struct Point3fRGBA {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    Point3fRGBA() = default;
    Point3fRGBA(float x, float y, float z, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255)
        : x(x), y(y), z(z), r(r), g(g), b(b), a(a) {}
};

static_assert(sizeof(Point3fRGBA) == 16 && std::is_standard_layout_v<Point3fRGBA>, "Point3fRGBA is read as 16 packed bytes");

}  // namespace vnt
