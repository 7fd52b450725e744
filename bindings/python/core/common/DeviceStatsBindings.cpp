/*
 * Exposes the memory, temperature and processor-load records to Python as plain types that can be
 * created empty. Construction registers the names and docstrings on the module and keeps the class
 * handles. define() later adds constructors and fields through those handles, so it needs no
 * module argument but must run on the same object.
 */
#include "core/FieldBindings.hpp"
#include "core/common/CommonTypeBindings.hpp"

namespace vantrel {

DeviceStatsBindings::DeviceStatsBindings(py::module_& m)
    : memoryInfo(m, "MemoryInfo", "MemoryInfo structure\n\nFree, remaining and total memory stats"),
      chipTemperature(m, "ChipTemperature", "Chip temperature information.\n\nMultiple temperature measurement points and their average"),
      chipTemperatureZQV4(m, "ChipTemperatureZQV4", "Chip temperature information.\n\nMultiple temperature measurement points and their average"),
      cpuUsage(m, "CpuUsage", "CpuUsage structure\n\nAverage usage in percent and time span of the average (since last query)") {}

// By the time this runs the four types are already registered, so signatures in other units show
// their Python names whichever unit defines its members first.
void DeviceStatsBindings::define() {
    using namespace vnt;
    memoryInfo.def(py::init<>());
    defineFields(memoryInfo,
                 Field{"remaining", &MemoryInfo::remaining},
                 Field{"used", &MemoryInfo::used},
                 Field{"total", &MemoryInfo::total});
    chipTemperature.def(py::init<>());
    defineFields(chipTemperature,
                 Field{"css", &ChipTemperature::css},
                 Field{"mss", &ChipTemperature::mss},
                 Field{"upa", &ChipTemperature::upa},
                 Field{"dss", &ChipTemperature::dss},
                 Field{"average", &ChipTemperature::average});
    chipTemperatureZQV4.def(py::init<>());
    // No base class links the two temperature types in Python, and `average` is the one field name
    // they share; code that reads css or mss works with ChipTemperature alone.
    defineFields(chipTemperatureZQV4,
                 Field{"cpuss", &ChipTemperatureZQV4::cpuss},
                 Field{"gpuss", &ChipTemperatureZQV4::gpuss},
                 Field{"mdmss", &ChipTemperatureZQV4::mdmss},
                 Field{"video", &ChipTemperatureZQV4::video},
                 Field{"ddr", &ChipTemperatureZQV4::ddr},
                 Field{"camera", &ChipTemperatureZQV4::camera},
                 Field{"average", &ChipTemperatureZQV4::average});
    cpuUsage.def(py::init<>());
    defineFields(cpuUsage,
                 Field{"average", &CpuUsage::average},
                 Field{"msTime", &CpuUsage::msTime});
}

}  // namespace vantrel
