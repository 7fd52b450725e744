// DeviceBootloader: the connection to a device's bootloader, its memories and
// configuration. The members of each family are in devicebootloaderunit/.
#include "core/EnumHelpers.hpp"
#include "core/RegistrationUnits.hpp"
#include "device/devicebootloaderunit/DeviceBootloaderUnitTypes.hpp"

namespace vantrel {

DeviceBootloaderUnitTypes::DeviceBootloaderUnitTypes(py::module_& m)
    : deviceBootloader(m, "DeviceBootloader", "Represents the DeviceBootloader and the methods to interact with it.",
                       py::release_gil_before_calling_cpp_dtor()),
      type(declareEnum<vnt::bootloader::Type>(deviceBootloader, "Type")),
      memory(declareEnum<vnt::bootloader::Memory>(deviceBootloader, "Memory")),
      section(declareEnum<vnt::bootloader::Section>(deviceBootloader, "Section")),
      usbConfig(deviceBootloader, "UsbConfig"),
      networkConfig(deviceBootloader, "NetworkConfig"),
      config(deviceBootloader, "Config"),
      applicationInfo(deviceBootloader, "ApplicationInfo"),
      memoryInfo(deviceBootloader, "MemoryInfo") {}

void DeviceBootloaderBindings::bind(py::module_& m, BindingCallstack* callstack) {
    // Declarations.
    DeviceBootloaderUnitTypes types(m);

    passChainOn(m, callstack);

    // Definitions: enumeration members, the value classes, then DeviceBootloader.
    defineBootloaderEnumerations(types);
    defineBootloaderConfigTypes(types);
    defineDeviceBootloader(types);
    defineBootloaderFirmware(types);
    defineBootloaderMemoryAccess(types);
}

}  // namespace vantrel
