// EncodedFrame: a compressed frame with the encoder's description of it.
#include <pybind11/chrono.h>
#include <pybind11/stl.h>

#include "core/DocText.hpp"
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/image/EncodedFrame.hpp"

namespace vantrel {

namespace py = pybind11;

// Binds the class in two phases: the message and its enums are declared, the chain is passed on,
// then members are added. The two pybind11 converter headers above must stay included here,
// because without them a method returning a std::chrono or std::optional value still compiles but
// raises TypeError when called from Python. With them, an empty optional, as documented for the
// sensor temperature, arrives as None.
void EncodedFrameBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::EncodedFrame;

    // Declarations.
    auto encodedFrame = declareMessage<EncodedFrame, vnt::Buffer, vnt::ProtoSerializable>(m, "EncodedFrame", vnt::DatatypeEnum::EncodedFrame, "");
    // Nested in the message, so Python sees EncodedFrame.Profile. The handle is kept because the
    // members are added only after the chain has been passed on.
    auto profile = declareEnum<EncodedFrame::Profile>(encodedFrame, "Profile");
    // This is the encoder's picture type, a different enum from the pixel format type that
    // ImgFrame carries.
    auto frameType = declareEnum<EncodedFrame::FrameType>(encodedFrame, "FrameType");

    // Message and enums are registered at this point, so signatures built later, here or further
    // along the chain, can show their Python names.
    passChainOn(m, callstack);

    // Definitions.
    defineEnumMembers(profile, {{"JPEG", EncodedFrame::Profile::JPEG}, {"AVC", EncodedFrame::Profile::AVC}, {"HEVC", EncodedFrame::Profile::HEVC}});
    // The Python names are spelled out by hand. An enumerator added in C++ must be added here as
    // well, or Python has no attribute for it and prints its value without a proper name.
    defineEnumMembers(frameType, {{"I", EncodedFrame::FrameType::I},
                                  {"P", EncodedFrame::FrameType::P},
                                  {"B", EncodedFrame::FrameType::B},
                                  {"Unknown", EncodedFrame::FrameType::Unknown}});

    // The only constructor takes no arguments, so Python code creates an empty frame and then
    // fills it through the fields or the setters. setSize has two forms, told apart by argument
    // count: setSize(1920, 1080) takes two numbers and setSize((1920, 1080)) takes one pair. Both
    // are unsigned, so a negative size raises TypeError instead of wrapping round.
    encodedFrame.def(py::init<>());
    // The transformation is reachable as a field and through getTransformation and
    // setTransformation. The getter is a lambda that returns by value, so Python receives a copy,
    // and changes to it reach the frame only when it is handed back through the setter. The setter
    // copies its argument in and returns None, so it can only come last in a chain of setter
    // calls.
    defineFields(encodedFrame, Field{"cam", &EncodedFrame::cam}, Field{"frameOffset", &EncodedFrame::frameOffset},
                 Field{"frameSize", &EncodedFrame::frameSize}, Field{"width", &EncodedFrame::width},
                 Field{"height", &EncodedFrame::height}, Field{"quality", &EncodedFrame::quality},
                 Field{"bitrate", &EncodedFrame::bitrate}, Field{"profile", &EncodedFrame::profile},
                 Field{"lossless", &EncodedFrame::lossless}, Field{"type", &EncodedFrame::type},
                 Field{"instanceNum", &EncodedFrame::instanceNum}, Field{"transformation", &EncodedFrame::transformation});

