#pragma once

// Helpers for tests that share the machine: ctest runs each test as a process of its own, in parallel with
// the others, beside other checkouts' runs, on a machine that may be loaded. Folders and ports a test uses
// are its own while it runs, and a wait is for a condition, bounded long enough for a late thread.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

namespace vnt::testing {

/// A folder of the scope's own under the temporary folder, removed with what it holds at the end of the scope.
/// Made by mkdtemp: no other process (a sibling test ctest runs in parallel, another checkout's run) shares it.
class TempFolder {
   public:
    explicit TempFolder(const std::string& prefix = "vantrel-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if(::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder like " + pattern);
        path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::filesystem::path operator/(const std::string& name) const {
        return path / name;
    }

    std::filesystem::path path;
};

/// A TCP port of 127.0.0.1 held for the scope: bound without SO_REUSEADDR, so no other socket of any process (a
/// sibling test ctest runs in parallel, another checkout's run) can bind or listen on it meanwhile, and
/// connections to it are refused until someone here listens on `fd()`. Port 0: one the kernel picks.
class HeldPort {
   public:
    explicit HeldPort(std::uint16_t port = 0) : socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        socklen_t length = sizeof(address);
        if(socket < 0 || ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0
           || ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            const int error = errno;
            if(socket >= 0) ::close(socket);
            throw std::system_error(error, std::generic_category(), "cannot hold port " + std::to_string(port) + " of 127.0.0.1");
        }
        number = ntohs(address.sin_port);
    }
    ~HeldPort() {
        ::close(socket);
    }
    HeldPort(const HeldPort&) = delete;
    HeldPort& operator=(const HeldPort&) = delete;
    std::uint16_t port() const {
        return number;
    }
    int fd() const {
        return socket;
    }

   private:
    int socket;
    std::uint16_t number = 0;
};

/// Polls (every millisecond) until `done()` holds or `timeout` passes; returns its last value. For a state no
/// condition variable announces; the bound is long, as a loaded machine may run the awaited thread late.
template <typename Done>
bool eventually(Done done, std::chrono::milliseconds timeout = std::chrono::milliseconds(20000)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while(!done()) {
        if(std::chrono::steady_clock::now() >= deadline) return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace vnt::testing
