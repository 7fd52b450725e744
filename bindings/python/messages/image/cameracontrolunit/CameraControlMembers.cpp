// Members of CameraControl and its parameter records: the fields, the setters
// that each set a command's bit with its values, and the reads.
#include <chrono>
#include <cstdint>
#include <string>

#include <pybind11/chrono.h>
#include <pybind11/stl.h>

#include "core/DocText.hpp"
#include "messages/image/cameracontrolunit/CameraControlUnitTypes.hpp"

namespace vantrel {

// Fills in Python classes whose handles CameraControlUnitTypes already holds, so both functions
// here add members and register no class. The first gives the exposure and region records a
// constructor and plain fields; the second does the same for the control message and then adds its
// methods. Python can reach the state of the message in two ways: as raw fields, including the
// command mask, or through setters that keep a value and its command together. Setters bound with
// the self policy hand the message back, so several commands can be collected in one expression.
void defineParameterRecords(CameraControlUnitTypes& t) {
    using namespace cameracontrol_unit;
    // A reference to the handle kept in t: members defined through it land on the one Python
    // class, and t stays the owner.
    auto& exposure = t.exposure;
    auto& region = t.region;
    // A pybind11 class has no constructor until one is bound, and creating the record from Python
    // would raise TypeError without this line. It takes no arguments, so values are assigned to
    // the fields one at a time.
    exposure.def(py::init<>());
    // Times are in microseconds, so an exposure of 10 ms is 10000. setManualExposure takes a time
    // and an ISO value but has no parameter for the frame duration, so Python sets that third
    // value through this record.
    defineFields(exposure,
                 Field{"exposureTimeUs", &Exposure::exposureTimeUs},
                 Field{"sensitivityIso", &Exposure::sensitivityIso},
                 Field{"frameDurationUs", &Exposure::frameDurationUs});
    // Without a bound constructor, Python could read a region out of a message but could not
    // create one to put in.
    region.def(py::init<>());
    // The first four fields match startX, startY, width and height of the region setters: x 100
    // with width 200 covers columns 100 to 299. Those setters expect pixels of the configured
    // sensor resolution, before ISP scaling, so the same holds for values written here to the same
    // end. priority has no parameter in the setters, so Python changes it through this field.
    defineFields(region,
                 Field{"x", &Region::x},
                 Field{"y", &Region::y},
                 Field{"width", &Region::width},
                 Field{"height", &Region::height},
                 Field{"priority", &Region::priority});
}

// Some setters share a name, and overload_cast picks the native function by its parameter types; a
// bare &CameraControl::setMisc would be ambiguous and not compile. At call time pybind11 tries the
// overloads in the order they are bound, first without conversions and then with them. Keep the
// integer setMisc ahead of the float one: a value of 5 then goes to the integer version, 5.0 is
// refused there and goes to the float version, and "5" matches the string version.
void defineCameraControl(CameraControlUnitTypes& t) {
    using namespace cameracontrol_unit;
    // The methods below form one statement because def returns the class handle it was called on.
    auto& control = t.control;
    // For a setter that returns a reference to its own message, this policy rules out a copy, and
    // pybind11 finds the Python object that already wraps that address. So
    // control.setBrightness(2).setContrast(1) changes one message. Give a new setter that returns
    // the message the same policy.
    constexpr auto self = py::return_value_policy::reference_internal;
    // Python starts from the defaults of the native constructor and adds commands afterwards; no
    // setting can be passed to the constructor itself.
    control.def(py::init<>());
    // These names go straight to data members, so an assignment runs none of the setters' code.
    // lensPosAutoInfinity and lensPosAutoMacro bound the autofocus travel: infinity has to be the
    // smaller, both within 0..255, for instance 100 and 150. lensPositionRaw uses a scale of 0.0
    // to 1.0, unlike lensPosition in the next group, which uses 0..255. pybind11/stl.h copies a
    // standard container into a new Python list, so appending to the list read from miscControls
    // does not reach the message, while setMisc does.
    defineFields(control,
                 Field{"aeRegion", &CameraControl::aeRegion},
                 Field{"aeMaxISO", &CameraControl::aeMaxISO},
                 Field{"enableHdr", &CameraControl::enableHdr},
                 Field{"frameSyncMode", &CameraControl::frameSyncMode},
                 Field{"lensPosAutoInfinity", &CameraControl::lensPosAutoInfinity},
                 Field{"lensPosAutoMacro", &CameraControl::lensPosAutoMacro},
                 Field{"lensPositionRaw", &CameraControl::lensPositionRaw},
                 Field{"lowPowerNumFramesBurst", &CameraControl::lowPowerNumFramesBurst},
                 Field{"lowPowerNumFramesDiscard", &CameraControl::lowPowerNumFramesDiscard},
                 Field{"miscControls", &CameraControl::miscControls});

    // cmdMask has one bit per command: command 3 alone gives 8, adding command 5 gives 40, and
    // clearing command 3 leaves 32. The bits end at 63, so setCommand with 64 raises ValueError.
    // Other fields here hold the values that go with commands, and writing one leaves cmdMask as
    // it was: assigning lensPosition changes a number, while setManualFocus also sets the
    // command's bit. Code that writes such fields by hand has to set the matching bit with
    // setCommand as well.
    defineFields(control,
                 Field{"cmdMask", &CameraControl::cmdMask},
                 Field{"autoFocusMode", &CameraControl::autoFocusMode},
                 Field{"lensPosition", &CameraControl::lensPosition},
                 Field{"expManual", &CameraControl::expManual},
                 Field{"afRegion", &CameraControl::afRegion},
                 Field{"awbMode", &CameraControl::awbMode},
                 Field{"sceneMode", &CameraControl::sceneMode},
                 Field{"antiBandingMode", &CameraControl::antiBandingMode},
                 Field{"captureIntent", &CameraControl::captureIntent},
                 Field{"controlMode", &CameraControl::controlMode},
                 Field{"effectMode", &CameraControl::effectMode},
                 Field{"aeMaxExposureTimeUs", &CameraControl::aeMaxExposureTimeUs},
                 Field{"aeLockMode", &CameraControl::aeLockMode},
                 Field{"awbLockMode", &CameraControl::awbLockMode},
                 Field{"expCompensation", &CameraControl::expCompensation},
                 Field{"brightness", &CameraControl::brightness},
                 Field{"contrast", &CameraControl::contrast},
                 Field{"saturation", &CameraControl::saturation},
                 Field{"sharpness", &CameraControl::sharpness},
                 Field{"lumaDenoise", &CameraControl::lumaDenoise},
                 Field{"chromaDenoise", &CameraControl::chromaDenoise},
                 Field{"wbColorTemp", &CameraControl::wbColorTemp});

    // Where a time is accepted, the argument's type decides its unit. An integer goes to the
    // std::uint32_t overload as microseconds, and a timedelta to the chrono overload. The integer
    // overload refuses a Python float, and pybind11/chrono.h reads a float as seconds, so
    // setAutoExposureLimit(10000) and setAutoExposureLimit(0.01) both mean 10 ms, but 10000.0
    // means 10000 seconds. The region setters choose between four numbers and a Rect with a
    // transformation; Rect and ImgTransformation must be registered by the time of the call.
    // setCommand without a value sets the bit.
    control
        .def("setCommand", &CameraControl::setCommand, py::arg("cmd"), py::arg("value") = true,
             "Set (value True) or clear (False) the command's bit of cmdMask. Commands are\nbits 0..63: a larger value raises ValueError.")
        .def("clearCommand", &CameraControl::clearCommand, "Clear the command's bit of cmdMask.")
        .def("getCommand", &CameraControl::getCommand, "Whether the command's bit of cmdMask is set.")
        .def("__repr__", &CameraControl::str)
        .def("setCaptureStill", &CameraControl::setCaptureStill, py::arg("capture"), self,
             "Set a command to capture a still image (False withdraws the request)")
        .def("setStartStreaming", &CameraControl::setStartStreaming, self, "Set a command to start streaming")
        .def("setStopStreaming", &CameraControl::setStopStreaming, self, "Set a command to stop streaming")
        .def("setExternalTrigger", &CameraControl::setExternalTrigger, py::arg("numFramesBurst"), py::arg("numFramesDiscard"), self,
             "Set a command to enable external trigger snapshot mode\n\n"
             "A rising edge on the sensor FSIN pin will make it capture a sequence of\n`numFramesBurst` frames. "
             "First `numFramesDiscard` will be skipped as configured\n(can be set to 0 as well), as they may have degraded quality")
        .def("setFrameSyncMode", &CameraControl::setFrameSyncMode, py::arg("mode"), self,
             "Set the frame sync mode for continuous streaming operation mode, translating\nto how the camera pin FSIN/FSYNC is used: "
             "input/output/disabled")
        .def("setStrobeSensor", &CameraControl::setStrobeSensor, py::arg("activeLevel") = 1, self,
             "Enable STROBE output on sensor pin. For normal streaming mode, the strobe will\nbe active for the exposure of each frame. "
             "Many sensors only support high-active")
        .def("setStrobeExternal", &CameraControl::setStrobeExternal, py::arg("gpioNumber"), py::arg("activeLevel") = 1, self,
             "Enable STROBE output driven by a GPIO of the device's processor. Timing normally\nneeds a frame-sync or trigger input on "
             "the processor (usually GPIO 41)")
        .def("setStrobeDisable", &CameraControl::setStrobeDisable, self, "Disable STROBE output")
        .def("setAutoFocusMode", &CameraControl::setAutoFocusMode, py::arg("mode"), self, "Set a command to specify autofocus mode")
        .def("setAutoFocusTrigger", &CameraControl::setAutoFocusTrigger, self, "Set a command to trigger autofocus")
        .def("setAutoFocusLensRange", &CameraControl::setAutoFocusLensRange, py::arg("infinityPosition"), py::arg("macroPosition"), self,
             "Set autofocus lens range, `infinityPosition < macroPosition`, valid values\n`0..255`. May help to improve autofocus in case "
             "the lens adjustment is not\ntypical/tuned")
        .def("setAutoFocusRegion",
             py::overload_cast<std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t>(&CameraControl::setAutoFocusRegion),
             py::arg("startX"), py::arg("startY"), py::arg("width"), py::arg("height"), self,
             "Set a command to specify focus region in pixels. Note: the region should be\nmapped to the configured sensor resolution, "
             "before ISP scaling")
        .def("setAutoFocusRegion", py::overload_cast<const vnt::Rect&, const vnt::ImgTransformation&>(&CameraControl::setAutoFocusRegion),
             py::arg("rect"), py::arg("transformation"), self,
             "Set a command to specify focus region from a rectangle in a frame (pixels or\nnormalized) and that frame's transformation; "
             "the region is mapped back to the\nsource frame and clamped to it")
        .def("setManualFocus", &CameraControl::setManualFocus, py::arg("lensPosition"), self,
             parameterDoc("Set a command to specify manual focus position",
                          {{"lensPosition", "specify lens position 0..255"}}))
        .def("setManualFocusRaw", &CameraControl::setManualFocusRaw, py::arg("lensPositionRaw"), self,
             parameterDoc("Set a command to specify manual focus position (more precise control).",
                          {{"lensPositionRaw", "specify lens position 0.0f .. 1.0f"}}))
        .def("setAutoExposureEnable", &CameraControl::setAutoExposureEnable, self, "Set a command to enable auto exposure")
        .def("setAutoExposureLock", &CameraControl::setAutoExposureLock, py::arg("lock"), self,
             parameterDoc("Set a command to specify lock auto exposure",
                          {{"lock", "Auto exposure lock mode enabled or disabled"}}))
        .def("setAutoExposureRegion",
             py::overload_cast<std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t>(&CameraControl::setAutoExposureRegion),
             py::arg("startX"), py::arg("startY"), py::arg("width"), py::arg("height"), self,
             "Set a command to specify auto exposure region in pixels. Note: the region\nshould be mapped to the configured sensor "
             "resolution, before ISP scaling")
        .def("setAutoExposureRegion",
             py::overload_cast<const vnt::Rect&, const vnt::ImgTransformation&>(&CameraControl::setAutoExposureRegion), py::arg("rect"),
             py::arg("transformation"), self,
             "Set a command to specify auto exposure region from a rectangle in a frame and\nthat frame's transformation")
        .def("setAutoExposureCompensation", &CameraControl::setAutoExposureCompensation, py::arg("compensation"), self,
             parameterDoc("Set a command to specify auto exposure compensation",
                          {{"compensation", "Compensation value between -9..9, default 0"}}))
        .def("setAutoExposureLimit", py::overload_cast<std::uint32_t>(&CameraControl::setAutoExposureLimit), py::arg("maxExposureTimeUs"),
             self, parameterDoc("Set a command to specify the maximum exposure time limit for auto-exposure", {{"maxExposureTimeUs", "Maximum exposure time in microseconds"}}))
        .def("setAutoExposureLimit", py::overload_cast<std::chrono::microseconds>(&CameraControl::setAutoExposureLimit),
             py::arg("maxExposureTime"), self,
             parameterDoc("Set a command to specify the maximum exposure time limit for auto-exposure",
                          {{"maxExposureTime", "Maximum exposure time"}}))
        .def("setAutoExposureMaxISO", &CameraControl::setAutoExposureMaxISO, py::arg("aeMaxISO"), self,
             "Set a command to specify the maximum ISO auto-exposure may use")
        .def("setAntiBandingMode", &CameraControl::setAntiBandingMode, py::arg("mode"), self,
             "Set a command to specify anti-banding mode. Anti-banding / anti-flicker works in\nauto-exposure mode, by controlling the "
             "exposure time to be applied in multiples\nof half the mains period, for example in multiple of 10ms for 50Hz (period\n20ms) AC-powered illumination sources.")
        .def("setManualExposure", py::overload_cast<std::uint32_t, std::uint32_t>(&CameraControl::setManualExposure),
             py::arg("exposureTimeUs"), py::arg("sensitivityIso"), self,
             parameterDoc("Set a command to manually specify exposure",
                          {{"exposureTimeUs", "Exposure time in microseconds"},
                           {"sensitivityIso", "Sensitivity as ISO value, usual range 100..1600"}}))
        .def("setManualExposure", py::overload_cast<std::chrono::microseconds, std::uint32_t>(&CameraControl::setManualExposure),
             py::arg("exposureTime"), py::arg("sensitivityIso"), self,
             parameterDoc("Set a command to manually specify exposure",
                          {{"exposureTime", "Exposure time"},
                           {"sensitivityIso", "Sensitivity as ISO value, usual range 100..1600"}}))
        .def("setAutoWhiteBalanceMode", &CameraControl::setAutoWhiteBalanceMode, py::arg("mode"), self,
             "Set a command to specify auto white balance mode")
        .def("setAutoWhiteBalanceLock", &CameraControl::setAutoWhiteBalanceLock, py::arg("lock"), self,
             "Set a command to specify auto white balance lock")
        .def("setManualWhiteBalance", &CameraControl::setManualWhiteBalance, py::arg("colorTemperatureK"), self,
             parameterDoc("Set a command to manually specify white-balance color correction",
                          {{"colorTemperatureK", "Light source color temperature in kelvins, range 1000..12000"}}))
        .def("setBrightness", &CameraControl::setBrightness, py::arg("value"), self,
             parameterDoc("Set a command to adjust image brightness",
                          {{"value", "Brightness, range -10..10, default 0"}}))
        .def("setContrast", &CameraControl::setContrast, py::arg("value"), self,
             parameterDoc("Set a command to adjust image contrast",
                          {{"value", "Contrast, range -10..10, default 0"}}))
        .def("setSaturation", &CameraControl::setSaturation, py::arg("value"), self,
             parameterDoc("Set a command to adjust image saturation",
                          {{"value", "Saturation, range -10..10, default 0"}}))
        .def("setSharpness", &CameraControl::setSharpness, py::arg("value"), self,
             parameterDoc("Set a command to adjust image sharpness",
                          {{"value", "Sharpness, range 0..4, default 1"}}))
        .def("setLumaDenoise", &CameraControl::setLumaDenoise, py::arg("value"), self,
             parameterDoc("Set a command to adjust luma denoise amount",
                          {{"value", "Luma denoise amount, range 0..4, default 1"}}))
        .def("setChromaDenoise", &CameraControl::setChromaDenoise, py::arg("value"), self,
             parameterDoc("Set a command to adjust chroma denoise amount",
                          {{"value", "Chroma denoise amount, range 0..4, default 1"}}))
        .def("setSceneMode", &CameraControl::setSceneMode, py::arg("mode"), self, "Set a command to specify scene mode")
        .def("setEffectMode", &CameraControl::setEffectMode, py::arg("mode"), self, "Set a command to specify effect mode")
        .def("setMisc", py::overload_cast<std::string, std::string>(&CameraControl::setMisc), py::arg("control"), py::arg("value"), self,
             "Set a miscellaneous control. The controls set by this function get appended\nto a list, processed after the standard "
             "controls")
        .def("setMisc", py::overload_cast<std::string, int>(&CameraControl::setMisc), py::arg("control"), py::arg("value"), self,
             "Set a miscellaneous control, the value given as an integer")
        .def("setMisc", py::overload_cast<std::string, float>(&CameraControl::setMisc), py::arg("control"), py::arg("value"), self,
             "Set a miscellaneous control, the value given as a float")
        .def("clearMiscControls", &CameraControl::clearMiscControls, "Clear the list of miscellaneous controls set by `setMisc`")
        .def("setControlMode", &CameraControl::setControlMode, py::arg("mode"), self, "Set a command to specify control mode")
        .def("setCaptureIntent", &CameraControl::setCaptureIntent, py::arg("mode"), self, "Set a command to specify capture intent mode")
        .def("setHdr", &CameraControl::setHdr, py::arg("enable"), self, "Whether or not to enable HDR (High Dynamic Range) mode")
        .def("getMiscControls", &CameraControl::getMiscControls, "Get the list of miscellaneous controls set by `setMisc`")
        .def("getCaptureStill", &CameraControl::getCaptureStill, "Check whether command to capture a still is set")
        .def("getExposureTime", &CameraControl::getExposureTime, "Retrieves exposure time")
        .def("getSensitivity", &CameraControl::getSensitivity, "Retrieves sensitivity, as an ISO value")
        .def("getLensPosition", &CameraControl::getLensPosition, "Retrieves lens position, range 0..255. Returns -1 if not available")
        .def("getLensPositionRaw", &CameraControl::getLensPositionRaw, "Retrieves lens position, range 0.0f..1.0f.")
        .def("getHdr", &CameraControl::getHdr, "Whether or not HDR (High Dynamic Range) mode is enabled");
}

}  // namespace vantrel
