#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vnt {

/**
 * Version structure
 *
 * Text form (parsed and produced): MAJOR.MINOR.PATCH, optionally followed by a
 * pre-release tag "-alpha", "-beta" or "-rc" with an optional ".N" number, and
 * optionally by "+BUILDINFO" (any text). Examples: "3.1.0", "3.1.0-rc.2",
 * "3.1.0+abc123".
 *
 * Ordering: by the three numbers, then by the pre-release tag (ALPHA < BETA <
 * RC < NONE, so a final release ranks above its pre-releases), then by the
 * pre-release number (none ranks below any number). Build information never
 * affects ordering; equality compares every field, build information included.
 */
class Version {
   public:
    enum class PreReleaseType : std::uint16_t { ALPHA = 0,
                                                BETA = 1,
                                                RC = 2,
                                                NONE = 3 };

    /**
     * Construct Version from string
     *
     * @throws std::invalid_argument when the text is not a version
     */
    explicit Version(const std::string& v);

    /// Construct Version major, minor, patch, and pre-release information
    Version(std::uint32_t major, std::uint32_t minor, std::uint32_t patch,
            PreReleaseType type = PreReleaseType::NONE, std::optional<std::uint16_t> preReleaseVersion = std::nullopt,
            std::string buildInfo = "");

    bool operator==(const Version& other) const;
    bool operator<(const Version& other) const;
    bool operator!=(const Version& other) const { return !(*this == other); }
    bool operator>(const Version& other) const { return other < *this; }
    bool operator<=(const Version& other) const { return !(other < *this); }
    bool operator>=(const Version& other) const { return !(*this < other); }

    /// Convert Version to string
    std::string toString() const;
    /// Convert Version to semver (no build information) string
    std::string toStringSemver() const;
    /// Get build info
    std::string getBuildInfo() const { return buildInfo; }

   private:
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t patch = 0;
    PreReleaseType type = PreReleaseType::NONE;
    std::optional<std::uint16_t> preReleaseVersion;
    std::string buildInfo;
};

}  // namespace vnt
