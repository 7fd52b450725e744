#pragma once

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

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

inline RegularFile::RegularFile(const std::filesystem::path& path, const char* what) {
    // Non-blocking, so opening a FIFO without a writer returns at once instead of waiting for one.
    descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if(descriptor < 0) {
        const int error = errno;
        if(error == ENOENT && path.string().find("://") != std::string::npos) {
            throw std::runtime_error(fmt::format("Cannot open {} '{}': it is not a regular file (URLs are not opened)", what, path.string()));
        }
        throw std::runtime_error(fmt::format("Cannot open {} '{}': {}", what, path.string(), std::strerror(error)));
    }
    struct stat info {};
    if(::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        descriptor = -1;
        throw std::runtime_error(fmt::format("Cannot open {} '{}': it is not a regular file", what, path.string()));
    }
    const int flags = ::fcntl(descriptor, F_GETFL);
    if(flags >= 0) ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
}

inline RegularFile::~RegularFile() {
    if(descriptor >= 0) ::close(descriptor);
}

inline std::string RegularFile::readAll(std::size_t limit, const char* what) {
    std::string text;
    char chunk[1 << 14];
    for(;;) {
        const ssize_t got = ::read(descriptor, chunk, sizeof(chunk));
        if(got < 0 && errno == EINTR) continue;
        if(got < 0) throw std::runtime_error(fmt::format("Cannot read {}: {}", what, std::strerror(errno)));
        if(got == 0) return text;
        if(text.size() + static_cast<std::size_t>(got) > limit) throw std::runtime_error(fmt::format("{} is larger than {} bytes", what, limit));
        text.append(chunk, static_cast<std::size_t>(got));
    }
}

inline int RegularFile::release() {
    const int fd = descriptor;
    descriptor = -1;
    return fd;
}

}  // namespace vnt
