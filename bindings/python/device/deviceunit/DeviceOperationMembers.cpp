// The operations of an open device. Each converts its arguments with the
// interpreter lock held, releases the lock for the core call alone (except the
// few host-side calls that keep it) and converts the result with it held.

#include <optional>

#include <pybind11/chrono.h>
#include <pybind11/stl.h>
#include <pybind11/typing.h>

#include "core/DeprecationWarning.hpp"
#include "core/DocText.hpp"
#include "core/EnumHelpers.hpp"
#include "core/PythonCallable.hpp"
#include "device/CrashDumpExtra.hpp"
#include "device/DeviceBindingHelpers.hpp"
#include "device/deviceunit/DeviceUnitTypes.hpp"

namespace vantrel {
namespace device_unit {
using Socket = vnt::CameraBoardSocket;

/**
 * What the library calls with each crash dump it collects: hands the dump to
 * the Python callable as the Python object that wraps it (the same one for
 * the whole call), then writes the object's cached extra data back into the
 * dump, so that in-place changes reach the library. Runs on the device's
 * thread and takes the interpreter lock for the call; a Python exception
 * leaves as a native one (the library catches and logs it).
 */
struct CrashdumpCallbackWrapper {
    PythonCallable callable;

    void operator()(std::shared_ptr<vnt::CrashDump> dump) const {
        callable.withLock([&](const py::object& function) {
            py::object object = py::cast(dump);
            function(object);
            syncCrashDumpExtraDict(object, *dump);
        });
    }
};

// Docstrings of the core's operations.
const char* const SET_LOG_LEVEL_DOC =
    parameterDoc(
        "Sets the devices logging severity level. This level affects which logs are\n"
        "transferred from device to host.",
        {{"level", "Logging severity"}});
const char* const SET_LOG_OUTPUT_LEVEL_DOC =
    parameterDoc(
        "Sets logging level which decides printing level to standard output. If lower than\n"
        "setLogLevel, no messages will be printed",
        {{"level", "Standard output printing severity"}});
const char* const SET_RATE_DOC =
    parameterDoc(
        "Sets rate of system information logging (\"info\" severity). Default 1Hz If\n"
        "parameter is less or equal to zero, then system information logging will be\n"
        "disabled",
        {{"rateHz", "Logging rate in Hz"}});
const char* const ADD_LOG_CALLBACK_DOC =
    parameterDoc(
        "Add a callback for device logging. The callback will be called from a separate\n"
        "thread with the LogMessage being passed.",
        {{"callback", "Callback to call whenever a log message arrives"}},
        "Returns:\n"
        "    Id which can be used to later remove the callback");
const char* const REMOVE_LOG_CALLBACK_DOC =
    parameterDoc("Removes a callback",
                 {{"callbackId", "Id of callback to be removed"}},
                 "Returns:\n"
                 "    True if callback was removed, false otherwise");
const char* const CRASHDUMP_CALLBACK_DOC =
    parameterDoc(
        "Registers a callback that is called when the device crashes and a crash dump is\n"
        "collected. The callback receives the crash dump, which it can modify before it is\n"
        "stored. Only one callback can be registered at a time.",
        {{"callback", "Callback taking the crash dump"}});
const char* const RECONNECTION_DOC =
    parameterDoc("Sets max number of automatic reconnection attempts",
                 {{"maxAttempts", "Maximum number of reconnection attempts, 0 to disable reconnection"},
                  {"callBack", "Callback to be called when reconnection is attempted"}});
const char* const GET_CRASH_DUMP_DOC =
    parameterDoc("Retrieves crash dump for debugging.",
                 {{"clearCrashDump", "Clears the cached crash dump on the device after collection"}},
                 "Returns:\n"
                 "    The crash dump; its platform-specific payload may be empty if no crash dump is available");
constexpr const char* GET_STATE_DOC =
    "Retrieves the current device state in crash-dump form. It halts the device\n"
    "temporarily and may affect the running pipeline, so closing the device afterwards\n"
    "is advised.\n\n"
    "Note:\n    Supported only on ZQV2.";
constexpr const char* DEVICE_STATE_DOC =
    "The state of the device from the point of view of the pipeline it belongs to:\n"
    "RUNNING while connected, DISCONNECTED or RECONNECTING while a lost connection is\n"
    "being re-established, FAILED once it is gone for good, RUNNING for a device that\n"
    "is not part of a pipeline. Safe to call from any thread, including node threads.";
const char* const CHUNK_DOC =
    parameterDoc(
        "Sets the chunk size for splitting device-sent XLink packets. A larger value could\n"
        "increase performance, and 0 disables chunking. A negative value is ignored.\n"
        "Device defaults are configured per protocol, currently 64*1024 for both USB and\n"
        "Ethernet.",
        {{"sizeBytes", "XLink chunk size in bytes"}});
const char* const RATE_LIMIT_DOC =
    parameterDoc(
        "Sets the maximum transmission rate for the XLink connection on device side, using\n"
        "a simple token bucket algorithm. Useful for bandwidth throttling",
        {{"maxRateBytesPerSecond", "Rate limit in Bytes/second"},
         {"burstSize", "Size in Bytes for how much to attempt to send once, 0 = auto"},
         {"waitUs", "Time in microseconds to wait for replenishing tokens, 0 = auto"}});
constexpr const char* EMMC_DOC =
    "Retrieves the physical eMMC capacity in bytes on ZQV2. eMMC must be enabled with\n"
    "the ``emmc`` field of the board configuration before the device is opened.\n\n"
    "Returns:\n    eMMC capacity in bytes, 0 if eMMC is unavailable or not initialised";
constexpr const char* EXPERIMENTAL = "\n\nWarning:\n    Experimental feature. This API might change or be removed in a future release.";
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
constexpr const char* IR_DRIVERS_DOC =
    "Retrieves detected IR laser/LED drivers.\n\n"
    "Returns:\n    Vector of tuples containing: driver name, I2C bus, I2C address. For the\n"
    "    emulated board: [{\"LM3644\", 2, 0x63}]";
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
const char* const FRAME_SYNC_DOC =
    parameterDoc("Sets the external frame sync role for the device",
                 {{"role", "External frame sync role to be set, AUTO_DETECT by default"}},
                 "Returns:\n"
                 "    Tuple of bool and string. Bool specifies if role was set without failures.\n"
                 "    String is the error message describing the failure reason.");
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
const char* const STROBE_ENABLE_DOC =
    parameterDoc(
        "Enables or disables the external strobe signal. The signal is low for the duration\n"
        "of exposure and high for the rest of the frame",
        {{"enable", "Enable or disable the external strobe"}});
const char* const STROBE_SOCKET_DOC =
    parameterDoc("Selects the camera whose exposure controls the external strobe, and enables the strobe",
                 {{"exposureMasterSocket", "Socket of the camera"}});

}  // namespace device_unit

void defineCalibrationAvailability(DeviceUnitTypes& t) {
    t.deviceBase
        .def("isCalibrationAvailable", &DeviceBase::isCalibrationAvailable,
             "Checks whether the device has calibration\n\nReturns:\n    True if device has calibration, false otherwise",
             ReleaseLock())
        .def(
            "tryGetCalibration",
            [](DeviceBase& self) {
                // The handler is copied out of the core's pointer while the lock is released.
                return callWithoutLock([&]() -> std::optional<vnt::CalibrationHandler> {
                    auto calibration = self.tryGetCalibration();
                    if(!calibration) return std::nullopt;
                    return *calibration;
                });
            },
            "Retrieves the CalibrationHandler object containing the non-persistent calibration\n\n"
            "Returns:\n    The CalibrationHandler object containing the non-persistent calibration, or None");
}

void defineNodeLogLevels(DeviceUnitTypes& t) {
    t.deviceBase
        .def("getNodeLogLevel", &DeviceBase::getNodeLogLevel, py::arg("id"),
             parameterDoc("Gets the logging severity level for a specific node",
                          {{"id", "Node id"}},
                          "Returns:\n"
                          "    Logging severity level"),
             ReleaseLock())
        .def("setNodeLogLevel", &DeviceBase::setNodeLogLevel, py::arg("id"), py::arg("level"),
             parameterDoc("Sets the logging severity level for a specific node",
                          {{"id", "Node id"},
                           {"level", "Logging severity level"}}),
             ReleaseLock());
}

void defineTuningBlobs(DeviceUnitTypes& t) {
    using namespace device_unit;
    using SocketBlob = void (DeviceBase::*)(Socket, const std::string&, unsigned int);
    t.deviceBase
        .def("setCameraTuningBlob", &DeviceBase::setCameraTuningBlob, py::arg("uri"), py::arg("size"),
             parameterDoc("Sets the camera tuning blob for the device.",
                          {{"uri", "URI of the tuning blob, as retrieved through the asset manager"},
                           {"size", "size of the tuning blob in bytes"}}),
             ReleaseLock())
        .def("setCameraSocketTuningBlob", static_cast<SocketBlob>(&DeviceBase::setCameraSocketTuningBlob), py::arg("socket"),
             py::arg("uri"), py::arg("size"),
             parameterDoc("Sets the camera socket specific tuning blob for the device.",
                          {{"socket", "Camera socket"},
                           {"uri", "URI of the tuning blob, as retrieved through the asset manager"},
                           {"size", "size of the tuning blob in bytes"}}),
             ReleaseLock())
        .def("setCameraSocketTuningBlobs", &DeviceBase::setCameraSocketTuningBlobs, py::arg("blobs"),
             parameterDoc("Sets the camera socket specific tuning blobs for the device.",
                          {{"blobs", "Map of camera socket to the URI and the size in bytes of its tuning blob"}}),
             ReleaseLock());
}

void defineCrashChecks(DeviceUnitTypes& t) {
    using namespace device_unit;
    using Callback = py::typing::Callable<void(DeviceBase::ReconnectionStatus)>;
    t.deviceBase
        .def("hasCrashed", &DeviceBase::hasCrashed,
             "Checks whether the device has crashed\n\nReturns:\n    True if the device has crashed (watchdog timeout detected)")
        .def(
            "setMaxReconnectionAttempts",
            [](DeviceBase& self, int maxAttempts, std::optional<Callback> callback) {
                DeviceBase::ReconnectionCallback holder;
                if(callback) {
                    holder = [callable = PythonCallable(*callback)](DeviceBase::ReconnectionStatus status) { callable(status); };
                }
                self.setMaxReconnectionAttempts(maxAttempts, std::move(holder));
            },
            py::arg("maxAttempts"), py::arg("callback") = py::none(), RECONNECTION_DOC);
}

void defineVersionsAndLogLevels(DeviceUnitTypes& t) {
    using namespace device_unit;
    t.deviceBase
        .def("getBootloaderVersion", &DeviceBase::getBootloaderVersion,
             "Gets Bootloader version if it was booted through Bootloader\n\n"
             "Returns:\n    DeviceBootloader::Version if booted through Bootloader or none otherwise")
        .def("getOSVersion", &DeviceBase::getOSVersion,
             "Get the OS version of the connected device, if supported\n\nReturns:\n    OS version string, e.g. \"1.32.0\"",
             ReleaseLock())
        .def("isPipelineRunning", &DeviceBase::isPipelineRunning,
             "Checks if devices pipeline is already running\n\nReturns:\n    True if running, false otherwise", ReleaseLock())
        .def("setLogLevel", &DeviceBase::setLogLevel, py::arg("level"), SET_LOG_LEVEL_DOC, ReleaseLock())
        .def("getLogLevel", &DeviceBase::getLogLevel, "Gets current logging severity level of the device.\n\nReturns:\n    Logging severity level",
             ReleaseLock())
        .def("setLogOutputLevel", &DeviceBase::setLogOutputLevel, py::arg("level"), SET_LOG_OUTPUT_LEVEL_DOC)
        .def("getLogOutputLevel", &DeviceBase::getLogOutputLevel,
             "Gets logging level which decides printing level to standard output.\n\nReturns:\n    Standard output printing severity")
        .def("setSystemInformationLoggingRate", &DeviceBase::setSystemInformationLoggingRate, py::arg("rateHz"), SET_RATE_DOC, ReleaseLock())
        .def("getSystemInformationLoggingRate", &DeviceBase::getSystemInformationLoggingRate,
             "Gets current rate of system information logging (\"info\" severity) in Hz.\n\nReturns:\n    Logging rate in Hz",
             ReleaseLock());
}

void defineCrashDumps(DeviceUnitTypes& t) {
    using namespace device_unit;
    t.deviceBase
        .def(
            "getCrashDump", [](DeviceBase& self, bool clearCrashDump) { return sharedCrashDump(self.getCrashDump(clearCrashDump)); },
            py::arg("clearCrashDump") = true, GET_CRASH_DUMP_DOC, ReleaseLock())
        .def("hasCrashDump", &DeviceBase::hasCrashDump,
             "Retrieves whether the is crash dump stored on device or not.\n\nReturns:\n    True if a crash dump is stored on the device",
             ReleaseLock())
        .def(
            "getState", [](DeviceBase& self) { return sharedCrashDump(self.getState()); }, GET_STATE_DOC, ReleaseLock());
}

void defineCameraQueries(DeviceUnitTypes& t) {
    using namespace device_unit;
    using AllCameras = std::vector<Socket> (DeviceBase::*)();
    using CamerasOfType = std::vector<Socket> (DeviceBase::*)(vnt::CameraSensorType);
    t.deviceBase
        .def("getConnectedCameras", static_cast<AllCameras>(&DeviceBase::getConnectedCameras),
             "Get cameras that are connected to the device\n\nReturns:\n    Vector of connected cameras", ReleaseLock())
        .def("getConnectedCameras", static_cast<CamerasOfType>(&DeviceBase::getConnectedCameras), py::arg("type"),
             parameterDoc("Get cameras that are connected to the device and support the given sensor type",
                          {{"type", "Sensor type"}},
                          "Returns:\n"
                          "    Vector of connected cameras of that type"),
             ReleaseLock())
        .def("getConnectionInterfaces", &DeviceBase::getConnectionInterfaces,
             "Get connection interfaces for device\n\nReturns:\n    Vector of connection type", ReleaseLock())
        .def("getConnectedCameraFeatures", &DeviceBase::getConnectedCameraFeatures,
             "Get cameras that are connected to the device with their features\n\nReturns:\n    Vector of connected camera features",
             ReleaseLock())
        .def("getStereoPairs", &DeviceBase::getStereoPairs,
             "Get stereo pairs based on the device type.\n\nReturns:\n    Vector of stereo pairs", ReleaseLock())
        .def("getAvailableStereoPairs", &DeviceBase::getAvailableStereoPairs,
             "Get stereo pairs taking into account the calibration and connected cameras.\n\n"
             "Note:\n    This method will always return a subset of `getStereoPairs`.\n\n"
             "Returns:\n    Vector of stereo pairs",
             ReleaseLock())
        .def("getCameraSensorNames", &DeviceBase::getCameraSensorNames,
             "Get sensor names for cameras that are connected to the device\n\n"
             "Returns:\n    Map/dictionary with camera sensor names, indexed by socket",
             ReleaseLock())
        .def("getConnectedIMU", &DeviceBase::getConnectedIMU, "Get connected IMU type\n\nReturns:\n    IMU type", ReleaseLock())
        .def("getIMUFirmwareVersion", &DeviceBase::getIMUFirmwareVersion, "Get connected IMU firmware version\n\nReturns:\n    IMU firmware version",
             ReleaseLock())
        .def("getEmbeddedIMUFirmwareVersion", &DeviceBase::getEmbeddedIMUFirmwareVersion,
             "Get embedded IMU firmware version to which IMU can be upgraded\n\nReturns:\n    Embedded IMU firmware version to which IMU can be upgraded.",
             ReleaseLock())
        .def("startIMUFirmwareUpdate", &DeviceBase::startIMUFirmwareUpdate, py::arg("forceUpdate") = false,
             parameterDoc("Starts IMU firmware update asynchronously only if IMU node is not running. If\n"
                          "current firmware version is the same as embedded firmware version then it's no-\n"
                          "op. Can be overridden by forceUpdate parameter. State of firmware update can be\n"
                          "monitored using getIMUFirmwareUpdateStatus API.",
                          {{"forceUpdate",
                            "Force firmware update or not. Will perform FW update regardless of\n"
                            "current version and embedded firmware version."}},
                          "Returns:\n"
                          "    Returns whether firmware update can be started. Returns false if IMU node is started."),
             ReleaseLock())
        .def("getIMUFirmwareUpdateStatus", &DeviceBase::getIMUFirmwareUpdateStatus,
             "Get IMU firmware update status\n\n"
             "Returns:\n    Whether IMU firmware update is done and last firmware update progress as\n"
             "    percentage. return value true and 100 means that the update was successful return\n"
             "    value true and other than 100 means that the update failed",
             ReleaseLock());
}

void defineSystemInformation(DeviceUnitTypes& t) {
    t.deviceBase
        .def("getDdrMemoryUsage", &DeviceBase::getDdrMemoryUsage, "Retrieves current DDR memory information from device\n\nReturns:\n    Used, remaining and total ddr memory",
             ReleaseLock())
        .def("getCmxMemoryUsage", &DeviceBase::getCmxMemoryUsage, "Retrieves current CMX memory information from device\n\nReturns:\n    Used, remaining and total cmx memory",
             ReleaseLock())
        .def("getLeonCssHeapUsage", &DeviceBase::getLeonCssHeapUsage,
             "Retrieves current CSS Leon CPU heap information from device\n\nReturns:\n    Used, remaining and total heap memory", ReleaseLock())
        .def("getLeonMssHeapUsage", &DeviceBase::getLeonMssHeapUsage,
             "Retrieves current MSS Leon CPU heap information from device\n\nReturns:\n    Used, remaining and total heap memory", ReleaseLock())
        .def("getChipTemperature", &DeviceBase::getChipTemperature,
             "Retrieves current chip temperature as measured by device\n\nReturns:\n    Temperature of various onboard sensors", ReleaseLock())
        .def("getLeonCssCpuUsage", &DeviceBase::getLeonCssCpuUsage,
             "Retrieves average CSS Leon CPU usage\n\nReturns:\n    Average CPU usage and sampling duration", ReleaseLock())
        .def("getLeonMssCpuUsage", &DeviceBase::getLeonMssCpuUsage,
             "Retrieves average MSS Leon CPU usage\n\nReturns:\n    Average CPU usage and sampling duration", ReleaseLock())
        .def("getProcessMemoryUsage", &DeviceBase::getProcessMemoryUsage,
             "Retrieves current Rss memory usage of the device process\n\nReturns:\n    Current Rss memory used", ReleaseLock());
}

void defineLogCallbacks(DeviceUnitTypes& t) {
    using namespace device_unit;
    using Callback = py::typing::Callable<void(vnt::LogMessage)>;
    t.deviceBase
        .def(
            "addLogCallback",
            [](DeviceBase& self, const Callback& callback) {
                // Typed as a callable, so None is refused with TypeError.
                DeviceBase::LogCallback holder = [callable = PythonCallable(callback)](vnt::LogMessage message) {
                    callable(std::move(message));
                };
                return callWithoutLock([&] { return self.addLogCallback(std::move(holder)); });
            },
            py::arg("callback"), ADD_LOG_CALLBACK_DOC)
        .def("removeLogCallback", &DeviceBase::removeLogCallback, py::arg("callbackId"), REMOVE_LOG_CALLBACK_DOC, ReleaseLock());
}

void defineCrashdumpCallbacks(DeviceUnitTypes& t) {
    using namespace device_unit;
    using Callback = py::typing::Callable<void(vnt::CrashDump)>;
    t.deviceBase
        .def(
            "registerCrashdumpCallback",
            [](DeviceBase& self, const Callback& callback) {
                self.registerCrashdumpCallback(CrashdumpCallbackWrapper{PythonCallable(callback)});
            },
            py::arg("callback"), CRASHDUMP_CALLBACK_DOC)
        .def("removeCrashdumpCallback", &DeviceBase::removeCrashdumpCallback, "Removes the registered crash-dump callback");
}

void defineIdentity(DeviceUnitTypes& t) {
    using namespace device_unit;
    t.deviceBase
        .def("getUsbSpeed", &DeviceBase::getUsbSpeed,
             "Retrieves USB connection speed\n\nReturns:\n    USB connection speed of connected device if applicable. Unknown otherwise.",
             ReleaseLock())
        .def("getDeviceInfo", &DeviceBase::getDeviceInfo,
             "Get the Device Info object o the device which is currently running\n\nReturns:\n    DeviceInfo of the current device in execution",
             ReleaseLock())
        .def("getDeviceState", &DeviceBase::getDeviceState, DEVICE_STATE_DOC)
        .def(
            "getMxId",
            [](DeviceBase& self) {
                warnDeprecated("Use getDeviceId() instead.");
                return callWithoutLock([&] { return self.getMxId(); });
            },
            "Get MxId of device\n\nReturns:\n    MxId of connected device")
        .def("getDeviceId", &DeviceBase::getDeviceId, "Get DeviceId of device\n\nReturns:\n    DeviceId of connected device", ReleaseLock())
        .def("getProfilingData", &DeviceBase::getProfilingData,
             "Get current accumulated profiling data\n\nReturns:\n    ProfilingData from the specific device", ReleaseLock());
}

void defineCalibrationReads(DeviceUnitTypes& t) {
    using namespace device_unit;
    t.deviceBase
        .def("readCalibration", &DeviceBase::readCalibration,
             "Fetches the EEPROM data from the device and loads it into CalibrationHandler\n"
             "object If no calibration is flashed, it returns default\n\n"
             "Returns:\n    The CalibrationHandler object containing the calibration currently flashed on\n"
             "    device EEPROM",
             ReleaseLock())
        .def("readCBACalibration", &DeviceBase::readCBACalibration, py::arg("camSocket"),
             "Fetches the EEPROM data from the camera board assembly at camSocket and loads it\n"
             "into a CBACalibrationHandler object. If no calibration is flashed, it returns default\n\n"
             "Returns:\n    The CBACalibrationHandler object containing the calibration of the assembly"
             "\n\nWarning:\n    Experimental feature. This API might change or be removed in a future release.",
             ReleaseLock())
        .def(
            "tryFlashCalibration",
            [](DeviceBase& self, const vnt::CalibrationHandler& calibrationDataHandler) {
                vnt::CalibrationHandler copy = calibrationDataHandler;
                return callWithoutLock([&] { return self.tryFlashCalibration(std::move(copy)); });
            },
            py::arg("calibrationDataHandler"),
            parameterDoc("Stores the Calibration and Device information to the Device EEPROM",
                         {{"calibrationObj", "CalibrationHandler object which is loaded with calibration information."}},
                         "Returns:\n"
                         "    true on successful flash, false on failure"))
        .def(
            "tryFlashCBACalibration",
            [](DeviceBase& self, const vnt::CBACalibrationHandler& calibrationDataHandler, Socket camSocket) {
                vnt::CBACalibrationHandler copy = calibrationDataHandler;
                return callWithoutLock([&] { return self.tryFlashCBACalibration(std::move(copy), camSocket); });
            },
            py::arg("calibrationDataHandler"), py::arg("camSocket"),
            "Stores the calibration to the EEPROM of the camera board assembly at camSocket\n\n"
            "Returns:\n    true on successful flash, false on failure"
            "\n\nWarning:\n    Experimental feature. This API might change or be removed in a future release.");
}

void defineLinkSettings(DeviceUnitTypes& t) {
    using namespace device_unit;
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

void defineIrIntensities(DeviceUnitTypes& t) {
    using namespace device_unit;
    t.deviceBase
        .def("setIrLaserDotProjectorIntensity", &DeviceBase::setIrLaserDotProjectorIntensity, py::arg("intensity"), py::arg("mask") = -1,
             IR_DOT_DOC, ReleaseLock())
        .def("setIrFloodLightIntensity", &DeviceBase::setIrFloodLightIntensity, py::arg("intensity"), py::arg("mask") = -1, IR_FLOOD_DOC,
             ReleaseLock())
        .def("getIrDrivers", &DeviceBase::getIrDrivers, IR_DRIVERS_DOC, ReleaseLock());
}

void defineEepromFamily(DeviceUnitTypes& t) {
    using namespace device_unit;
    using Raw = std::vector<std::uint8_t> (DeviceBase::*)();
    auto rawRead = [](Raw read) {
        return [read](DeviceBase& self) { return bytesFrom(callWithoutLock([&] { return (self.*read)(); })); };
    };
    // Handler arguments are copied while the lock is held; the core gets the copy.
    auto& cls = t.deviceBase;
    cls.def("getCalibration", &DeviceBase::getCalibration,
            "Retrieves the CalibrationHandler object containing the non-persistent calibration\n\n"
            "Throws:\n    If calibration could not be retrieved\n\n"
            "Returns:\n    The CalibrationHandler object containing the non-persistent calibration",
            ReleaseLock())
        .def("readCalibration2", &DeviceBase::readCalibration2,
             "Fetches the EEPROM data from the device and loads it into CalibrationHandler\n"
             "object\n\nThrows:\n    if no calibration is flashed\n\n"
             "Returns:\n    The CalibrationHandler object containing the calibration currently flashed on\n    device EEPROM",
             ReleaseLock())
        .def("readCalibrationOrDefault", &DeviceBase::readCalibrationOrDefault,
             "Fetches the EEPROM data from the device and loads it into CalibrationHandler\n"
             "object If no calibration is flashed, it returns default\n\n"
             "Returns:\n    The CalibrationHandler object containing the calibration currently flashed on\n    device EEPROM",
             ReleaseLock())
        .def("readFactoryCalibration", &DeviceBase::readFactoryCalibration,
             "Fetches the EEPROM data from Factory area and loads it into CalibrationHandler\n"
             "object\n\nThrows:\n    if no calibration is flashed\n\n"
             "Returns:\n    The CalibrationHandler object containing the calibration currently flashed on\n    device EEPROM in Factory Area",
             ReleaseLock())
        .def("readFactoryCalibrationOrDefault", &DeviceBase::readFactoryCalibrationOrDefault,
             "Fetches the EEPROM data from Factory area and loads it into CalibrationHandler\n"
             "object If no calibration is flashed, it returns default\n\n"
             "Returns:\n    The CalibrationHandler object containing the calibration currently flashed on\n    device EEPROM in Factory Area",
             ReleaseLock())
        .def("readCBACalibration2", &DeviceBase::readCBACalibration2, py::arg("camSocket"),
             (std::string("Fetches the EEPROM data from the camera board assembly at camSocket\n\nThrows:\n    if no calibration is flashed")
              + EXPERIMENTAL)
                 .c_str(),
             ReleaseLock())
        .def("readCBACalibrationOrDefault", &DeviceBase::readCBACalibrationOrDefault, py::arg("camSocket"),
             (std::string("Fetches the EEPROM data from the camera board assembly at camSocket. If no calibration is\nflashed, it returns default")
              + EXPERIMENTAL)
                 .c_str(),
             ReleaseLock())
        .def("readFactoryCBACalibration", &DeviceBase::readFactoryCBACalibration, py::arg("camSocket"),
             (std::string("Fetches the Factory area EEPROM data of the camera board assembly at camSocket\n\nThrows:\n    if no calibration is flashed")
              + EXPERIMENTAL)
                 .c_str(),
             ReleaseLock())
        .def("readFactoryCBACalibrationOrDefault", &DeviceBase::readFactoryCBACalibrationOrDefault, py::arg("camSocket"),
             (std::string("Fetches the Factory area EEPROM data of the camera board assembly at camSocket. If no\ncalibration is flashed, it returns default")
              + EXPERIMENTAL)
                 .c_str(),
             ReleaseLock())
        .def("readCalibrationRaw", rawRead(&DeviceBase::readCalibrationRaw),
             "Fetches the raw EEPROM data from User area\n\nThrows:\n    if any error occurred\n\nReturns:\n    Binary dump of User area EEPROM data")
        .def("readFactoryCalibrationRaw", rawRead(&DeviceBase::readFactoryCalibrationRaw),
             "Fetches the raw EEPROM data from Factory area\n\nThrows:\n    if any error occurred\n\nReturns:\n    Binary dump of Factory area EEPROM data")
        .def(
            "readCcmEepromRaw",
            [](DeviceBase& self, Socket socket, int size, int offset) {
                return bytesFrom(callWithoutLock([&] { return self.readCcmEepromRaw(socket, size, offset); }));
            },
            py::arg("socket"), py::arg("size"), py::arg("offset") = 0,
            parameterDoc("Reads raw bytes from the EEPROM of the compact camera module at socket (only some\n"
                         "modules, such as time-of-flight ones, have one)",
                         {{"socket", "Camera socket"},
                          {"size", "Number of bytes to read"},
                          {"offset", "Absolute offset to read from"}},
                         "Throws:\n"
                         "    if any error occurred"))
        .def("isEepromAvailable", &DeviceBase::isEepromAvailable, "Check if EEPROM is available\n\nReturns:\n    True if EEPROM is present on board, false otherwise",
             ReleaseLock())
        .def("isCBAEepromAvailable", &DeviceBase::isCBAEepromAvailable, py::arg("camSocket"),
             (std::string("Check if the camera board assembly at camSocket has an EEPROM") + EXPERIMENTAL).c_str(), ReleaseLock())
        .def(
            "flashCalibration",
            [](DeviceBase& self, const vnt::CalibrationHandler& handler) {
                vnt::CalibrationHandler copy = handler;
                callWithoutLock([&] { self.flashCalibration(std::move(copy)); });
            },
            parameterDoc("Stores the Calibration and Device information to the Device EEPROM",
                         {{"calibrationObj", "CalibrationHandler object which is loaded with calibration information."}},
                         "Throws:\n"
                         "    std::runtime_error if failed to flash the calibration"))
        .def(
            "flashCBACalibration",
            [](DeviceBase& self, const vnt::CBACalibrationHandler& calibrationDataHandler, Socket camSocket) {
                vnt::CBACalibrationHandler copy = calibrationDataHandler;
                callWithoutLock([&] { self.flashCBACalibration(std::move(copy), camSocket); });
            },
            py::arg("calibrationDataHandler"), py::arg("camSocket"),
            (std::string("Stores the calibration to the EEPROM of the camera board assembly at camSocket\n\nThrows:\n    if failed to flash")
             + EXPERIMENTAL)
                .c_str())
        .def(
            "flashFactoryCalibration",
            [](DeviceBase& self, const vnt::CalibrationHandler& handler) {
                vnt::CalibrationHandler copy = handler;
                callWithoutLock([&] { self.flashFactoryCalibration(std::move(copy)); });
            },
            "Stores the Calibration and Device information to the Device EEPROM in Factory area\n"
            "To perform this action, the environment variable VANTREL_ALLOW_FACTORY_FLASHING must be set\n\n"
            "Throws:\n    std::runtime_error if failed to flash the calibration\n\n"
            "Returns:\n    True on successful flash, false on failure")
        .def(
            "flashFactoryCBACalibration",
            [](DeviceBase& self, const vnt::CBACalibrationHandler& calibrationHandler, Socket camSocket) {
                vnt::CBACalibrationHandler copy = calibrationHandler;
                callWithoutLock([&] { self.flashFactoryCBACalibration(std::move(copy), camSocket); });
            },
            py::arg("calibrationHandler"), py::arg("camSocket"),
            (std::string("Stores the calibration to the Factory area of the camera board assembly EEPROM at camSocket\n"
                         "To perform this action, the environment variable VANTREL_ALLOW_FACTORY_FLASHING must be set\n\n"
                         "Returns:\n    True on successful flash, false on failure")
             + EXPERIMENTAL)
                .c_str())
        .def("factoryResetCalibration", &DeviceBase::factoryResetCalibration,
             "Factory reset EEPROM data if factory backup is available.\n\nThrows:\n    std::runtime_error If factory reset was unsuccessful",
             ReleaseLock())
        .def("factoryResetCBACalibration", &DeviceBase::factoryResetCBACalibration, py::arg("camSocket"),
             (std::string("Factory reset the EEPROM data of the camera board assembly at camSocket if a factory backup is available.")
              + EXPERIMENTAL)
                 .c_str(),
             ReleaseLock())
        .def("flashEepromClear", &DeviceBase::flashEepromClear,
             "Destructive action, deletes User area EEPROM contents Requires PROTECTED\n"
             "permissions\n\nThrows:\n    std::runtime_error if failed to flash the calibration\n\n"
             "Returns:\n    True on successful flash, false on failure",
             ReleaseLock())
        .def("flashCBAEepromClear", &DeviceBase::flashCBAEepromClear, py::arg("camSocket"),
             (std::string("Destructive action, deletes the User area of the camera board assembly EEPROM at camSocket.\n"
                          "Requires PROTECTED permissions\n\nReturns:\n    True on successful flash, false on failure")
              + EXPERIMENTAL)
                 .c_str(),
             ReleaseLock())
        .def("flashFactoryEepromClear", &DeviceBase::flashFactoryEepromClear,
             "Destructive action, deletes Factory area EEPROM contents Requires FACTORY\n"
             "PROTECTED permissions\n\nThrows:\n    std::runtime_error if failed to flash the calibration\n\n"
             "Returns:\n    True on successful flash, false on failure",
             ReleaseLock())
        .def("flashFactoryCBAEepromClear", &DeviceBase::flashFactoryCBAEepromClear, py::arg("camSocket"),
             (std::string("Destructive action, deletes the Factory area of the camera board assembly EEPROM at camSocket.\n"
                          "Requires FACTORY PROTECTED permissions\n\nReturns:\n    True on successful flash, false on failure")
              + EXPERIMENTAL)
                 .c_str(),
             ReleaseLock())
        .def(
            "writeCcmEepromRaw",
            [](DeviceBase& self, Socket socket, const py::bytes& data, int offset) {
                const std::string_view view(data);
                std::vector<std::uint8_t> bytes(view.begin(), view.end());
                callWithoutLock([&] { self.writeCcmEepromRaw(socket, std::move(bytes), offset); });
            },
            py::arg("socket"), py::arg("data"), py::arg("offset") = 0,
            "Writes raw bytes at an absolute offset of the EEPROM of the compact camera module at\n"
            "socket. Requires FACTORY PROTECTED permissions\n\n"
            "Throws:\n    on any error")
        .def(
            "setCalibration",
            [](DeviceBase& self, const vnt::CalibrationHandler& handler) {
                vnt::CalibrationHandler copy = handler;
                callWithoutLock([&] { self.setCalibration(std::move(copy)); });
            },
            "Sets the Calibration at runtime. This is not persistent and will be lost after\n"
            "device reset.\n\nThrows:\n    std::runtime_exception if failed to set the calibration")
        .def(
            "setCalibration",
            [](DeviceBase& self, std::optional<vnt::EepromData> eepromData) {
                callWithoutLock([&] { self.setCalibration(std::move(eepromData)); });
            },
            py::arg("eepromData"),
            "Sets the Calibration at runtime from a calibration record. This is not persistent\n"
            "and will be lost after device reset; None makes the device run with its EEPROM\n"
            "calibration again.\n\nThrows:\n    std::runtime_exception if failed to set the calibration")
        .def(
            "setMultiDeviceCalibration",
            [](DeviceBase& self, std::optional<std::vector<vnt::MultiDeviceExtrinsics>> graph) {
                callWithoutLock([&] { self.setMultiDeviceCalibration(std::move(graph)); });
            },
            py::arg("graph"),
            "Sets the cross-device calibration graph at runtime. This is not persistent and\n"
            "will be lost after device reset. The device checks it against its own calibration\n"
            "first; None removes the graph.\n\nThrows:\n    if the graph is refused");
}

void defineSyncSettings(DeviceUnitTypes& t) {
    using namespace device_unit;
    using Periodic = void (DeviceBase::*)(std::chrono::milliseconds, int, bool);
    using Switch = void (DeviceBase::*)(bool);
    using StrobeSwitch = void (DeviceBase::*)(bool);
    using StrobeSocket = void (DeviceBase::*)(Socket);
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

void defineNamesAndCapabilities(DeviceUnitTypes& t) {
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
