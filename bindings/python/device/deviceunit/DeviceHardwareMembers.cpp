// The settings of an open device's hardware: its link, IR emitters, time and frame sync, names and
// capabilities, with the lock released as in DeviceOperationMembers.cpp.

#include <pybind11/chrono.h>
#include <pybind11/stl.h>

#include "core/DocText.hpp"
#include "core/EnumHelpers.hpp"
#include "device/DeviceBindingHelpers.hpp"
#include "device/deviceunit/DeviceUnitTypes.hpp"

namespace vantrel {
namespace device_unit {
using Socket = vnt::CameraBoardSocket;

// Docstrings of the core's operations.
const char* const CHUNK_DOC =
    parameterDoc(
        "Sets the chunk size for splitting device-sent XLink packets. A larger value could\n"
        "increase performance, and 0 disables chunking. A negative value is ignored.\n"
        "Device defaults are configured per protocol, currently 64*1024 for both USB and\n"
        "Ethernet.",
        {{"sizeBytes", "XLink chunk size in bytes"}});
// parameterDoc builds this text at run time, so the pointer is const and not constexpr, and it is
// set when the module's library is loaded, before any define function reads it. The two "0 = auto"
// notes go with the py::arg defaults of 0 in defineLinkSettings and must change together with
// them. As an example of the limit, at 1000000 Bytes/second a transfer of 250000 bytes takes about
// a quarter of a second once the bucket is empty.
const char* const RATE_LIMIT_DOC =
    parameterDoc(
        "Sets the maximum transmission rate for the XLink connection on device side, using\n"
        "a simple token bucket algorithm. Useful for bandwidth throttling",
        {{"maxRateBytesPerSecond", "Rate limit in Bytes/second"},
         {"burstSize", "Size in Bytes for how much to attempt to send once, 0 = auto"},
         {"waitUs", "Time in microseconds to wait for replenishing tokens, 0 = auto"}});
// The getter has no parameters, so a plain literal is enough and can be constexpr. A result of 0
// covers both "unavailable" and "not initialised", so a caller can't tell the two apart by the
// number.
constexpr const char* EMMC_DOC =
    "Retrieves the physical eMMC capacity in bytes on ZQV2. eMMC must be enabled with\n"
    "the ``emmc`` field of the board configuration before the device is opened.\n\n"
    "Returns:\n    eMMC capacity in bytes, 0 if eMMC is unavailable or not initialised";
// Worked example for the duty cycle: at 30 frames per second a frame lasts about 33 ms, and 30% of
// that is 10 ms. A 20 ms exposure is longer, so the projector is lit for 10 ms; a 5 ms exposure is
// shorter, so it is lit for all 5 ms, with more current to make up for it. The mask values are
// bits and can be combined: 0x1 and 0x2 together give 0x3.
const char* const IR_DOT_DOC =
    parameterDoc(
        "Sets the intensity of the IR Laser Dot Projector. Limits: up to 765mA at 30% frame\n"
        "time duty cycle when exposure time is longer than 30% frame time. Otherwise, duty\n"
        "cycle is 100% of exposure time, with current increased up to max 1200mA to make up\n"
        "for shorter duty cycle. The duty cycle is controlled by `left` camera STROBE,\n"
        "aligned to start of exposure. The emitter is turned off by default",
        {{"intensity", "Intensity on range 0 to 1, that will determine brightness. 0 or negative to turn off"},
         {"mask",
          "Optional mask to modify only Left (0x1) or Right (0x2) sides on boards that\n"
          "drive them separately"}},
        "Returns:\n"
        "    True on success, false if not found or other failure");
// Here intensity maps linearly to current, so 0.5 means 750mA of the 1500mA maximum. The dot
// projector text describes a different current rule, which is why the two texts are kept apart
// although their parameter lists are the same.
const char* const IR_FLOOD_DOC =
    parameterDoc(
        "Sets the intensity of the IR Flood Light. Limits: Intensity is directly normalized\n"
        "to 0 - 1500mA current. The duty cycle is 30% when exposure time is longer than 30%\n"
        "frame time. Otherwise, duty cycle is 100% of exposure time. The duty cycle is\n"
        "controlled by the `left` camera STROBE, aligned to start of exposure. The emitter\n"
        "is turned off by default",
        {{"intensity", "Intensity on range 0 to 1, that will determine brightness, 0 or negative to turn off"},
         {"mask",
          "Optional mask to modify only Left (0x1) or Right (0x2) sides on boards that\n"
          "drive them separately"}},
        "Returns:\n"
        "    True on success, false if not found or other failure");
// Through stl.h the result reaches Python as a list of tuples. The address is an ordinary int
// there, so the 0x63 of the example prints as 99.
constexpr const char* IR_DRIVERS_DOC =
    "Retrieves detected IR laser/LED drivers.\n\n"
    "Returns:\n    Vector of tuples containing: driver name, I2C bus, I2C address. For the\n"
    "    emulated board: [{\"LM3644\", 2, 0x63}]";
// Belongs to the three-argument overload only; the one that takes a bool has its own text. That
// overload is registered without py::arg names, so its arguments are given by position, and the
// order listed here must stay the order of the Periodic signature.
const char* const TIMESYNC_DOC =
    parameterDoc(
        "Configures Timesync service on device. It keeps host and device clocks in sync\n"
        "First time timesync is started it waits until the initial sync is completed\n"
        "Afterwards the function changes the following parameters",
        {{"period", "Interval between timesync runs"},
         {"numSamples",
          "Number of timesync samples per run which are used to compute a\n"
          "better value. Set to zero to disable timesync"},
         {"random",
          "If true partial timesync requests will be performed at random intervals,\n"
          "otherwise at fixed intervals"}});
// The default named in this text is set separately, by enumDefault in defineSyncSettings, so both
// places must agree. A role that can't be set is reported in the returned tuple, so callers have
// to look at the bool and not rely on an exception.
const char* const FRAME_SYNC_DOC =
    parameterDoc("Sets the external frame sync role for the device",
                 {{"role", "External frame sync role to be set, AUTO_DETECT by default"}},
                 "Returns:\n"
                 "    Tuple of bool and string. Bool specifies if role was set without failures.\n"
                 "    String is the error message describing the failure reason.");
// The limits are fractions of the frame period, not times. With a 40 ms frame, the defaults of
// 0.005 and 0.995 allow a strobe between 0.2 ms and 39.8 ms, and the same fractions give other
// times when the frame rate changes.
const char* const STROBE_LIMITS_DOC =
    parameterDoc(
        "Sets the external strobe relative limits. The rising edge of the strobe signal is\n"
        "always synchronized to the end of exposure; the falling edge is limited by min and\n"
        "max. Default values are 0.005 and 0.995",
        {{"min", "Minimum strobe duration, as a fraction of the frame period (0 always off, 1 always on)"},
         {"max", "Maximum strobe duration, as a fraction of the frame period"}},
        "Returns:\n"
        "    Tuple of bool and string. Bool specifies if the limits were set without failures.\n"
        "    String is the error message describing the failure reason.");
// Text for the bool overload. As an example, a 40 ms frame with a 10 ms exposure has the signal
// low for 10 ms and high for the other 30 ms.
const char* const STROBE_ENABLE_DOC =
    parameterDoc(
        "Enables or disables the external strobe signal. The signal is low for the duration\n"
        "of exposure and high for the rest of the frame",
        {{"enable", "Enable or disable the external strobe"}});
// Text for the overload that takes a socket under the same Python name. It has to mention that the
// strobe is switched on as well, because a caller would otherwise expect to need a second call
// with True.
const char* const STROBE_SOCKET_DOC =
    parameterDoc("Selects the camera whose exposure controls the external strobe, and enables the strobe",
                 {{"exposureMasterSocket", "Socket of the camera"}});

}  // namespace device_unit

// Binds the link, property and memory pool settings straight to the core's members, since their
// arguments and results need no Python work during the call. Every entry here carries
// ReleaseLock(), so other Python threads can run while a call waits for the device.
void defineLinkSettings(DeviceUnitTypes& t) {
    using namespace device_unit;
    // The py::arg names are matched to the C++ parameters by position, and most of these are plain
    // numbers, so a wrong order would compile and only mislabel the keywords. The sizes in the
    // texts are in bytes: 64*1024 is 65536, 18 * 1024 is 18432 and 16 * 1024 is 16384.
    // setProperties takes the whole record, so to change one value a caller reads it with
    // getProperties, edits that field and passes the record back.
    t.deviceBase.def("setXLinkChunkSize", &DeviceBase::setXLinkChunkSize, py::arg("sizeBytes"), CHUNK_DOC, ReleaseLock())
        .def("getXLinkChunkSize", &DeviceBase::getXLinkChunkSize, "Gets current XLink chunk size.\n\nReturns:\n    XLink chunk size in bytes",
             ReleaseLock())
        .def("getEthernetLinkSpeed", &DeviceBase::getEthernetLinkSpeed, "Get the Ethernet link speed in Mbps", ReleaseLock())
        .def("getEthernetLinkDuplex", &DeviceBase::getEthernetLinkDuplex, "Get the Ethernet link duplex (1 for full duplex, 0 otherwise)",
             ReleaseLock())
        .def("getEmmcMemorySize", &DeviceBase::getEmmcMemorySize, EMMC_DOC, ReleaseLock())
        .def("setProperties", &DeviceBase::setProperties, py::arg("properties"),
             parameterDoc("Sets the device properties. Only properties that the device supports and whose\n"
                          "values differ from the current ones are applied; some are applied only before the\n"
                          "pipeline starts.",
                          {{"properties", "Device properties"}}),
             ReleaseLock())
        .def("getProperties", &DeviceBase::getProperties,
             "Gets the device properties. Unsupported properties have default values.\n\nReturns:\n    Device properties",
             ReleaseLock())
        .def("setSippBufferSize", &DeviceBase::setSippBufferSize, py::arg("sizeBytes"),
             parameterDoc("SIPP (Signal Image Processing Pipeline) internal memory pool. Device default is 18 * 1024 bytes.",
                          {{"sizeBytes", "Size in bytes"}}),
             ReleaseLock())
        .def("setSippDmaBufferSize", &DeviceBase::setSippDmaBufferSize, py::arg("sizeBytes"),
             parameterDoc("SIPP (Signal Image Processing Pipeline) internal DMA memory pool. Device default is 16 * 1024 bytes.",
                          {{"sizeBytes", "Size in bytes"}}),
             ReleaseLock())
        .def("setXLinkRateLimit", &DeviceBase::setXLinkRateLimit, py::arg("maxRateBytesPerSecond"), py::arg("burstSize") = 0,
             py::arg("waitUs") = 0, RATE_LIMIT_DOC, ReleaseLock());
}

// Binds the two emitter controls and the driver query. The controls report failure through their
// bool result, as their docstrings say, so a board without the emitter shows up as False.
void defineIrIntensities(DeviceUnitTypes& t) {
    using namespace device_unit;
    // The default mask of -1 has all bits set, so it contains both the Left bit (-1 & 0x1 is 1)
    // and the Right bit (-1 & 0x2 is 2). A caller who leaves the mask out therefore doesn't single
    // out one side.
    t.deviceBase
        .def("setIrLaserDotProjectorIntensity", &DeviceBase::setIrLaserDotProjectorIntensity, py::arg("intensity"), py::arg("mask") = -1,
             IR_DOT_DOC, ReleaseLock())
        .def("setIrFloodLightIntensity", &DeviceBase::setIrFloodLightIntensity, py::arg("intensity"), py::arg("mask") = -1, IR_FLOOD_DOC,
             ReleaseLock())
        .def("getIrDrivers", &DeviceBase::getIrDrivers, IR_DRIVERS_DOC, ReleaseLock());
}

// setTimesync and setExternalStrobeEnable are overloaded in the core, so the bare address of
// either is ambiguous. The aliases below spell out each signature, and the static_cast picks the
// matching member; if a signature changes in the core, the cast stops compiling instead of binding
// another overload.
void defineSyncSettings(DeviceUnitTypes& t) {
    using namespace device_unit;
    using Periodic = void (DeviceBase::*)(std::chrono::milliseconds, int, bool);
    using Switch = void (DeviceBase::*)(bool);
    using StrobeSwitch = void (DeviceBase::*)(bool);
    using StrobeSocket = void (DeviceBase::*)(Socket);
    // Overloads registered under one name are tried in this order, first without implicit
    // conversions, so True fits a bool overload exactly while a socket goes on to the socket
    // overload. The period uses the chrono.h conversion, which takes a timedelta or a float in
    // seconds: 5.0 becomes 5000 milliseconds.
    t.deviceBase.def("setTimesync", static_cast<Periodic>(&DeviceBase::setTimesync), TIMESYNC_DOC, ReleaseLock())
        .def("setTimesync", static_cast<Switch>(&DeviceBase::setTimesync), py::arg("enable"),
             parameterDoc("Enables or disables Timesync service on device. It keeps host and device clocks in\n"
                          "sync.",
                          {{"enable", "Enables or disables consistent timesyncing"}}),
             ReleaseLock())
        .def("setExternalFrameSyncRole", &DeviceBase::setExternalFrameSyncRole, enumDefault("role", vnt::ExternalFrameSyncRole::AUTO_DETECT),
             FRAME_SYNC_DOC, ReleaseLock())
        .def("getExternalFrameSyncRole", &DeviceBase::getExternalFrameSyncRole,
             "Gets the external frame sync role for the device\n\nReturns:\n    External frame sync role", ReleaseLock())
        .def("setExternalStrobeRelativeLimits", &DeviceBase::setExternalStrobeRelativeLimits, py::arg("min"), py::arg("max"),
             STROBE_LIMITS_DOC, ReleaseLock())
        .def("setExternalStrobeEnable", static_cast<StrobeSwitch>(&DeviceBase::setExternalStrobeEnable), py::arg("enable"),
             STROBE_ENABLE_DOC, ReleaseLock())
        .def("setExternalStrobeEnable", static_cast<StrobeSocket>(&DeviceBase::setExternalStrobeEnable), py::arg("exposureMasterSocket"),
             STROBE_SOCKET_DOC, ReleaseLock());
}

// The two name getters use lambdas because pybind11's own conversion of std::string expects valid
// UTF-8 and raises an exception for other bytes. They pass the string to decodeLeniently instead,
// outside callWithoutLock, since making a Python string needs the lock.
void defineNamesAndCapabilities(DeviceUnitTypes& t) {
    // getProtocol, getPlatform and getPlatformAsString are bound without ReleaseLock() and so run
    // with the lock held. If one of them ever has to wait for the device, it needs ReleaseLock()
    // too, or it will hold up other Python threads. The remaining members here release the lock
    // for their core call, either with ReleaseLock() or inside the lambda.
    t.deviceBase
        .def(
            "getDeviceName", [](DeviceBase& self) { return decodeLeniently(callWithoutLock([&] { return self.getDeviceName(); })); },
            "Get device name if available\n\nReturns:\n    device name or empty string if not available")
        .def(
            "getProductName", [](DeviceBase& self) { return decodeLeniently(callWithoutLock([&] { return self.getProductName(); })); },
            "Get product name if available\n\nReturns:\n    product name or empty string if not available")
        .def("crashDevice", &DeviceBase::crashDevice, "Crashes the device\n\nWarning:\n    ONLY FOR TESTING PURPOSES, it causes an unrecoverable crash on the device",
             ReleaseLock())
        .def("isNeuralDepthSupported", &DeviceBase::isNeuralDepthSupported, "Check if neural depth is supported on the device",
             ReleaseLock())
        .def("hasGPU", &DeviceBase::hasGPU, "Check if the device has a GPU\n\nNote:\n    Only meaningful on ZQV4 platforms", ReleaseLock())
        .def("isGpuStereoSupported", &DeviceBase::isGpuStereoSupported,
             "Check if GPU stereo is supported on the device\n\nNote:\n    Only meaningful on ZQV4 platforms", ReleaseLock())
        .def("getSupportedDeviceModels", &DeviceBase::getSupportedDeviceModels,
             "Get the subset of device zoo models currently available on the device", ReleaseLock())
        .def("getProtocol", &DeviceBase::getProtocol,
             "Get the transport protocol in use, such as X_LINK_USB_VSC or X_LINK_TCP_IP\n\nReturns:\n    XLinkProtocol in use")
        .def("getPlatform", &DeviceBase::getPlatform, "Get the platform of the connected device\n\nReturns:\n    Platform enum")
        .def("getPlatformAsString", &DeviceBase::getPlatformAsString,
             "Get the platform of the connected device as string\n\nReturns:\n    std::string String representation of Platform");
}

}  // namespace vantrel
