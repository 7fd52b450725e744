/*
 * Parses, compares and prints versions such as "2.10.0-rc.3+abc". The parsing constructor cuts the
 * string from the back: first the build info, then the pre-release part, then the three numbers.
 * Malformed input throws std::invalid_argument quoting the whole string.
 */
#include "vantrel/messages/Version.hpp"

#include <fmt/format.h>

#include <charconv>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <tuple>

namespace vnt {

namespace {

// Accepts text only if all of it is a number that fits T. from_chars stops at the first foreign
// character, so the end check rejects "3x", and 70000 is out of range for a 16-bit T. Signs and
// spaces are rejected too.
template <class T>
T parseNumber(std::string_view text, const std::string& whole) {
    T value{};
    const auto* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if(text.empty() || result.ec != std::errc() || result.ptr != end) {
        throw std::invalid_argument("Invalid version string: '" + whole + "'");
    }
    return value;
}

const char* tagName(Version::PreReleaseType type) {
    switch(type) {
        case Version::PreReleaseType::ALPHA:
            return "alpha";
        case Version::PreReleaseType::BETA:
            return "beta";
        case Version::PreReleaseType::RC:
            return "rc";
        default:
            return "";
    }
}

}  // namespace

Version::Version(const std::string& v) {
    std::string_view rest(v);
    // The plus is searched first because build info may itself contain a dash: in "1.2.3+a-b"
    // there is no pre-release part.
    if(const auto plus = rest.find('+'); plus != std::string_view::npos) {
        buildInfo = std::string(rest.substr(plus + 1));
        rest = rest.substr(0, plus);
    }
    std::string_view pre;
    if(const auto dash = rest.find('-'); dash != std::string_view::npos) {
        pre = rest.substr(dash + 1);
        rest = rest.substr(0, dash);
        // An empty pre means "no pre-release" further down, so "1.2.3-" must be rejected here or
        // it would pass as "1.2.3".
        if(pre.empty()) throw std::invalid_argument("Invalid version string: '" + v + "'");
    }
    const auto dot1 = rest.find('.');
    const auto dot2 = dot1 == std::string_view::npos ? dot1 : rest.find('.', dot1 + 1);
    if(dot1 == std::string_view::npos || dot2 == std::string_view::npos) {
        throw std::invalid_argument("Invalid version string: '" + v + "'");
    }
    major = parseNumber<std::uint32_t>(rest.substr(0, dot1), v);
    minor = parseNumber<std::uint32_t>(rest.substr(dot1 + 1, dot2 - dot1 - 1), v);
    patch = parseNumber<std::uint32_t>(rest.substr(dot2 + 1), v);
    if(!pre.empty()) {
        std::string_view tag = pre;
        // The number is optional but needs its dot: "rc" and "rc.1" are accepted, while "rc1"
        // matches no tag and throws. Tags are case-sensitive.
        if(const auto dot = pre.find('.'); dot != std::string_view::npos) {
            tag = pre.substr(0, dot);
            preReleaseVersion = parseNumber<std::uint16_t>(pre.substr(dot + 1), v);
        }
        if(tag == "alpha") {
            type = PreReleaseType::ALPHA;
        } else if(tag == "beta") {
            type = PreReleaseType::BETA;
        } else if(tag == "rc") {
            type = PreReleaseType::RC;
        } else {
            throw std::invalid_argument("Invalid version string: '" + v + "'");
        }
    }
}

// Stores the fields unchecked. A preReleaseVersion given with type NONE still counts in
// comparisons, though toStringSemver() does not print it.
Version::Version(std::uint32_t major, std::uint32_t minor, std::uint32_t patch, PreReleaseType type,
                 std::optional<std::uint16_t> preReleaseVersion, std::string buildInfo)
    : major(major),
      minor(minor),
      patch(patch),
      type(type),
      preReleaseVersion(preReleaseVersion),
      buildInfo(std::move(buildInfo)) {}

bool Version::operator==(const Version& other) const {
    return std::tie(major, minor, patch, type, preReleaseVersion, buildInfo)
           == std::tie(other.major, other.minor, other.patch, other.type, other.preReleaseVersion, other.buildInfo);
}

// Compares numerically field by field, so 1.9.0 is below 1.10.0. Build info counts for equality
// but not here: two builds of 1.2.3 are unequal, yet neither is less.
bool Version::operator<(const Version& other) const {
    // An absent pre-release number ranks below any number (optional's order).
    return std::tie(major, minor, patch, type, preReleaseVersion)
           < std::tie(other.major, other.minor, other.patch, other.type, other.preReleaseVersion);
}

// Formatted and appended, not joined as "." + std::to_string(n): GCC 12 warns about the string
// insert that form inlines.
std::string Version::toStringSemver() const {
    std::string text = fmt::format("{}.{}.{}", major, minor, patch);
    if(type != PreReleaseType::NONE) {
        text += fmt::format("-{}", tagName(type));
        if(preReleaseVersion) text += fmt::format(".{}", *preReleaseVersion);
    }
    return text;
}

// Adds the build info that toStringSemver() leaves out. An empty one prints no plus, so "1.2.3+"
// comes back as "1.2.3".
std::string Version::toString() const {
    std::string text = toStringSemver();
    if(!buildInfo.empty()) text += fmt::format("+{}", buildInfo);
    return text;
}

}  // namespace vnt
