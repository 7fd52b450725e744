// The Python types that DeviceBindings::bind declares before it passes the
// chain on, and the functions (one per family, in the sources of this folder)
// that define their members after the chain has returned.
#pragma once

#include <pybind11/pybind11.h>

#include "vantrel/device/Device.hpp"

namespace vantrel {

namespace py = pybind11;

using vnt::BoardConfig;
using vnt::DeviceBase;

/// Empty type that carries Clock.now.
struct PyClock {};

struct DeviceUnitTypes {
    explicit DeviceUnitTypes(py::module_& m);

    // Held with release_gil_before_calling_cpp_dtor: destroying the last Python
    // reference closes the device, which waits for the device's thread; that
    // thread may be waiting for the interpreter lock inside a callback.
    py::class_<DeviceBase, std::shared_ptr<DeviceBase>> deviceBase;
    py::class_<vnt::Device, DeviceBase, std::shared_ptr<vnt::Device>> device;
    py::class_<DeviceBase::Config> config;
    py::class_<vnt::HealthCheckConfig> healthCheckConfig;
    py::class_<vnt::HealthCheckIssue> healthCheckIssue;
    py::class_<vnt::HealthCheckMetrics> healthCheckMetrics;
    py::enum_<vnt::HealthCheckIssueType> healthCheckIssueType;
    py::enum_<vnt::HealthCheckIssueStage> healthCheckIssueStage;
    py::enum_<vnt::UsbGeneration> usbGeneration;
    py::enum_<vnt::HealthCheckResult> healthCheckResult;
    py::class_<BoardConfig> boardConfig;
    py::class_<BoardConfig::Camera> boardCamera;
    py::class_<BoardConfig::IMU> boardImu;
    py::class_<BoardConfig::USB> boardUsb;
    py::class_<BoardConfig::Network> boardNetwork;
    py::class_<BoardConfig::GPIO> boardGpio;
    py::enum_<DeviceBase::ReconnectionStatus> reconnectionStatus;
    py::enum_<BoardConfig::GPIO::Mode> gpioMode;
    py::enum_<BoardConfig::GPIO::Direction> gpioDirection;
    py::enum_<BoardConfig::GPIO::Level> gpioLevel;
    py::enum_<BoardConfig::GPIO::Pull> gpioPull;
    py::enum_<BoardConfig::GPIO::Drive> gpioDrive;
    py::class_<BoardConfig::UART> boardUart;
    py::class_<BoardConfig::UVC> boardUvc;
    py::class_<PyClock> clock;
    py::class_<BoardConfig::GPIOMap> gpioMap;
    py::class_<BoardConfig::UARTMap> uartMap;
    py::class_<BoardConfig::CameraMap> cameraMap;
};

// Member groups, in the order DeviceBindings::bind defines them.
void defineBoardConfigParts(DeviceUnitTypes& t);  // nested records, maps, GPIO enumerations
void defineReconnectionStatus(DeviceUnitTypes& t);
void defineBoardConfig(DeviceUnitTypes& t);  // BoardConfig itself
void defineDeviceConfig(DeviceUnitTypes& t);
void defineHealthCheckTypes(DeviceUnitTypes& t);
void defineConstructors(py::class_<DeviceBase, std::shared_ptr<DeviceBase>>& cls);
void defineConstructors(py::class_<vnt::Device, DeviceBase, std::shared_ptr<vnt::Device>>& cls);
void defineLifecycle(DeviceUnitTypes& t);    // __enter__, __exit__, close, isClosed
void defineCrashChecks(DeviceUnitTypes& t);  // hasCrashed, setMaxReconnectionAttempts
void defineSearches(DeviceUnitTypes& t);
void defineHealthCheck(DeviceUnitTypes& t);
void defineVersionsAndLogLevels(DeviceUnitTypes& t);
void defineCrashDumps(DeviceUnitTypes& t);  // getCrashDump, hasCrashDump, getState
void defineCameraQueries(DeviceUnitTypes& t);
void defineSystemInformation(DeviceUnitTypes& t);
void defineLogCallbacks(DeviceUnitTypes& t);
void defineCrashdumpCallbacks(DeviceUnitTypes& t);
void defineIdentity(DeviceUnitTypes& t);  // getUsbSpeed ... getProfilingData
void defineCalibrationReads(DeviceUnitTypes& t);
void defineLinkSettings(DeviceUnitTypes& t);
void defineIrIntensities(DeviceUnitTypes& t);
void defineEepromFamily(DeviceUnitTypes& t);
void defineSyncSettings(DeviceUnitTypes& t);
void defineNamesAndCapabilities(DeviceUnitTypes& t);
void defineClock(DeviceUnitTypes& t);
// Groups 1 to 4 (before the nested types are defined).
void defineCalibrationAvailability(DeviceUnitTypes& t);
void defineNodeLogLevels(DeviceUnitTypes& t);
void defineTuningBlobs(DeviceUnitTypes& t);
void defineDefaultSearchTime(DeviceUnitTypes& t);

}  // namespace vantrel
