// ImgFrame with its nested types, ImgTransformation, and the depth
// colourisation of the utility submodule.
//
// Pixels cross to NumPy through the module's converter: getCvFrame lets the
// core write its converted image straight into a NumPy array (the allocator
// is globalNumpyAllocator), getFrame copies the core's zero-copy view once,
// and setFrame / setCvFrame hand the core a view of the caller's array. Every
// call holds the interpreter lock except the copy inside getFrame.
#include <pybind11/chrono.h>
#include <pybind11/stl.h>

#include "core/DocText.hpp"
#include "external/pybind11_opencv_numpy/ndarray_converter.h"
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/image/DepthColorization.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/messages/image/ImgTransformation.hpp"

namespace vantrel {

namespace py = pybind11;

namespace imgframe_unit {

using vnt::ImgFrame;
using vnt::ImgTransformation;

constexpr const char* OPENCV_NOTE = "@note This API only available if OpenCV support is enabled\n\n";

const std::string GET_FRAME_DOC = std::string(OPENCV_NOTE)
                                  + parameterDoc(
                                      "Retrieves data as a NumPy array shaped by the frame's width, height, stride and type: a copy of\n"
                                      "the frame's pixels (colour types as height x width x channels, planar types as\n"
                                      "planes x height x width, NV12, NV21 and YUV420p as one (height * 3 / 2) x width array).",
                                      {{"copy", "Always true here: the array owns its pixels"}},
                                      "Returns:\n"
                                      "    NumPy array with the pixels, or None for a frame of zero width or height");
const std::string SET_FRAME_DOC = std::string(OPENCV_NOTE)
                                  + parameterDoc(
                                      "Copies array data to internal buffer (rows in order, without padding); width, height, stride\n"
                                      "and type stay as they are.",
                                      {{"frame", "Input image"}});
const std::string GET_CV_FRAME_DOC =
    std::string(OPENCV_NOTE)
    +
    "Retrieves the frame converted for common OpenCV use: colour and YUV types as BGR (height x width x 3,\n"
    "uint8), GRAY8, RAW8 and YUV400p as grey (uint8), RAW10..RAW16 as grey (uint16, values as stored),\n"
    "the half-float types as float32 BGR or grey.\n\n"
    "Returns:\n    NumPy array with the converted image, or None for a frame of zero width or height";
const std::string SET_CV_FRAME_DOC =
    std::string(OPENCV_NOTE)
    + parameterDoc(
        "Converts an image (BGR, grey or BGRA uint8; uint16 grey for the RAW types; any numeric type for the\n"
        "half-float types) into the given frame type and stores it; width, height, stride and type are set\n"
        "to the packed layout of the result.",
        {{"frame", "Input image"},
         {"type", "Frame type to store"}});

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

// The four pixel-format table functions carry no docstring.
template <class PyClass>
void bindTypeTables(PyClass& cls) {
    cls.def_static(
           "typeToBpp", [](ImgFrame::Type type) { return vnt::frameTypeToBpp(type); }, py::arg("type"), "")
        .def_static(
            "isInterleaved", [](ImgFrame::Type type) { return vnt::frameTypeIsInterleaved(type); }, py::arg("type"), "")
        .def_static(
            "toPlanar", [](ImgFrame::Type type) { return vnt::frameTypeToPlanar(type); }, py::arg("type"), "")
        .def_static(
            "toInterleaved", [](ImgFrame::Type type) { return vnt::frameTypeToInterleaved(type); }, py::arg("type"), "");
}

void defineImgTransformation(py::class_<ImgTransformation>& cls) {
    using vnt::matrix::Matrix3f;
    using IT = ImgTransformation;
    cls.def(py::init<>(), "")
        .def(py::init<std::size_t, std::size_t>(), py::arg("width"), py::arg("height"), "")
        .def(py::init<std::size_t, std::size_t, std::size_t, std::size_t>(), py::arg("srcWidth"), py::arg("srcHeight"),
             py::arg("width"), py::arg("height"), "")
        .def(py::init<std::size_t, std::size_t, const Matrix3f&>(), py::arg("width"), py::arg("height"),
             py::arg("sourceIntrinsicMatrix"), "")
        .def(py::init<std::size_t, std::size_t, const Matrix3f&, vnt::CameraModel, const std::vector<float>&>(), py::arg("width"),
             py::arg("height"), py::arg("sourceIntrinsicMatrix"), py::arg("distortionModel"), py::arg("distortionCoefficients"), "")
        .def(py::init<std::size_t, std::size_t, const Matrix3f&, vnt::CameraModel, const std::vector<float>&, const vnt::Extrinsics&>(),
             py::arg("width"), py::arg("height"), py::arg("sourceIntrinsicMatrix"), py::arg("distortionModel"),
             py::arg("distortionCoefficients"), py::arg("extrinsics"), "");

    // Reading.
    cls.def("getSize", &IT::getSize, "Retrieves the size of the image: width, height")
        .def("getSourceSize", &IT::getSourceSize, "Retrieves the size of the source image: width, height")
        .def(
            "getTransformationMatrix", [](const IT& self) { return self.getTransformationMatrix(); }, "")
        .def(
            "getTransformationMatrixInv", [](const IT& self) { return self.getTransformationMatrixInv(); }, "")
        .def("getMatrix", &IT::getMatrix, "")
        .def("getMatrixInv", &IT::getMatrixInv, "")
        .def("getSourceIntrinsicMatrix", &IT::getSourceIntrinsicMatrix, "")
        .def("getSourceIntrinsicMatrixInv", &IT::getSourceIntrinsicMatrixInv, "")
        .def("getIntrinsicMatrix", &IT::getIntrinsicMatrix,
             "Retrieves the intrinsic matrix of the image: the transformation matrix times the source intrinsic matrix")
        .def("getIntrinsicMatrixInv", &IT::getIntrinsicMatrixInv, "Retrieves the inverse of the intrinsic matrix of the image")
        .def("getDistortionModel", &IT::getDistortionModel, "Retrieves the camera model of the source (see CameraModel)")
        .def("getDistortionCoefficients", &IT::getDistortionCoefficients, "Retrieves the distortion coefficients of the source camera")
        .def("getExtrinsics", &IT::getExtrinsics, "Retrieves the extrinsics of the source camera (a copy)")
        .def("getSrcCrops", &IT::getSrcCrops, "")
        .def("getSrcMaskPt", &IT::getSrcMaskPt, py::arg("x"), py::arg("y"),
             "Returns true if the source pixel (x, y) is visible in this image: inside every recorded crop and\n"
             "mapped inside the image")
        .def("getDstMaskPt", &IT::getDstMaskPt, py::arg("x"), py::arg("y"),
             "Returns true if the pixel (x, y) of this image shows source content: it comes from inside the source\n"
             "image and every recorded crop")
        .def("getDFov", &IT::getDFov, py::arg("source") = false, "")
        .def("getHFov", &IT::getHFov, py::arg("source") = false, "")
        .def("getVFov", &IT::getVFov, py::arg("source") = false, "")
        .def("isValid", &IT::isValid,
             "Returns true if the transformation can be used: sizes set, matrices finite and their inverses\n"
             "consistent, camera model usable")
        .def("isEqualTransformation", &IT::isEqualTransformation, py::arg("other"),
             "Returns true if both transformations hold the same content")
        .def("isAlignedTo", &IT::isAlignedTo, py::arg("to"),
             "Returns true if both images are pixel-aligned: same size, intrinsics and camera model, and no\n"
             "rotation or translation between the cameras")
        .def("__repr__", &IT::str);

    // Building up: each returns the object itself.
    cls.def("setIntrinsicMatrix", &IT::setIntrinsicMatrix, py::arg("intrinsicMatrix"), "")
        .def("setDistortionModel", &IT::setDistortionModel, py::arg("model"), "Sets the camera model of the source")
        .def("setDistortionCoefficients", &IT::setDistortionCoefficients, py::arg("coefficients"), "")
        .def("setExtrinsics", &IT::setExtrinsics, py::arg("extrinsics"), "")
        .def("rebaseExtrinsics", &IT::rebaseExtrinsics, py::arg("localOriginToTarget"),
             parameterDoc("Re-expresses the extrinsics in another target coordinate system, given the transformation from the\n"
                          "current target (the local origin) to the new one.",
                          {{"localOriginToTarget", "Extrinsics from the current target to the new target"}}))
        .def("setSize", &IT::setSize, py::arg("width"), py::arg("height"), "")
        .def("setSourceSize", &IT::setSourceSize, py::arg("width"), py::arg("height"), "")
        .def("addTransformation", &IT::addTransformation, py::arg("matrix"),
             parameterDoc("Add a new transformation, applied after the current one.",
                          {{"matrix", "Transformation matrix (3x3), source pixels to image pixels"}}))
        .def("addCrop", &IT::addCrop, py::arg("x"), py::arg("y"), py::arg("width"), py::arg("height"),
             parameterDoc("Add a crop transformation.",
                          {{"x", "X coordinate of the top-left corner of the crop"},
                           {"y", "Y coordinate of the top-left corner of the crop"},
                           {"width", "Width of the crop"},
                           {"height", "Height of the crop"}}))
        .def("addPadding", &IT::addPadding, py::arg("x"), py::arg("y"), py::arg("width"), py::arg("height"),
             parameterDoc("Add a padding transformation.",
                          {{"x", "Padding on the top"},
                           {"y", "Padding on the bottom"},
                           {"width", "Padding on the left"},
                           {"height", "Padding on the right"}}))
        .def("addFlipVertical", &IT::addFlipVertical, "Add a vertical flip transformation.")
        .def("addFlipHorizontal", &IT::addFlipHorizontal, "Add a horizontal flip transformation.")
        .def("addRotation", &IT::addRotation, py::arg("angle"), py::arg("rotationPoint"),
             parameterDoc("Add a rotation transformation.",
                          {{"angle", "Angle in degrees, clockwise on screen"},
                           {"rotationPoint", "Point around which to rotate (pixels, or normalized to the image size)"}}))
        .def("addScale", &IT::addScale, py::arg("scaleX"), py::arg("scaleY"),
             parameterDoc("Add a scale transformation.",
                          {{"scaleX", "Scale factor in the horizontal direction"},
                           {"scaleY", "Scale factor in the vertical direction"}}))
        .def("addSrcCrops", &IT::addSrcCrops, py::arg("crops"), "");

    // Mapping.
    cls.def("transformPoint", &IT::transformPoint, py::arg("point"),
            parameterDoc("Transform a point from the source frame to the current frame.",
                         {{"point", "Point to transform"}},
                         "Returns:\n"
                         "    Transformed point"))
        .def("transformRect", &IT::transformRect, py::arg("rect"),
             parameterDoc("Transform a rotated rect from the source frame to the current frame.",
                          {{"rect", "Rectangle to transform"}},
                          "Returns:\n"
                          "    Transformed rectangle"))
        .def("invTransformPoint", &IT::invTransformPoint, py::arg("point"),
             parameterDoc("Transform a point from the current frame to the source frame.",
                          {{"point", "Point to transform"}},
                          "Returns:\n"
                          "    Transformed point"))
        .def("invTransformRect", &IT::invTransformRect, py::arg("rect"),
             parameterDoc("Transform a rotated rect from the current frame to the source frame.",
                          {{"rect", "Rectangle to transform"}},
                          "Returns:\n"
                          "    Transformed rectangle"))
        .def("remapPointTo", &IT::remapPointTo, py::arg("to"), py::arg("point"),
             parameterDoc("Remap a point from this transformation to another. If the intrinsics are different (e.g. different\n"
                          "camera), the function will also use the intrinsics to remap the point.",
                          {{"to", "Transformation to remap to"},
                           {"point", "Point to remap"}}))
        .def("remapPointFrom", &IT::remapPointFrom, py::arg("from"), py::arg("point"),
             parameterDoc("Remap a point to this transformation from another. If the intrinsics are different (e.g. different\n"
                          "camera), the function will also use the intrinsics to remap the point.",
                          {{"from", "Transformation to remap from"},
                           {"point", "Point to remap"}}))
        .def("remapRectTo", &IT::remapRectTo, py::arg("to"), py::arg("rect"),
             parameterDoc("Remap a rotated rect from this transformation to another.",
                          {{"to", "Transformation to remap to"},
                           {"rect", "RotatedRect to remap"}}))
        .def("remapRectFrom", &IT::remapRectFrom, py::arg("from"), py::arg("rect"),
             parameterDoc("Remap a rotated rect to this transformation from another.",
                          {{"from", "Transformation to remap from"},
                           {"rect", "RotatedRect to remap"}}))
        .def("project3DPoint", &IT::project3DPoint, py::arg("point"),
             parameterDoc("Project a 3D point (in this image's camera coordinates) onto this image.",
                          {{"point", "3D point"}},
                          "Returns:\n"
                          "    The image point, in pixels"))
        .def("project3DPointTo", &IT::project3DPointTo, py::arg("to"), py::arg("point"),
             parameterDoc("Project a 3D point of this image's camera (millimetres) onto another image.",
                          {{"to", "Transformation of the target image"},
                           {"point", "3D point"}}))
        .def("project3DPointFrom", &IT::project3DPointFrom, py::arg("from"), py::arg("point"),
             parameterDoc("Project a 3D point of another image's camera (millimetres) onto this image.",
                          {{"from", "Transformation of the image the point belongs to"},
                           {"point", "3D point"}}))
        .def(
            "projectPointTo",
            [](const IT& self, const IT& to, const vnt::Point2f& point, float depth) {
                // The core may use its argument as scratch; the caller's point never changes.
                vnt::Point2f scratch = point;
                return self.projectPointTo(to, scratch, depth);
            },
            py::arg("to"), py::arg("point"), py::arg("depth"),
            parameterDoc("Project a point of this image, seen at a depth, into another image.",
                         {{"to", "Transformation of the target image"},
                          {"point", "Point of this image"},
                          {"depth", "Depth of the point in millimetres"}}))
        .def("projectRectTo", &IT::projectRectTo, py::arg("to"), py::arg("rect"), py::arg("depth"),
             parameterDoc("Project a rotated rect of this image, seen at a depth, into another image.",
                          {{"to", "Transformation of the target image"},
                           {"rect", "Rectangle of this image"},
                           {"depth", "Depth of the rectangle in millimetres"}}))
        .def("remap3DPointTo", &IT::remap3DPointTo, py::arg("to"), py::arg("point"),
             parameterDoc("Remap a 3D point (millimetres) from this image's camera coordinates to another image's.",
                          {{"to", "Transformation of the target image"},
                           {"point", "3D point"}}))
        .def("remap3DPointFrom", &IT::remap3DPointFrom, py::arg("from"), py::arg("point"),
             parameterDoc("Remap a 3D point (millimetres) from another image's camera coordinates to this image's.",
                          {{"from", "Transformation of the image the point belongs to"},
                           {"point", "3D point"}}))
        .def("getTranslationVectorTo", &IT::getTranslationVectorTo, py::arg("to"), py::arg("useSpecTranslation") = false,
             enumDefault("sourceUnit", vnt::LengthUnit::CENTIMETER),
             parameterDoc("Get the translation from this image's camera to another image's camera.",
                          {{"to", "Transformation of the target image"},
                           {"useSpecTranslation", "Use the design translation instead of the calibrated one"},
                           {"sourceUnit", "Unit of the result"}}))
        .def("getRotationMatrixTo", &IT::getRotationMatrixTo, py::arg("to"),
             parameterDoc("Get the rotation from this image's camera to another image's camera.",
                          {{"to", "Transformation of the target image"}}))
        .def("getExtrinsicsTransformationMatrixTo", &IT::getExtrinsicsTransformationMatrixTo, py::arg("to"),
             py::arg("useSpecTranslation") = false, enumDefault("sourceUnit", vnt::LengthUnit::CENTIMETER),
             parameterDoc("Get the 4x4 transformation of 3D points from this image's camera to another image's camera.",
                          {{"to", "Transformation of the target image"},
                           {"useSpecTranslation", "Use the design translation instead of the calibrated one"},
                           {"sourceUnit", "Unit of the translation in the result"}}));
}

}  // namespace imgframe_unit

void ImgFrameBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace imgframe_unit;
    // Declarations.
    auto imgFrame = declareMessage<ImgFrame, vnt::Buffer, vnt::ProtoSerializable>(m, "ImgFrame", vnt::DatatypeEnum::ImgFrame, "");
    auto type = declareEnum<ImgFrame::Type>(imgFrame, "Type");
    auto fsync = declareEnum<ImgFrame::Fsync>(imgFrame, "Fsync");
    py::class_<ImgFrame::CameraSettings> cameraSettings(imgFrame, "CameraSettings", "");
    py::class_<ImgFrame::Specs> specs(imgFrame, "Specs", "");
    py::class_<ImgTransformation> imgTransformation(
        m, "ImgTransformation",
        "ImgTransformation struct. Holds information of how a ImgFrame or related message\n"
        "was transformed from their source. Useful for remapping from one ImgFrame to\n"
        "another.");

