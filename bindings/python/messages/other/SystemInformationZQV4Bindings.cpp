#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/other/SystemInformation.hpp"

namespace vantrel {

namespace py = pybind11;

namespace {

/// A record field that reads as a copy (changing it changes nothing until it is assigned back).
template <class Class, class T>
void defCopiedField(Class& cls, const char* name, T vnt::SystemInformationZQV4::*member) {
    cls.def_property(
        name, [member](const vnt::SystemInformationZQV4& self) { return self.*member; },
        [member](vnt::SystemInformationZQV4& self, const T& value) { self.*member = value; });
}

}  // namespace

void SystemInformationZQV4Bindings::bind(py::module_& m, BindingCallstack* callstack) {
    using Info = vnt::SystemInformationZQV4;

    auto info = declareMessage<Info, vnt::Buffer>(m, "SystemInformationZQV4", vnt::DatatypeEnum::SystemInformationZQV4,
        "SystemInformation message for the fourth platform generation. Carries memory and cpu usage, chip temperatures, "
        "accelerator activity and power readings.");

    passChainOn(m, callstack);

    info.def(py::init<>());
    defCopiedField(info, "ddrMemoryUsage", &Info::ddrMemoryUsage);
    defineFields(info, Field{"processMemoryUsage", &Info::processMemoryUsage});
    defCopiedField(info, "cpuAvgUsage", &Info::cpuAvgUsage);
    defCopiedField(info, "processCpuAvgUsage", &Info::processCpuAvgUsage);
    // Items read from the list are views that stay valid after the list is replaced.
    defineFields(info, Field{"cpuUsages", &Info::cpuUsages});
    defineFields(
        info, Field{"chipTemperature", &Info::chipTemperature},
        Field{"gpuUtilizationPercent", &Info::gpuUtilizationPercent,
              "Whole-GPU utilization in percent over the vendor's sampling window; -1 if unavailable."},
        Field{"dspHvxActivityPercent", &Info::dspHvxActivityPercent,
              "DSP HVX activity in percent over the vendor's sampling window; neither awake residency nor total NPU "
              "utilization. -1 if unavailable."},
        Field{"dspHmxActivityPercent", &Info::dspHmxActivityPercent,
              "DSP HMX activity in percent over the vendor's sampling window; neither awake residency nor total NPU "
              "utilization. -1 if unavailable."},
        Field{"dspQ6LoadKcps", &Info::dspQ6LoadKcps,
              "DSP Q6 load in KCPS over the vendor's sampling window; neither awake residency nor total NPU utilization. "
              "-1 if unavailable."},
        Field{"powerSystemWatts", &Info::powerSystemWatts,
              "Power of the vdd_5v0 system rail in watts (converted from microwatts); -1 if unavailable. Rail readings are "
              "independent and not additive."},
        Field{"powerProcessorWatts", &Info::powerProcessorWatts,
              "Power of the vdd_3v9 processor rail in watts (converted from microwatts); -1 if unavailable."},
        Field{"powerPoeWatts", &Info::powerPoeWatts, "Power of the PoE rail in watts (converted from microwatts); -1 if unavailable."},
        Field{"powerTofWatts", &Info::powerTofWatts, "Power of the ToF rail in watts (converted from microwatts); -1 if unavailable."});
}

}  // namespace vantrel
