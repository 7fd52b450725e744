#pragma once

namespace vnt::utility {

/// Telemetry marks. The core never sends anything anywhere; the mark only
/// records which kind of host uses the library.
class Telemetry {
   public:
    static void setTelemetryUsesPython(bool usesPython);
    static bool telemetryUsesPython();
};

}  // namespace vnt::utility