    passChainOn(m, callstack);

    // Definitions.
    defineEnumMembersFrom(type, vnt::kFrameTypesInPublishedOrder, [](vnt::FrameType member) { return std::pair{vnt::frameTypeName(member), member}; });
    defineEnumMembers(fsync, {{"NONE", ImgFrame::Fsync::NONE},
                              {"INPUT", ImgFrame::Fsync::INPUT},
                              {"OUTPUT", ImgFrame::Fsync::OUTPUT},
                              {"PTP", ImgFrame::Fsync::PTP}});

    using CS = ImgFrame::CameraSettings;
    cameraSettings.def(py::init<>());
    defineFields(cameraSettings, Field{"exposureTimeUs", &CS::exposureTimeUs}, Field{"sensitivityIso", &CS::sensitivityIso},
                 Field{"lensPosition", &CS::lensPosition}, Field{"wbColorTemp", &CS::wbColorTemp},
                 Field{"lensPositionRaw", &CS::lensPositionRaw}, Field{"fsync", &CS::fsync},
                 Field{"sensorMode", &CS::sensorMode}, Field{"fps", &CS::fps},
                 Field{"sensorTemperatureC", &CS::sensorTemperatureC});

    using S = ImgFrame::Specs;
    specs.def(py::init<>());
    defineFields(specs, Field{"type", &S::type}, Field{"width", &S::width}, Field{"height", &S::height},
                 Field{"stride", &S::stride}, Field{"bytesPP", &S::bytesPP}, Field{"p1Offset", &S::p1Offset},
                 Field{"p2Offset", &S::p2Offset}, Field{"p3Offset", &S::p3Offset});

