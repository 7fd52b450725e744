#include "vantrel/nodes/processing/Display.hpp"

#include <cstdlib>
#include <stdexcept>

namespace vnt {
namespace node {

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
        throw std::runtime_error("Display '" + windowName + "' needs a screen to show frames on, and this machine has none "
                                 "(neither DISPLAY nor WAYLAND_DISPLAY is set)");
    }
    throw std::runtime_error("Display '" + windowName + "' needs a window toolkit to show frames, and this build has none");
}

}  // namespace node
}  // namespace vnt
