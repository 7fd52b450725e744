/*
 * Converts between Platform values and their names. Both directions throw std::invalid_argument on
 * input they don't know, so there is no fallback platform.
 */
#include "vantrel/messages/Platform.hpp"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace vnt {

std::string platform2string(Platform platform) {
    switch(platform) {
        case Platform::ZQV2:
            return "ZQV2";
        case Platform::ZQV3:
            return "ZQV3";
        case Platform::ZQV4:
            return "ZQV4";
    }
    throw std::invalid_argument("Unknown platform: " + std::to_string(static_cast<std::int32_t>(platform)));
}

// Matches without regard to case, so "zqv3" gives ZQV3; surrounding spaces are not trimmed and
// make it throw. The error quotes the caller's own spelling.
Platform string2platform(const std::string& platform) {
    std::string upper(platform);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    if(upper == "ZQV2") return Platform::ZQV2;
    if(upper == "ZQV3") return Platform::ZQV3;
    if(upper == "ZQV4") return Platform::ZQV4;
    throw std::invalid_argument("Unknown platform: '" + platform + "'");
}

}  // namespace vnt