    defineImgTransformation(imgTransformation);

    imgFrame.def(py::init<>()).def(py::init<std::size_t>());
    defineFields(imgFrame, Field{"cam", &ImgFrame::cam}, Field{"fb", &ImgFrame::fb}, Field{"sourceFb", &ImgFrame::sourceFb},
                 Field{"category", &ImgFrame::category}, Field{"instanceNum", &ImgFrame::instanceNum},
                 Field{"event", &ImgFrame::event}, Field{"transformation", &ImgFrame::transformation});

    // Setters return the frame itself: pybind11 finds the Python object
    // already registered for it, so calls chain on the same object. (Tying the
    // result's lifetime to the frame would make the frame keep itself alive.)
    const char* const SET_SOURCE_SIZE_DOC =
        parameterDoc("Set the source size of the frame: the size of the image it was derived from.",
                     {{"width", "Source width in pixels"},
                      {"height", "Source height in pixels"}});
    imgFrame
        .def("setSourceSize", py::overload_cast<std::uint32_t, std::uint32_t>(&ImgFrame::setSourceSize), py::arg("width"),
             py::arg("height"), SET_SOURCE_SIZE_DOC)
        .def("setSourceSize", py::overload_cast<std::pair<std::uint32_t, std::uint32_t>>(&ImgFrame::setSourceSize), py::arg("size"),
             SET_SOURCE_SIZE_DOC)
        .def("setMetadata", &ImgFrame::setMetadata, py::arg("sourceFrame"),
             parameterDoc("Copies the metadata of another frame (everything but its data).",
                          {{"sourceFrame", "Frame to copy the metadata from"}}))
        .def("copyDataFrom", &ImgFrame::copyDataFrom, py::arg("sourceFrame"),
             parameterDoc("Copies the pixel data of another frame.",
                          {{"sourceFrame", "Frame to copy the data from"}}))
        .def("clone", &ImgFrame::clone, "Returns a deep copy of the frame: its metadata and a copy of its data")
        .def("remapPointFromSource", &ImgFrame::remapPointFromSource, py::arg("point"),
             parameterDoc("Remap a point from the source frame to this frame.",
                          {{"point", "Point to remap"}},
                          "Returns:\n"
                          "    The remapped point"))
        .def("remapPointToSource", &ImgFrame::remapPointToSource, py::arg("point"),
             parameterDoc("Remap a point from this frame to the source frame.",
                          {{"point", "Point to remap"}},
                          "Returns:\n"
                          "    The remapped point"))
        .def("remapRectFromSource", &ImgFrame::remapRectFromSource, py::arg("rect"),
             parameterDoc("Remap a rectangle from the source frame to this frame.",
                          {{"rect", "Rectangle to remap"}},
                          "Returns:\n"
                          "    The bounding rectangle of the remapped corners"))
        .def("remapRectToSource", &ImgFrame::remapRectToSource, py::arg("rect"),
             parameterDoc("Remap a rectangle from this frame to the source frame.",
                          {{"rect", "Rectangle to remap"}},
                          "Returns:\n"
                          "    The bounding rectangle of the remapped corners"))
        .def_static("remapPointBetweenFrames", &ImgFrame::remapPointBetweenFrames, py::arg("originPoint"), py::arg("originFrame"),
                    py::arg("destFrame"),
                    parameterDoc("Remap a point from one frame to another.",
                                 {{"originPoint", "Point to remap"},
                                  {"originFrame", "Frame the point belongs to"},
                                  {"destFrame", "Frame to remap the point to"}}))
        .def_static("remapRectBetweenFrames", &ImgFrame::remapRectBetweenFrames, py::arg("originRect"), py::arg("originFrame"),
                    py::arg("destFrame"),
                    parameterDoc("Remap a rectangle from one frame to another.",
                                 {{"originRect", "Rectangle to remap"},
                                  {"originFrame", "Frame the rectangle belongs to"},
                                  {"destFrame", "Frame to remap the rectangle to"}}));
    bindTypeTables(imgFrame);

