#pragma once

#include <cstdint>

namespace vnt {

/// Hardware platform type: the generation of a device's vision processor.
enum class Platform : std::int32_t { ZQV2 = 0, ZQV3 = 1, ZQV4 = 2 };

}  // namespace vnt
