#pragma once

#include <cstdint>
#include <string>

namespace vnt {

/**
 * Support for basic OpenVINO related actions like version identification of neural
 * network blobs,...
 */
class OpenVINO {
   public:
    /// OpenVINO Version supported version information
    enum class Version : std::int32_t {
        VERSION_2020_3,
        VERSION_2020_4,
        VERSION_2021_1,
        VERSION_2021_2,
        VERSION_2021_3,
        VERSION_2021_4,
        VERSION_2022_1,
        VERSION_UNIVERSAL,
    };

    /// Default OpenVINO version of blobs that do not name one.
    static constexpr Version DEFAULT_VERSION = Version::VERSION_2022_1;

    /**
     * Returns string representation of a given version
     * @param version OpenVINO version
     * @returns Name of a given version ("2021.4", "universal")
     * @throws std::invalid_argument for a value that is no version
     */
    static std::string getVersionName(Version version);

    OpenVINO() = delete;
};

}  // namespace vnt
