#include "nodes/processing/DisplayWindow.hpp"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "core/LibraryDirectory.hpp"
#include "nodes/processing/DisplayWindowProtocol.hpp"

extern char** environ;

namespace vnt::node::display_window {

namespace {

using Clock = std::chrono::steady_clock;

// How long a window program that was told to close may take before it is killed.
constexpr std::chrono::milliseconds PROGRAM_EXIT_GRACE{2000};
// The slice of every wait here: stop requests are seen within it.
constexpr int WAIT_SLICE_MS = 100;
// How long a connection closed without an answer is tried again (a server resetting), and how often.
constexpr std::chrono::milliseconds SERVER_RESET_GRACE{2000};
constexpr std::chrono::milliseconds RESET_RETRY_PAUSE{50};

/// A stream socket connected to the X server that `display` names, or -1 (an X display :N is the UNIX socket
/// /tmp/.X11-unix/XN on this host, or TCP port 6000+N on another).
int connectToXServer(const std::string& display) {
    const auto colon = display.rfind(':');
    if(colon == std::string::npos) return -1;
    const std::string host = display.substr(0, colon);
    const int number = std::atoi(display.c_str() + colon + 1);
    if(number < 0 || number > 9999) return -1;
    if(host.empty() || host == "unix") {
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if(fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) return fd;
        if(fd >= 0) ::close(fd);
        return -1;
    }
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if(::getaddrinfo(host.c_str(), std::to_string(6000 + number).c_str(), &hints, &found) != 0) return -1;
    int connected = -1;
    for(addrinfo* candidate = found; candidate != nullptr && connected < 0; candidate = candidate->ai_next) {
        const int fd = ::socket(candidate->ai_family, candidate->ai_socktype | SOCK_CLOEXEC, candidate->ai_protocol);
        if(fd < 0) continue;
        if(::connect(fd, candidate->ai_addr, candidate->ai_addrlen) == 0) {
            connected = fd;
        } else {
            ::close(fd);
        }
    }
    ::freeaddrinfo(found);
    return connected;
}

/// Milliseconds left until `deadline`, at most one wait slice, at least 0.
int sliceUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, WAIT_SLICE_MS));
}

/// Whether `fd` has something to read (or has hung up) within `milliseconds`.
bool readable(int fd, int milliseconds) {
    pollfd entry{fd, POLLIN, 0};
    const int ready = ::poll(&entry, 1, milliseconds);
    return ready > 0;
}

/// How an endpoint answers the X connection set-up.
enum class SetUpAnswer { XServer,
                         Closed,
                         Silent,
                         Other };

