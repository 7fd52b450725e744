#pragma once

#include <string>
#include <vector>

#include "vantrel/messages/Buffer.hpp"

namespace vnt {

/// BenchmarkReport message: throughput and latency of one measured batch of messages.
class BenchmarkReport : public Buffer {
   public:
    BenchmarkReport() = default;
    ~BenchmarkReport() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::BenchmarkReport; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;
    std::string str() const;

    /// Messages per second over the batch.
    float fps = 0.0f;
    /// Time the batch took, in seconds.
    float timeTotal = 0.0f;
    /// Messages received in the batch (held as a float).
    float numMessagesReceived = 0.0f;
    /// Mean latency over the batch, in seconds.
    float averageLatency = 0.0f;
    /// Latency of each message, in seconds.
    std::vector<float> latencies;
};

}  // namespace vnt
