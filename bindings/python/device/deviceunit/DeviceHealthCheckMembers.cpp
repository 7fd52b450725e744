// The health check: its records and enumerations, and the check itself, which runs without the
// interpreter lock and ends early on a signal (Ctrl-C).

#include <mutex>
#include <optional>

#include <pybind11/chrono.h>
#include <pybind11/stl.h>

#include "core/DocText.hpp"
#include "core/EnumHelpers.hpp"
#include "core/FieldBindings.hpp"
#include "device/DeviceBindingHelpers.hpp"
#include "device/deviceunit/DeviceUnitTypes.hpp"

namespace vantrel {
namespace device_unit {

const char* const HEALTH_CHECK_DOC =
    parameterDoc(
        "Performs a device health check. It connects to the supplied device, gathers device\n"
        "properties, and runs a short diagnostic pipeline for the checks enabled in the config.",
        {{"devInfo", "Device to check"},
         {"config", "Health-check steps to execute"}},
        "Returns:\n"
        "    HealthCheckMetrics with per-check pass/fail status and measured values");

// The pending interrupt of one health check: the first signal handler's
// exception, captured by the cancel callback. The callback may run on any
// thread, and the free-threaded build has no interpreter lock to order it
// with the reading method, so the slot has a lock of its own.
struct PendingInterrupt {
    std::mutex mutex;
    std::optional<py::error_already_set> error;

