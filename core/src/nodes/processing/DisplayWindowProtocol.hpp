#pragma once

// What the Display node and its window program say to each other. The program is started with the window's name and
// the DISPLAY to show it on as its arguments, and the node's socket as descriptor 3. The program answers once, with a line: READY once its window is open, or ERROR_PREFIX and the
// reason. After that only the node writes: one FrameHeader and the frame's bytes per frame. The node closing its end
// closes the window and ends the program.

#include <cstdint>

namespace vnt::node::display_window {

/// The file name of the window program, beside the core library.
inline constexpr const char* PROGRAM_NAME = "vantrel-window";
/// The descriptor of the socket in the window program.
inline constexpr int SOCKET_FD = 3;

inline constexpr const char* READY = "ready\n";
inline constexpr const char* ERROR_PREFIX = "error: ";

/// Marks the start of a frame (and a program of another build, which would read frames differently).
inline constexpr std::uint32_t FRAME_MAGIC = 0x56574631;  // "VWF1"

/// A frame as cv::Mat describes it; `bytes` of continuous rows follow.
struct FrameHeader {
    std::uint32_t magic = FRAME_MAGIC;
    std::int32_t rows = 0;
    std::int32_t cols = 0;
    std::int32_t type = 0;  // the OpenCV element type
    std::uint64_t bytes = 0;
};

}  // namespace vnt::node::display_window
