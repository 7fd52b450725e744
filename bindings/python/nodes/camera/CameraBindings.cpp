// The Camera node unit: the general camera source with its output requests.
#include <cctype>
#include <string>

#include <pybind11/stl.h>

#include "core/ArgumentHints.hpp"
#include "core/DocText.hpp"
#include "core/EnumHelpers.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/camera/Camera.hpp"
#include "vantrel/nodes/media/Replay.hpp"

namespace py = pybind11;

namespace vantrel {

namespace camera_unit {

using vnt::node::Camera;
using Size = std::pair<std::uint32_t, std::uint32_t>;

// Registers the Camera node with a Python module: its size and pool accessors, endpoints, build()
// overloads and the methods that request outputs. The helpers in camera_unit prepare docstrings
// and examine the arguments of a call to explain common mistakes, such as a socket given as text
// or a size with negative or fractional sides. bind() declares the class, passes the callstack on,
// defines the members and finally attaches those two hint functions to the method names they
// serve. A hint function returns an empty string when it has nothing to say.
const char* const BUILD_DOC =
    parameterDoc(
        "Build with a specific board socket (AUTO lets the device choose), and optionally a\n"
        "sensor resolution and rate; an omitted resolution or rate is chosen from the\n"
        "requested outputs.",
        {{"boardSocket", "Board socket to use"},
         {"sensorResolution", "Sensor resolution (width, height) to use"},
         {"sensorFps", "Sensor rate to use"}});
// The entries follow the argument order of the first requestOutput() overload and use its keyword
// names. The overload that takes a capability has a text of its own.
const char* const REQUEST_OUTPUT_DOC =
    parameterDoc("Request a new output of the camera.",
                 {{"size", "Size of the output (width, height)"},
                  {"type", "Frame type of the output; None chooses one for the sensor"},
                  {"resizeMode", "How the sensor image is fitted to the size"},
                  {"fps", "Rate of the output; None uses the sensor's"},
                  {"enableUndistortion", "Whether to undistort the output; None lets the library decide"},
                  {"alphaScaling", "Free scaling of the undistortion"}},
                 "Returns:\n"
                 "    The output");

// Takes its argument by value, so the caller's string stays as it was and the changed copy is
// returned.
std::string upperCase(std::string text) {
    // toupper() is undefined for negative values other than EOF, and a plain char can be negative
    // for bytes above 127, which occur in UTF-8 text. The cast to unsigned char keeps the argument
    // in range.
    for(char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// build("CAM_A"): a socket named by its text.
std::string socketHint(const CallArguments& call) {
    // Position 0 is the camera itself, so the first argument written by the caller is at 1.
    // Looking it up under its name as well covers build(boardSocket="CAM_A").
    const py::handle socket = call.get(1, "boardSocket");
    // Only a str is explained here. A missing argument, a real socket or a replay node as the
    // first argument yields no hint, which matters because the hint serves every build() overload.
    if(!socket || !PyUnicode_Check(socket.ptr())) return {};
    // Converting one enumerator and taking its Python type finds the class as it was registered,
    // without writing its module path into this file.
    const py::object type = py::type::of(py::cast(vnt::CameraBoardSocket::AUTO));
    // Module and qualified name together give a path that can be copied into a script.
    const std::string typeName = py::str(type.attr("__module__")).cast<std::string>() + "." + py::str(type.attr("__qualname__")).cast<std::string>();
    // Both sides are compared in upper case, so "cam_a" finds CAM_A.
    const std::string given = upperCase(socket.cast<std::string>());
    const std::string intro = "boardSocket is a " + typeName + ", not a str: pass ";
    // The names come from the enum itself, so a newly registered member is found without a change
    // here.
    for(const auto& [name, member] : py::cast<py::dict>(type.attr("__members__"))) {
        const auto memberName = name.cast<std::string>();
        // Prints the member's registered spelling, not the caller's: for "cam_a" the advice ends
        // in .CAM_A, which is valid Python as it stands.
        if(upperCase(memberName) == given) return intro + typeName + "." + memberName;
    }
    // Reached when the text matches no member. CAM_A is then just an example of the form, not a
    // guess at the socket meant.
    return intro + "one of its members, such as " + typeName + ".CAM_A";
}

// requestOutput((-640, 400)) or (640.0, 400.0): sides that are no pixel counts.
std::string sizeHint(const CallArguments& call) {
    // As in socketHint(), position 1 is the first argument after the camera. A call that passes
    // capability by keyword has no size, so the handle is empty.
    const py::handle size = call.get(1, "size");
    // The order of the tests matters: the handle is checked before it is used, and the length is
    // taken only from a tuple or list, since len() raises for objects that have none. A capability
    // given by position also ends here without a hint.
    if(!size || !(PyTuple_Check(size.ptr()) || PyList_Check(size.ptr())) || py::len(size) != 2) return {};
    // Two flags are collected over both sides before a message is chosen, so the result does not
    // depend on which side comes first.
    bool negative = false;
    bool fractional = false;
    for(const py::handle side : size) {
        // The exact check leaves out subclasses of int, bool among them, so True is not treated as
        // a pixel count.
        if(PyLong_CheckExact(side.ptr())) {
            // The comparison is made between Python integers, so a side too large for a C++
            // integer cannot overflow here. Zero does not count as negative.
            negative = negative || side.cast<py::int_>() < py::int_(0);
        } else if(PyFloat_Check(side.ptr())) {
            // Floats are marked by type, whatever their value: 640.0 counts as fractional because
            // pybind11 does not convert a float to an integer parameter. A negative float sets
            // this flag too, not the negative one.
            fractional = true;
        }
    }
    // The sign is reported first: (-640, 400.0) sets both flags and gets this message, with the
    // size printed as it was passed.
    if(negative) return "a size is (width, height) in pixels and must be positive: " + reprOf(size) + " has a negative side";
    // For (640.0, 400.0) only the fractional flag is set, and the caller is shown the same size
    // written with ints.
    if(fractional) return "a size is (width, height) in whole pixels: pass ints, as (640, 400)";
    return {};
}

}  // namespace camera_unit

// Overloads are tried in the order they are defined. build() with no arguments takes the first one
// with the AUTO socket; a socket plus a replay node fails there, because the node is not a
// resolution, and lands on the second; a replay node alone reaches the third. Keep this order in
// mind when adding an overload or a default value.
void CameraBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using camera_unit::Camera;
    using camera_unit::Size;
    // For methods that return the camera, pybind11 gives back the existing Python object, so calls
    // chain. For a requested output it makes a wrapper that does not own the output and keeps the
    // camera alive as long as Python holds that wrapper.
    constexpr auto self = py::return_value_policy::reference_internal;

    // Declarations.
    vantrel::NodeUnit<Camera> unit(m, "Camera", vantrel::NodeKind::Device, "");

    // Default arguments are converted to Python objects when def runs, so the enums used as
    // defaults below must be registered by then. That is why the definitions come after the chain
    // and not with the class.
    passChainOn(m, callstack);

    // Definitions, in the order of the node's member table.
    unit.def("getMaxWidth", &Camera::getMaxWidth, "Get max width of the camera (can only be called after build)")
        .def("getMaxHeight", &Camera::getMaxHeight, "Get max height of the camera (can only be called after build)")
        .def("getMaxRequestedFps", &Camera::getMaxRequestedFps, "Get the maximum requested frame rate")
        .def("getMaxRequestedWidth", &Camera::getMaxRequestedWidth, "Get the maximum requested width")
        .def("getMaxRequestedHeight", &Camera::getMaxRequestedHeight, "Get the maximum requested height")
        .endpoint("inputControl", &Camera::inputControl, "Input for CameraControl message, which can modify camera parameters in runtime")
        .endpoint("initialControl", &Camera::initialControl, "Initial control options to apply to sensor")
        .endpoint("mockIsp", &Camera::mockIsp, "Input for mocking 'isp' functionality on ZQV2 devices.")
        .endpoint("raw", &Camera::raw,
                  "Outputs ImgFrame message that carries RAW10-packed (MIPI CSI-2 format) frame data.\n\n"
                  "Captured directly from the camera sensor, and the source for the 'isp' output.")
        .def(
            "build",
            [](Camera& camera, vnt::CameraBoardSocket boardSocket, std::optional<Size> sensorResolution, std::optional<float> sensorFps)
                -> Camera& { return camera.build(boardSocket, sensorResolution, sensorFps); },
            enumDefault("boardSocket", vnt::CameraBoardSocket::AUTO), py::arg("sensorResolution") = py::none(),
            py::arg("sensorFps") = py::none(), self, camera_unit::BUILD_DOC)
        .def(
            "build",
            [](Camera& camera, vnt::CameraBoardSocket boardSocket, vnt::node::ReplayVideo& replayNode) -> Camera& {
                // Both arguments are required here. The replay node is taken by reference, so None
                // does not match this overload.
                return camera.build(boardSocket, replayNode);
            },
            py::arg("boardSocket"), py::arg("replayNode"), self,
            "Build with a specific board socket, taking the frames from a replay node\ninstead of the sensor")
        .def(
            "build", [](Camera& camera, vnt::node::ReplayVideo& replayNode) -> Camera& { return camera.build(replayNode); },
            py::arg("replayNode"), self, "Build taking the frames from a replay node instead of the sensor")
        .def(
            "setSensorType", [](Camera& camera, vnt::CameraSensorType type) -> Camera& { return camera.setSensorType(type); },
            py::arg("sensorType"), self, "Set the sensor type to use")
        .def("getSensorType", &Camera::getSensorType, "Get the sensor type")
        .def("setImageOrientation", &Camera::setImageOrientation, py::arg("imageOrientation"), self, "Set camera image orientation")
        .def("getImageOrientation", &Camera::getImageOrientation, "Get camera image orientation")
        .def("setRawNumFramesPool", &Camera::setRawNumFramesPool, py::arg("num"), self, "Set number of frames in raw pool")
        .def("setMaxSizePoolRaw", &Camera::setMaxSizePoolRaw, py::arg("size"), self, "Set maximum size of raw pool, in bytes")
        .def("setIspNumFramesPool", &Camera::setIspNumFramesPool, py::arg("num"), self, "Set number of frames in isp pool")
        .def("setMaxSizePoolIsp", &Camera::setMaxSizePoolIsp, py::arg("size"), self, "Set maximum size of isp pool, in bytes")
        .def("setNumFramesPools", &Camera::setNumFramesPools, py::arg("raw"), py::arg("isp"), py::arg("imgmanip"), self,
             "Set number of frames in all pools (raw, isp, outputs)")
        .def("setMaxSizePools", &Camera::setMaxSizePools, py::arg("raw"), py::arg("isp"), py::arg("imgmanip"), self,
             "Set maximum size of all pools (raw, isp, outputs), in bytes")
        .def("setOutputsNumFramesPool", &Camera::setOutputsNumFramesPool, py::arg("num"), self,
             "Set number of frames in the pools of all outputs")
        .def("setOutputsMaxSizePool", &Camera::setOutputsMaxSizePool, py::arg("size"), self,
             "Set maximum size of the pools of all outputs, in bytes")
        .def("getRawNumFramesPool", &Camera::getRawNumFramesPool, "Get number of frames in raw pool")
        .def("getMaxSizePoolRaw", &Camera::getMaxSizePoolRaw, "Get maximum size of raw pool")
        .def("getIspNumFramesPool", &Camera::getIspNumFramesPool, "Get number of frames in isp pool")
        .def("getMaxSizePoolIsp", &Camera::getMaxSizePoolIsp, "Get maximum size of isp pool")
        .def("getOutputsNumFramesPool", &Camera::getOutputsNumFramesPool, "Get number of frames in the outputs' pools (None: not set)")
        .def("getOutputsMaxSizePool", &Camera::getOutputsMaxSizePool, "Get maximum size of the outputs' pools (None: not set)")
        .def("getBoardSocket", &Camera::getBoardSocket, "Retrieves which board socket to use\n\nReturns:\n    Board socket to use")
        .def("setMockIsp", &Camera::setMockIsp, py::arg("mockIsp"), self,
             parameterDoc("Set mock ISP for Camera node. Automatically sets mockIsp size.",
                          {{"mockIsp", "ReplayVideo node to use as mock ISP"}}))
        .def(
            "requestOutput",
            [](Camera& camera, Size size, std::optional<vnt::FrameType> type, vnt::ImgResizeMode resizeMode, std::optional<float> fps,
               std::optional<bool> enableUndistortion, std::optional<float> alphaScaling) -> vnt::Node::Output& {
                // The camera returns a pointer, and the binding returns a reference to its target,
                // so the result must not be null. Arguments left as None arrive as empty optionals
                // and leave the choice to the camera.
                return *camera.requestOutput(size, type, resizeMode, fps, enableUndistortion, alphaScaling);
            },
            py::arg("size"), py::arg("type") = py::none(), enumDefault("resizeMode", vnt::ImgResizeMode::CROP), py::arg("fps") = py::none(),
            py::arg("enableUndistortion") = py::none(), py::arg("alphaScaling") = py::none(), self, camera_unit::REQUEST_OUTPUT_DOC)
        .def(
            "requestIspOutput", [](Camera& camera, std::optional<float> fps) -> vnt::Node::Output& { return *camera.requestIspOutput(fps); },
            py::arg("fps") = py::none(), self,
            parameterDoc("Request output with isp resolution. The fps does not vote.",
                         {{"fps", "Rate of the output"}}))
        .def(
            "requestOutput",
            [](Camera& camera, const vnt::Capability& capability, bool onHost) -> vnt::Node::Output& {
                // Through the node's table, so the camera's own request runs.
                return *static_cast<vnt::Node&>(camera).requestOutput(capability, onHost);
            },
            py::arg("capability"), py::arg("onHost"), self, "Request an output described by a capability")
        .def(
            "requestFullResolutionOutput",
            [](Camera& camera, std::optional<vnt::FrameType> type, std::optional<float> fps, bool useHighestResolution) -> vnt::Node::Output& {
                // Dereferenced like the other requests. With fps left out, the documented rate is
                // the lower of the sensor's maximum and 30: a 60 fps sensor gives 30, and one that
                // reaches 20 gives 20.
                return *camera.requestFullResolutionOutput(type, fps, useHighestResolution);
            },
            py::arg("type") = py::none(), py::arg("fps") = py::none(), py::arg("useHighestResolution") = false, self,
            parameterDoc("Get a high resolution output with full FOV on the sensor. By default the\n"
                         "function will not use the resolutions higher than 5000x4000, as those often\n"
                         "need a lot of resources, making them hard to use in combination with other\n"
                         "nodes.",
                         {{"type", "Type of the output (None: chosen for best performance)"},
                          {"fps", "FPS of the output (None: the highest the sensor supports or 30, whichever is lower)"},
                          {"useHighestResolution",
                           "If true, the function will use the highest resolution available on the sensor,\n"
                           "even if it's higher than 5000x4000"}}));
    // Hints are attached to a method name, not to one overload, so socketHint() has to cope with
    // the arguments of the replay overloads as well.
    addArgumentHint(unit.cls(), "build", camera_unit::socketHint);
    // The same holds for requestOutput(), whose second overload takes a capability; sizeHint()
    // answers that with an empty string.
    addArgumentHint(unit.cls(), "requestOutput", camera_unit::sizeHint);
    // Closes the unit after the members and both hints are in place, as the last step of bind();
    // add new members above it.
    unit.finish();
}

}  // namespace vantrel
