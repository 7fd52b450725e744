// Members of the bootloader's value classes: the enumerations, the USB and
// network configurations, Config, ApplicationInfo and MemoryInfo.
#include <pybind11/stl.h>

#include "core/CheckedDuration.hpp"
#include "core/EnumHelpers.hpp"
#include "core/FieldBindings.hpp"
#include "core/JsonConversion.hpp"
#include "device/devicebootloaderunit/DeviceBootloaderUnitTypes.hpp"

namespace vantrel {

namespace devicebootloader_unit {

/// A field of the configuration's base record, as a member of Config itself
/// (the base is not a Python class of its own).
template <class T>
constexpr T Config::*configMember(T vnt::bootloader::Config::*member) {
    // The address of an inherited member has the type of the class that declares it, so even
    // &Config::appMem would be a pointer to a member of the base. Converting it to the derived
    // class makes the field look like one of Config's own to code that deduces the class from the
    // pointer type. The conversion compiles only while the base is accessible, unambiguous and not
    // virtual.
    return static_cast<T Config::*>(member);
}

}  // namespace devicebootloader_unit

// Gives the already declared enum types their Python values. Names and enumerators are paired by
// hand and the compiler does not compare them, so a new C++ enumerator needs its own entry here,
// and a misspelt string would surface only in Python.
void defineBootloaderEnumerations(DeviceBootloaderUnitTypes& t) {
    using vnt::bootloader::Memory;
    using vnt::bootloader::Section;
    using vnt::bootloader::Type;
    defineEnumMembers(t.type, {{"AUTO", Type::AUTO}, {"USB", Type::USB}, {"NETWORK", Type::NETWORK}});
    defineEnumMembers(t.memory, {{"AUTO", Memory::AUTO}, {"FLASH", Memory::FLASH}, {"EMMC", Memory::EMMC}});
    defineEnumMembers(t.section, {{"AUTO", Section::AUTO},
                                  {"HEADER", Section::HEADER},
                                  {"BOOTLOADER", Section::BOOTLOADER},
                                  {"BOOTLOADER_CONFIG", Section::BOOTLOADER_CONFIG},
                                  {"APPLICATION", Section::APPLICATION}});
}

// Each of the five classes gets a constructor without arguments and then its fields, so Python can
// start from a default-constructed record. Config comes after the USB and network records it
// contains, and it alone also gets methods and JSON conversion.
void defineBootloaderConfigTypes(DeviceBootloaderUnitTypes& t) {
    using namespace devicebootloader_unit;
    auto& usbConfig = t.usbConfig;
    auto& networkConfig = t.networkConfig;
    auto& config = t.config;
    auto& applicationInfo = t.applicationInfo;
    auto& memoryInfo = t.memoryInfo;
    usbConfig.def(py::init<>());
    // A Field ties a Python name to a member pointer. The members differ in type, yet they can
    // share one call because each entry carries its own type.
    defineFields(usbConfig, Field{"timeoutMs", &UsbConfig::timeoutMs}, Field{"maxUsbSpeed", &UsbConfig::maxUsbSpeed},
                 Field{"vid", &UsbConfig::vid}, Field{"pid", &UsbConfig::pid});

    networkConfig.def(py::init<>());
    defineFields(networkConfig, Field{"timeoutMs", &NetworkConfig::timeoutMs}, Field{"ipv4", &NetworkConfig::ipv4},
                 Field{"ipv4Mask", &NetworkConfig::ipv4Mask}, Field{"ipv4Gateway", &NetworkConfig::ipv4Gateway},
                 Field{"ipv4Dns", &NetworkConfig::ipv4Dns}, Field{"ipv4DnsAlt", &NetworkConfig::ipv4DnsAlt},
                 Field{"staticIpv4", &NetworkConfig::staticIpv4}, Field{"ipv6", &NetworkConfig::ipv6},
                 Field{"ipv6Prefix", &NetworkConfig::ipv6Prefix}, Field{"ipv6Gateway", &NetworkConfig::ipv6Gateway},
                 Field{"ipv6Dns", &NetworkConfig::ipv6Dns}, Field{"ipv6DnsAlt", &NetworkConfig::ipv6DnsAlt},
                 Field{"staticIpv6", &NetworkConfig::staticIpv6}, Field{"mac", &NetworkConfig::mac});

    config.def(py::init<>());
    // usb and network are bound classes: reading one gives a view into the Config.
    defineFields(config, Field{"appMem", configMember(&vnt::bootloader::Config::appMem)},
                 Field{"usb", configMember(&vnt::bootloader::Config::usb)},
                 Field{"network", configMember(&vnt::bootloader::Config::network)});
    // Entries without py::arg take positional arguments only; setDnsIPv4 names its two and lets
    // dnsAlt be left out. The two timeout setters go through lambdas so that the argument is
    // converted as CheckedMilliseconds and then unwrapped, while their getters are bound directly.
    // In fromJson the Python object is turned into JSON before Config::fromJson sees it, so a
    // failed conversion yields no Config.
    config.def("setStaticIPv4", &Config::setStaticIPv4)
        .def("setDynamicIPv4", &Config::setDynamicIPv4)
        .def("isStaticIPV4", &Config::isStaticIPV4)
        .def("getIPv4", &Config::getIPv4)
        .def("getIPv4Mask", &Config::getIPv4Mask)
        .def("getIPv4Gateway", &Config::getIPv4Gateway)
        .def("setDnsIPv4", &Config::setDnsIPv4, py::arg("dns"), py::arg("dnsAlt") = "", "Set IPv4 DNS options")
        .def("getDnsIPv4", &Config::getDnsIPv4)
        .def("getDnsAltIPv4", &Config::getDnsAltIPv4)
        .def("setUsbTimeout", [](Config& self, CheckedMilliseconds ms) { self.setUsbTimeout(ms.value); })
        .def("getUsbTimeout", &Config::getUsbTimeout)
        .def("setNetworkTimeout", [](Config& self, CheckedMilliseconds ms) { self.setNetworkTimeout(ms.value); })
        .def("getNetworkTimeout", &Config::getNetworkTimeout)
        .def("setMacAddress", &Config::setMacAddress)
        .def("getMacAddress", &Config::getMacAddress)
        .def("setUsbMaxSpeed", &Config::setUsbMaxSpeed)
        .def("getUsbMaxSpeed", &Config::getUsbMaxSpeed)
        .def("toJson", [](const Config& self) { return vantrel::fromJsonObject(self.toJson(), "A bootloader configuration"); })
        // Static, so it works through an instance as well as through the class.
        .def_static("fromJson", [](const py::object& json) { return Config::fromJson(vantrel::toJson(json, "A bootloader configuration")); });

    // This record and MemoryInfo are nested in DeviceBootloader, so their member pointers are
    // qualified through it.
    applicationInfo.def(py::init<>());
    defineFields(applicationInfo, Field{"memory", &DeviceBootloader::ApplicationInfo::memory},
                 Field{"hasApplication", &DeviceBootloader::ApplicationInfo::hasApplication},
                 Field{"firmwareVersion", &DeviceBootloader::ApplicationInfo::firmwareVersion},
                 Field{"applicationName", &DeviceBootloader::ApplicationInfo::applicationName});

    memoryInfo.def(py::init<>());
    defineFields(memoryInfo, Field{"available", &DeviceBootloader::MemoryInfo::available}, Field{"size", &DeviceBootloader::MemoryInfo::size},
                 Field{"info", &DeviceBootloader::MemoryInfo::info});
}

}  // namespace vantrel