/// Sends the connection set-up on `fd` (little-endian, protocol 11.0, no authorisation) and reads the answer's head
/// until `deadline`. Any answer in the protocol's shape shows an X server, a refusal included.
SetUpAnswer askForSetUp(int fd, Clock::time_point deadline) {
    const unsigned char request[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    if(::send(fd, request, sizeof(request), MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof(request))) return SetUpAnswer::Closed;
    unsigned char answer[8];
    std::size_t got = 0;
    while(got < sizeof(answer)) {
        if(Clock::now() >= deadline) return SetUpAnswer::Silent;
        if(!readable(fd, sliceUntil(deadline))) continue;
        const ssize_t n = ::recv(fd, answer + got, sizeof(answer) - got, 0);
        if(n < 0 && errno == EINTR) continue;
        if(n <= 0) return SetUpAnswer::Closed;
        got += static_cast<std::size_t>(n);
    }
    const unsigned status = answer[0];
    const unsigned major = answer[2] | (answer[3] << 8);
    // 0: failed and 1: accepted carry the protocol version; 2: authenticate carries none.
    if(status == 2 || (status <= 1 && major == 11)) return SetUpAnswer::XServer;
    return SetUpAnswer::Other;
}

/// The window program: `vantrel-window` in the directory of the core library that holds this code.
std::string programPath() {
    return coreLibraryDirectory() + PROGRAM_NAME;
}

/// How a program that ended ended, in words.
std::string describeStatus(int status) {
    if(WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if(WIFSIGNALED(status)) return std::string("signal ") + std::to_string(WTERMSIG(status)) + " (" + ::strsignal(WTERMSIG(status)) + ")";
    return "status " + std::to_string(status);
}

}  // namespace

XServerConnection::~XServerConnection() {
    if(fd_ >= 0) ::close(fd_);
}

XServerConnection& XServerConnection::operator=(XServerConnection&& other) noexcept {
    if(this != &other) {
        if(fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

std::optional<std::string> checkXServer(const std::string& display, std::chrono::milliseconds timeout, XServerConnection* keep) {
    const auto notAnXServer = [&](const std::string& why) {
        return "cannot use DISPLAY=" + display + ": the endpoint accepts connections but is no working X server (" + why + ")";
    };
    const auto deadline = Clock::now() + timeout;
    const auto resetEnd = Clock::now() + SERVER_RESET_GRACE;
    while(true) {
        XServerConnection connection(connectToXServer(display));
        if(connection.fd() < 0) return "cannot reach the X server of DISPLAY=" + display;
        const SetUpAnswer answer = askForSetUp(connection.fd(), deadline);
        if(answer == SetUpAnswer::Closed && Clock::now() + RESET_RETRY_PAUSE < std::min(deadline, resetEnd)) {
            // A server that resets (its last client left) closes the connections it gets meanwhile, then takes new ones.
            std::this_thread::sleep_for(RESET_RETRY_PAUSE);
            continue;
        }
        switch(answer) {
            case SetUpAnswer::XServer:
                if(keep != nullptr) *keep = std::move(connection);
                return std::nullopt;
            case SetUpAnswer::Closed:
                return notAnXServer("it closed the connection");
            case SetUpAnswer::Silent:
                return notAnXServer("it did not answer the connection set-up within " + std::to_string(timeout.count()) + " ms");
            case SetUpAnswer::Other:
                break;
        }
        return notAnXServer("its answer is not the X protocol's");
    }
}

DisplayWindow::DisplayWindow(const std::string& name, const std::string& display, const KeepGoing& keepGoing, std::chrono::milliseconds timeout) {
    const std::string failure = "Display '" + name + "' cannot open its window on DISPLAY=" + display + ": ";
    int ends[2];
    if(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) throw std::runtime_error(failure + std::strerror(errno));
    socket = ends[0];
    int programEnd = ends[1];
    if(programEnd == SOCKET_FD) {
        // dup2 onto itself would keep close-on-exec: move it out of the way first.
        programEnd = ::fcntl(ends[1], F_DUPFD_CLOEXEC, SOCKET_FD + 1);
        ::close(ends[1]);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, programEnd, SOCKET_FD);
    // Nothing else of this process (descriptors opened without close-on-exec) is kept open by the window.
    posix_spawn_file_actions_addclosefrom_np(&actions, SOCKET_FD + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own process group: the terminal's Ctrl-C is for this process, which closes the window itself. Signals
    // this thread blocks or this process ignores (Python ignores SIGPIPE) are not passed on.
    sigset_t none;
    sigset_t defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for(const int signal : {SIGPIPE, SIGINT, SIGTERM, SIGQUIT, SIGHUP}) sigaddset(&defaults, signal);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    const std::string path = programPath();
    char* const arguments[] = {const_cast<char*>(path.c_str()), const_cast<char*>(name.c_str()), const_cast<char*>(display.c_str()), nullptr};
    const int spawned = ::posix_spawn(&program, path.c_str(), &actions, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(programEnd);
    if(spawned != 0) {
        program = -1;
        ::close(socket);
        socket = -1;
        throw std::runtime_error(failure + "its window program " + path + " cannot be started (" + std::strerror(spawned) + ")");
    }

    // The program answers one line once its window is open or it gave up. A constructor that throws has no
    // destructor run, so every refusal ends the program first.
    const auto refuse = [&](const std::string& text) {
        endProgram();
        return std::runtime_error(text);
    };
    std::string line;
    const auto deadline = Clock::now() + timeout;
    while(line.find('\n') == std::string::npos) {
        if(!keepGoing()) throw refuse("Display '" + name + "' stopped before its window opened");
        if(Clock::now() >= deadline) throw refuse(failure + "its window did not open within " + std::to_string(timeout.count()) + " ms");
        if(!readable(socket, sliceUntil(deadline))) continue;
        char chunk[256];
        const ssize_t n = ::read(socket, chunk, sizeof(chunk));
        if(n < 0 && errno == EINTR) continue;
        if(n <= 0) throw std::runtime_error(failure + reasonOf(endProgram()));
        line.append(chunk, static_cast<std::size_t>(n));
    }
    if(line == READY) return;
    line.erase(line.find('\n'));
    const std::string prefix = ERROR_PREFIX;
    if(line.compare(0, prefix.size(), prefix) == 0) throw refuse(failure + line.substr(prefix.size()));
    throw refuse(failure + "its window program answered '" + line + "'");
}

DisplayWindow::~DisplayWindow() {
    endProgram();
}

bool DisplayWindow::show(const cv::Mat& image, const KeepGoing& keepGoing) {
    const cv::Mat continuous = image.isContinuous() ? image : image.clone();
    FrameHeader header;
    header.rows = continuous.rows;
    header.cols = continuous.cols;
    header.type = continuous.type();
    header.bytes = static_cast<std::uint64_t>(continuous.total() * continuous.elemSize());
    const std::pair<const char*, std::size_t> parts[] = {{reinterpret_cast<const char*>(&header), sizeof(header)},
                                                         {reinterpret_cast<const char*>(continuous.data), header.bytes}};
    for(const auto& [data, size] : parts) {
        std::size_t sent = 0;
        while(sent < size) {
            // A program that stopped reading (a frozen X server) must not hold up a stop.
            if(!keepGoing()) return true;
            pollfd entry{socket, POLLOUT, 0};
            if(::poll(&entry, 1, WAIT_SLICE_MS) <= 0) continue;
            const ssize_t n = ::send(socket, data + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if(n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if(n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
    }
    return true;
}

std::optional<std::string> DisplayWindow::ended() {
    if(program < 0) return "its window program has ended";
    if(!readable(socket, 0)) return std::nullopt;
    return reasonOf(endProgram());
}

DisplayWindow::ProgramEnd DisplayWindow::endProgram() {
    ProgramEnd end;
    if(program < 0) return end;
    // What the program said last (why the toolkit ended it), then how it ended.
    char chunk[256];
    ssize_t n = 0;
    while(end.said.size() < 4096 && (n = ::recv(socket, chunk, sizeof(chunk), MSG_DONTWAIT)) > 0) end.said.append(chunk, static_cast<std::size_t>(n));
    ::close(socket);
    socket = -1;
    int status = 0;
    pid_t done = 0;
    const auto deadline = Clock::now() + PROGRAM_EXIT_GRACE;
    while((done = ::waitpid(program, &status, WNOHANG)) == 0 && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if(done == 0) {
        ::kill(program, SIGKILL);
        done = ::waitpid(program, &status, 0);
    }
    program = -1;
    if(done > 0) end.status = status;
    return end;
}

std::string DisplayWindow::reasonOf(const ProgramEnd& end) {
    const std::string prefix = ERROR_PREFIX;
    const auto start = end.said.rfind(prefix);
    if(start != std::string::npos) return end.said.substr(start + prefix.size(), end.said.find('\n', start) - start - prefix.size());
    if(!end.status) return "its window program has ended";
    return "its window program ended (" + describeStatus(*end.status) + ")";
}

}  // namespace vnt::node::display_window
