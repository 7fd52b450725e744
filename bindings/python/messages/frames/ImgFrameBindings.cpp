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

// Buffer and ProtoSerializable are bases of the Python class, and pybind11 throws when a base is
// not registered yet, so both must be bound before this runs.
void ImgFrameBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::ImgFrame;

    // Declarations.
    py::classh<ImgFrame, vnt::Buffer, vnt::ProtoSerializable, vnt::Py<ImgFrame>> imgFrame(m, "ImgFrame", "");
    // Scoped inside ImgFrame, so Python sees ImgFrame.Type. It stays without members until the
    // loop below fills it.
    py::enum_<ImgFrame::Type> type(imgFrame, "Type");
    // Registered at module level, not inside ImgFrame, because other messages use it too.
    py::class_<vnt::ImgTransformation> imgTransformation(
        m, "ImgTransformation",
        "ImgTransformation struct. Holds information of how a ImgFrame or related message\n"
        "was transformed from their source. Useful for remapping from one ImgFrame to\n"
        "another.");

    // From here on the frame, its Type and the transformation are registered, so later signatures
    // can show their Python names.
    passChainOn(m, callstack);

    // Definitions.
    for(const vnt::FrameType member : vnt::kFrameTypesInPublishedOrder) {
        // value() takes a C string, so the name is first held in a std::string that guarantees the
        // terminator. pybind11 makes its own Python string from it, so the local may end with each
        // pass.
        const std::string name(vnt::frameTypeName(member));
        // Names must be unique, because pybind11 throws when the same one is added twice.
        type.value(name.c_str(), member);
    }

    // The argument count picks the constructor. With four values the source size comes first:
    // (1920, 1080, 640, 360) describes a 1920x1080 source and a 640x360 image.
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
