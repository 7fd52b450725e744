#pragma once

#include <string>

#include "vantrel/pipeline/node/ThreadedHostNode.hpp"

namespace vnt {
namespace node {

/**
 * Display: a host node that shows the frames it receives in a window named
 * after the node (getCvFrame's image at its own size; only the newest frame
 * waits when the window falls behind). The window closes when the node stops.
 *
 * The window is drawn by a program of its own (`vantrel-window`, beside the
 * core library, over OpenCV's highgui), one per node, started when the node
 * starts: a process that uses the core loads no window toolkit, and when the
 * toolkit gives up (an X server that fails or goes away) it ends that program,
 * not this process; the node then fails saying so.
 *
 * It needs a screen: on a machine without one (neither DISPLAY nor
 * WAYLAND_DISPLAY set), whose X server cannot be reached, or whose DISPLAY
 * names an endpoint that is no working X server, it fails as soon as the
 * pipeline starts it, with an error saying which.
 */
class Display : public ThreadedHostNode {
   public:
    static constexpr const char* NAME = "Display";

    explicit Display(std::string name = "Display");
    ~Display() override;

    const char* getName() const override { return NAME; }
    bool isBuiltInNode() const override { return true; }

    /// The window's title.
    const std::string& getWindowName() const { return windowName; }

    /// Frames to show.
    Input input{*this, {"in", "", false, 2, {{DatatypeEnum::ImgFrame, true}}, true}};

    /// Whether this machine has a screen to show windows on.
    static bool hasScreen();

   protected:
    void run() override;

   private:
    std::string windowName;
};

}  // namespace node
}  // namespace vnt
