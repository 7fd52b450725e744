#include "vantrel/nodes/processing/Display.hpp"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <set>
#include <stdexcept>
#include <thread>

#include <opencv2/highgui.hpp>

#include "vantrel/messages/image/ImgFrame.hpp"

namespace vnt {
namespace node {

namespace {

/**
 * The one thread of the process that calls the window toolkit. OpenCV's
 * highgui (Qt here) must be driven from the thread that first used it, and that
 * thread must outlive every window: node threads come and go with pipelines,
 * so they hand frames to this thread instead. It lives until the library is
 * unloaded, then closes its windows and ends.
 */
class DisplayWindowThread {
   public:
    static DisplayWindowThread& instance() {
        static DisplayWindowThread windows;
        return windows;
    }

    /// Shows `image` in the window `name` (opened on first use); only the newest image per window waits.
    void show(const std::string& name, cv::Mat image) {
        {
            std::lock_guard lock(mutex);
            for(auto& request : requests) {
                if(request.name == name && !request.image.empty()) {
                    request.image = std::move(image);
                    return;
                }
            }
            requests.push_back({name, std::move(image)});
        }
        wake.notify_one();
    }

    /// Closes the window `name` once the images queued before have been shown.
    void close(const std::string& name) {
        {
            std::lock_guard lock(mutex);
            requests.push_back({name, cv::Mat()});
        }
        wake.notify_one();
    }

    ~DisplayWindowThread() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_one();
        if(thread.joinable()) thread.join();
    }

    DisplayWindowThread(const DisplayWindowThread&) = delete;
    DisplayWindowThread& operator=(const DisplayWindowThread&) = delete;

   private:
    struct Request {
        std::string name;
        cv::Mat image;  // empty: close the window
    };

    DisplayWindowThread() : thread([this] { loop(); }) {}

    void loop() {
        std::set<std::string> open;
        while(true) {
            std::deque<Request> batch;
            {
                std::unique_lock lock(mutex);
                // With windows open the toolkit's events are pumped by waitKey below, so the wait is short.
                wake.wait_for(lock, std::chrono::milliseconds(open.empty() ? 100 : 1), [&] { return stopping || !requests.empty(); });
                if(stopping) break;
                batch.swap(requests);
            }
            for(auto& request : batch) {
                try {
                    if(request.image.empty()) {
                        if(open.erase(request.name) > 0) cv::destroyWindow(request.name);
                        continue;
                    }
                    if(open.insert(request.name).second) cv::namedWindow(request.name, cv::WINDOW_AUTOSIZE | cv::WINDOW_GUI_NORMAL);
                    cv::imshow(request.name, request.image);
                } catch(const cv::Exception&) {
                    // A frame the toolkit cannot show is skipped; the window stays.
                }
            }
            if(!open.empty()) cv::waitKey(1);
        }
        if(!open.empty()) {
            cv::destroyAllWindows();
            cv::waitKey(1);
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Request> requests;
    bool stopping = false;
    std::thread thread;  // last: started once the members it uses exist
};

/// Whether the X server that DISPLAY names accepts connections (the toolkit ends the process when it cannot connect).
bool xServerReachable(const std::string& display) {
    const auto colon = display.rfind(':');
    if(colon == std::string::npos) return false;
    const std::string host = display.substr(0, colon);
    const int number = std::atoi(display.c_str() + colon + 1);
    if(number < 0 || number > 9999) return false;
    if(host.empty() || host == "unix") {
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if(fd < 0) return false;
        const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
        ::close(fd);
        return connected;
    }
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if(::getaddrinfo(host.c_str(), std::to_string(6000 + number).c_str(), &hints, &found) != 0) return false;
    bool connected = false;
    for(addrinfo* candidate = found; candidate != nullptr && !connected; candidate = candidate->ai_next) {
        const int fd = ::socket(candidate->ai_family, candidate->ai_socktype | SOCK_CLOEXEC, candidate->ai_protocol);
        if(fd < 0) continue;
        connected = ::connect(fd, candidate->ai_addr, candidate->ai_addrlen) == 0;
        ::close(fd);
    }
    ::freeaddrinfo(found);
    return connected;
}

}  // namespace

Display::Display(std::string name) : windowName(std::move(name)) {}

Display::~Display() = default;

bool Display::hasScreen() {
    for(const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if(value != nullptr && *value != '\0') return true;
    }
    return false;
}

void Display::run() {
    if(!hasScreen()) {
        throw std::runtime_error("Display '" + windowName +
                                 "' needs a screen to show frames on, and this machine has none "
                                 "(neither DISPLAY nor WAYLAND_DISPLAY is set)");
    }
    const char* display = std::getenv("DISPLAY");
    if(display == nullptr || *display == '\0') {
        throw std::runtime_error("Display '" + windowName + "' shows its window on an X server (through XWayland on Wayland), and DISPLAY is not set");
    }
    if(!xServerReachable(display)) {
        throw std::runtime_error("Display '" + windowName + "' cannot reach the X server of DISPLAY=" + display);
    }
    auto& windows = DisplayWindowThread::instance();
    struct CloseOnExit {
        DisplayWindowThread& windows;
        const std::string& name;
        ~CloseOnExit() { windows.close(name); }
    } closeOnExit{windows, windowName};
    while(mainLoop()) {
        auto frame = std::dynamic_pointer_cast<ImgFrame>(input.get());
        if(!frame) continue;
        cv::Mat image = frame->getCvFrame();
        if(!image.empty()) windows.show(windowName, std::move(image));
    }
}

}  // namespace node
}  // namespace vnt
