#pragma once

#include <cstdint>

namespace vnt {

/// Measurement unit for depth and calibration data.
enum class LengthUnit : std::int32_t { METER,
                                       CENTIMETER,
                                       MILLIMETER,
                                       INCH,
                                       FOOT,
                                       CUSTOM };

/// Measurement unit for angular quantities stored in radians.
enum class AngleUnit : std::int32_t { RADIAN,
                                      DEGREE };

/**
 * Units per metre of a length unit (single precision): METER 1, CENTIMETER 100,
 * MILLIMETER 1000, INCH 39.3701, FOOT 3.28084. CUSTOM and any value that is not
 * an enumerator scale by 1 (no conversion).
 */
constexpr float lengthUnitScale(LengthUnit unit) {
    switch(static_cast<std::uint32_t>(unit)) {
        case 0: return 1.0f;
        case 1: return 100.0f;
        case 2: return 1000.0f;
        case 3: return 39.3701f;
        case 4: return 3.28084f;
        default: return 1.0f;
    }
}

/// A length given in `from` expressed in `to`; unchanged when the units are equal.
inline float convertLength(float value, LengthUnit from, LengthUnit to) {
    if(from == to) return value;
    return value / lengthUnitScale(from) * lengthUnitScale(to);
}

}  // namespace vnt
