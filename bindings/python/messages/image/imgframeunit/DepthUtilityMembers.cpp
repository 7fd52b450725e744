// The utility submodule: depth colourisation of a frame or an array.
#include <pybind11/stl.h>

#include "core/DocText.hpp"
#include "external/pybind11_opencv_numpy/ndarray_converter.h"
#include "vantrel/messages/image/DepthColorization.hpp"

#include "messages/image/imgframeunit/ImgFrameUnitTypes.hpp"

namespace vantrel {

namespace imgframe_unit {

// Adds a Python function that turns depth into a colour image, with one overload for an ImgFrame
// and one for a NumPy array. Both forward to the core's colorizeDepthFrame with the same range,
// colormap and scale arguments, and both end their docstring with this shared text. The text is
// built while the extension loads, before defineDepthUtility reads it.
const char* const COLORIZE_DOC_TAIL =
    parameterDoc(
        "Depths from minDepth to maxDepth (usually millimetres) are mapped onto the colormap (minDepth to its\n"
        "first colour, maxDepth to its last), logarithmically when useLog is set. When maxDepth is not above\n"
        "minDepth (both 0, for example), the bounds are the 3rd and 95th percentiles of the valid depths.\n"
        "Pixels that are not positive or not finite come out black.",
        {{"minDepth", "Lower bound of the depth range, default 300 mm"},
         {"maxDepth", "Upper bound of the depth range, default 12000 mm"},
         {"colormap", "OpenCV colormap (cv2.COLORMAP_*), default 2 (COLORMAP_JET)"},
         {"useLog", "Logarithmic mapping, default True"}});

}  // namespace imgframe_unit

void defineDepthUtility(ImgFrameUnitTypes& t) {
    using namespace imgframe_unit;
    // The submodule becomes an attribute of t.module, which keeps it alive after this local handle
    // is gone.
    py::module_ utility = t.module.def_submodule("utility", "Utility functions");
    // An array fails to convert to ImgFrame, so pybind11 moves on to the overload below. With the
    // default bounds, a logarithmic scale has its middle near 1897 mm (the square root of 300 x
    // 12000), a linear one at 6150 mm.
    utility.def(
        "colorizeDepthFrame",
        [](const ImgFrame& frame, float minDepth, float maxDepth, int colormap, bool useLog) {
            // Python passes the colormap as a plain int, as cv2 defines its constants; the cast
            // changes the type without checking the number.
            return vnt::utility::colorizeDepthFrame(frame, minDepth, maxDepth, static_cast<cv::ColormapTypes>(colormap), useLog);
        },
        py::arg("frame"), py::arg("minDepth") = 300.0f, py::arg("maxDepth") = 12000.0f, py::arg("colormap") = 2, py::arg("useLog") = true,
        (std::string("Colorize a single-channel depth frame into a BGR888i ImgFrame.\n\n"
                     "The frame holds depth as RAW16, GRAYF16, GRAY8 (or RAW8, YUV400p, RAW10..RAW14); the result carries\n"
                     "its metadata.\n\n")
         + COLORIZE_DOC_TAIL)
            .c_str());
    // Names and defaults repeat those of the first overload, so a call reads the same for either
    // input; keep the two in step.
    utility.def(
        "colorizeDepthFrame",
        [](const cv::Mat& frame, float minDepth, float maxDepth, int colormap, bool useLog) {
            // Born in NumPy memory, so the result needs no copy of its own.
            return vnt::utility::colorizeDepthFrame(frame, minDepth, maxDepth, static_cast<cv::ColormapTypes>(colormap), useLog,
                                                    &globalNumpyAllocator);
        },
        py::arg("frame"), py::arg("minDepth") = 300.0f, py::arg("maxDepth") = 12000.0f, py::arg("colormap") = 2, py::arg("useLog") = true,
        (std::string("Colorize a single-channel depth cv::Mat.\n\n"
                     "The array holds depth as uint16, float32 or uint8 (other single-channel types are read as numbers);\n"
                     "the result is a BGR uint8 array of the same height and width.\n\n")
         + COLORIZE_DOC_TAIL)
            .c_str());
}

}  // namespace vantrel
