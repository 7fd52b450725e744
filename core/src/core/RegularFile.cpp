#include "vantrel/core/RegularFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace vnt {

namespace regular_file_detail {

[[noreturn]] void refuse(const std::filesystem::path& path, std::string_view failure, const std::string& reason) {
    throw std::runtime_error(std::string(failure) + " '" + path.string() + "': " + reason);
}

struct Descriptor {
    int fd;
    ~Descriptor() {
        if(fd >= 0) ::close(fd);
    }
};

template <class Bytes>
Bytes readWhole(const std::filesystem::path& path, std::uint64_t maxBytes, std::string_view failure) {
    // Non-blocking, so that a FIFO is refused below instead of waiting here for a writer.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)};
    if(file.fd < 0) refuse(path, failure, std::strerror(errno));
    struct stat status {};
    if(::fstat(file.fd, &status) != 0) refuse(path, failure, std::strerror(errno));
    if(!S_ISREG(status.st_mode)) refuse(path, failure, "not a regular file");
    const auto size = static_cast<std::uint64_t>(status.st_size);
    const auto tooLarge = [&](std::uint64_t held) {
        refuse(path, failure, "larger than " + std::to_string(maxBytes) + " bytes (it holds " + std::to_string(held) + ")");
    };
    if(size > maxBytes) tooLarge(size);
    Bytes bytes;
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t filled = 0;
    for(;;) {
        // One byte of room beyond the size seen, to notice a file that grew meanwhile.
        if(filled == bytes.size()) {
            if(bytes.size() >= maxBytes) {
                char probe = 0;
                const auto more = ::read(file.fd, &probe, 1);
                if(more > 0) tooLarge(bytes.size() + 1);
                if(more < 0 && errno == EINTR) continue;
                if(more < 0) refuse(path, failure, std::strerror(errno));
                break;
            }
            bytes.resize(std::min<std::uint64_t>(maxBytes, bytes.size() + 64 * 1024));
        }
        const auto got = ::read(file.fd, bytes.data() + filled, bytes.size() - filled);
        if(got < 0 && errno == EINTR) continue;
        if(got < 0) refuse(path, failure, std::strerror(errno));
        if(got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

}  // namespace regular_file_detail

std::vector<std::uint8_t> readRegularFile(const std::filesystem::path& path, std::uint64_t maxBytes, std::string_view failure) {
    return regular_file_detail::readWhole<std::vector<std::uint8_t>>(path, maxBytes, failure);
}

std::string readRegularTextFile(const std::filesystem::path& path, std::uint64_t maxBytes, std::string_view failure) {
    return regular_file_detail::readWhole<std::string>(path, maxBytes, failure);
}

}  // namespace vnt
