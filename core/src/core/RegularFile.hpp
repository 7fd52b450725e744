#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace vnt {

/**
 * A regular file opened for reading, by descriptor (closed with the object).
 * The name is opened without waiting on it and checked after opening, so a
 * FIFO, a device, a folder or a name that is no file at all (a URL) is
 * refused at once, and a file swapped for one of those after a check cannot
 * slip through.
 */
class RegularFile {
   public:
    /// @throws std::runtime_error naming `what` and the path when it cannot be opened or is not a regular file
    RegularFile(const std::filesystem::path& path, const char* what);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    int fd() const { return descriptor; }
    /// The whole file. @throws std::runtime_error naming `what` and the path when it is larger than `limit` bytes
    std::string readAll(std::size_t limit, const char* what);
    /// Hands the descriptor over to the caller, who closes it.
    int release();

   private:
    int descriptor = -1;
};

}  // namespace vnt
