/*
 * Sends a status message about the device at a steady rate, with its memory use, CPU load and chip
 * temperature. The loop turns the stored rate into a period once, then waits for each due time,
 * fills a new message of the type that fits the platform, stamps it and sends it. Because the
 * period is not recomputed, a rate set while the loop runs has no effect on it.
 */
#include "vantrel/nodes/processing/SystemLogger.hpp"

#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>

#include <fmt/format.h>

#include "vantrel/device/Device.hpp"
#include "vantrel/messages/other/SystemInformation.hpp"

namespace vnt {
namespace node {

SystemLogger::~SystemLogger() = default;

void SystemLogger::setRate(float hz) {
    // NaN fails the finite test; zero must be refused because the loop divides by the rate.
    if(!std::isfinite(hz) || hz <= 0.0f) throw std::invalid_argument(fmt::format("SystemLogger: the rate must be positive and finite, not {}", hz));
    properties().rateHz = hz;
}

float SystemLogger::getRate() {
    return properties().rateHz;
}

void SystemLogger::runHostImplementation() {
    const std::shared_ptr<Device> device = getDevice();
    if(!device) throw std::runtime_error("SystemLogger: the node has no device to report on");
    // A rate of 4 Hz gives a period of 250 ms.
    const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / properties().rateHz));
    // Starting at the current time makes the first report due at once.
    auto next = std::chrono::steady_clock::now();
    while(mainLoop()) {
        const auto now = std::chrono::steady_clock::now();
        if(now < next) {
            // Short sleeps, so a stop request is seen quickly.
            std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(next - now, std::chrono::milliseconds(20)));
            continue;
        }
        next += period;
        // Adding to the due time rather than to now avoids drift. After a long delay the missed
        // reports are dropped, not sent in a burst: with a 100 ms period, due at 0 but reached at
        // 250, next becomes 100, then 350.
        if(next < now) next = now + period;
        std::shared_ptr<Buffer> message;
        if(device->getPlatform() == Platform::ZQV4) {
            auto info = std::make_shared<SystemInformationZQV4>();
            info->ddrMemoryUsage = device->getDdrMemoryUsage();
            info->cpuAvgUsage = device->getLeonCssCpuUsage();
            info->processCpuAvgUsage = device->getLeonMssCpuUsage();
            info->cpuUsages = std::vector<CpuUsage>{info->cpuAvgUsage, info->processCpuAvgUsage};
            info->processMemoryUsage = device->getLeonCssHeapUsage().used;
            const ChipTemperature temperature = device->getChipTemperature();
            // The last three values all repeat the average.
            info->chipTemperature = ChipTemperatureZQV4{temperature.css, temperature.mss, temperature.upa, temperature.dss,
                                                        temperature.average, temperature.average, temperature.average};
            message = info;
        } else {
            auto info = std::make_shared<SystemInformation>();
            info->ddrMemoryUsage = device->getDdrMemoryUsage();
            info->cmxMemoryUsage = device->getCmxMemoryUsage();
            info->leonCssMemoryUsage = device->getLeonCssHeapUsage();
            info->leonMssMemoryUsage = device->getLeonMssHeapUsage();
            info->leonCssCpuUsage = device->getLeonCssCpuUsage();
            info->leonMssCpuUsage = device->getLeonMssCpuUsage();
            info->chipTemperature = device->getChipTemperature();
            message = info;
        }
        // Taken after the readings; both timestamps get the same host clock value.
        const auto stamp = std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now());
        message->setTimestamp(stamp);
        message->setTimestampDevice(stamp);
        out.send(message);
    }
}

}  // namespace node
}  // namespace vnt
