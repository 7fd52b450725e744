// Members of ImgFrame itself.
//
// Pixels cross to NumPy through the module's converter: getCvFrame lets the
// core write its converted image straight into a NumPy array (the allocator
// is globalNumpyAllocator), getFrame copies the core's zero-copy view once,
// and setFrame / setCvFrame hand the core a view of the caller's array. Every
// call holds the interpreter lock except the copy inside getFrame.
#include <pybind11/chrono.h>
#include <pybind11/stl.h>

#include "core/DocText.hpp"
#include "core/TypedObject.hpp"
#include "external/pybind11_opencv_numpy/ndarray_converter.h"

#include "messages/image/imgframeunit/ImgFrameUnitTypes.hpp"
#include "vantrel/messages/image/FrameConversion.hpp"

namespace vantrel {

namespace imgframe_unit {

// Completes the Python class for ImgFrame, whose class object arrives in ImgFrameUnitTypes. The
// longer docstrings are built as the extension loads; defineImgFrame then registers constructors,
// fields, remapping, format tables, readers, pixel access and setters on that one object. Where a
// name is registered twice, such as getTimestamp or setSize, pybind11 makes an overload set and
// picks by the arguments given. Most members bind a C++ method directly, while lambdas stand where
// a result has to be copied, converted or returned by reference.
constexpr const char* OPENCV_NOTE = "@note This API only available if OpenCV support is enabled\n\n";

// Held as a std::string because the note and the body are joined at run time; pybind11 copies the
// text when the method is defined. As an example of the shapes described, a 1920 x 1080 NV12 frame
// gives an array of 1620 rows by 1920 columns: 1080 rows of luma followed by 540 rows of
// interleaved chroma.
const std::string GET_FRAME_DOC = std::string(OPENCV_NOTE)
                                  + parameterDoc(
                                      "Retrieves data as a NumPy array shaped by the frame's width, height, stride and type: a copy of\n"
                                      "the frame's pixels (colour types as height x width x channels, planar types as\n"
                                      "planes x height x width, NV12, NV21 and YUV420p as one (height * 3 / 2) x width array).",
                                      {{"copy", "Always true here: the array owns its pixels"}},
                                      "Returns:\n"
                                      "    NumPy array with the pixels, or None for a frame of zero width or height");
// The layout is not taken from the array here, in contrast to setCvFrame. A caller that starts
// from an empty frame therefore has to give it width, height, stride and type through the setters
// as well.
const std::string SET_FRAME_DOC = std::string(OPENCV_NOTE)
                                  + parameterDoc(
                                      "Copies array data to internal buffer (rows in order, without padding); width, height, stride\n"
                                      "and type stay as they are.",
                                      {{"frame", "Input image"}});
// The method takes no arguments, so its text is joined directly instead of going through
// parameterDoc. The adjacent literals are merged by the compiler before the single + is applied.
const std::string GET_CV_FRAME_DOC =
    std::string(OPENCV_NOTE)
    +
    "Retrieves the frame converted for common OpenCV use: colour and YUV types as BGR (height x width x 3,\n"
    "uint8), GRAY8, RAW8 and YUV400p as grey (uint8), RAW10..RAW16 as grey (uint16, values as stored),\n"
    "the half-float types as float32 BGR or grey.\n\n"
    "Returns:\n    NumPy array with the converted image, or None for a frame of zero width or height";
// Packed means that a row holds its pixels and nothing else: a 640 x 480 image stored with three
// interleaved bytes per pixel gets a stride of 1920. A stride set on the frame earlier does not
// survive the call.
const std::string SET_CV_FRAME_DOC =
    std::string(OPENCV_NOTE)
    + parameterDoc(
        "Converts an image (BGR, grey or BGRA uint8; uint16 grey for the RAW types; any numeric type for the\n"
        "half-float types) into the given frame type and stores it; width, height, stride and type are set\n"
        "to the packed layout of the result.",
        {{"frame", "Input image"},
         {"type", "Frame type to store"}});

// The four pixel-format table functions carry no docstring.
template <class PyClass>
void bindTypeTables(PyClass& cls) {
    // These are static, so Python asks about a format without having a frame, as in
    // ImgFrame.typeToBpp(type). Each lambda fixes the signature to one ImgFrame::Type and passes
    // it to a free function of the core. Taking the class as a template parameter spares this
    // helper from spelling out its bases and holder.
    cls.def_static(
           "typeToBpp", [](ImgFrame::Type type) { return vnt::frameTypeToBpp(type); }, py::arg("type"), "")
        .def_static(
            "isInterleaved", [](ImgFrame::Type type) { return vnt::frameTypeIsInterleaved(type); }, py::arg("type"), "")
        .def_static(
            "toPlanar", [](ImgFrame::Type type) { return vnt::frameTypeToPlanar(type); }, py::arg("type"), "")
        .def_static(
            "toInterleaved", [](ImgFrame::Type type) { return vnt::frameTypeToInterleaved(type); }, py::arg("type"), "");
}

}  // namespace imgframe_unit

// Registers the members on the class object that t already holds, so the class has to be declared
// first. It is meant to run once per module: pybind11 adds a repeated def to the existing
// overloads instead of replacing it. The order of two overloads matters where an argument could
// fit both, because the first that accepts it wins.
void defineImgFrame(ImgFrameUnitTypes& t) {
    using namespace imgframe_unit;
    auto& imgFrame = t.imgFrame;
    // The size has no py::arg name and can be passed by position alone. A negative number or a
    // float does not convert to std::size_t, so Python gets a TypeError and no frame is made.
    imgFrame.def(py::init<>()).def(py::init<std::size_t>());
    // Fields are bound by member pointer, which means that an assignment from Python goes to the
    // member without passing through a setter such as setCategory. To change the frame's
    // transformation in place, go through the transformation property, since getTransformation
    // hands out a copy.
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
    // py::overload_cast names the wanted C++ overload, as the bare address of setSourceSize would
    // be ambiguous. Python can then write setSourceSize(1920, 1080) or setSourceSize((1920,
    // 1080)), the tuple being converted to the std::pair. The three copying methods divide the
    // work: setMetadata leaves the data out, copyDataFrom takes the data, and clone makes a new
    // frame with both. The remap methods come in pairs for the two directions, with static forms
    // for going between two given frames.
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

    // Shared by the three timestamp overloads that take an offset. If the stored timestamp is 100
    // ms and the exposure lasted 10 ms, START gives 90 ms, MIDDLE 95 ms and END 100 ms.
    const char* const TIMESTAMP_OFFSET_DOC =
        parameterDoc("Retrieves the timestamp at the given point of the exposure (the stored timestamps mark its end).",
                     {{"offset", "START, MIDDLE or END of the exposure"}});
    // The forms without an argument are named through vnt::Buffer, because a getTimestamp declared
    // in ImgFrame hides the base class's one from a lookup in ImgFrame. pybind11/chrono.h converts
    // std::chrono values to Python's datetime types, which keep microseconds and drop finer
    // digits. The default of planeIndex is written out, since a member pointer carries no default
    // arguments. Missing values are reported in two ways, by the docstrings: -1 for the lens
    // positions, None for the system timestamp and the sensor temperature.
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

    // The two setters spell out -> ImgFrame& because a lambda with a deduced return type would
    // return by value, and chained calls would then act on a copy. In getFrame, geometry and
    // memory come from one snapshot, so the view is not built from the size of one image and the
    // bytes of another. getCvFrame wraps its cv::Mat with py::cast so that the lambda can return
    // the annotated type, which names None as a possible result.
    imgFrame
        .def(
            "getFrame",
            [](const ImgFrame& self) -> Annotated<"numpy.ndarray | None"> {
                // The copy into NumPy runs without the frame's lock, so another thread may
                // meanwhile replace this frame's data: hold the memory the view points into.
                // Writers install new memory while it is shared, so the bytes cannot change either.
                const auto [geometry, memory] = self.pixelSnapshot();
                // The view is a cv::Mat header over memory that it does not own. The memory
                // variable has to stay in scope until the copy below has finished.
                const cv::Mat view = vnt::getFrameView(geometry, memory->getData());
                PyObject* array = NDArrayConverter::toNDArray(view);
                // A null result means that the conversion failed with a Python error pending.
                // error_already_set picks that error up and pybind11 raises it in the caller, so
                // this check has to come before the pointer is wrapped.
                if(array == nullptr) throw py::error_already_set();
                // toNDArray returns a reference that this function owns, and stealing passes it on
                // without raising the count; borrowing would leak one reference per call. The None
                // of an empty frame takes this same path.
                return py::reinterpret_steal<py::object>(array);
            },
            GET_FRAME_DOC.c_str())
        .def(
            "setFrame", [](ImgFrame& self, const cv::Mat& array) -> ImgFrame& { return self.setFrame(array); }, py::arg("array"),
            SET_FRAME_DOC.c_str())
        .def(
            "getCvFrame",
            // None for a frame of zero width or height, as the stubs say.
            [](const ImgFrame& self) -> Annotated<"numpy.ndarray | None"> { return py::cast(self.getCvFrame(&globalNumpyAllocator)); },
            GET_CV_FRAME_DOC.c_str())
        .def(
            "setCvFrame", [](ImgFrame& self, const cv::Mat& array, ImgFrame::Type type) -> ImgFrame& { return self.setCvFrame(array, type); },
            py::arg("array"), py::arg("type"), SET_CV_FRAME_DOC.c_str());

    // The argument names are part of the Python interface, including the odd sizer, because
    // callers may pass them as keywords. setSize describes this frame and setSourceSize the image
    // it came from: a 640 x 360 frame scaled down from 1920 x 1080 needs both. A stride of 0
    // stands for packed rows, which for 640 pixels of two bytes means 1280 bytes.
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
}

}  // namespace vantrel
