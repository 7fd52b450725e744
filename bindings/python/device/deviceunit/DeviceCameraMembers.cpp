// The operations of an open device on its cameras, IMU and calibration queries (tuning blobs,
// connected sensors and stereo pairs, IMU firmware, calibration reads), with the lock released as in
// DeviceOperationMembers.cpp.

#include <optional>

#include <pybind11/chrono.h>
#include <pybind11/stl.h>

#include "core/DocText.hpp"
#include "device/DeviceBindingHelpers.hpp"
#include "device/deviceunit/DeviceUnitTypes.hpp"

namespace vantrel {
namespace device_unit {
using Socket = vnt::CameraBoardSocket;

}  // namespace device_unit

// Binds the two calibration queries in different ways. The availability check returns a plain
// value, so the member function is bound directly with ReleaseLock(). tryGetCalibration yields a
// pointer that may be null, so a lambda turns it into an optional value, which pybind11 then
// converts to a handler or None.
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
                    // The pointer is used and dropped inside this lambda and does not reach
                    // pybind11, which would otherwise need a policy for who owns the handler.
                    auto calibration = self.tryGetCalibration();
                    // The lambda's explicit return type is needed because this return and the next
                    // have different types, from which no common type could be deduced.
                    if(!calibration) return std::nullopt;
                    // Python receives its own handler: editing it does not change the one held by
                    // the core. Building the Python object waits until callWithoutLock has
                    // returned, since that step needs the lock.
                    return *calibration;
                });
            },
            "Retrieves the CalibrationHandler object containing the non-persistent calibration\n\n"
            "Returns:\n    The CalibrationHandler object containing the non-persistent calibration, or None");
}

// Binds the tuning blob setters directly, without lambdas. pybind11 converts a URI to a
// std::string, and the blobs dict to a C++ map, that belong to the call, so the core does not read
// Python objects while the lock is released. Sizes are unsigned, so a negative one raises
// TypeError before the device is contacted.
void defineTuningBlobs(DeviceUnitTypes& t) {
    using namespace device_unit;
    using SocketBlob = void (DeviceBase::*)(Socket, const std::string&, unsigned int);
    // The cast to SocketBlob selects the core function taking a socket, a URI and a size. If the
    // name is overloaded, its plain address is ambiguous and does not compile, so a setter that
    // gains an overload in the core needs a cast like this one.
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

// Binds queries that take at most one small value and return their results by value, so none needs
// a lambda to guard shared data. The vector and map results become new Python lists and dicts
// through pybind11/stl.h; changing one of them has no effect on the device.
void defineCameraQueries(DeviceUnitTypes& t) {
    using namespace device_unit;
    using AllCameras = std::vector<Socket> (DeviceBase::*)();
    using CamerasOfType = std::vector<Socket> (DeviceBase::*)(vnt::CameraSensorType);
    // getConnectedCameras is registered twice under one Python name, each time with a cast that
    // picks the C++ overload. pybind11 tries them in order and the argument count decides: a call
    // without arguments takes the first, while a call with a sensor type has one argument too many
    // for the first and goes on to the second. startIMUFirmwareUpdate returns before the update
    // has finished, so a caller polls getIMUFirmwareUpdateStatus until its first value is true and
    // then looks at the percentage.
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

// Binds reading and flashing of calibrations, for the device and for a camera board assembly. The
// reads return a new handler by value and use ReleaseLock() for the whole call. The flash
// functions receive a reference to a handler that Python owns, so they copy it first and release
// the lock afterwards, inside the lambda.
void defineCalibrationReads(DeviceUnitTypes& t) {
    using namespace device_unit;
    // Do not add ReleaseLock() to the two flash functions: their lambdas would then start without
    // the lock, and the copy would be made while another Python thread could be changing the
    // handler.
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
                // Passing None fails with TypeError before this line, because pybind11 cannot form
                // a reference from it. Once the copy exists, changes that another thread makes to
                // the Python handler no longer affect what is flashed.
                vnt::CalibrationHandler copy = calibrationDataHandler;
                // The copy is local and used once, so it can be moved into the core, and the
                // caller's handler keeps its contents. Moving the const parameter itself would
                // silently copy instead, and would do so with the lock released. Capturing by
                // reference works because the call finishes before this function returns.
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
                // Same order as in tryFlashCalibration: copy under the lock, then flash without
                // it. camSocket needs no such step, as it is already passed by value.
                vnt::CBACalibrationHandler copy = calibrationDataHandler;
                // The result is a plain success flag, so a caller has to check it: a flash that
                // the core reports as failed returns False here and is not turned into an
                // exception.
                return callWithoutLock([&] { return self.tryFlashCBACalibration(std::move(copy), camSocket); });
            },
            py::arg("calibrationDataHandler"), py::arg("camSocket"),
            "Stores the calibration to the EEPROM of the camera board assembly at camSocket\n\n"
            "Returns:\n    true on successful flash, false on failure"
            "\n\nWarning:\n    Experimental feature. This API might change or be removed in a future release.");
}

}  // namespace vantrel
