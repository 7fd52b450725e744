#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "vantrel/core/SharedItems.hpp"
#include "vantrel/messages/other/IMUData.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/Properties.hpp"

namespace vnt {

/**
 * Available IMU sensors. More details on each sensor are in the sensor's
 * datasheet. The values but ACCELEROMETER_UNCALIBRATED are the report
 * identifiers of the BNO08x sensor hub; 256 marks a synthetic stream.
 */
enum class IMUSensor : std::int32_t {
    ACCELEROMETER_RAW = 20,
    ACCELEROMETER_UNCALIBRATED = 256,
    ACCELEROMETER_CALIBRATED = 1,
    ACCELEROMETER = 1,        ///< Deprecated: use ACCELEROMETER_CALIBRATED
    LINEAR_ACCELERATION = 4,  ///< Deprecated: gravity-stripped output
    GRAVITY = 6,              ///< Deprecated: gravity-only output
    GYROSCOPE_RAW = 21,
    GYROSCOPE_CALIBRATED = 2,
    GYROSCOPE_UNCALIBRATED = 7,
    MAGNETOMETER_RAW = 22,
    MAGNETOMETER_CALIBRATED = 3,
    MAGNETOMETER_UNCALIBRATED = 15,
    ROTATION_VECTOR = 5,
    GAME_ROTATION_VECTOR = 8,
    GEOMAGNETIC_ROTATION_VECTOR = 9,
    ARVR_STABILIZED_ROTATION_VECTOR = 40,
    ARVR_STABILIZED_GAME_ROTATION_VECTOR = 41,
};

/// The name of a sensor ("ACCELEROMETER_CALIBRATED" for value 1), or its number when it has none.
std::string toString(IMUSensor sensor);

/// Configuration of one enabled IMU sensor.
struct IMUSensorConfig {
    /// Send a report only when the value changed by `changeSensitivity`.
    bool sensitivityEnabled = false;
    /// Whether `changeSensitivity` is relative to the last report (else absolute).
    bool sensitivityRelative = false;
    /// The change that triggers a report, in the sensor's units (Q-point scaled).
    std::uint16_t changeSensitivity = 0;
    /// Reports per second: 1 to IMU_MAX_REPORT_RATE.
    std::uint32_t reportRate = 100;
    IMUSensor sensorId = IMUSensor::ACCELEROMETER_CALIBRATED;
};

/// The highest report rate a sensor accepts, in reports per second.
inline constexpr std::uint32_t IMU_MAX_REPORT_RATE = 1000;

/// Specify properties for IMU.
struct IMUProperties : PropertiesSerializable<Properties, IMUProperties> {
    /// The enabled sensors; items stay valid for views while the list changes.
    SharedItemVector<IMUSensorConfig> imuSensors;
    /// Above this packet threshold data will be sent to host, if queue is not blocked
    std::int32_t batchReportThreshold = 1;
    /// Maximum number of IMU packets in a batch report
    std::int32_t maxBatchReports = 5;
    /// Whether to perform firmware update or not. Default value: false.
    std::optional<bool> enableFirmwareUpdate = false;
};

namespace imu {

/// Which report of a packet a sensor fills.
enum class ReportKind { Accelerometer,
                        Gyroscope,
                        MagneticField,
                        RotationVector };
ReportKind reportKindOf(IMUSensor sensor);

/// @throws std::invalid_argument for an unknown sensor or a report rate outside 1..IMU_MAX_REPORT_RATE
void checkSensorConfig(const IMUSensorConfig& config);

/**
 * The readings of an IMU at rest, lying flat: the accelerometers measure
 * gravity on +z (9.80665 m/s^2), the gyroscopes zero rate, the magnetometers a
 * constant field of (20, 0, -40) uT, and the rotation vectors the identity
 * quaternion. Calibrated streams add white noise (0.02 m/s^2, 0.002 rad/s,
 * 0.3 uT, 0.001 per quaternion component, renormalised); uncalibrated and raw
 * streams also carry a small constant bias. Deprecated LINEAR_ACCELERATION
 * reads noise around zero, GRAVITY the plain gravity vector.
 *
 * Reports follow each sensor's rate from the start time: report n of a sensor
 * at `reportRate` Hz is due start + n / reportRate. Sensors due at the same
 * instant share a packet unless they fill the same report. A sensor that falls
 * more than MAX_LAG behind (a stalled thread) skips the reports it missed
 * instead of sending a burst. Each sensor counts its own report sequence
 * numbers. Timestamps are the due times, host and device clocks alike.
 */
class SensorEmulation {
   public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds MAX_LAG{250};