    // Setters return the frame itself, which pybind11 maps back to the same Python object.
    encodedFrame
        .def("setInstanceNum", &EncodedFrame::setInstanceNum, py::arg("instance"),
             parameterDoc("Instance number relates to the origin of the frame (which camera)",
                          {{"instance", "Instance number"}}))
        .def("getImgFrameMeta", &EncodedFrame::getImgFrameMeta)
        .def("__repr__", &EncodedFrame::str)
        .def("getInstanceNum", &EncodedFrame::getInstanceNum, "Retrieves instance number")
        .def("getWidth", &EncodedFrame::getWidth, "Retrieves image width in pixels")
        .def("getHeight", &EncodedFrame::getHeight, "Retrieves image height in pixels")
        .def("getExposureTime", &EncodedFrame::getExposureTime, "Retrieves exposure time")
        .def("getSensitivity", &EncodedFrame::getSensitivity, "Retrieves sensitivity, as an ISO value")
        .def("getColorTemperature", &EncodedFrame::getColorTemperature,
             "Retrieves white-balance color temperature of the light source, in kelvins")
        .def("getLensPosition", &EncodedFrame::getLensPosition, "Retrieves lens position, range 0..255. Returns -1 if not available")
        .def("getLensPositionRaw", &EncodedFrame::getLensPositionRaw,
             "Retrieves lens position, range 0.0f..1.0f. Returns -1 if not available")
        .def("getFsync", &EncodedFrame::getFsync, "Retrieves effective frame sync mode for this frame.")
        .def("getSensorMode", &EncodedFrame::getSensorMode, "Retrieves selected sensor mode index for this frame.")
        .def("getFps", &EncodedFrame::getFps, "Retrieves sensor FPS for this frame.")
        .def("getSensorTemperature", &EncodedFrame::getSensorTemperature,
             "Retrieves sensor temperature in degrees Celsius. Returns an empty optional if\nnot available.")
        .def("getQuality", &EncodedFrame::getQuality, "Retrieves the encoding quality")
        .def("getBitrate", &EncodedFrame::getBitrate, "Retrieves the encoding bitrate")
        .def("getFrameType", &EncodedFrame::getFrameType, "Retrieves frame type (H26x only)")
        .def("getLossless", &EncodedFrame::getLossless, "Returns true if encoding is lossless (JPEG only)")
        .def("getProfile", &EncodedFrame::getProfile, "Retrieves the encoding profile (JPEG, AVC or HEVC)")
        .def("getTransformation", [](const EncodedFrame& self) { return self.transformation; })
        .def("setWidth", &EncodedFrame::setWidth, py::arg("width"), parameterDoc("Specifies frame width", {{"width", "frame width"}}))
        .def("setHeight", &EncodedFrame::setHeight, py::arg("height"), parameterDoc("Specifies frame height", {{"height", "frame height"}}))
        .def("setSize", py::overload_cast<std::uint32_t, std::uint32_t>(&EncodedFrame::setSize), py::arg("width"), py::arg("height"),
             parameterDoc("Specifies frame size", {{"width", "frame width"}, {"height", "frame height"}}))
        .def("setSize", py::overload_cast<std::pair<std::uint32_t, std::uint32_t>>(&EncodedFrame::setSize), py::arg("sizer"),
             parameterDoc("Specifies frame size", {{"sizer", "frame size (width, height)"}}))
        .def("setQuality", &EncodedFrame::setQuality, py::arg("quality"),
             parameterDoc("Specifies the encoding quality", {{"quality", "Encoding quality"}}))
        .def("setBitrate", &EncodedFrame::setBitrate, py::arg("bitrate"),
             parameterDoc("Specifies the encoding bitrate", {{"bitrate", "Encoding bitrate"}}))
        .def("setFrameType", &EncodedFrame::setFrameType, py::arg("frameType"),
             parameterDoc("Specifies the frame type (H26x only)",
                          {{"frameType", "Type of h26x frame (I, P, B)"}}))
        .def("setLossless", &EncodedFrame::setLossless, py::arg("lossless"),
             parameterDoc("Specifies if encoding is lossless (JPEG only)", {{"lossless", "True if lossless"}}))
        .def("setProfile", &EncodedFrame::setProfile, py::arg("profile"),
             parameterDoc("Specifies the encoding profile", {{"profile", "Encoding profile"}}))
        .def("setTransformation", [](EncodedFrame& self, const vnt::ImgTransformation& transformation) { self.transformation = transformation; });
}

}  // namespace vantrel