    const char* const TIMESTAMP_OFFSET_DOC =
        parameterDoc("Retrieves the timestamp at the given point of the exposure (the stored timestamps mark its end).",
                     {{"offset", "START, MIDDLE or END of the exposure"}});
    imgFrame.def("__repr__", &ImgFrame::str)
        .def("getTimestamp", py::overload_cast<>(&vnt::Buffer::getTimestamp, py::const_),
             "Retrieves timestamp related to vnt::Clock::now()")
        .def("getTimestampDevice", py::overload_cast<>(&vnt::Buffer::getTimestampDevice, py::const_),
             "Retrieves timestamp directly captured from device's monotonic clock,\n"
             "not synchronized to host time. Used mostly for debugging")
        .def("getTimestampSystem", py::overload_cast<>(&vnt::Buffer::getTimestampSystem, py::const_),
             "Retrieves timestamp directly captured from device's system clock,\n"
             "which can be synchronized using PTP. None when not set.")
        .def("getTimestamp", py::overload_cast<vnt::CameraExposureOffset>(&ImgFrame::getTimestamp, py::const_), py::arg("offset"),
             TIMESTAMP_OFFSET_DOC)
        .def("getTimestampDevice", py::overload_cast<vnt::CameraExposureOffset>(&ImgFrame::getTimestampDevice, py::const_),
             py::arg("offset"), TIMESTAMP_OFFSET_DOC)
        .def("getTimestampSystem", py::overload_cast<vnt::CameraExposureOffset>(&ImgFrame::getTimestampSystem, py::const_),
             py::arg("offset"), TIMESTAMP_OFFSET_DOC)
        .def("getInstanceNum", &ImgFrame::getInstanceNum, "Retrieves instance number")
        .def("getCategory", &ImgFrame::getCategory, "Retrieves image category")
        .def("getWidth", &ImgFrame::getWidth, "Retrieves image width in pixels")
        .def("getStride", &ImgFrame::getStride, "Retrieves image line stride in bytes")
        .def("getHeight", &ImgFrame::getHeight, "Retrieves image height in pixels")
        .def("getPlaneStride", &ImgFrame::getPlaneStride, py::arg("planeIndex") = 0,
             parameterDoc("Retrieves image plane stride (offset to next plane) in bytes",
                          {{"planeIndex", "0 for the first plane, 1 for the second"}}))
        .def("getPlaneHeight", &ImgFrame::getPlaneHeight, "Retrieves image plane height in lines")
        .def("getType", &ImgFrame::getType, "Retrieves image type")
        .def("getBytesPerPixel", &ImgFrame::getBytesPerPixel, "Retrieves image bytes per pixel")
        .def("getExposureTime", &ImgFrame::getExposureTime, "Retrieves exposure time")
        .def("getSensitivity", &ImgFrame::getSensitivity, "Retrieves sensitivity, as an ISO value")
        .def("getColorTemperature", &ImgFrame::getColorTemperature,
             "Retrieves white-balance color temperature of the light source, in kelvins")
        .def("getLensPosition", &ImgFrame::getLensPosition, "Retrieves lens position, range 0..255. Returns -1 if not available")
        .def("getLensPositionRaw", &ImgFrame::getLensPositionRaw,
             "Retrieves lens position, range 0.0f..1.0f. Returns -1 if not available")
        .def("getFsync", &ImgFrame::getFsync, "Retrieves effective frame sync mode for this frame.")
        .def("getSensorMode", &ImgFrame::getSensorMode, "Retrieves selected sensor mode index for this frame.")
        .def("getFps", &ImgFrame::getFps, "Retrieves sensor FPS for this frame.")
        .def("getSensorTemperature", &ImgFrame::getSensorTemperature,
             "Retrieves sensor temperature in degrees Celsius. Returns None if\nnot available.")
        .def("getSourceHFov", &ImgFrame::getSourceHFov,
             "Retrieves the horizontal field of view of the source image in degrees, from the transformation")
        .def("getSourceVFov", &ImgFrame::getSourceVFov,
             "Retrieves the vertical field of view of the source image in degrees, from the transformation")
        .def("getSourceDFov", &ImgFrame::getSourceDFov,
             "Retrieves the diagonal field of view of the source image in degrees, from the transformation")
        .def("getSourceWidth", &ImgFrame::getSourceWidth, "Retrieves source image width in pixels")
        .def("getSourceHeight", &ImgFrame::getSourceHeight, "Retrieves source image height in pixels")
        // A copy: changing it leaves the frame alone (the transformation property is the view).
        .def(
            "getTransformation", [](const ImgFrame& self) { return self.getTransformation(); }, "Retrieves image transformation data")
        .def("validateTransformations", &ImgFrame::validateTransformations,
             "Checks that the frame's transformation describes it: valid, with the frame's size and source size");

