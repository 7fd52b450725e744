/*
 * Writes a benchmark's figures as JSON metadata and as one line of text. The metadata carries the
 * full latencies list, while the text gives its length.
 */
#include "vantrel/messages/other/BenchmarkReport.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace vnt {

BenchmarkReport::~BenchmarkReport() = default;

void BenchmarkReport::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        j["fps"] = fps;
        j["timeTotal"] = timeTotal;
        j["numMessagesReceived"] = numMessagesReceived;
        j["averageLatency"] = averageLatency;
        j["latencies"] = latencies;
    });
}

std::string BenchmarkReport::str() const {
    const auto guard = lock();
    // The last placeholder receives latencies.size(), so three samples print as latencies=3
    // whatever their values.
    return fmt::format("BenchmarkReport(fps={}, timeTotal={}, numMessagesReceived={}, averageLatency={}, latencies={})", fps, timeTotal,
                       numMessagesReceived, averageLatency, latencies.size());
}

}  // namespace vnt
