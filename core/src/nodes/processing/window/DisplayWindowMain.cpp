// vantrel-window: one Display node's window, in a process of its own. The window toolkit (OpenCV's highgui over
// Qt and X11) lives only here, so a process that uses the core never loads it, and whatever the toolkit does when
// its X server fails or goes away (it ends the process) ends this program, which the node then reports.
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

#include <opencv2/core.hpp>
#include <opencv2/highgui.hpp>

#include "nodes/processing/DisplayWindowProtocol.hpp"
#include "vantrel/core/ImageLimits.hpp"

namespace {

using namespace vnt::node::display_window;

std::string displayName;
bool finished = false;

// How often, and how far apart, a refused connection is tried again: about the moment a resetting server takes.
constexpr int CONNECT_ATTEMPTS = 20;
constexpr useconds_t CONNECT_PAUSE_US = 100000;

bool writeAll(const std::string& text) {
    std::size_t done = 0;
    while(done < text.size()) {
        const ssize_t n = ::write(SOCKET_FD, text.data() + done, text.size() - done);
        if(n < 0 && errno == EINTR) continue;
        if(n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

/// False at the end of the stream (the node closed it) or on an error.
bool readAll(void* data, std::size_t size) {
    auto* out = static_cast<char*>(data);
    std::size_t done = 0;
    while(done < size) {
        const ssize_t n = ::read(SOCKET_FD, out + done, size - done);
        if(n < 0 && errno == EINTR) continue;
        if(n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void refuse(const std::string& reason) {
    writeAll(std::string(ERROR_PREFIX) + reason + "\n");
}

/// The toolkit ends the process with exit() when its connection breaks: the node learns why before the socket closes.
void reportUnplannedExit() {
    if(!finished) refuse("the connection to the X server of DISPLAY=" + displayName + " was lost");
}

/// What to do with the frame a header announces.
struct Frame {
    cv::Mat image;        // the frame's bytes go here
    bool skip = false;    // read past them: a frame of a shape the window does not show
    std::string failure;  // else why the program cannot go on (the node learns it from the error line)
};

Frame frameFor(const FrameHeader& header) {
    if(header.magic != FRAME_MAGIC) return {{}, false, "a frame header this window program does not read (another build's)"};
    // The node sends no frame past the image bound: a larger count is no frame, and is never allocated for.
    const std::string size = std::to_string(header.cols) + "x" + std::to_string(header.rows);
    if(header.bytes > vnt::MAX_IMAGE_BYTES) {
        try {
            vnt::checkImageBytes("a frame of " + size, header.bytes);
        } catch(const std::invalid_argument& error) {
            return {{}, false, error.what()};
        }
    }
    const int depth = CV_MAT_DEPTH(header.type);
    const int channels = CV_MAT_CN(header.type);
    const bool shown = vnt::fitsImageBound(header.cols, header.rows) && header.type == CV_MAKETYPE(depth, channels) && depth <= CV_64F
                       && channels <= 4
                       && header.bytes == static_cast<std::uint64_t>(header.rows) * static_cast<std::uint64_t>(header.cols) * CV_ELEM_SIZE(header.type);
    if(!shown) return {{}, true, {}};
    try {
        return {cv::Mat(header.rows, header.cols, header.type), false, {}};
    } catch(const std::exception&) {  // cv::Exception or std::bad_alloc: out of memory
        return {{}, false, "the window cannot hold a " + size + " frame of " + std::to_string(header.bytes) + " bytes (out of memory)"};
    }
}

/// Reads and drops `bytes` of the stream; false at its end.
bool skipBytes(std::uint64_t bytes) {
    char chunk[65536];
    while(bytes > 0) {
        const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(bytes, sizeof(chunk)));
        if(!readAll(chunk, take)) return false;
        bytes -= take;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if(argc != 3) return 2;
    std::signal(SIGPIPE, SIG_IGN);
    const std::string windowName = argv[1];
    displayName = argv[2];
    // The toolkit reads DISPLAY: the one the node checked, whatever the environment says.
    ::setenv("DISPLAY", displayName.c_str(), 1);

    // Xlib and the toolkit both connect with the user's credentials; Xlib says plainly when that fails, the toolkit
    // aborts instead. A server that resets (its last client left) refuses connections for a moment: tried again
    // meanwhile. The connection is held until the toolkit's is up, so the server does not reset between the two.
    ::Display* connection = XOpenDisplay(displayName.c_str());
    for(int attempt = 0; connection == nullptr && attempt < CONNECT_ATTEMPTS; ++attempt) {
        ::usleep(CONNECT_PAUSE_US);
        connection = XOpenDisplay(displayName.c_str());
    }
    if(connection == nullptr) {
        refuse("the X server of DISPLAY=" + displayName + " refused the connection");
        return 1;
    }

    std::atexit(reportUnplannedExit);
    try {
        cv::namedWindow(windowName, cv::WINDOW_AUTOSIZE | cv::WINDOW_GUI_NORMAL);
        cv::waitKey(1);
    } catch(const cv::Exception& error) {
        finished = true;
        XCloseDisplay(connection);
        refuse(std::string("the window toolkit cannot open a window: ") + error.what());
        return 1;
    }
    XCloseDisplay(connection);
    if(!writeAll(READY)) {
        finished = true;
        return 0;
    }

    while(true) {
        pollfd socket{SOCKET_FD, POLLIN, 0};
        // Short: between frames the toolkit's events are pumped by waitKey below.
        if(::poll(&socket, 1, 10) > 0) {
            FrameHeader header;
            if(!readAll(&header, sizeof(header))) break;
            Frame frame = frameFor(header);
            if(!frame.failure.empty()) {
                finished = true;
                refuse(frame.failure);
                return 1;
            }
            if(frame.skip) {
                if(!skipBytes(header.bytes)) break;
            } else {
                if(!readAll(frame.image.data, header.bytes)) break;
                try {
                    cv::imshow(windowName, frame.image);
                } catch(const cv::Exception&) {
                    // A frame the toolkit cannot show is skipped; the window stays.
                }
            }
        }
        cv::waitKey(1);
    }
    finished = true;
    cv::destroyAllWindows();
    cv::waitKey(1);
    return 0;
}
