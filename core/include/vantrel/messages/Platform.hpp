#pragma once

#include <cstdint>
#include <string>

namespace vnt {

/// Hardware platform type: the generation of a device's vision processor.
enum class Platform : std::int32_t { ZQV2 = 0,
                                     ZQV3 = 1,
                                     ZQV4 = 2 };

/**
 * Convert Platform enum to string
 *
 * @param platform Platform enum
 * @return std::string String representation of Platform: "ZQV2", "ZQV3" or "ZQV4"
 * @throws std::invalid_argument for a value that is no platform
 */
std::string platform2string(Platform platform);

/**
 * Convert string to Platform enum
 *
 * @param platform String representation of Platform, case-insensitive
 * @return Platform Platform enum
 * @throws std::invalid_argument when the text names no platform
 */
Platform string2platform(const std::string& platform);

}  // namespace vnt
