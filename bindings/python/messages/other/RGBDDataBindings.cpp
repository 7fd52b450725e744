/*
 * Exposes to Python a message that pairs an RGB frame with a depth frame, each reached through its
 * own getter and setter.
 */
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/other/RGBDData.hpp"

namespace vantrel {

namespace py = pybind11;

void RGBDDataBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::RGBDData;

    auto rgbd = declareMessage<RGBDData, vnt::Buffer, vnt::ProtoSerializable>(m, "RGBDData", vnt::DatatypeEnum::RGBDData,
                                                                              "RGBD message. Carries RGB and Depth frames. Frames can be either of type\n"
                                                                              "ImgFrame or EncodedFrame.");

    // The accessors are added after this call because their signatures name frame types, and
    // pybind11 prints the C++ name of a type that is not registered yet.
    passChainOn(m, callstack);

    // Frames are shared, never copied: a frame set here comes back as the same Python object.
    rgbd.def(py::init<>())
        .def("__repr__", &RGBDData::str)
        .def("getRGBFrame", &RGBDData::getRGBFrame)
        .def("getDepthFrame", &RGBDData::getDepthFrame)
        .def("setRGBFrame", &RGBDData::setRGBFrame, py::arg("frame"))
        .def("setDepthFrame", &RGBDData::setDepthFrame, py::arg("frame"));
}

}  // namespace vantrel
