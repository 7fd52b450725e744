// The operations of an open device that log, report crashes and say what it is. Each converts
// its arguments with the interpreter lock held, releases the lock for the core call alone (except
// the few host-side calls that keep it) and converts the result with it held.

#include <optional>

#include <pybind11/chrono.h>
#include <pybind11/stl.h>
#include <pybind11/typing.h>

#include "core/DeprecationWarning.hpp"
#include "core/DocText.hpp"
#include "core/PythonCallable.hpp"
#include "device/CrashDumpExtra.hpp"
#include "device/DeviceBindingHelpers.hpp"
#include "device/deviceunit/DeviceUnitTypes.hpp"

namespace vantrel {
namespace device_unit {
/**
 * What the library calls with each crash dump it collects: hands the dump to
 * the Python callable as the Python object that wraps it (the same one for
 * the whole call), then writes the object's cached extra data back into the
 * dump, so that in-place changes reach the library. Runs on the device's
 * thread and takes the interpreter lock for the call; a Python exception
 * leaves as a native one (the library catches and logs it).
 */
struct CrashdumpCallbackWrapper {
    // Held by value, so the Python function lives as long as the library keeps this wrapper, well
    // after the registering call has returned.
    PythonCallable callable;

    // The dump arrives as a shared pointer, so a Python callback may store the object and use it
    // after this call has ended.
    void operator()(std::shared_ptr<vnt::CrashDump> dump) const {
        callable.withLock([&](const py::object& function) {
            // The pointer is passed as an lvalue and stays set for the use of *dump below. Keeping
            // the wrapper in a named variable matters too: the callback fills the cache of this
            // object, and the write-back has to read from the same one. It is destroyed inside the
            // lambda, while the interpreter lock is still held.
            py::object object = py::cast(dump);
            function(object);
            // Has to follow the call, as the callback's edits don't exist before it. If the
            // callback raises, this step is skipped and changes to the cached extra data aren't
            // written back.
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
// The text mentions an empty payload because having no crash dump is a normal result, not an
// error; callers have to look at the content or ask hasCrashDump first.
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

}  // namespace device_unit

void defineNodeLogLevels(DeviceUnitTypes& t) {
    // Both members are bound by plain member pointers, which compiles only while each name has a
    // single overload in DeviceBase. If the core gains a second one, the pointer needs a cast to
    // the wanted signature, as the static searches do.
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

void defineCrashChecks(DeviceUnitTypes& t) {
    using namespace device_unit;
    using Callback = py::typing::Callable<void(DeviceBase::ReconnectionStatus)>;
    // Neither member here carries ReleaseLock, so other Python threads wait while these calls run.
    // The callback parameter is optional: leaving it out or passing None gives an empty optional,
    // while a value that can't be called, such as 5, is refused with TypeError before the lambda
    // runs.
    t.deviceBase
        .def("hasCrashed", &DeviceBase::hasCrashed,
             "Checks whether the device has crashed\n\nReturns:\n    True if the device has crashed (watchdog timeout detected)")
        .def(
            "setMaxReconnectionAttempts",
            [](DeviceBase& self, int maxAttempts, std::optional<Callback> callback) {
                // Starts empty and stays so when no callback is given; the core then receives an
                // empty holder, not a wrapper around None that would fail when called.
                DeviceBase::ReconnectionCallback holder;
                if(callback) {
                    // The capture makes its own PythonCallable, because the argument is gone once
                    // this call returns while reconnection attempts come later. It is built here,
                    // where the interpreter lock is held, since taking a reference to a Python
                    // object needs it.
                    holder = [callable = PythonCallable(*callback)](DeviceBase::ReconnectionStatus status) { callable(status); };
                }
                // The attempt count is passed on unchanged, so setMaxReconnectionAttempts(0)
                // reaches the core as 0, with whatever callback came along.
                self.setMaxReconnectionAttempts(maxAttempts, std::move(holder));
            },
            py::arg("maxAttempts"), py::arg("callback") = py::none(), RECONNECTION_DOC);
}

void defineVersionsAndLogLevels(DeviceUnitTypes& t) {
    using namespace device_unit;
    // The members without ReleaseLock are the bootloader version and the two output level calls;
    // the rest let other Python threads run during the core call. Keep the two levels apart:
    // setLogLevel decides what the device sends to the host, setLogOutputLevel what the host
    // prints. The logging rate isn't checked here, so 0 or a negative value goes to the core as
    // given.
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
    // ReleaseLock covers the whole lambda, so sharedCrashDump also runs without the interpreter
    // lock and must not create or touch Python objects; the conversion to Python comes after the
    // lambda has returned. Since clearCrashDump defaults to true, a plain getCrashDump() also asks
    // the device to clear its cached dump. Pass False to leave it there for a later read.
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

void defineSystemInformation(DeviceUnitTypes& t) {
    // Every query here releases the interpreter lock, so a thread that polls these values doesn't
    // hold up the rest of the program while the device answers. The result types must be known to
    // pybind11 by the time of the first call; one that isn't registered makes the Python call fail
    // with TypeError, not the definition.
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
    // addLogCallback releases the lock by hand because wrapping the callable needs it and the core
    // call must not hold it; removeLogCallback has no Python work to do and uses ReleaseLock.
    // Removal goes by the returned id, not by the function, so a caller who drops the id can't
    // remove the callback later.
    t.deviceBase
        .def(
            "addLogCallback",
            [](DeviceBase& self, const Callback& callback) {
                // Typed as a callable, so None is refused with TypeError.
                DeviceBase::LogCallback holder = [callable = PythonCallable(callback)](vnt::LogMessage message) {
                    // Runs on the logging thread for each message, after the registering call has
                    // ended, and therefore uses the captured PythonCallable and never the callback
                    // argument. The message was received by value, so it can be moved on without
                    // another copy.
                    callable(std::move(message));
                };
                // The holder is complete before the lock is released. With the lock free, a
                // logging thread that is waiting for it inside an earlier callback can finish
                // while the new one is being added. The id is converted to a Python integer once
                // the lock is held again.
                return callWithoutLock([&] { return self.addLogCallback(std::move(holder)); });
            },
            py::arg("callback"), ADD_LOG_CALLBACK_DOC)
        .def("removeLogCallback", &DeviceBase::removeLogCallback, py::arg("callbackId"), REMOVE_LOG_CALLBACK_DOC, ReleaseLock());
}

void defineCrashdumpCallbacks(DeviceUnitTypes& t) {
    using namespace device_unit;
    using Callback = py::typing::Callable<void(vnt::CrashDump)>;
    // The callable's signature serves the type hint only: at run time pybind11 checks that the
    // argument can be called, not which parameters it takes. A function with the wrong parameter
    // count is accepted here and fails when a dump arrives. None is refused, so unregistering goes
    // through removeCrashdumpCallback.
    t.deviceBase
        .def(
            "registerCrashdumpCallback",
            [](DeviceBase& self, const Callback& callback) {
                // The wrapper is needed in place of a plain lambda around the callable because
                // edits to the extra data have to be copied back after the call. Both wrapping and
                // registration happen with the interpreter lock held.
                self.registerCrashdumpCallback(CrashdumpCallbackWrapper{PythonCallable(callback)});
            },
            py::arg("callback"), CRASHDUMP_CALLBACK_DOC)
        .def("removeCrashdumpCallback", &DeviceBase::removeCrashdumpCallback, "Removes the registered crash-dump callback");
}

void defineIdentity(DeviceUnitTypes& t) {
    using namespace device_unit;
    // getDeviceState keeps the interpreter lock, while the other members release it for their core
    // call. getMxId is the one that needs a lambda, as it has Python work to do before that.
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
                // Comes before the lock is released, because issuing a Python warning needs it.
                // For the same reason this member can't use ReleaseLock, which would cover the
                // warning as well.
                warnDeprecated("Use getDeviceId() instead.");
                // Only the core call runs without the lock; the returned value is plain C++ data
                // and becomes a Python object after the lock is back.
                return callWithoutLock([&] { return self.getMxId(); });
            },
            "Get MxId of device\n\nReturns:\n    MxId of connected device")
        .def("getDeviceId", &DeviceBase::getDeviceId, "Get DeviceId of device\n\nReturns:\n    DeviceId of connected device", ReleaseLock())
        .def("getProfilingData", &DeviceBase::getProfilingData,
             "Get current accumulated profiling data\n\nReturns:\n    ProfilingData from the specific device", ReleaseLock());
}

}  // namespace vantrel
