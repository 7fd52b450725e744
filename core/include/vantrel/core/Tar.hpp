#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vnt::utility {

/// One regular file of a tar archive.
struct TarEntry {
    std::string name;
    std::vector<std::uint8_t> data;
};

/**
 * Writes a POSIX ustar archive of regular files, in the given order. The output
 * depends on the entries alone: mode 0644, uid and gid 0, no user or group
 * names, modification time 0, padded to whole 10240-byte records.
 *
 * @throws std::invalid_argument for an empty name, a name longer than 100 bytes
 *         or holding a zero byte, or a file of 8 GiB or more
 */
std::vector<std::uint8_t> writeTar(const std::vector<TarEntry>& entries);

/**
 * Reads the regular files of a tar archive (ustar, pax or GNU; long names from
 * pax "path" records and GNU long-name entries), in archive order, with a
 * leading "./" removed from their names. Directories, links and other special
 * entries are skipped.
 *
 * @throws std::runtime_error "Malformed tar archive: ..." for a bad header
 *         checksum, a bad number field, a truncated entry or two regular files of
 *         the same name; "Cannot read tar archive: ..." for compressed data and
 *         files of 8 GiB or more
 */
std::vector<TarEntry> readTar(std::span<const std::uint8_t> bytes);

}  // namespace vnt::utility
