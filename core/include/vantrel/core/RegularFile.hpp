#pragma once

// Every file the library reads whole is read through here: a path that names a
// device, a FIFO, a socket or a directory would read forever, block, or fail
// late, and a file larger than what it is read for would be allocated in full
// before anything could refuse it. Both are refused before a byte is read.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vnt {

/// Largest JSON, YAML or text document read from a file (calibrations, manifests, configurations).
inline constexpr std::uint64_t MAX_DOCUMENT_FILE_BYTES = 64ULL * 1024 * 1024;
/// Largest binary payload read from a file (models, assets, firmware, serialized messages, crash dumps).
inline constexpr std::uint64_t MAX_DATA_FILE_BYTES = 2ULL * 1024 * 1024 * 1024;

/**
 * Reads the regular file at `path`, of at most `maxBytes` bytes.
 *
 * Opening never waits (a FIFO without a writer is refused, not waited for).
 * Throws std::runtime_error "<failure> '<path>': <reason>", where the reason is
 * the system's error text, "not a regular file", or "larger than <maxBytes>
 * bytes (it holds <n>)"; `failure` names the file's role, e.g. "Cannot read
 * calibration file".
 */
std::vector<std::uint8_t> readRegularFile(const std::filesystem::path& path, std::uint64_t maxBytes, std::string_view failure);

/// readRegularFile, as text.
std::string readRegularTextFile(const std::filesystem::path& path, std::uint64_t maxBytes, std::string_view failure);

}  // namespace vnt