    /// @throws std::invalid_argument as checkSensorConfig for any of the sensors
    SensorEmulation(const std::vector<IMUSensorConfig>& sensors, Clock::time_point start, std::uint32_t seed = 0x1a2b3c4d);

    /// When the next report is due (the far future without sensors).
    Clock::time_point nextDue() const;
    /// The packets of every report due at or before `now`, oldest first.
    std::vector<IMUPacket> collect(Clock::time_point now);

   private:
    struct Stream {
        IMUSensorConfig config;
        ReportKind kind;
        std::chrono::nanoseconds origin;  // since the clock's epoch
        std::int64_t count = 0;           // reports made so far
        std::int32_t sequence = 0;
        Clock::time_point due() const;
    };
    void fill(IMUPacket& packet, Stream& stream, Clock::time_point at);

    std::vector<Stream> streams;
    std::mt19937 random;
};

/**
 * Groups packets into batches: whenever at least `threshold` packets wait, the
 * oldest of them, at most `maxPackets`, leave as one message (a threshold
 * below 1 counts as 1, a maximum below 1 as no maximum). So a message holds at
 * least the threshold, or the maximum where that is smaller, however many
 * packets arrive at once.
 */
class Batcher {
   public:
    Batcher(std::int32_t threshold, std::int32_t maxPackets);
    /// Adds packets; returns the batches that are ready, oldest first.
    std::vector<std::vector<IMUPacket>> add(std::vector<IMUPacket> packets);

   private:
    std::size_t threshold;
    std::size_t maxPackets;
    std::vector<IMUPacket> waiting;
};

}  // namespace imu

namespace node {

/**
 * IMU node for BNO08X.
 *
 * On an emulated device the node reads an emulated IMU at rest (see
 * imu::SensorEmulation): each enabled sensor reports at its rate, packets are
 * batched as the batch settings say and leave on `out` as IMUData with the
 * node's own message sequence numbers and the last packet's timestamps. When
 * `mockIn` is linked, the node sends the IMUData arriving there instead.
 */
class IMU : public DeviceNodeCRTP<DeviceNode, IMU, IMUProperties> {
   public:
    static constexpr const char* NAME = "IMU";

    explicit IMU(std::shared_ptr<Device> device);
    ~IMU() override;

    /// Outputs IMUData message that carries IMU packets.
    Output out{*this, {"out", "", {{DatatypeEnum::IMUData, false}}}};
    /// Mock IMU data for replaying recorded data
    Input mockIn{*this, {"mockIn", "", true, 3, {{DatatypeEnum::IMUData, false}}, false}};

    /// Enable a new IMU sensor with explicit configuration
    void enableIMUSensor(IMUSensorConfig sensorConfig);
    /// Enable a list of IMU sensors with explicit configuration
    void enableIMUSensor(const std::vector<IMUSensorConfig>& sensorConfigs);
    /// Enable a new IMU sensor with default configuration
    void enableIMUSensor(IMUSensor sensor, std::uint32_t reportRate);
    /// Enable a list of IMU sensors with default configuration
    void enableIMUSensor(const std::vector<IMUSensor>& sensors, std::uint32_t reportRate);

    /// Above this packet threshold data will be sent to host, if queue is not blocked
    void setBatchReportThreshold(std::int32_t batchReportThreshold);
    std::int32_t getBatchReportThreshold() const;
    /// Maximum number of IMU packets in a batch report
    void setMaxBatchReports(std::int32_t maxBatchReports);
    std::int32_t getMaxBatchReports() const;
    /// Whether to perform firmware update or not. Default value: false.
    void enableFirmwareUpdate(bool enable);

    /// The IMU is emulated on emulated devices.
    bool hasHostImplementation() const override { return true; }

   protected:
    void runHostImplementation() override;

   private:
    void replayMockData();
};

}  // namespace node
}  // namespace vnt
