#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vnt {

/// Scope of the archive enumerations.
struct NNArchiveEntry {
    /// Container format of an archive. RAW_FS: the bytes are the configuration file alone.
    enum class Compression : std::uint8_t { AUTO = 0,
                                            RAW_FS = 1,
                                            TAR = 2,
                                            TAR_GZ = 3,
                                            TAR_XZ = 4 };
    /// Origin of a seek request made to an archive reader.
    enum class Seek : std::uint8_t { SET = 0,
                                     CUR = 1,
                                     END = 2 };

    NNArchiveEntry() = delete;
};

namespace nn_archive {

/**
 * The five functions through which a caller hands an archive piece by piece.
 * open and close return 0 on success; read returns the next block (empty or
 * null at the end); seek returns the new position from the start (negative on
 * failure); skip returns the number of bytes skipped. seek and skip may be
 * empty: the archive is then read front to back. All are called on the
 * reading thread, and an exception they throw ends the read and propagates.
 */
struct ArchiveSource {
    std::function<int()> open;
    std::function<std::shared_ptr<std::vector<std::uint8_t>>()> read;
    std::function<std::int64_t(std::int64_t, NNArchiveEntry::Seek)> seek;
    std::function<std::int64_t(std::int64_t)> skip;
    std::function<int()> close;
};

/**
 * The regular files of an archive, read in memory, keyed by member name
 * (a leading "./" removed). Nothing is ever written to disk: names are keys
 * only. Links, folders and devices are left out and never followed.
 */
using ArchiveMembers = std::map<std::string, std::vector<std::uint8_t>>;

/// The size reading may reach: 64 MiB, or 256 times the bytes read from the
/// source when that is more, never above 4 GiB (std::runtime_error past it).
std::uint64_t decompressedSizeLimit(std::uint64_t compressedBytes);

/// Reads a whole archive held in memory. RAW_FS gives one member "config.json" holding the bytes.
/// @throws std::runtime_error for a corrupt, truncated or unsupported archive or one past the size limit
ArchiveMembers readArchive(const std::vector<std::uint8_t>& bytes, NNArchiveEntry::Compression compression);
/// Reads a whole archive from a file. RAW_FS: the file is the configuration file.
ArchiveMembers readArchive(const std::filesystem::path& path, NNArchiveEntry::Compression compression);
/// Reads a whole archive through the caller's functions.
ArchiveMembers readArchive(const ArchiveSource& source, NNArchiveEntry::Compression compression);

/**
 * Checks a member path named by a configuration: relative, no ".." part, not
 * empty. Returns it without a leading "./".
 * @throws std::runtime_error naming the path otherwise
 */
std::string checkedMemberPath(const std::string& path);

}  // namespace nn_archive
}  // namespace vnt