    imgFrame
        .def(
            "getFrame",
            [](const ImgFrame& self) -> py::object {
                // The copy into NumPy runs without the frame's lock, so another thread may
                // meanwhile replace this frame's data: hold the memory the view points into.
                // Writers install new memory while it is shared, so the bytes cannot change either.
                const auto [geometry, memory] = self.pixelSnapshot();
                const cv::Mat view = vnt::getFrameView(geometry, memory->getData());
                PyObject* array = NDArrayConverter::toNDArray(view);
                if(array == nullptr) throw py::error_already_set();
                return py::reinterpret_steal<py::object>(array);
            },
            GET_FRAME_DOC.c_str())
        .def(
            "setFrame", [](ImgFrame& self, const cv::Mat& array) -> ImgFrame& { return self.setFrame(array); }, py::arg("array"),
            SET_FRAME_DOC.c_str())
        .def(
            "getCvFrame", [](const ImgFrame& self) { return self.getCvFrame(&globalNumpyAllocator); }, GET_CV_FRAME_DOC.c_str())
        .def(
            "setCvFrame", [](ImgFrame& self, const cv::Mat& array, ImgFrame::Type type) -> ImgFrame& { return self.setCvFrame(array, type); },
            py::arg("array"), py::arg("type"), SET_CV_FRAME_DOC.c_str());

