// The MonoCamera node unit: MonoCameraProperties with its resolution enumeration and the deprecated mono-camera node.
#include <pybind11/stl.h>

#include "core/DeprecationWarning.hpp"
#include "core/DocText.hpp"
#include "core/EnumHelpers.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/camera/MonoCamera.hpp"

namespace py = pybind11;

namespace vantrel {

// Declares the properties class, its resolution enum and the node, lets passChainOn() run, and
// then fills in values, fields, endpoints and methods through the handles kept from the first
// half. Unlike the colour camera, it defines no constructor on the node class here and needs no
// overload casts, as each method name is bound once.
void MonoCameraBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::node::MonoCamera;
    using Props = vnt::MonoCameraProperties;
    using Resolution = Props::SensorResolution;

    // Declarations.
    auto properties = declareProperties<Props>(m, "MonoCameraProperties", "Specify properties for MonoCamera such as camera ID, ...");
    // Takes properties as its scope, so it can only come after that class. The values follow in
    // the second half through this handle, and the help text names just some of them.
    auto resolution = declareEnum<Resolution>(properties, "SensorResolution",
                                              "Select the camera sensor resolution: 1280x720, 1280x800, 640x400, 640x480, 1920x1200, ...");
    // The Python class for the node. NodeKind::Device is the same kind the colour camera uses.
    NodeUnit<MonoCamera> unit(m, "MonoCamera", NodeKind::Device, "MonoCamera node. For use with grayscale sensors.");
    // properties was created outside the unit because the enum above needed it as a scope, so it
    // is handed over instead of being declared by the unit.
    unit.adoptProperties(properties);

    // Separates declaring from defining: the enum and both classes can be referred to by whatever
    // runs in this call, and the definitions below wait until it returns.
    passChainOn(m, callstack);

    // Definitions.
    defineEnumMembers(resolution, {{"THE_720_P", Resolution::THE_720_P},
                                   {"THE_800_P", Resolution::THE_800_P},
                                   {"THE_400_P", Resolution::THE_400_P},
                                   {"THE_480_P", Resolution::THE_480_P},
                                   {"THE_1200_P", Resolution::THE_1200_P},
                                   {"THE_4000X3000", Resolution::THE_4000X3000},
                                   {"THE_4224X3136", Resolution::THE_4224X3136}});
    // The resolution field relies on the enum declared above, and the remaining types must be
    // registered or convertible by the time a script reads them. A member added to
    // MonoCameraProperties stays invisible to Python until it gets an entry here.
    defineFields(properties,
                 Field{"initialControl", &Props::initialControl},
                 Field{"boardSocket", &Props::boardSocket},
                 Field{"resolution", &Props::resolution},
                 Field{"fps", &Props::fps},
                 Field{"isp3aFps", &Props::isp3aFps},
                 Field{"numFramesPool", &Props::numFramesPool},
                 Field{"numFramesPoolRaw", &Props::numFramesPoolRaw},
                 Field{"eventFilter", &Props::eventFilter});

