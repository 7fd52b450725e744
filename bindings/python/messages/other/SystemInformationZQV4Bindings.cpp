/*
 * Exposes the ZQV4 variant of the system information message to Python as its own class derived
 * from Buffer. bind declares the class, hands the chain on and then adds a constructor and the
 * fields. Two kinds of field descriptor are mixed here, and the choice decides whether a Python
 * edit reaches the message. No text form is bound in this unit, in contrast to SystemInformation.
 */
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/other/SystemInformation.hpp"

namespace vantrel {

namespace py = pybind11;

// ddrMemoryUsage behaves differently from the field of the same name in SystemInformation: there
// it reads as a view, so an edit in place changes the message, while here the edit must be
// assigned back. Scripts that serve both messages should therefore read, change and assign.
void SystemInformationZQV4Bindings::bind(py::module_& m, BindingCallstack* callstack) {
    using Info = vnt::SystemInformationZQV4;

    auto info = declareMessage<Info, vnt::Buffer>(m, "SystemInformationZQV4", vnt::DatatypeEnum::SystemInformationZQV4,
                                                  "SystemInformation message for the fourth platform generation. Carries memory and cpu usage, chip temperatures, "
                                                  "accelerator activity and power readings.");

    passChainOn(m, callstack);

    // Several readings use -1 for unavailable, so test for it before averaging: 60 and -1 would
    // give 29.5. The rail powers are already in watts, 2500000 microwatts reading as 2.5.
    info.def(py::init<>());
    // The usage records read as copies (changing one changes nothing until it is assigned back); items read from
    // cpuUsages are views that stay valid after the list is replaced.
    defineFields(
        info, CopiedField{"ddrMemoryUsage", &Info::ddrMemoryUsage}, Field{"processMemoryUsage", &Info::processMemoryUsage},
        CopiedField{"cpuAvgUsage", &Info::cpuAvgUsage}, CopiedField{"processCpuAvgUsage", &Info::processCpuAvgUsage},
        Field{"cpuUsages", &Info::cpuUsages}, Field{"chipTemperature", &Info::chipTemperature},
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
