#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vantrel/core/SharedItems.hpp"
#include "vantrel/core/common/Timestamp.hpp"
#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/ProtoSerializable.hpp"

namespace vnt {

/// The head every IMU report carries: sequence number, accuracy and timestamps.
struct IMUReport {
    enum class Accuracy : std::uint8_t { UNRELIABLE = 0,
                                         LOW = 1,
                                         MEDIUM = 2,
                                         HIGH = 3 };

    /// The report's sequence number (counted per sensor).
    std::int32_t sequence = 0;
    /// Accuracy status of the report.
    Accuracy accuracy = Accuracy::UNRELIABLE;
    /// Generation time, on the host's steady clock.
    Timestamp timestamp;
    /// Generation time on the device's monotonic clock.
    Timestamp tsDevice;
    /// Generation timestamp, direct device system clock; absent when not captured.
    std::optional<Timestamp> tsSystem;

    /// Retrieves timestamp related to vnt::Clock::now()
    Buffer::SteadyTimePoint getTimestamp() const { return timestamp.get(); }
    /// Retrieves timestamp directly captured from device's monotonic clock, not
    /// synchronized to host time. Used mostly for debugging
    Buffer::SteadyTimePoint getTimestampDevice() const { return tsDevice.get(); }
    /// Retrieves timestamp directly captured from device's system clock, can be
    /// synchronized with PTP
    std::optional<Buffer::SystemTimePoint> getTimestampSystem() const {
        if(!tsSystem) return std::nullopt;
        return tsSystem->getSystemClock();
    }
    /// Retrieves IMU report sequence number
    std::int32_t getSequenceNum() const { return sequence; }
};

/// Accelerometer. Units are [m/s^2]
struct IMUReportAccelerometer : IMUReport {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

/// Gyroscope. Units are [rad/s]
struct IMUReportGyroscope : IMUReport {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

/// Magnetic field. Units are [uTesla]
struct IMUReportMagneticField : IMUReport {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

/// Rotation vector with accuracy: the quaternion components i, j, k, real and
/// an accuracy estimate of the rotation.
struct IMUReportRotationVectorWAcc : IMUReport {
    float i = 0.0f;
    float j = 0.0f;
    float k = 0.0f;
    float real = 0.0f;
    float rotationVectorAccuracy = 0.0f;
};

/// IMU output: one report of each kind. Only the reports of enabled sensors
/// carry data.
struct IMUPacket {
    IMUReportAccelerometer acceleroMeter;
    IMUReportGyroscope gyroscope;
    IMUReportMagneticField magneticField;
    IMUReportRotationVectorWAcc rotationVector;
};

/// IMUData message. Carries the IMU packets of one batch, oldest first.
class IMUData : public Buffer, public ProtoSerializable {
   public:
    IMUData() = default;
    ~IMUData() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::IMUData; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;
    std::vector<std::uint8_t> serializeProto(bool metadataOnly = false) const override;
    void deserializeProto(const std::vector<std::uint8_t>& bytes) override;
    std::vector<std::uint8_t> serializeSchema() const override;

    /// Text form: sequence number and each packet's populated reports.
    std::string str() const;

    /// The packets of the batch; items stay valid for views while the list changes.
    SharedItemVector<IMUPacket> packets;

   private:
    nlohmann::json metadataJson() const;
};

}  // namespace vnt
