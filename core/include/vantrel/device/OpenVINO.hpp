#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "vantrel/messages/nn/TensorInfo.hpp"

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

    /// Device family a blob is compiled for.
    enum class Device : std::int32_t { VPU = 0,
                                       VPUX = 1 };

    /// Default OpenVINO version of blobs that do not name one.
    static constexpr Version DEFAULT_VERSION = Version::VERSION_2022_1;

    /**
     * OpenVINO Blob
     *
     * Blobs of this library's own layout: the eight bytes "VNTBLOB1", the
     * length of a JSON header as 32-bit little endian, the header (the blob
     * revision [major, minor], "device", "inputs"/"outputs" as maps of tensor
     * descriptions, "stageCount", "numShaves", "numSlices") and the compiled
     * network. Emulated devices cannot run compiled networks.
     */
    struct Blob {
        /// Parses a blob held in memory. @throws std::runtime_error when the bytes are no blob
        explicit Blob(std::vector<std::uint8_t> data);
        /// Reads and parses a blob file. @throws std::runtime_error when it cannot be read or is no blob
        explicit Blob(const std::filesystem::path& path);

        Version version = DEFAULT_VERSION;
        Device device = Device::VPU;
        std::map<std::string, TensorInfo> networkInputs;
        std::map<std::string, TensorInfo> networkOutputs;
        std::uint32_t stageCount = 0;
        std::uint32_t numShaves = 0;
        std::uint32_t numSlices = 0;
        std::vector<std::uint8_t> data;

        /// Bytes of a blob in this layout (for tools and tests that make blobs).
        static std::vector<std::uint8_t> compose(std::uint32_t majorVersion,
                                                 std::uint32_t minorVersion,
                                                 Device device,
                                                 const std::map<std::string, TensorInfo>& inputs,
                                                 const std::map<std::string, TensorInfo>& outputs,
                                                 std::uint32_t stageCount,
                                                 std::uint32_t numShaves,
                                                 std::uint32_t numSlices,
                                                 const std::vector<std::uint8_t>& network);
    };

    /**
     * A superblob is an efficient way of storing generated blobs for all different
     * number of shaves.
     *
     * Layout: "VNTSUPER", a 32-bit little-endian header length, a JSON header
     * {"base": size of the base blob}, then the base blob; a blob for any shave
     * count is the base blob with that count.
     */
    class SuperBlob {
       public:
        static constexpr std::size_t NUMBER_OF_PATCHES = 16;

        explicit SuperBlob(std::vector<std::uint8_t> superblobBytes);
        explicit SuperBlob(const std::filesystem::path& pathToSuperBlobFile);

        /// Generate a blob with a specific number of shaves (1 to NUMBER_OF_PATCHES).
        /// @throws std::invalid_argument for a count outside that range
        Blob getBlobWithNumShaves(int numShaves) const;

        /// Bytes of a superblob around a base blob.
        static std::vector<std::uint8_t> compose(const std::vector<std::uint8_t>& baseBlob);

       private:
        std::vector<std::uint8_t> baseBlob;
    };

    /// The supported versions.
    static std::vector<Version> getVersions();
    /// Name of a version ("2021.4", "universal"). @throws std::invalid_argument for a value that is no version
    static std::string getVersionName(Version version);
    /// Creates Version from string representation. Throws if not possible.
    static Version parseVersionName(const std::string& versionString);
    /// Version of a blob with the given revision. @throws std::invalid_argument for an unknown revision
    static Version getBlobVersion(std::uint32_t majorVersion, std::uint32_t minorVersion);
    /// Versions that may run a blob of the given revision (empty for an unknown one).
    static std::vector<Version> getBlobSupportedVersions(std::uint32_t majorVersion, std::uint32_t minorVersion);
    /// Latest version that may run a blob of the given revision. @throws std::invalid_argument for an unknown revision
    static Version getBlobLatestSupportedVersion(std::uint32_t majorVersion, std::uint32_t minorVersion);
    /// Checks whether two blob versions are compatible
    static bool areVersionsBlobCompatible(Version v1, Version v2);

    OpenVINO() = delete;
};

}  // namespace vnt
