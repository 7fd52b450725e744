#pragma once

namespace vnt::beta {

/// Whether a threshold or confidence lies in [0, 1]; false for NaN.
inline bool inUnitRange(float value) {
    return value >= 0.0f && value <= 1.0f;
}

}  // namespace vnt::beta
