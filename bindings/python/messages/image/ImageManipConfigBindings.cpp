// ImageManipConfig: an ordered list of image operations and output settings.
#include <pybind11/stl.h>

#include "core/DocText.hpp"
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/image/ImageManipConfig.hpp"

namespace vantrel {

namespace py = pybind11;

namespace imagemanipconfig_unit {

// Exposes a configuration that collects image operations and describes the output frame. The help
// texts that several overloads share are built once, when the library loads, and bind attaches
// them later. bind registers the class and its ResizeMode, lets the rest of the chain register its
// types, and adds the members afterwards, when signatures can name those types. From Python, the
// add calls extend the operation list, while the output settings are kept apart from it, so
// clearOps leaves them alone.
const char* const CROP_DOC =
    parameterDoc("Crops the image to the specified rectangle",
                 {{"x", "X coordinate of the top-left corner"},
                  {"y", "Y coordinate of the top-left corner"},
                  {"w", "Width of the rectangle"},
                  {"h", "Height of the rectangle"}});
// Both addScale overloads use this text. The one-argument form passes 0.0f as the second factor,
// which stands for a scaleY that was not given: addScale(0.5) becomes addScale(0.5, 0.0f) and
// scales both axes by 0.5. The parameter is called scale in one overload and scaleX in the other,
// so addScale(scale=0.5) works, while addScale(scaleX=0.5) without scaleY fits neither and raises
// TypeError.
const char* const SCALE_DOC =
    parameterDoc("Rescales the image using the specified factors",
                 {{"scaleX", "Scale factor for the X axis"},
                  {"scaleY", "Scale factor for the Y axis. If not specified, scaleX is used"}});
// Shared by the two addRotateDeg overloads, which differ in the number of arguments. Without a
// center the image turns around its middle; a given center is in normalized coordinates, so (0.5,
// 0.5) names the middle again and (0, 0) the top-left corner, whatever the image size.
const char* const ROTATE_DOC =
    parameterDoc("Rotates the image around its center (or the given point) by the specified angle in degrees",
                 {{"angle", "Angle in degrees"},
                  {"center", "Center of the rotation using normalized coordinates"}});
// Shared by the setBackgroundColor overloads: three arguments are read as separate components, in
// the order red, green, blue, and a single argument is handed on as one 32-bit value. All of them
// are unsigned integers, so a negative number or a Python float raises TypeError before the native
// method runs.
const char* const BACKGROUND_DOC =
    parameterDoc("Sets the rgb background color of the output image",
                 {{"red", "Red component of the background color"},
                  {"green", "Green component of the background color"},
                  {"blue", "Blue component of the background color"}});

}  // namespace imagemanipconfig_unit

// Overloads of a name are told apart by their arguments: addCrop takes either four unsigned
// numbers or a Rect with an optional flag. normalizedCoords is false unless given; when it is
// true, 0.5 on an image 640 wide means pixel 320. setOutputSize has a ResizeMode default, so that
// enumeration and its members are set up before the method is bound. Where a transform takes a
// standard container, pybind11/stl.h converts a Python list to it. setOutputCenter called without
// an argument turns centering on.
void ImageManipConfigBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace imagemanipconfig_unit;
    using vnt::ImageManipConfig;
    using ResizeMode = ImageManipConfig::ResizeMode;

    // Declarations.
    auto config = declareMessage<ImageManipConfig, vnt::Buffer>(m, "ImageManipConfig", vnt::DatatypeEnum::ImageManipConfig,
                                                                "ImageManipConfig message. Specifies image manipulation options like:\n\n- Crop\n\n- Resize\n\n- Warp\n\n- ...");
    // The enumeration is declared before the chain goes on, so other units can name the type in
    // their signatures. Its members come after the chain, so those units must not look up STRETCH
    // or NONE on it while they register.
    auto resizeMode = declareEnum<ResizeMode>(config, "ResizeMode");

    // config and resizeMode are local handles that stay alive across this call, and the
    // definitions below continue on the same Python classes. Moving a method above this line would
    // fix its signature text before later units have registered the types it mentions.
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
             parameterDoc("Crops the image to the specified (rotated) rectangle",
                          {{"rect", "RotatedRect to crop"},
                           {"normalizedCoords",
                            "If true, the coordinates are normalized to range [0, 1] where 1 maps to the\n"
                            "width/height of the image"}}))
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
             parameterDoc("Applies an affine transformation to the image",
                          {{"matrix", "an array containing a 2x2 matrix representing the affine transformation"}}))
        .def("addTransformPerspective", &ImageManipConfig::addTransformPerspective, py::arg("mat"),
             parameterDoc("Applies a perspective transformation to the image",
                          {{"matrix", "an array containing a 3x3 matrix representing the perspective transformation"}}))
        .def("addTransformFourPoints", &ImageManipConfig::addTransformFourPoints, py::arg("src"), py::arg("dst"),
             py::arg("normalizedCoords") = false,
             parameterDoc("Applies a perspective transformation to the image",
                          {{"src", "Source points"},
                           {"dst", "Destination points"},
                           {"normalizedCoords",
                            "If true, the coordinates are normalized to range [0, 1] where 1 maps to the\n"
                            "width/height of the image"}}))
        .def("setColormap", &ImageManipConfig::setColormap, py::arg("colormap"),
             parameterDoc("Sets the colormap to be applied to a grayscale image",
                          {{"colormap", "Colormap type to be applied"}}))
        .def("setBackgroundColor", py::overload_cast<std::uint32_t, std::uint32_t, std::uint32_t>(&ImageManipConfig::setBackgroundColor),
             py::arg("r"), py::arg("g"), py::arg("b"), BACKGROUND_DOC)
        .def("setBackgroundColor", py::overload_cast<std::uint32_t>(&ImageManipConfig::setBackgroundColor), py::arg("val"),
             BACKGROUND_DOC)
        .def("setOutputSize", &ImageManipConfig::setOutputSize, py::arg("w"), py::arg("h"), enumDefault("mode", ResizeMode::STRETCH),
             parameterDoc("Sets the output size of the image",
                          {{"w", "Width of the output image"},
                           {"h", "Height of the output image"},
                           {"mode",
                            "Resize mode. NONE - no resize, STRETCH - stretch to fit, LETTERBOX - keep aspect\n"
                            "ratio and pad with background color, CENTER_CROP - keep aspect ratio and crop"}}))
        .def("setOutputCenter", &ImageManipConfig::setOutputCenter, py::arg("c") = true,
             parameterDoc("Centers the content in the output image", {{"c", "Whether to center the content"}}))
        .def("setReusePreviousImage", &ImageManipConfig::setReusePreviousImage, py::arg("reuse"),
             parameterDoc("Instruct ImageManip to not remove current image from its queue and use the same for next message.",
                          {{"reuse", "True to enable reuse, false otherwise"}}))
        .def("setSkipCurrentImage", &ImageManipConfig::setSkipCurrentImage, py::arg("skip"),
             parameterDoc("Instructs ImageManip to skip current image and wait for next in queue.",
                          {{"skip", "True to skip current image, false otherwise"}}))
        .def("setFrameType", &ImageManipConfig::setFrameType, py::arg("type"),
             parameterDoc("Sets the frame type of the output image",
                          {{"frameType", "Frame type of the output image"}}))
        .def("setUndistort", &ImageManipConfig::setUndistort, py::arg("undistort"),
             parameterDoc("Sets the undistort flag", {{"undistort", "Whether to undistort the image"}}))
        .def("getUndistort", &ImageManipConfig::getUndistort, "Gets the undistort flag\n\nReturns:\n    True if undistort is enabled");
}

}  // namespace vantrel