    // The mutex is held just for this look and is free again on return, so the cancel callback can
    // go on to wait for the interpreter lock without holding it.
    bool holdsError() {
        std::lock_guard<std::mutex> lock(mutex);
        return error.has_value();
    }
};

// Runs the core's check with a callback that the core can ask whether to stop. The callback lets
// pending Python signal handlers run; if one raises, the exception is parked in the shared slot
// and the callback answers true. When the core has returned and the lock is back, the parked
// exception is thrown in place of the metrics.
vnt::HealthCheckMetrics performHealthCheck(const vnt::DeviceInfo& deviceInfo, const vnt::HealthCheckConfig& config) {
    // Shared ownership, because the callback captures the pointer by value: the slot lives as long
    // as any copy of the callback does, even one kept after this function has returned.
    auto pending = std::make_shared<PendingInterrupt>();
    std::function<bool()> cancel = [pending]() -> bool {
        // Once an exception is parked, later calls answer true right away, without taking the
        // interpreter lock or running signal handlers again.
        if(pending->holdsError()) return true;
        // The check runs without the interpreter lock, and the Python API calls below need it. It
        // is taken before the slot's mutex, the same order as at the end of this function, so no
        // thread waits for the interpreter lock while it holds the mutex.
        py::gil_scoped_acquire lock;
        // Returns 0 when no handler raised, and also when called off Python's main thread, where
        // handlers don't run. Any other result means that a Python exception is set, which the
        // error_already_set built below requires.
        if(PyErr_CheckSignals() == 0) return false;
        std::lock_guard<std::mutex> guard(pending->mutex);
        pending->error.emplace();  // takes the raised exception, clearing the indicator
        return true;
    };
    // The result is kept in a local first, because the metrics of a cancelled check must not be
    // returned before the slot has been looked at.
    vnt::HealthCheckMetrics metrics = callWithoutLock([&] { return DeviceBase::performHealthCheck(deviceInfo, config, cancel); });
    // The lock is back; a core exception has left already (dropping the slot with the lock held).
    std::lock_guard<std::mutex> guard(pending->mutex);
    // A parked exception wins even if the core finished normally after the callback answered true.
    if(pending->error) {
        py::error_already_set error = std::move(*pending->error);
        // An optional that was moved from still counts as filled, so it is emptied explicitly
        // while the interpreter lock is held. The exception then belongs to the local alone, and
        // pybind11 turns it back into the Python one, such as KeyboardInterrupt.
        pending->error.reset();
        throw error;
    }
    return metrics;
}

}  // namespace device_unit

// Fills in the classes and enumerations that already exist in t. Enumerations get their members
// first, then the config, issue and metrics records get constructors and fields.
void defineHealthCheckTypes(DeviceUnitTypes& t) {
    using vnt::HealthCheckConfig;
    using vnt::HealthCheckIssue;
    using vnt::HealthCheckMetrics;
    using Stage = vnt::HealthCheckIssueStage;
    using Result = vnt::HealthCheckResult;
    defineEnumMembers(t.healthCheckIssueType, {{"Warning", vnt::HealthCheckIssueType::Warning}, {"Error", vnt::HealthCheckIssueType::Error}});
    defineEnumMembers(t.healthCheckIssueStage, {{"Connection", Stage::Connection},
                                                {"DeviceAvailability", Stage::DeviceAvailability},
                                                {"UsbGeneration", Stage::UsbGeneration},
                                                {"Bandwidth", Stage::Bandwidth},
                                                {"CameraFunctionality", Stage::CameraFunctionality},
                                                {"CameraCalibration", Stage::CameraCalibration},
                                                {"ImuFunctionality", Stage::ImuFunctionality},
                                                {"ImuCalibration", Stage::ImuCalibration},
                                                {"PowerSupply", Stage::PowerSupply}});
    defineEnumMembers(t.usbGeneration, {{"UNKNOWN", vnt::UsbGeneration::UNKNOWN},
                                        {"USB_1_0", vnt::UsbGeneration::USB_1_0},
                                        {"USB_1_1", vnt::UsbGeneration::USB_1_1},
                                        {"USB_2_0", vnt::UsbGeneration::USB_2_0},
                                        {"USB_3_0", vnt::UsbGeneration::USB_3_0},
                                        {"USB_3_1", vnt::UsbGeneration::USB_3_1}});
    defineEnumMembers(t.healthCheckResult, {{"NOT_RUN", Result::NOT_RUN}, {"PASS", Result::PASS}, {"FAIL", Result::FAIL}});

    // A default-built config supplies the Python keyword defaults, so they follow the core's
    // values without being repeated here. pybind11 converts them during def(), so this local
    // needn't outlive the function.
    const HealthCheckConfig defaults;
    t.healthCheckConfig
        .def(py::init([](bool checkUsbGeneration, bool measureBandwidth, bool verifyCameraFunctionality, bool verifyCameraCalibration,
                         bool verifyImuFunctionality, bool verifyImuCalibration, bool verifyPowerSupply,
                         std::chrono::milliseconds powerSupplyCheckDuration) {
                 // The braces fill the fields by position, so this order must match the
                 // declaration order of HealthCheckConfig. Seven bools in a row mean that a swap
                 // would compile and silently switch the wrong check.
                 return HealthCheckConfig{checkUsbGeneration, measureBandwidth, verifyCameraFunctionality, verifyCameraCalibration,
                                          verifyImuFunctionality, verifyImuCalibration, verifyPowerSupply, powerSupplyCheckDuration};
             }),
             py::arg("checkUsbGeneration") = defaults.checkUsbGeneration, py::arg("measureBandwidth") = defaults.measureBandwidth,
             py::arg("verifyCameraFunctionality") = defaults.verifyCameraFunctionality,
             py::arg("verifyCameraCalibration") = defaults.verifyCameraCalibration,
             py::arg("verifyImuFunctionality") = defaults.verifyImuFunctionality, py::arg("verifyImuCalibration") = defaults.verifyImuCalibration,
             py::arg("verifyPowerSupply") = defaults.verifyPowerSupply,
             py::arg("powerSupplyCheckDuration") = defaults.powerSupplyCheckDuration);
    defineFields(t.healthCheckConfig,
                 Field{"checkUsbGeneration", &HealthCheckConfig::checkUsbGeneration},
                 Field{"measureBandwidth", &HealthCheckConfig::measureBandwidth},
                 Field{"verifyCameraFunctionality", &HealthCheckConfig::verifyCameraFunctionality},
                 Field{"verifyCameraCalibration", &HealthCheckConfig::verifyCameraCalibration},
                 Field{"verifyImuFunctionality", &HealthCheckConfig::verifyImuFunctionality},
                 Field{"verifyImuCalibration", &HealthCheckConfig::verifyImuCalibration},
                 Field{"verifyPowerSupply", &HealthCheckConfig::verifyPowerSupply},
                 Field{"powerSupplyCheckDuration", &HealthCheckConfig::powerSupplyCheckDuration});

    t.healthCheckIssue
        .def(py::init<vnt::HealthCheckIssueType, vnt::HealthCheckIssueStage, std::string>(), py::arg("type"), py::arg("stage"),
             py::arg("message"));
    defineFields(t.healthCheckIssue,
                 Field{"type", &HealthCheckIssue::type},
                 Field{"stage", &HealthCheckIssue::stage},
                 Field{"message", &HealthCheckIssue::message});

    t.healthCheckMetrics.def(py::init<>());
    defineFields(t.healthCheckMetrics,
                 Field{"usbGeneration", &HealthCheckMetrics::usbGeneration},
                 Field{"bandwidthMbps", &HealthCheckMetrics::bandwidthMbps},
                 Field{"cameraCalibration", &HealthCheckMetrics::cameraCalibration},
                 Field{"imuCalibration", &HealthCheckMetrics::imuCalibration},
                 Field{"cameraFunctionality", &HealthCheckMetrics::cameraFunctionality},
                 Field{"imuFunctionality", &HealthCheckMetrics::imuFunctionality},
                 Field{"powerSupplyFunctionality", &HealthCheckMetrics::powerSupplyFunctionality},
                 Field{"deviceInUse", &HealthCheckMetrics::deviceInUse},
                 Field{"deviceInSetupMode", &HealthCheckMetrics::deviceInSetupMode},
                 Field{"missingUdevRules", &HealthCheckMetrics::missingUdevRules});
    // Issues read as new lists of copies, so none outlives a replacement.
    defineFields(t.healthCheckMetrics, Field{"issues", &HealthCheckMetrics::issues});
    // One function serves all three names, so print() and the interactive prompt show the same
    // text.
    t.healthCheckMetrics.def("toString", &HealthCheckMetrics::toString)
        .def("__repr__", &HealthCheckMetrics::toString)
        .def("__str__", &HealthCheckMetrics::toString);
}

void defineHealthCheck(DeviceUnitTypes& t) {
    using namespace device_unit;
    // Static, so it is called on the class without an open device. ReleaseLock() is left out
    // because performHealthCheck releases the lock itself and needs it before and after the check.
    // The default config becomes a Python object right here, so its class must already be
    // registered, and the string is what the signature shows for it.
    t.deviceBase.def_static("performHealthCheck", &performHealthCheck, py::arg("deviceInfo"), py::arg_v("config", vnt::HealthCheckConfig(), "HealthCheckConfig()"),
                            HEALTH_CHECK_DOC);
}

}  // namespace vantrel
