/*
 * Opens and reads regular files, refusing anything else with a std::runtime_error that gives the
 * reason. openRegular() does the opening and the check for both ways of reading: the RegularFile
 * object, which keeps the descriptor for its owner, and readWhole(), which reads a file in one
 * call and closes it. Both ways cap the size by the bytes that actually arrive, since a file can
 * grow after its size was taken.
 */
#include "vantrel/core/RegularFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace vnt {

namespace regular_file_detail {

[[noreturn]] void refuse(const std::filesystem::path& path, std::string_view failure, const std::string& reason) {
    throw std::runtime_error(std::string(failure) + " '" + path.string() + "': " + reason);
}

// Closes the descriptor on each way out of readWhole(), including the exceptions thrown by
// refuse().
struct RegularFileCloser {
    int fd;
    ~RegularFileCloser() {
        if(fd >= 0) ::close(fd);
    }
};

// What a path that is no regular file names instead, so that the refusal says what is wrong with it.
std::string notRegular(mode_t mode) {
    if(S_ISDIR(mode)) return "a folder, not a regular file";
    if(S_ISFIFO(mode)) return "a FIFO, not a regular file";
    if(S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a regular file";
    if(S_ISSOCK(mode)) return "a socket, not a regular file";
    return "not a regular file";
}

// The one way the library opens a file it reads: never waiting (a FIFO without a writer is refused, not waited
// for), and checked after opening, so what was checked is what is read. Returns the descriptor (blocking again)
// and its size.
std::pair<int, std::uint64_t> openRegular(const std::filesystem::path& path, std::string_view failure) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if(fd < 0) {
        // Saved at once, because building the path string below may change errno.
        const int error = errno;
        if(error == ENOENT && path.string().find("://") != std::string::npos) refuse(path, failure, "not a regular file (URLs are not opened)");
        refuse(path, failure, std::strerror(error));
    }
    struct stat status {};
    const bool statted = ::fstat(fd, &status) == 0;
    // Saved before close(), which may overwrite it.
    const int error = errno;
    if(!statted || !S_ISREG(status.st_mode)) {
        ::close(fd);
        refuse(path, failure, statted ? notRegular(status.st_mode) : std::strerror(error));
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if(flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return {fd, static_cast<std::uint64_t>(status.st_size)};
}

// The size seen at opening is only a first guess. With a limit of 1000 and a file of 10 bytes, the
// first read fills 10, the buffer grows to min(1000, 10 + 65536) = 1000, the next read returns 0,
// and the result is cut back to 10. A file that reports size 0 but has content is read the same
// way.
template <class Bytes>
Bytes readWhole(const std::filesystem::path& path, std::uint64_t maxBytes, std::string_view failure) {
    const auto opened = openRegular(path, failure);
    const int fd = opened.first;
    const std::uint64_t size = opened.second;
    const RegularFileCloser file{fd};
    const auto tooLarge = [&](std::uint64_t held) {
        refuse(path, failure, "larger than " + std::to_string(maxBytes) + " bytes (it holds " + std::to_string(held) + ")");
    };
    // Checked before the buffer is allocated, so a huge file costs no memory.
    if(size > maxBytes) tooLarge(size);
    Bytes bytes;
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t filled = 0;
    for(;;) {
        // One byte of room beyond the size seen, to notice a file that grew meanwhile.
        if(filled == bytes.size()) {
            // The buffer is full and may not grow, so one more byte is asked for: none means the
            // file fits exactly, one means it is too large. The size then reported is the least it
            // can be, not the real total.
            if(bytes.size() >= maxBytes) {
                char probe = 0;
                const auto more = ::read(fd, &probe, 1);
                if(more > 0) tooLarge(bytes.size() + 1);
                if(more < 0 && errno == EINTR) continue;
                if(more < 0) refuse(path, failure, std::strerror(errno));
                break;
            }
            bytes.resize(std::min<std::uint64_t>(maxBytes, bytes.size() + 64 * 1024));
        }
        const auto got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if(got < 0 && errno == EINTR) continue;
        if(got < 0) refuse(path, failure, std::strerror(errno));
        if(got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

}  // namespace regular_file_detail

RegularFile::RegularFile(const std::filesystem::path& path, std::string_view what)
    : descriptor(regular_file_detail::openRegular(path, "Cannot open " + std::string(what)).first) {}

RegularFile::~RegularFile() {
    if(descriptor >= 0) ::close(descriptor);
}

// Reads from the descriptor's current position, so a second call returns an empty string unless
// the file grew or the position was moved. Exactly `limit` bytes are accepted; the check comes
// before the append, so the text never exceeds the limit.
std::string RegularFile::readAll(std::size_t limit, std::string_view what) {
    std::string text;
    char chunk[1 << 14];
    for(;;) {
        const ssize_t got = ::read(descriptor, chunk, sizeof(chunk));
        if(got < 0 && errno == EINTR) continue;
        if(got < 0) throw std::runtime_error("Cannot read " + std::string(what) + ": " + std::strerror(errno));
        if(got == 0) return text;
        if(text.size() + static_cast<std::size_t>(got) > limit) {
            throw std::runtime_error(std::string(what) + " is larger than " + std::to_string(limit) + " bytes");
        }
        text.append(chunk, static_cast<std::size_t>(got));
    }
}

int RegularFile::release() {
    const int fd = descriptor;
    // Keeps the destructor from closing a descriptor that now belongs to the caller.
    descriptor = -1;
    return fd;
}

std::vector<std::uint8_t> readRegularFile(const std::filesystem::path& path, std::uint64_t maxBytes, std::string_view failure) {
    return regular_file_detail::readWhole<std::vector<std::uint8_t>>(path, maxBytes, failure);
}

std::string readRegularTextFile(const std::filesystem::path& path, std::uint64_t maxBytes, std::string_view failure) {
    return regular_file_detail::readWhole<std::string>(path, maxBytes, failure);
}

}  // namespace vnt
