#include "core/common/CommonTypeBindings.hpp"

namespace vantrel {

DeviceStatsBindings::DeviceStatsBindings(py::module_& m)
    : memoryInfo(m, "MemoryInfo", "MemoryInfo structure\n\nFree, remaining and total memory stats"),
      chipTemperature(m, "ChipTemperature", "Chip temperature information.\n\nMultiple temperature measurement points and their average"),
      chipTemperatureZQV4(m, "ChipTemperatureZQV4", "Chip temperature information.\n\nMultiple temperature measurement points and their average"),
      cpuUsage(m, "CpuUsage", "CpuUsage structure\n\nAverage usage in percent and time span of the average (since last query)") {}

void DeviceStatsBindings::define() {
    using namespace vnt;
    memoryInfo.def(py::init<>())
        .def_readwrite("remaining", &MemoryInfo::remaining)
        .def_readwrite("used", &MemoryInfo::used)
        .def_readwrite("total", &MemoryInfo::total);
    chipTemperature.def(py::init<>())
        .def_readwrite("css", &ChipTemperature::css)
        .def_readwrite("mss", &ChipTemperature::mss)
        .def_readwrite("upa", &ChipTemperature::upa)
        .def_readwrite("dss", &ChipTemperature::dss)
        .def_readwrite("average", &ChipTemperature::average);
    chipTemperatureZQV4.def(py::init<>())
        .def_readwrite("cpuss", &ChipTemperatureZQV4::cpuss)
        .def_readwrite("gpuss", &ChipTemperatureZQV4::gpuss)
        .def_readwrite("mdmss", &ChipTemperatureZQV4::mdmss)
        .def_readwrite("video", &ChipTemperatureZQV4::video)
        .def_readwrite("ddr", &ChipTemperatureZQV4::ddr)
        .def_readwrite("camera", &ChipTemperatureZQV4::camera)
        .def_readwrite("average", &ChipTemperatureZQV4::average);
    cpuUsage.def(py::init<>()).def_readwrite("average", &CpuUsage::average).def_readwrite("msTime", &CpuUsage::msTime);
}

}  // namespace vantrel
