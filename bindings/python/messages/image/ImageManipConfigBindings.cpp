// ImageManipConfig: an ordered list of image operations and output settings.
#include <pybind11/stl.h>

#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/image/ImageManipConfig.hpp"

namespace vantrel {

namespace py = pybind11;

namespace imagemanipconfig_unit {

constexpr const char* CROP_DOC =
    "Crops the image to the specified rectangle\n\n"
    "Parameter ``x``:\n    X coordinate of the top-left corner\n\n"
    "Parameter ``y``:\n    Y coordinate of the top-left corner\n\n"
    "Parameter ``w``:\n    Width of the rectangle\n\n"
    "Parameter ``h``:\n    Height of the rectangle";
constexpr const char* SCALE_DOC =
    "Rescales the image using the specified factors\n\n"
    "Parameter ``scaleX``:\n    Scale factor for the X axis\n\n"
    "Parameter ``scaleY``:\n    Scale factor for the Y axis. If not specified, scaleX is used";
constexpr const char* ROTATE_DOC =
    "Rotates the image around its center (or the given point) by the specified angle in degrees\n\n"
    "Parameter ``angle``:\n    Angle in degrees\n\n"
    "Parameter ``center``:\n    Center of the rotation using normalized coordinates";
constexpr const char* BACKGROUND_DOC =
    "Sets the rgb background color of the output image\n\n"
    "Parameter ``red``:\n    Red component of the background color\n\n"
    "Parameter ``green``:\n    Green component of the background color\n\n"
    "Parameter ``blue``:\n    Blue component of the background color";

}  // namespace imagemanipconfig_unit

void ImageManipConfigBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace imagemanipconfig_unit;
    using vnt::ImageManipConfig;
    using ResizeMode = ImageManipConfig::ResizeMode;

    // Declarations.
    auto config = declareMessage<ImageManipConfig, vnt::Buffer>(m, "ImageManipConfig", vnt::DatatypeEnum::ImageManipConfig,
        "ImageManipConfig message. Specifies image manipulation options like:\n\n- Crop\n\n- Resize\n\n- Warp\n\n- ...");
    auto resizeMode = declareEnum<ResizeMode>(config, "ResizeMode");

    passChainOn(m, callstack);

    // Definitions.
    defineEnumMembers(resizeMode, {{"NONE", ResizeMode::NONE},
                                   {"LETTERBOX", ResizeMode::LETTERBOX},
                                   {"CENTER_CROP", ResizeMode::CENTER_CROP},
                                   {"STRETCH", ResizeMode::STRETCH}});

