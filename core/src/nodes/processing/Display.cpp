#include "vantrel/nodes/processing/Display.hpp"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "nodes/processing/DisplayWindow.hpp"
#include "vantrel/core/ImageLimits.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"

namespace vnt {
namespace node {

namespace {

// How long an endpoint may take to answer the X connection set-up, and a window program to open its window.
constexpr std::chrono::milliseconds X_ANSWER_TIMEOUT{5000};
constexpr std::chrono::milliseconds WINDOW_OPEN_TIMEOUT{15000};
// How often a Display without frames looks whether its window program still runs.
constexpr std::chrono::milliseconds IDLE_CHECK{100};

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
    // The check's connection is held until the window's own is up: a server that resets when its last client
    // leaves would otherwise reset between the two, under the windows other Displays are opening.
    display_window::XServerConnection held;
    if(auto problem = display_window::checkXServer(display, X_ANSWER_TIMEOUT, &held)) throw std::runtime_error("Display '" + windowName + "' " + *problem);
    const auto keepGoing = [this] { return isRunning(); };
    display_window::DisplayWindow window(windowName, display, keepGoing, WINDOW_OPEN_TIMEOUT);
    held = display_window::XServerConnection();
    const auto lost = [&](const std::string& reason) {
        return std::runtime_error("Display '" + windowName + "' lost its window on DISPLAY=" + display + ": " + reason);
    };
    std::optional<cv::Size> skipped;  // the size last warned about
    while(mainLoop()) {
        if(auto reason = window.ended()) throw lost(*reason);
        bool timedOut = false;
        auto frame = std::dynamic_pointer_cast<ImgFrame>(input.get(IDLE_CHECK, timedOut));
        if(!frame) continue;
        cv::Mat image = frame->getCvFrame();
        if(image.empty()) continue;
        // The window holds frames within the image bound only: a larger one is skipped, the window stays.
        const std::uint64_t bytes = static_cast<std::uint64_t>(image.total()) * image.elemSize();
        if(!fitsImageBound(image.cols, image.rows) || bytes > MAX_IMAGE_BYTES) {
            if(skipped != image.size()) {
                getLogger()->warn("Display '{}' skips frames of {}x{} pixels ({} bytes): its window shows frames of 1 to {} pixels a side and at most {} bytes",
                                  windowName, image.cols, image.rows, bytes, MAX_IMAGE_SIDE, MAX_IMAGE_BYTES);
                skipped = image.size();
            }
            continue;
        }
        if(!window.show(image, keepGoing)) throw lost(window.ended().value_or("its window program has ended"));
    }
}

}  // namespace node
}  // namespace vnt
