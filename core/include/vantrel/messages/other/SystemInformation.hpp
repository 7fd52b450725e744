#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vantrel/core/SharedItems.hpp"
#include "vantrel/core/common/DeviceStats.hpp"
#include "vantrel/messages/Buffer.hpp"

namespace vnt {

/// SystemInformation message. Carries memory usage, cpu usage and chip temperatures.
class SystemInformation : public Buffer {
   public:
    SystemInformation() = default;
    ~SystemInformation() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::SystemInformation; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;
    std::string str() const;

    MemoryInfo ddrMemoryUsage;
    MemoryInfo cmxMemoryUsage;
    MemoryInfo leonCssMemoryUsage;
    MemoryInfo leonMssMemoryUsage;
    CpuUsage leonCssCpuUsage;
    CpuUsage leonMssCpuUsage;
    ChipTemperature chipTemperature;
};

/**
 * SystemInformation message of the fourth platform generation. Carries memory
 * and cpu usage, chip temperatures, accelerator activity and power readings.
 * -1 in a numeric reading means that the reading is unavailable.
 */
class SystemInformationZQV4 : public Buffer {
   public:
    SystemInformationZQV4() = default;
    ~SystemInformationZQV4() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::SystemInformationZQV4; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;
    std::string str() const;

    MemoryInfo ddrMemoryUsage;
    std::int64_t processMemoryUsage = 0;
    CpuUsage cpuAvgUsage;
    CpuUsage processCpuAvgUsage;
    SharedItemVector<CpuUsage> cpuUsages;
    ChipTemperatureZQV4 chipTemperature;
    /// Whole-GPU utilisation in percent over the vendor's sampling window; -1 if unavailable.
    double gpuUtilizationPercent = -1.0;
    /// DSP HVX activity in percent over the vendor's sampling window (not awake residency nor total NPU use); -1 if unavailable.
    double dspHvxActivityPercent = -1.0;
    /// DSP HMX activity in percent over the vendor's sampling window (not awake residency nor total NPU use); -1 if unavailable.
    double dspHmxActivityPercent = -1.0;
    /// DSP Q6 load in KCPS over the vendor's sampling window (not awake residency nor total NPU use); -1 if unavailable.
    double dspQ6LoadKcps = -1.0;
    /// Power of the vdd_5v0 system rail in watts; -1 if unavailable. Rails are independent readings, not additive.
    double powerSystemWatts = -1.0;
    /// Power of the vdd_3v9 processor rail in watts; -1 if unavailable.
    double powerProcessorWatts = -1.0;
    /// Power of the PoE rail in watts; -1 if unavailable.
    double powerPoeWatts = -1.0;
    /// Power of the ToF rail in watts; -1 if unavailable.
    double powerTofWatts = -1.0;
};

}  // namespace vnt
