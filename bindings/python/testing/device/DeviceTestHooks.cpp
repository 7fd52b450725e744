// Test hooks of the device area: native exceptions of every kind, and what the
// library keeps for its devices.
#include <pybind11/stl.h>

#include "core/InterpreterLock.hpp"
#include "core/JsonConversion.hpp"
#include "testing/TestHooks.hpp"
#include "vantrel/device/DeviceBase.hpp"
#include "vantrel/device/EmulatedDevice.hpp"
#include "vantrel/device/XLinkError.hpp"

namespace py = pybind11;

namespace vantrel {

// Adds hooks that let tests raise the core's device errors by name, and read or change device
// state such as crash dumps, calibration and emulated devices. Each hook stands alone and keeps no
// state between calls.
void defineDeviceTestHooks(py::module_& m) {
    m.def("raise_core_error", [](const std::string& kind, const std::string& message) {
        // The message is used for "xlink" and "eeprom" only; the read and write errors are built
        // from a code and a stream name.
        if(kind == "xlink") throw vnt::XLinkError(X_LINK_ERROR, "stream", message);
        if(kind == "read") throw vnt::XLinkReadError(X_LINK_COMMUNICATION_FAIL, "stream");
        if(kind == "write") throw vnt::XLinkWriteError(X_LINK_COMMUNICATION_FAIL, "stream");
        if(kind == "eeprom") throw vnt::EepromError(message);
        // A mistyped kind raises a different exception type, so a test cannot take it for the core
        // error it asked for.
        throw std::invalid_argument("unknown error kind: " + kind);
    });
    m.def("last_collected_crash_extra", [](vnt::DeviceBase& device) -> py::object {
        auto dump = device.getLastCollectedCrashDump();
        if(!dump) return py::none();
        return vantrel::fromJson(dump->getExtra(), "The extra data of a crash dump");
    });
    m.def("flash_product_name", [](vnt::DeviceBase& device, const py::bytes& name) {
        // Starts from the data already on the device, so only the product name is altered.
        auto data = device.readCalibration().getEepromData();
        data.productName = std::string(name);
        // Only C++ data is used in here, which allows other Python threads to run during the
        // flash.
        vantrel::callWithoutLock([&] { device.flashCalibration(vnt::CalibrationHandler(data)); });
    });
    m.def("reset_emulated_devices", [] {
        for(const auto& device : vnt::EmulatedDeviceRegistry::instance().devices()) device->resetToFactory();
    });
    m.def("multi_device_calibration_size", [](vnt::DeviceBase& device) -> py::object {
        auto graph = device.getMultiDeviceCalibration();
        // None means there is no graph, which keeps that case apart from a graph of size 0.
        if(!graph) return py::none();
        return py::int_(graph->size());
    });
}

}  // namespace vantrel