    // The two image outputs differ in size as well as in origin. Without row padding, a 1280x800
    // frame takes 1280 * 800 = 1024000 bytes as RAW8 on out, and 1280 * 800 * 10 / 8 = 1280000
    // bytes as packed RAW10 on raw.
    unit.endpoint("inputControl", &MonoCamera::inputControl, "Input for CameraControl message, which can modify camera parameters in runtime")
        .endpoint("out", &MonoCamera::out,
                  "Outputs ImgFrame message that carries RAW8 encoded (grayscale) frame data.\n\n"
                  "Suitable for use StereoDepth node. Processed by ISP")
        .endpoint("raw", &MonoCamera::raw,
                  "Outputs ImgFrame message that carries RAW10-packed (MIPI CSI-2 format) frame data.\n\n"
                  "Captured directly from the camera sensor")
        .endpoint("frameEvent", &MonoCamera::frameEvent,
                  "Outputs metadata-only ImgFrame message as an early indicator of an incoming frame.\n\n"
                  "It's sent on the MIPI SoF (start-of-frame) event, just after the exposure of the current frame\n"
                  "has finished and before the exposure for next frame starts. Could be used to synchronize\n"
                  "various processes with camera capture. Fields populated: camera id, sequence number,\ntimestamp")
        .endpoint("initialControl", &MonoCamera::initialControl, "Initial control options to apply to sensor");
    // Methods bound with py::arg accept that keyword from Python, so its spelling is part of the
    // interface. setIsp3aFps(), setNumFramesPool() and setRawNumFramesPool() have none and take
    // their value by position only: setNumFramesPool(4) works, while naming the argument raises a
    // TypeError.
    unit.def("setCamId",
             [](MonoCamera& camera, std::int64_t id) {
                 // Comes before the forwarded call, so the notice appears even when setting the id
                 // fails.
                 warnDeprecated("setCamId() is deprecated, use setBoardSocket() instead.");
                 // The old call still does its work after the warning, which keeps existing
                 // scripts running.
                 camera.setCamId(id);
             })
        .def("getCamId",
             [](MonoCamera& camera) {
                 // The getter is wrapped in a lambda only to add this warning. The replacement,
                 // getBoardSocket(), is bound directly.
                 warnDeprecated("getCamId() is deprecated, use getBoardSocket() instead.");
                 // Returned by value, as the lambda names no reference type.
                 return camera.getCamId();
             })
        .def("setBoardSocket", &MonoCamera::setBoardSocket, py::arg("boardSocket"),
             parameterDoc("Specify which board socket to use", {{"boardSocket", "Board socket to use"}}))
        .def("getBoardSocket", &MonoCamera::getBoardSocket, "Retrieves which board socket to use\n\nReturns:\n    Board socket to use")
        .def("setImageOrientation", &MonoCamera::setImageOrientation, py::arg("imageOrientation"), "Set camera image orientation")
        .def("getImageOrientation", &MonoCamera::getImageOrientation, "Get camera image orientation")
        .def("setResolution", &MonoCamera::setResolution, py::arg("resolution"), "Set sensor resolution")
        .def("getResolution", &MonoCamera::getResolution, "Get sensor resolution")
        .def("setFrameEventFilter", &MonoCamera::setFrameEventFilter, py::arg("events"), "Set the frame event filter")
        .def("getFrameEventFilter", &MonoCamera::getFrameEventFilter, "Get the frame event filter")
        .def("setFps", &MonoCamera::setFps, py::arg("fps"),
             parameterDoc("Set rate at which camera should produce frames",
                          {{"fps", "Rate in frames per second"}}))
        .def("setIsp3aFps", &MonoCamera::setIsp3aFps,
             "Isp 3A rate (auto focus, auto exposure, auto white balance, camera controls etc.).\n"
             "Default (0) matches the camera FPS, meaning that 3A is running on each frame.\n"
             "Camera controls are processed at this rate.")
        .def("getFps", &MonoCamera::getFps, "Get rate at which camera should produce frames\n\nReturns:\n    Rate in frames per second")
        .def("getResolutionSize", &MonoCamera::getResolutionSize, "Get sensor resolution as size")
        .def("getResolutionWidth", &MonoCamera::getResolutionWidth, "Get sensor resolution width")
        .def("getResolutionHeight", &MonoCamera::getResolutionHeight, "Get sensor resolution height")
        .def("setNumFramesPool", &MonoCamera::setNumFramesPool, "Set number of frames in main (ISP output) pool")
        .def("getNumFramesPool", &MonoCamera::getNumFramesPool, "Get number of frames in main (ISP output) pool")
        .def("setRawNumFramesPool", &MonoCamera::setRawNumFramesPool, "Set number of frames in raw pool")
        .def("getRawNumFramesPool", &MonoCamera::getRawNumFramesPool, "Get number of frames in raw pool")
        .def("setCamera", &MonoCamera::setCamera, py::arg("name"),
             parameterDoc("Specify which camera to use by name", {{"name", "Name of the camera to use"}}))
        .def("getCamera", &MonoCamera::getCamera, "Retrieves which camera to use by name\n\nReturns:\n    Name of the camera to use")
        .def("setRawOutputPacked", &MonoCamera::setRawOutputPacked, py::arg("packed"),
             "Configures whether the camera `raw` frames are saved as MIPI-packed to memory.\n"
             "Default is auto: enabled for standard color/monochrome cameras, disabled for\nothers such as ToF.");
    // Must remain after the last endpoint and method, as in the other units.
    unit.finish();
}

}  // namespace vantrel
