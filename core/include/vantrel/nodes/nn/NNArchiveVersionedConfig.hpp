#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "vantrel/nodes/nn/NNArchiveConfigV1.hpp"
#include "vantrel/nodes/nn/NNArchiveEntry.hpp"

namespace vnt {

enum class NNArchiveConfigVersion : std::int32_t { V1 = 0 };

using NNArchiveConfig = std::variant<nn_archive::v1::Config>;

/// The configuration of a model archive with the version of its schema.
class NNArchiveVersionedConfig {
   public:
    /**
     * @data Should point to a whole compressed NNArchive read to memory if compression
     * is not set to RAW_FS. If compression is set to RAW_FS, then this should point to
     * just the config.json file read to memory.
     */
    explicit NNArchiveVersionedConfig(const std::vector<std::uint8_t>& data,
                                      NNArchiveEntry::Compression compression = NNArchiveEntry::Compression::AUTO);
    explicit NNArchiveVersionedConfig(const std::filesystem::path& path,
                                      NNArchiveEntry::Compression compression = NNArchiveEntry::Compression::AUTO);
    /// Reads the archive through the caller's functions, on the calling thread (see nn_archive::ArchiveSource).
    NNArchiveVersionedConfig(const std::function<int()>& openCallback,
                             const std::function<std::shared_ptr<std::vector<std::uint8_t>>()>& readCallback,
                             const std::function<std::int64_t(std::int64_t, NNArchiveEntry::Seek)>& seekCallback,
                             const std::function<std::int64_t(std::int64_t)>& skipCallback,
                             const std::function<int()>& closeCallback,
                             NNArchiveEntry::Compression compression);

    /// The configuration of the member "config.json" of an archive already read.
    static NNArchiveVersionedConfig fromMembers(const nn_archive::ArchiveMembers& members);
    /// The configuration in the text of a configuration file.
    static NNArchiveVersionedConfig fromText(const std::vector<std::uint8_t>& text);

    /// Get version of the underlying config.
    NNArchiveConfigVersion getVersion() const { return version; }
    /// The stored configuration.
    const NNArchiveConfig& getConfig() const { return config; }
    /// Get stored config cast to a specific version.
    template <class T>
    const T& getConfig() const {
        return std::get<T>(config);
    }

   private:
    NNArchiveVersionedConfig() = default;
    NNArchiveConfigVersion version = NNArchiveConfigVersion::V1;
    NNArchiveConfig config;
};

}  // namespace vnt
