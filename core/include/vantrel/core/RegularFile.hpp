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
 * the system's error text, what the path names instead ("a folder, not a
 * regular file"; likewise a FIFO, a device, a socket), or "larger than
 * <maxBytes> bytes (it holds <n>)"; `failure` names the file's role, e.g.
 * "Cannot read calibration file".
 */
std::vector<std::uint8_t> readRegularFile(const std::filesystem::path& path, std::uint64_t maxBytes, std::string_view failure);

/// readRegularFile, as text.
std::string readRegularTextFile(const std::filesystem::path& path, std::uint64_t maxBytes, std::string_view failure);

/**
 * A regular file opened for reading, by descriptor (closed with the object),
 * for readers that stream a file rather than read it whole. Opened as
 * readRegularFile opens, so a FIFO, a device, a folder or a name that is no
 * file at all (a URL) is refused at once, and a file swapped for one of those
 * after a check cannot slip through.
 */
class RegularFile {
   public:
    /// @throws std::runtime_error "Cannot open <what> '<path>': <reason>"
    RegularFile(const std::filesystem::path& path, std::string_view what);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    int fd() const {
        return descriptor;
    }
    /// The rest of the file. @throws std::runtime_error naming `what` when it is larger than `limit` bytes
    std::string readAll(std::size_t limit, std::string_view what);
    /// Hands the descriptor over to the caller, who closes it.
    int release();

   private:
    int descriptor = -1;
};

}  // namespace vnt
