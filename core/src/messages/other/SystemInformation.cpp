/*
 * Writes two kinds of system status message as JSON metadata and as a one-line summary. Each
 * serialize holds the message lock while it adds the common metadata and then the readings to one
 * JSON object, dumps that object to bytes and reports the datatype. The str methods take the lock
 * too, but print only a selection of the readings.
 */
#include "vantrel/messages/other/SystemInformation.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace vnt {

namespace {

// A braced list of pairs that each begin with a string becomes a JSON object, so the keys here are
// what a reader looks up.
nlohmann::json memoryJson(const MemoryInfo& m) {
    return {{"remaining", m.remaining}, {"used", m.used}, {"total", m.total}};
}

nlohmann::json cpuJson(const CpuUsage& c) {
    return {{"average", c.average}, {"msTime", c.msTime}};
}

std::string memoryText(const MemoryInfo& m) {
    return fmt::format("(used={}, total={})", m.used, m.total);
}

// Replaces whatever the caller's vector held; the bytes are the JSON text without a terminating
// zero.
void writeJsonMetadata(const nlohmann::json& j, std::vector<std::uint8_t>& metadata) {
    const std::string text = j.dump();
    metadata.assign(text.begin(), text.end());
}

}  // namespace

SystemInformation::~SystemInformation() = default;

void SystemInformation::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    // Held until the end of the function, so the readings cannot be changed between two fields by
    // a writer that takes the same lock.
    const auto guard = lock();
    nlohmann::json j = nlohmann::json::object();
    writeMetadata(j);
    j["ddrMemoryUsage"] = memoryJson(ddrMemoryUsage);
    j["cmxMemoryUsage"] = memoryJson(cmxMemoryUsage);
    j["leonCssMemoryUsage"] = memoryJson(leonCssMemoryUsage);
    j["leonMssMemoryUsage"] = memoryJson(leonMssMemoryUsage);
    j["leonCssCpuUsage"] = cpuJson(leonCssCpuUsage);
    j["leonMssCpuUsage"] = cpuJson(leonMssCpuUsage);
    const ChipTemperature& t = chipTemperature;
    j["chipTemperature"] = {{"css", t.css}, {"mss", t.mss}, {"upa", t.upa}, {"dss", t.dss}, {"average", t.average}};
    writeJsonMetadata(j, metadata);
    datatype = getDatatype();
}

// Shortened on purpose to averages and used/total memory; the remaining memory, msTime and the
// separate sensor temperatures appear only in the serialized form.
std::string SystemInformation::str() const {
    const auto guard = lock();
    return fmt::format(
        "SystemInformation(ddr={}, cmx={}, leonCss={}, leonMss={}, leonCssCpu={}%, leonMssCpu={}%, chipTemperature={} C)",
        memoryText(ddrMemoryUsage), memoryText(cmxMemoryUsage), memoryText(leonCssMemoryUsage), memoryText(leonMssMemoryUsage),
        leonCssCpuUsage.average, leonMssCpuUsage.average, chipTemperature.average);
}

SystemInformationZQV4::~SystemInformationZQV4() = default;

void SystemInformationZQV4::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    const auto guard = lock();
    nlohmann::json j = nlohmann::json::object();
    writeMetadata(j);
    j["ddrMemoryUsage"] = memoryJson(ddrMemoryUsage);
    j["processMemoryUsage"] = processMemoryUsage;
    j["cpuAvgUsage"] = cpuJson(cpuAvgUsage);
    j["processCpuAvgUsage"] = cpuJson(processCpuAvgUsage);
    // Starting from an explicit array makes an empty cpuUsages serialize as [] and not as null.
    // Entries carry no identifier, so their position is the only link to the element of cpuUsages.
    nlohmann::json cpus = nlohmann::json::array();
    for(const CpuUsage& c : cpuUsages) cpus.push_back(cpuJson(c));
    j["cpuUsages"] = std::move(cpus);
    const ChipTemperatureZQV4& t = chipTemperature;
    j["chipTemperature"] = {{"cpuss", t.cpuss}, {"gpuss", t.gpuss}, {"mdmss", t.mdmss}, {"video", t.video}, {"ddr", t.ddr}, {"camera", t.camera}, {"average", t.average}};
    j["gpuUtilizationPercent"] = gpuUtilizationPercent;
    j["dspHvxActivityPercent"] = dspHvxActivityPercent;
    j["dspHmxActivityPercent"] = dspHmxActivityPercent;
    j["dspQ6LoadKcps"] = dspQ6LoadKcps;
    j["powerSystemWatts"] = powerSystemWatts;
    j["powerProcessorWatts"] = powerProcessorWatts;
    j["powerPoeWatts"] = powerPoeWatts;
    j["powerTofWatts"] = powerTofWatts;
    writeJsonMetadata(j, metadata);
    datatype = getDatatype();
}

// Gives the number of cpuUsages entries, not their loads: eight entries print as "cpus=8".
std::string SystemInformationZQV4::str() const {
    const auto guard = lock();
    return fmt::format(
        "SystemInformationZQV4(ddr={}, processMemory={}, cpu={}%, processCpu={}%, cpus={}, chipTemperature={} C, "
        "gpu={}%, powerSystem={} W)",
        memoryText(ddrMemoryUsage), processMemoryUsage, cpuAvgUsage.average, processCpuAvgUsage.average, cpuUsages.size(),
        chipTemperature.average, gpuUtilizationPercent, powerSystemWatts);
}

}  // namespace vnt
