// The Python types that DeviceBootloaderBindings::bind declares before it
// passes the chain on, and the functions (one per family, in the sources of
// this folder) that define their members after the chain has returned.
#pragma once

#include <pybind11/pybind11.h>

#include "vantrel/device/DeviceBootloader.hpp"

namespace vantrel {

namespace py = pybind11;

namespace devicebootloader_unit {

using vnt::DeviceBootloader;
using Config = DeviceBootloader::Config;
using vnt::bootloader::NetworkConfig;
using vnt::bootloader::UsbConfig;

}  // namespace devicebootloader_unit

struct DeviceBootloaderUnitTypes {
    explicit DeviceBootloaderUnitTypes(py::module_& m);

    // Dropping the last reference closes the connection, which waits for an
    // operation another thread runs (whose progress callback may need the
    // lock): the destructor runs without the lock.
    py::class_<vnt::DeviceBootloader> deviceBootloader;
    py::enum_<vnt::bootloader::Type> type;
    py::enum_<vnt::bootloader::Memory> memory;
    py::enum_<vnt::bootloader::Section> section;
    py::class_<vnt::bootloader::UsbConfig> usbConfig;
    py::class_<vnt::bootloader::NetworkConfig> networkConfig;
    py::class_<vnt::DeviceBootloader::Config> config;
    py::class_<vnt::DeviceBootloader::ApplicationInfo> applicationInfo;
    py::class_<vnt::DeviceBootloader::MemoryInfo> memoryInfo;
};

// Member groups, in the order DeviceBootloaderBindings::bind defines them.
void defineBootloaderEnumerations(DeviceBootloaderUnitTypes& t);
void defineBootloaderConfigTypes(DeviceBootloaderUnitTypes& t);  // the value classes
void defineDeviceBootloader(DeviceBootloaderUnitTypes& t);

}  // namespace vantrel
