#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "vantrel/messages/ADatatype.hpp"

namespace vnt {

class ImgAnnotations;
class ImgFrame;

/// What a message offers for visualisation: annotations, a frame, or nothing.
using VisualizationMessage = std::variant<std::shared_ptr<ImgAnnotations>, std::shared_ptr<ImgFrame>, std::monostate>;

/// Base message - buffer of binary data, with the metadata every message
/// carries: a sequence number, two steady-clock timestamps and an optional
/// system-clock timestamp.
class Buffer : public ADatatype {
   public:
    using SteadyTimePoint = std::chrono::time_point<std::chrono::steady_clock, std::chrono::nanoseconds>;
    using SystemTimePoint = std::chrono::time_point<std::chrono::system_clock, std::chrono::microseconds>;

    /// Empty memory, sequence number 0, zero timestamps, no system timestamp.
    Buffer() = default;
    /// `size` zeroed bytes of memory of its own.
    explicit Buffer(std::size_t size);
    Buffer(const Buffer&) = default;
    Buffer& operator=(const Buffer&) = default;
    ~Buffer() override;

    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;
    DatatypeEnum getDatatype() const override { return DatatypeEnum::Buffer; }

    /// The bytes a recording stores for this message: its data.
    virtual std::span<const std::uint8_t> getRecordData() const;

    /**
     * Get the message to show when this message is visualised.
     *
     * Returns:
     *     Annotations or a frame to draw, or nothing (the default)
     */
    virtual VisualizationMessage getVisualizationMessage() const;

    /// Text form: the sequence number and the number of bytes.
    std::string str() const;

    /// The bytes of the message's current memory (a view; not owning: valid while
    /// that memory lives, so a caller racing with setData holds shareData() instead).
    std::span<std::uint8_t> getData() const;

    /**
     * Replaces the message's data: installs new memory holding exactly these
     * bytes. Views of the previous memory keep showing the previous bytes.
     *
     * @param data bytes to take over
     */
    void setData(std::vector<std::uint8_t>&& data);
    /// Replaces the message's data with a copy of these bytes (see above).
    void setData(std::span<const std::uint8_t> data);

    /// Retrieves timestamp related to vnt::Clock::now()
    SteadyTimePoint getTimestamp() const { return lockedCopy(ts); }
    /**
     * Retrieves timestamp directly captured from device's monotonic clock,
     * not synchronized to host time. Used mostly for debugging
     */
    SteadyTimePoint getTimestampDevice() const { return lockedCopy(tsDevice); }
    /**
     * Retrieves timestamp directly captured from device's system clock,
     * which can be synchronized using PTP. Empty when not set.
     */
    std::optional<SystemTimePoint> getTimestampSystem() const { return lockedCopy(tsSystem); }
    /// Retrieves sequence number
    std::int64_t getSequenceNum() const { return lockedCopy(sequenceNum); }

    /// Sets timestamp related to vnt::Clock::now()
    void setTimestamp(SteadyTimePoint timestamp) {
        const auto guard = lock();
        ts = timestamp;
    }
    /// Sets timestamp related to device's monotonic clock
    void setTimestampDevice(SteadyTimePoint timestampDevice) {
        const auto guard = lock();
        tsDevice = timestampDevice;
    }
    /// Sets timestamp related to device's system clock; empty clears it
    void setTimestampSystem(std::optional<SystemTimePoint> timestampSystem) {
        const auto guard = lock();
        tsSystem = timestampSystem;
    }
    /// Sets sequence number
    void setSequenceNum(std::int64_t sequenceNum) {
        const auto guard = lock();
        this->sequenceNum = sequenceNum;
    }

    /**
     * Copies all metadata (sequence number and timestamps) from another message.
     *
     * @param other the message to copy from; must not be empty
     * @throws std::invalid_argument when `other` is empty
     */
    void setBufferMetadataFrom(std::shared_ptr<const Buffer> other);

    std::int64_t sequenceNum = 0;
    SteadyTimePoint ts{};
    SteadyTimePoint tsDevice{};
    std::optional<SystemTimePoint> tsSystem;

   protected:
    /// The Buffer part of the metadata, for derived classes that add their own fields.
    void writeMetadata(nlohmann::json& out) const;
    /**
     * Serializes a message whose metadata is one JSON object: the Buffer part and the fields `writeFields` adds,
     * all read under the message's lock.
     */
    void serializeFields(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype, const std::function<void(nlohmann::json&)>& writeFields) const;
};

}  // namespace vnt
