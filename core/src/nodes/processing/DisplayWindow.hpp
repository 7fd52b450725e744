#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include <opencv2/core.hpp>

namespace vnt::node::display_window {

/// A connection to an X server, closed when dropped.
class XServerConnection {
   public:
    XServerConnection() = default;
    explicit XServerConnection(int fd) : fd_(fd) {}
    ~XServerConnection();
    XServerConnection(XServerConnection&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    XServerConnection& operator=(XServerConnection&& other) noexcept;
    int fd() const { return fd_; }

   private:
    int fd_ = -1;
};

/**
 * Why the X server that `display` (a DISPLAY value) names cannot be used, or nothing when one answers there: it
 * connects, sends the X connection set-up and reads the answer's head, waiting at most `timeout` for it. An endpoint
 * that accepts connections but is no X server (SSH forwarding without a local X server, another service) fails here
 * rather than in the window toolkit, which aborts the process. A refusal of access counts as an answer: the window
 * program connects with the user's credentials and reports that itself.
 *
 * A server such as Xvfb or xinit's resets when its last client leaves, closing the connections that arrive
 * meanwhile: a connection closed without an answer is tried again for a moment before it counts. With `keep`, the
 * connection of an answer is handed to the caller, who holds it until the window's own connection is up, so that
 * the check itself does not leave the server without clients under windows that are opening.
 */
std::optional<std::string> checkXServer(const std::string& display, std::chrono::milliseconds timeout, XServerConnection* keep = nullptr);

/**
 * One window, shown by the window program (`vantrel-window`, beside the core library) in a process of its own, so
 * that the window toolkit is never loaded into this process and its failures do not end it. Dropping the object
 * closes the window and ends the program.
 */
class DisplayWindow {
   public:
    /// Whether to keep waiting (a stopping node gives up).
    using KeepGoing = std::function<bool()>;

    /**
     * Starts the window program for the window `name` on `display` and waits, while `keepGoing` holds, until its
     * window is open. Throws std::runtime_error saying why when the program cannot be started, refuses, or ends.
     */
    DisplayWindow(const std::string& name, const std::string& display, const KeepGoing& keepGoing, std::chrono::milliseconds timeout);
    ~DisplayWindow();

    DisplayWindow(const DisplayWindow&) = delete;
    DisplayWindow& operator=(const DisplayWindow&) = delete;

    /// Hands `image` to the window, waiting while `keepGoing` holds; false when the window program has ended.
    bool show(const cv::Mat& image, const KeepGoing& keepGoing);

    /// Why the window program ended on its own, or nothing while it runs. A program that ended is waited for then,
    /// and its socket closed.
    std::optional<std::string> ended();

   private:
    /// What an ended window program left: its last words, and its wait status where it was waited for.
    struct ProgramEnd {
        std::string said;
        std::optional<int> status;
    };

    /// Closes the socket (the program's cue to close its window and end) and waits for the program to end, killing
    /// it when it takes longer than its grace. Nothing to end (it ended before): no words and no status.
    ProgramEnd endProgram();
    /// Why the window program ended, in words: what it said last about its end, else how it ended.
    static std::string reasonOf(const ProgramEnd& end);

    int socket = -1;
    pid_t program = -1;
};

}  // namespace vnt::node::display_window
