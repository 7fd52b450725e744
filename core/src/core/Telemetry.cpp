/*
 * Keeps one process-wide atomic flag, false at start, that any thread may set or read.
 */
#include "vantrel/core/Telemetry.hpp"

#include <atomic>

namespace vnt::utility {

namespace {
std::atomic<bool> usesPython{false};
}

void Telemetry::setTelemetryUsesPython(bool value) {
    usesPython = value;
}

bool Telemetry::telemetryUsesPython() {
    return usesPython;
}

}  // namespace vnt::utility
