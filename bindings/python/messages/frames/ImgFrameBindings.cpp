// The least of the image frame unit that the message base needs: the ImgFrame
// class with its geometry accessors (MapData carries a frame) and the
// ImgTransformation class (the transformation of Transformable messages).
// The frames area completes both.
#include <pybind11/stl.h>

#include "core/RegistrationUnits.hpp"
#include "messages/PyMessage.hpp"
#include "vantrel/frames/ImgTransformation.hpp"
#include "vantrel/messages/ImgFrame.hpp"

namespace py = pybind11;

void ImgFrameBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::ImgFrame;

    // Declarations.
    py::classh<ImgFrame, vnt::Buffer, vnt::ProtoSerializable, vnt::Py<ImgFrame>> imgFrame(m, "ImgFrame", "");
    py::enum_<ImgFrame::Type> type(imgFrame, "Type");
    py::class_<vnt::ImgTransformation> imgTransformation(
        m, "ImgTransformation",
        "ImgTransformation struct. Holds information of how a ImgFrame or related message\n"
        "was transformed from their source. Useful for remapping from one ImgFrame to\n"
        "another.");

    passChainOn(m, callstack);

    // Definitions.
    using T = ImgFrame::Type;
    type.value("YUV422i", T::YUV422i)
        .value("YUV444p", T::YUV444p)
        .value("YUV420p", T::YUV420p)
        .value("YUV422p", T::YUV422p)
        .value("YUV400p", T::YUV400p)
        .value("RGBA8888", T::RGBA8888)
        .value("RGB161616", T::RGB161616)
        .value("RGB888p", T::RGB888p)
        .value("BGR888p", T::BGR888p)
        .value("RGB888i", T::RGB888i)
        .value("BGR888i", T::BGR888i)
        .value("RGBF16F16F16p", T::RGBF16F16F16p)
        .value("BGRF16F16F16p", T::BGRF16F16F16p)
        .value("RGBF16F16F16i", T::RGBF16F16F16i)
        .value("BGRF16F16F16i", T::BGRF16F16F16i)
        .value("GRAY8", T::GRAY8)
        .value("GRAYF16", T::GRAYF16)
        .value("LUT2", T::LUT2)
        .value("LUT4", T::LUT4)
        .value("LUT16", T::LUT16)
        .value("RAW16", T::RAW16)
        .value("RAW14", T::RAW14)
        .value("RAW12", T::RAW12)
        .value("RAW10", T::RAW10)
        .value("RAW8", T::RAW8)
        .value("PACK10", T::PACK10)
        .value("PACK12", T::PACK12)
        .value("YUV444i", T::YUV444i)
        .value("NV12", T::NV12)
        .value("NV21", T::NV21)
        .value("BITSTREAM", T::BITSTREAM)
        .value("HDR", T::HDR)
        .value("RAW32", T::RAW32)
        .value("NONE", T::NONE);

    imgTransformation.def(py::init<>(), "")
        .def(py::init<std::size_t, std::size_t>(), py::arg("width"), py::arg("height"), "")
        .def(py::init<std::size_t, std::size_t, std::size_t, std::size_t>(), py::arg("srcWidth"),
             py::arg("srcHeight"), py::arg("width"), py::arg("height"), "")
        .def("getSize", &vnt::ImgTransformation::getSize, "Retrieves the size of the image: width, height")
        .def("getSourceSize", &vnt::ImgTransformation::getSourceSize,
             "Retrieves the size of the source image: width, height");

    // Setters return the frame itself, so calls chain on the same object.
    imgFrame.def(py::init<>())
        .def(py::init<std::size_t>())
        .def("__repr__", &ImgFrame::str)
        .def("getInstanceNum", &ImgFrame::getInstanceNum, "Retrieves instance number")
        .def("getCategory", &ImgFrame::getCategory, "Retrieves image category")
        .def("getWidth", &ImgFrame::getWidth, "Retrieves image width in pixels")
        .def("getStride", &ImgFrame::getStride, "Retrieves image line stride in bytes")
        .def("getHeight", &ImgFrame::getHeight, "Retrieves image height in pixels")
        .def("getType", &ImgFrame::getType, "Retrieves image type")
        .def("setInstanceNum", &ImgFrame::setInstanceNum, py::arg("instance"),
             "Instance number relates to the origin of the frame (which camera)")
        .def("setCategory", &ImgFrame::setCategory, py::arg("category"), "Specifies image category")
        .def("setWidth", &ImgFrame::setWidth, py::arg("width"), "Specifies frame width")
        .def("setStride", &ImgFrame::setStride, py::arg("stride"), "Specifies frame stride")
        .def("setHeight", &ImgFrame::setHeight, py::arg("height"), "Specifies frame height")
        .def("setType", &ImgFrame::setType, py::arg("type"), "Specifies frame type");
}