    imgFrame
        .def("setInstanceNum", &ImgFrame::setInstanceNum, py::arg("instance"),
             parameterDoc("Instance number relates to the origin of the frame (which camera)",
                          {{"instance", "Instance number"}}))
        .def("setCategory", &ImgFrame::setCategory, py::arg("category"),
             parameterDoc("Specifies image category", {{"category", "Image category"}}))
        .def("setWidth", &ImgFrame::setWidth, py::arg("width"), parameterDoc("Specifies frame width", {{"width", "frame width"}}))
        .def("setStride", &ImgFrame::setStride, py::arg("stride"),
             parameterDoc("Specifies frame stride",
                          {{"stride", "frame stride in bytes (0: rows packed without padding)"}}))
        .def("setHeight", &ImgFrame::setHeight, py::arg("height"), parameterDoc("Specifies frame height", {{"height", "frame height"}}))
        .def("setSize", py::overload_cast<std::uint32_t, std::uint32_t>(&ImgFrame::setSize), py::arg("width"), py::arg("height"),
             parameterDoc("Specifies frame size", {{"width", "frame width"}, {"height", "frame height"}}))
        .def("setSize", py::overload_cast<std::pair<std::uint32_t, std::uint32_t>>(&ImgFrame::setSize), py::arg("sizer"),
             parameterDoc("Specifies frame size", {{"sizer", "frame size (width, height)"}}))
        .def("setType", &ImgFrame::setType, py::arg("type"), parameterDoc("Specifies frame type", {{"type", "Type of image"}}))
        .def("setTransformation", &ImgFrame::setTransformation, py::arg("transformation"),
             parameterDoc("Specifies the image transformation (a copy is stored)",
                          {{"transformation", "Image transformation"}}));

    // The utility submodule comes last, after every member it names.
    py::module_ utility = m.def_submodule("utility", "Utility functions");
    utility.def(
        "colorizeDepthFrame",
        [](const ImgFrame& frame, float minDepth, float maxDepth, int colormap, bool useLog) {
            return vnt::utility::colorizeDepthFrame(frame, minDepth, maxDepth, static_cast<cv::ColormapTypes>(colormap), useLog);
        },
        py::arg("frame"), py::arg("minDepth") = 300.0f, py::arg("maxDepth") = 12000.0f, py::arg("colormap") = 2, py::arg("useLog") = true,
        (std::string("Colorize a single-channel depth frame into a BGR888i ImgFrame.\n\n"
                     "The frame holds depth as RAW16, GRAYF16, GRAY8 (or RAW8, YUV400p, RAW10..RAW14); the result carries\n"
                     "its metadata.\n\n")
         + COLORIZE_DOC_TAIL)
            .c_str());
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
