/*
 * Registers the Python types for a device, its configuration, its health check and its board
 * description, in two phases. Constructing DeviceUnitTypes creates the classes and enumerations,
 * nested ones inside their outer class, and the define functions then add members through that one
 * shared object. The split matters because pybind11 writes signature texts and converts default
 * arguments when a member is defined, so the types these mention have to be registered by then.
 */
#include "core/EnumHelpers.hpp"
#include "core/ExceptionTranslation.hpp"
#include "core/RegistrationUnits.hpp"
#include "device/deviceunit/DeviceUnitTypes.hpp"

namespace py = pybind11;

namespace vantrel {

// C++ initialises members in the order the class declares them, whatever the order here, so device
// and boardConfig must be declared there ahead of the types that take them as scope. The two
// device classes release the interpreter lock before their C++ destructor runs, since a device
// thread waiting for that lock inside a callback could otherwise not finish.
DeviceUnitTypes::DeviceUnitTypes(py::module_& m)
    : deviceBase(m, "DeviceBase", "", py::release_gil_before_calling_cpp_dtor()),
      device(m,
             "Device",
             "Represents the device with the methods to interact with it. Implements the host-side queues to\n"
             "connect with XLinkIn and XLinkOut nodes",
             py::release_gil_before_calling_cpp_dtor()),
      config(device, "Config", "Device specific configuration"),
      healthCheckConfig(m, "HealthCheckConfig", "Configures which device health-check steps should run."),
      healthCheckIssue(m, "HealthCheckIssue", "Health check issue, which contains the details of the issue"),
      healthCheckMetrics(m, "HealthCheckMetrics", "Device health-check results."),
      healthCheckIssueType(declareEnum<vnt::HealthCheckIssueType>(m, "HealthCheckIssueType", "Health check issue type")),
      healthCheckIssueStage(declareEnum<vnt::HealthCheckIssueStage>(m, "HealthCheckIssueStage", "Health check issue stage")),
      usbGeneration(declareEnum<vnt::UsbGeneration>(m, "UsbGeneration", "USB generation reported by the device health check.")),
      healthCheckResult(declareEnum<vnt::HealthCheckResult>(m, "HealthCheckResult", "Health check result reported by the device health check.")),
      boardConfig(m, "BoardConfig", ""),
      boardCamera(boardConfig, "Camera", "Camera description"),
      boardImu(boardConfig, "IMU", ""),
      boardUsb(boardConfig, "USB", "USB related config"),
      boardNetwork(boardConfig, "Network", "Network configuration"),
      boardGpio(boardConfig, "GPIO", "GPIO config"),
      reconnectionStatus(declareEnum<DeviceBase::ReconnectionStatus>(device, "ReconnectionStatus", "")),
      gpioMode(declareCStyleEnum<BoardConfig::GPIO::Mode>(boardGpio, "Mode", "")),
      gpioDirection(declareCStyleEnum<BoardConfig::GPIO::Direction>(boardGpio, "Direction", "")),
      gpioLevel(declareCStyleEnum<BoardConfig::GPIO::Level>(boardGpio, "Level", "")),
      gpioPull(declareCStyleEnum<BoardConfig::GPIO::Pull>(boardGpio, "Pull", "")),
      gpioDrive(declareCStyleEnum<BoardConfig::GPIO::Drive>(boardGpio, "Drive", "Drive strength in mA (2, 4, 8 and 12mA)")),
      boardUart(boardConfig, "UART", "UART instance config"),
      boardUvc(boardConfig, "UVC", "UVC configuration for USB descriptor"),
      clock(m, "Clock"),
      gpioMap(boardConfig, "GPIOMap"),
      uartMap(boardConfig, "UARTMap"),
      cameraMap(boardConfig, "CameraMap") {
    // Any failure of EEPROM or calibration storage, from every bound function.
    declareException<vnt::EepromError>(m, "EepromError", PyExc_RuntimeError);
}

// The local types object holds only handles. The Python types outlive it, because the module and
// the outer classes keep their own references.
void DeviceBindings::bind(py::module_& m, BindingCallstack* callstack) {
    // Declarations.
    DeviceUnitTypes types(m);

    // Stays after the declarations and ahead of the definitions, so whatever runs through the
    // callstack finds this unit's types registered but still without members.
    passChainOn(m, callstack);

    // Definitions, in the unit's fixed order.
    defineCalibrationAvailability(types);
    defineNodeLogLevels(types);
    defineTuningBlobs(types);
    defineDefaultSearchTime(types);
    defineBoardConfigParts(types);
    defineReconnectionStatus(types);
    defineBoardConfig(types);
    defineDeviceConfig(types);
    defineHealthCheckTypes(types);
    // The same helper serves both classes: here for DeviceBase, and near the end of the sequence
    // for Device.
    defineConstructors(types.deviceBase);
    defineLifecycle(types);
    defineCrashChecks(types);
    defineSearches(types);
    defineHealthCheck(types);
    defineVersionsAndLogLevels(types);
    defineCrashDumps(types);
    defineCameraQueries(types);
    defineSystemInformation(types);
    defineLogCallbacks(types);
    defineCrashdumpCallbacks(types);
    defineIdentity(types);
    defineCalibrationReads(types);
    defineLinkSettings(types);
    defineIrIntensities(types);
    defineEepromFamily(types);
    defineSyncSettings(types);
    defineNamesAndCapabilities(types);
    defineConstructors(types.device);
    defineClock(types);
}

}  // namespace vantrel
