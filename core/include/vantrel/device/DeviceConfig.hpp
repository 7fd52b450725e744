#pragma once

#include <optional>

#include "vantrel/device/BoardConfig.hpp"
#include "vantrel/device/OpenVINO.hpp"
#include "vantrel/messages/LogLevel.hpp"

namespace vnt {

/// Device specific configuration (`DeviceBase::Config`). At namespace scope so
/// that headers which only pass it around can declare it.
struct DeviceConfig {
    OpenVINO::Version version = OpenVINO::Version::VERSION_UNIVERSAL;
    BoardConfig board;
    bool nonExclusiveMode = false;
    std::optional<LogLevel> outputLogLevel;
    std::optional<LogLevel> logLevel;
    /**
     * DANGEROUS: lifts the shared power budget of the IR dot projector and
     * flood illuminator until the firmware restarts (see the binding's
     * documentation).
     */
    bool dangerousIrPowerOverride = false;
};

}  // namespace vnt
