#pragma once

#include <string>

#include "vantrel/pipeline/node/ThreadedHostNode.hpp"

namespace vnt {
namespace node {

/**
 * Display: a host node that shows the frames it receives in a window named
 * after the node, through OpenCV's highgui (getCvFrame's image at its own
 * size; only the newest frame waits when the window falls behind). The window
 * closes when the node stops.
 *
 * It needs a screen: on a machine without one (neither DISPLAY nor
 * WAYLAND_DISPLAY set), or whose X server cannot be reached, it fails as soon as
 * the pipeline starts it, with an error saying which is missing.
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