    // Every operation returns the config itself, which pybind11 maps back to the same Python object.
    config.def(py::init<>())
        .def("getReusePreviousImage", &ImageManipConfig::getReusePreviousImage,
             "Instruct ImageManip to not remove current image from its queue and use the same for next message.")
        .def("getSkipCurrentImage", &ImageManipConfig::getSkipCurrentImage,
             "Instructs ImageManip to skip current image and wait for next in queue.")
        .def("__repr__", &ImageManipConfig::str)
        .def("clearOps", &ImageManipConfig::clearOps, "Removes all operations from the list (does not affect output configuration)")
        .def("addCrop", py::overload_cast<std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t>(&ImageManipConfig::addCrop),
             py::arg("x"), py::arg("y"), py::arg("w"), py::arg("h"), CROP_DOC)
        .def("addCrop", py::overload_cast<const vnt::Rect&, bool>(&ImageManipConfig::addCrop), py::arg("rect"),
             py::arg("normalizedCoords") = false, CROP_DOC)
        .def("addCropRotatedRect", &ImageManipConfig::addCropRotatedRect, py::arg("rect"), py::arg("normalizedCoords") = false,
             "Crops the image to the specified (rotated) rectangle\n\n"
             "Parameter ``rect``:\n    RotatedRect to crop\n\n"
             "Parameter ``normalizedCoords``:\n    If true, the coordinates are normalized to range [0, 1] where 1 maps to the\n"
             "    width/height of the image")
        .def(
            "addScale", [](ImageManipConfig& self, float scale) -> ImageManipConfig& { return self.addScale(scale, 0.0f); },
            py::arg("scale"), SCALE_DOC)
        .def(
            "addScale", [](ImageManipConfig& self, float scaleX, float scaleY) -> ImageManipConfig& { return self.addScale(scaleX, scaleY); },
            py::arg("scaleX"), py::arg("scaleY"), SCALE_DOC)
        .def("addFlipHorizontal", &ImageManipConfig::addFlipHorizontal, "Flips the image horizontally")
        .def("addFlipVertical", &ImageManipConfig::addFlipVertical, "Flips the image vertically")
        .def("addRotateDeg", py::overload_cast<float>(&ImageManipConfig::addRotateDeg), py::arg("angle"), ROTATE_DOC)
        .def("addRotateDeg", py::overload_cast<float, vnt::Point2f>(&ImageManipConfig::addRotateDeg), py::arg("angle"), py::arg("center"),
             ROTATE_DOC)
        .def("addTransformAffine", &ImageManipConfig::addTransformAffine, py::arg("mat"),
             "Applies an affine transformation to the image\n\n"
             "Parameter ``matrix``:\n    an array containing a 2x2 matrix representing the affine transformation")
        .def("addTransformPerspective", &ImageManipConfig::addTransformPerspective, py::arg("mat"),
             "Applies a perspective transformation to the image\n\n"
             "Parameter ``matrix``:\n    an array containing a 3x3 matrix representing the perspective transformation")
        .def("addTransformFourPoints", &ImageManipConfig::addTransformFourPoints, py::arg("src"), py::arg("dst"),
             py::arg("normalizedCoords") = false,
             "Applies a perspective transformation to the image\n\n"
             "Parameter ``src``:\n    Source points\n\n"
             "Parameter ``dst``:\n    Destination points\n\n"
             "Parameter ``normalizedCoords``:\n    If true, the coordinates are normalized to range [0, 1] where 1 maps to the\n"
             "    width/height of the image")
        .def("setColormap", &ImageManipConfig::setColormap, py::arg("colormap"),
             "Sets the colormap to be applied to a grayscale image\n\n"
             "Parameter ``colormap``:\n    Colormap type to be applied")
        .def("setBackgroundColor", py::overload_cast<std::uint32_t, std::uint32_t, std::uint32_t>(&ImageManipConfig::setBackgroundColor),
             py::arg("r"), py::arg("g"), py::arg("b"), BACKGROUND_DOC)
        .def("setBackgroundColor", py::overload_cast<std::uint32_t>(&ImageManipConfig::setBackgroundColor), py::arg("val"),
             BACKGROUND_DOC)
        .def("setOutputSize", &ImageManipConfig::setOutputSize, py::arg("w"), py::arg("h"), py::arg("mode") = ResizeMode::STRETCH,
             "Sets the output size of the image\n\n"
             "Parameter ``w``:\n    Width of the output image\n\n"
             "Parameter ``h``:\n    Height of the output image\n\n"
             "Parameter ``mode``:\n    Resize mode. NONE - no resize, STRETCH - stretch to fit, LETTERBOX - keep aspect\n"
             "    ratio and pad with background color, CENTER_CROP - keep aspect ratio and crop")
        .def("setOutputCenter", &ImageManipConfig::setOutputCenter, py::arg("c") = true,
             "Centers the content in the output image\n\n"
             "Parameter ``c``:\n    Whether to center the content")
        .def("setReusePreviousImage", &ImageManipConfig::setReusePreviousImage, py::arg("reuse"),
             "Instruct ImageManip to not remove current image from its queue and use the same for next message.\n\n"
             "Parameter ``reuse``:\n    True to enable reuse, false otherwise")
        .def("setSkipCurrentImage", &ImageManipConfig::setSkipCurrentImage, py::arg("skip"),
             "Instructs ImageManip to skip current image and wait for next in queue.\n\n"
             "Parameter ``skip``:\n    True to skip current image, false otherwise")
        .def("setFrameType", &ImageManipConfig::setFrameType, py::arg("type"),
             "Sets the frame type of the output image\n\n"
             "Parameter ``frameType``:\n    Frame type of the output image")
        .def("setUndistort", &ImageManipConfig::setUndistort, py::arg("undistort"),
             "Sets the undistort flag\n\n"
             "Parameter ``undistort``:\n    Whether to undistort the image")
        .def("getUndistort", &ImageManipConfig::getUndistort, "Gets the undistort flag\n\nReturns:\n    True if undistort is enabled");
}

}  // namespace vantrel
