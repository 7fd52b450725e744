#pragma once

// The Buffer part of a message's JSON metadata, written and read back in one
// place for every message that serialises itself.

#include <chrono>
#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "vantrel/messages/Buffer.hpp"

namespace vnt::detail {

/// Writes the Buffer fields of `buffer` into `out`, under its lock.
inline void writeBufferMetadata(const Buffer& buffer, nlohmann::json& out) {
    const auto guard = buffer.lock();
    out["sequenceNum"] = buffer.sequenceNum;
    out["ts"] = buffer.ts.time_since_epoch().count();
    out["tsDevice"] = buffer.tsDevice.time_since_epoch().count();
    out["tsSystem"] = buffer.tsSystem ? nlohmann::json(buffer.tsSystem->time_since_epoch().count()) : nlohmann::json(nullptr);
}

/// The Buffer fields read from `j`; nothing is assigned until all are read.
/// @throws nlohmann::json::exception for missing or mistyped fields
inline void readBufferMetadata(Buffer& buffer, const nlohmann::json& j) {
    const auto sequenceNum = j.at("sequenceNum").get<std::int64_t>();
    const Buffer::SteadyTimePoint ts{std::chrono::nanoseconds(j.at("ts").get<std::int64_t>())};
    const Buffer::SteadyTimePoint tsDevice{std::chrono::nanoseconds(j.at("tsDevice").get<std::int64_t>())};
    std::optional<Buffer::SystemTimePoint> tsSystem;
    if(!j.at("tsSystem").is_null()) {
        tsSystem = Buffer::SystemTimePoint{std::chrono::microseconds(j.at("tsSystem").get<std::int64_t>())};
    }
    buffer.sequenceNum = sequenceNum;
    buffer.ts = ts;
    buffer.tsDevice = tsDevice;
    buffer.tsSystem = tsSystem;
}

}  // namespace vnt::detail
