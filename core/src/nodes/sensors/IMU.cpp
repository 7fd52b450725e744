/*
 * Emulates an inertial sensor on the host and sends its reports in batched messages. The node's
 * setters validate and store the configuration; when it runs, it copies that configuration into a
 * SensorEmulation, which produces packets on a fixed schedule, and a Batcher, which groups them
 * into messages. The run loop asks for the next due time, sleeps towards it, collects what is due
 * and sends each full batch. If the mock input is connected, its messages are forwarded instead
 * and the emulation is never built.
 */
#include "vantrel/nodes/sensors/IMU.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <thread>
#include <utility>

#include <fmt/format.h>

#include "vantrel/messages/MessageQueue.hpp"

namespace vnt {

namespace {

constexpr float STANDARD_GRAVITY = 9.80665f;
// The earth's field where the emulated device lies, in uT.
constexpr float FIELD_X = 20.0f;
// There is no Y constant: the field lies in the X-Z plane, so the Y reading is bias and noise
// alone.
constexpr float FIELD_Z = -40.0f;

struct SensorName {
    IMUSensor sensor;
    const char* name;
};
// First name of a value wins (ACCELEROMETER_CALIBRATED before ACCELEROMETER).
constexpr SensorName SENSOR_NAMES[] = {
    {IMUSensor::ACCELEROMETER_RAW, "ACCELEROMETER_RAW"},
    {IMUSensor::ACCELEROMETER_UNCALIBRATED, "ACCELEROMETER_UNCALIBRATED"},
    {IMUSensor::ACCELEROMETER_CALIBRATED, "ACCELEROMETER_CALIBRATED"},
    {IMUSensor::LINEAR_ACCELERATION, "LINEAR_ACCELERATION"},
    {IMUSensor::GRAVITY, "GRAVITY"},
    {IMUSensor::GYROSCOPE_RAW, "GYROSCOPE_RAW"},
    {IMUSensor::GYROSCOPE_CALIBRATED, "GYROSCOPE_CALIBRATED"},
    {IMUSensor::GYROSCOPE_UNCALIBRATED, "GYROSCOPE_UNCALIBRATED"},
    {IMUSensor::MAGNETOMETER_RAW, "MAGNETOMETER_RAW"},
    {IMUSensor::MAGNETOMETER_CALIBRATED, "MAGNETOMETER_CALIBRATED"},
    {IMUSensor::MAGNETOMETER_UNCALIBRATED, "MAGNETOMETER_UNCALIBRATED"},
    {IMUSensor::ROTATION_VECTOR, "ROTATION_VECTOR"},
    {IMUSensor::GAME_ROTATION_VECTOR, "GAME_ROTATION_VECTOR"},
    {IMUSensor::GEOMAGNETIC_ROTATION_VECTOR, "GEOMAGNETIC_ROTATION_VECTOR"},
    {IMUSensor::ARVR_STABILIZED_ROTATION_VECTOR, "ARVR_STABILIZED_ROTATION_VECTOR"},
    {IMUSensor::ARVR_STABILIZED_GAME_ROTATION_VECTOR, "ARVR_STABILIZED_GAME_ROTATION_VECTOR"},
};

// With isUncalibrated, decides in fill() both the accuracy a report claims and whether it carries
// a bias.
bool isRaw(IMUSensor s) {
    return s == IMUSensor::ACCELEROMETER_RAW || s == IMUSensor::GYROSCOPE_RAW || s == IMUSensor::MAGNETOMETER_RAW;
}

bool isUncalibrated(IMUSensor s) {
    return s == IMUSensor::ACCELEROMETER_UNCALIBRATED || s == IMUSensor::GYROSCOPE_UNCALIBRATED || s == IMUSensor::MAGNETOMETER_UNCALIBRATED;
}

// Splits a steady clock time into seconds and nanoseconds: 2500000000 ns becomes 2 s and 500000000
// ns. The steady clock is monotonic and is not the time of day.
Timestamp timestampOf(std::chrono::steady_clock::time_point t) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    Timestamp ts;
    ts.sec = ns / 1000000000LL;
    ts.nsec = ns % 1000000000LL;
    return ts;
}

}  // namespace

std::string toString(IMUSensor sensor) {
    for(const auto& entry : SENSOR_NAMES) {
        if(entry.sensor == sensor) return entry.name;
    }
    // A value outside the table still gets a printable form, its number, so error messages can
    // name it.
    return std::to_string(static_cast<std::int32_t>(sensor));
}

namespace imu {

// Several sensors share one kind, and the kind names the one report of a packet they write to. Two
// sensors of the same kind therefore cannot share a packet.
ReportKind reportKindOf(IMUSensor sensor) {
    switch(sensor) {
        case IMUSensor::ACCELEROMETER_RAW:
        case IMUSensor::ACCELEROMETER_UNCALIBRATED:
        case IMUSensor::ACCELEROMETER_CALIBRATED:
        case IMUSensor::LINEAR_ACCELERATION:
        case IMUSensor::GRAVITY:
            return ReportKind::Accelerometer;
        case IMUSensor::GYROSCOPE_RAW:
        case IMUSensor::GYROSCOPE_CALIBRATED:
        case IMUSensor::GYROSCOPE_UNCALIBRATED:
            return ReportKind::Gyroscope;
        case IMUSensor::MAGNETOMETER_RAW:
        case IMUSensor::MAGNETOMETER_CALIBRATED:
        case IMUSensor::MAGNETOMETER_UNCALIBRATED:
            return ReportKind::MagneticField;
        case IMUSensor::ROTATION_VECTOR:
        case IMUSensor::GAME_ROTATION_VECTOR:
        case IMUSensor::GEOMAGNETIC_ROTATION_VECTOR:
        case IMUSensor::ARVR_STABILIZED_ROTATION_VECTOR:
        case IMUSensor::ARVR_STABILIZED_GAME_ROTATION_VECTOR:
            return ReportKind::RotationVector;
    }
    // An integer cast to the enumeration can match no case, so unknown sensors end here.
    throw std::invalid_argument(fmt::format("Unknown IMU sensor {}", static_cast<std::int32_t>(sensor)));
}

void checkSensorConfig(const IMUSensorConfig& config) {
    // Called for its exception alone: an unknown sensor is rejected before its rate is looked at.
    reportKindOf(config.sensorId);
    // The lower bound also protects due(), which divides by the rate.
    if(config.reportRate < 1 || config.reportRate > IMU_MAX_REPORT_RATE) {
        throw std::invalid_argument(fmt::format("IMU report rate of {} must be between 1 and {} Hz, got {}", toString(config.sensorId),
                                                IMU_MAX_REPORT_RATE, config.reportRate));
    }
}

// When report number `count` falls due. At 3 Hz, reports 1, 2 and 3 are due 333333333, 666666667
// and 1000000000 ns after the origin, so the third lands on the full second.
SensorEmulation::Clock::time_point SensorEmulation::Stream::due() const {
    // Computed from the origin each time, so rounding never accumulates into drift.
    const auto offset = std::chrono::nanoseconds(static_cast<std::int64_t>(std::llround(1e9 * static_cast<double>(count) / config.reportRate)));
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(origin + offset));
}

// All streams get the same origin, so streams with equal or multiple rates fall due at identical
// instants and collect() can merge them into one packet.
SensorEmulation::SensorEmulation(const std::vector<IMUSensorConfig>& sensors, Clock::time_point start, std::uint32_t seed) : random(seed) {
    for(const auto& config : sensors) {
        checkSensorConfig(config);
        streams.push_back(Stream{config, reportKindOf(config.sensorId), std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch())});
    }
}

SensorEmulation::Clock::time_point SensorEmulation::nextDue() const {
    // Without streams the result stays at the largest time point, which collect() reads as nothing
    // due.
    auto next = Clock::time_point::max();
    for(const auto& stream : streams) next = std::min(next, stream.due());
    return next;
}

// Returns the packets due up to and including `now`, in time order, and advances each stream past
// them.
std::vector<IMUPacket> SensorEmulation::collect(Clock::time_point now) {
    for(auto& stream : streams) {
        // After a long stall, catching up would produce a flood of old reports. The check is made
        // per stream, so one that lags less still delivers its backlog. The report sequence is
        // left alone, so a skip shows in the timestamps and not as a gap in the numbers.
        if(now - stream.due() > MAX_LAG) {
            // Skip what was missed: restart the schedule at `now`.
            stream.origin = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch());
            stream.count = 0;
        }
    }
    std::vector<IMUPacket> packets;
    for(;;) {
        const Clock::time_point at = nextDue();
        // Every pass below advances at least one stream, so the loop gets past `now` and ends.
        if(at > now) break;
        // Every stream due at this instant, in one packet unless two fill the same report.
        std::vector<std::pair<IMUPacket, unsigned>> slots;  // packet, mask of filled reports
        for(auto& stream : streams) {
            // Exact comparison works because `at` is itself the result of one of these due()
            // calls.
            if(stream.due() != at) continue;
            const unsigned bit = 1u << static_cast<unsigned>(stream.kind);
            // Takes the first packet whose report of this kind is still free. If a raw
            // accelerometer, a gyroscope and gravity are due together, the first two share a
            // packet and gravity opens a second one.
            auto slot = std::find_if(slots.begin(), slots.end(), [bit](const auto& s) { return (s.second & bit) == 0; });
            if(slot == slots.end()) {
                slots.emplace_back(IMUPacket{}, 0u);
                // Adding an element may move the vector's storage, so the iterator is taken again.
                slot = slots.end() - 1;
            }
            fill(slot->first, stream, at);
            slot->second |= bit;
            ++stream.count;
        }
        for(auto& slot : slots) packets.push_back(slot.first);
    }
    return packets;
}

// Writes one report into the packet part that belongs to the stream's kind; collect() makes sure
// that part is still free. The values describe a device lying still and level.
void SensorEmulation::fill(IMUPacket& packet, Stream& stream, Clock::time_point at) {
    const IMUSensor sensor = stream.config.sensorId;
    // All streams draw from the one generator, so adding a stream or reordering the draws changes
    // the noise of the others.
    const auto noise = [this](float sigma) { return std::normal_distribution<float>(0.0f, sigma)(random); };
    const auto head = [&](IMUReport& report) {
        report.sequence = stream.sequence;
        // Wraps to 0 before the increment could overflow a signed integer, so the number never
        // turns negative.
        stream.sequence = stream.sequence == std::numeric_limits<std::int32_t>::max() ? 0 : stream.sequence + 1;
        report.accuracy = isRaw(sensor) ? IMUReport::Accuracy::UNRELIABLE
                                        : (isUncalibrated(sensor) ? IMUReport::Accuracy::MEDIUM : IMUReport::Accuracy::HIGH);
        // The scheduled instant, not the time of collection, so reports stay evenly spaced even
        // when the reader wakes late.
        report.timestamp = timestampOf(at);
        report.tsDevice = report.timestamp;
        report.tsSystem.reset();
    };
    // Uncalibrated and raw streams carry a constant bias.
    const float bias = isRaw(sensor) || isUncalibrated(sensor) ? 1.0f : 0.0f;
    switch(stream.kind) {
        case ReportKind::Accelerometer: {
            auto& r = packet.acceleroMeter;
            head(r);
            if(sensor == IMUSensor::GRAVITY) {
                // Gravity is reported exact, without noise or bias.
                r.x = 0.0f;
                r.y = 0.0f;
                r.z = STANDARD_GRAVITY;
            } else {
                // Linear acceleration excludes gravity, so a resting device reads about 0 on Z
                // instead of about 9.81.
                const float gravity = sensor == IMUSensor::LINEAR_ACCELERATION ? 0.0f : STANDARD_GRAVITY;
                r.x = 0.05f * bias + noise(0.02f);
                r.y = -0.03f * bias + noise(0.02f);
                r.z = gravity + noise(0.02f);
            }
            break;
        }
        case ReportKind::Gyroscope: {
            auto& r = packet.gyroscope;
            head(r);
            r.x = 0.004f * bias + noise(0.002f);
            r.y = -0.002f * bias + noise(0.002f);
            r.z = 0.001f * bias + noise(0.002f);
            break;
        }
        case ReportKind::MagneticField: {
            auto& r = packet.magneticField;
            head(r);
            r.x = FIELD_X + 2.0f * bias + noise(0.3f);
            r.y = -1.5f * bias + noise(0.3f);
            r.z = FIELD_Z + noise(0.3f);
            break;
        }
        case ReportKind::RotationVector: {
            auto& r = packet.rotationVector;
            head(r);
            // A real part of 1 with tiny imaginary parts is almost no rotation. It also keeps the
            // norm at 1 or more, so the divisions that make it a unit quaternion are well defined.
            float i = noise(0.001f), j = noise(0.001f), k = noise(0.001f), real = 1.0f;
            const float norm = std::sqrt(i * i + j * j + k * k + real * real);
            r.i = i / norm;
            r.j = j / norm;
            r.k = k / norm;
            r.real = real / norm;
            // Streams without a heading reference report no heading accuracy.
            const bool heading = sensor == IMUSensor::ROTATION_VECTOR || sensor == IMUSensor::GEOMAGNETIC_ROTATION_VECTOR
                                 || sensor == IMUSensor::ARVR_STABILIZED_ROTATION_VECTOR;
            r.rotationVectorAccuracy = heading ? 0.0349f : 0.0f;
            break;
        }
    }
}

// A threshold below 1 becomes 1, so packets leave as soon as they arrive. A maximum below 1 means
// no limit. Both members therefore end up at least 1, which add() needs for its loop to end.
Batcher::Batcher(std::int32_t threshold, std::int32_t maxPackets)
    : threshold(static_cast<std::size_t>(std::max<std::int32_t>(threshold, 1))),
      maxPackets(maxPackets < 1 ? std::numeric_limits<std::size_t>::max() : static_cast<std::size_t>(maxPackets)) {}

// Queues the packets and returns the batches now ready, oldest first; no batch is ever empty. With
// threshold 2 and maximum 3, eight waiting packets leave as 3, 3 and 2, while of seven the last
// one stays behind.
std::vector<std::vector<IMUPacket>> Batcher::add(std::vector<IMUPacket> packets) {
    waiting.insert(waiting.end(), packets.begin(), packets.end());
    std::vector<std::vector<IMUPacket>> batches;
    if(waiting.size() < threshold) return batches;
    // A burst (a reader that woke late) may fill more than one message; what is
    // left below the threshold (or a full message, where the threshold is above
    // the maximum) waits for the next packets rather than leaving as a short
    // message, and never stands as a backlog of whole messages.
    const std::size_t least = std::min(threshold, maxPackets);
    // Counts the packets already handed out; they are erased once after the loop instead of after
    // each batch.
    std::size_t first = 0;
    while(waiting.size() - first >= least) {
        const std::size_t last = first + std::min(maxPackets, waiting.size() - first);
        batches.emplace_back(waiting.begin() + static_cast<std::ptrdiff_t>(first), waiting.begin() + static_cast<std::ptrdiff_t>(last));
        first = last;
    }
    waiting.erase(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(first));
    return batches;
}

}  // namespace imu

namespace node {

IMU::IMU(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}

IMU::~IMU() = default;

// Throws on a bad configuration before anything is stored. Entries are appended, so enabling a
// sensor twice yields two emulated streams with their own sequence numbers.
void IMU::enableIMUSensor(IMUSensorConfig sensorConfig) {
    imu::checkSensorConfig(sensorConfig);
    properties().imuSensors.push_back(sensorConfig);
}

void IMU::enableIMUSensor(const std::vector<IMUSensorConfig>& sensorConfigs) {
    // All are checked before the first is stored, so one bad entry leaves the list as it was.
    for(const auto& config : sensorConfigs) imu::checkSensorConfig(config);
    for(const auto& config : sensorConfigs) properties().imuSensors.push_back(config);
}

void IMU::enableIMUSensor(IMUSensor sensor, std::uint32_t reportRate) {
    IMUSensorConfig config;
    config.sensorId = sensor;
    config.reportRate = reportRate;
    enableIMUSensor(config);
}

// One rate for all sensors; handing over the whole list keeps the all-or-nothing check.
void IMU::enableIMUSensor(const std::vector<IMUSensor>& sensors, std::uint32_t reportRate) {
    std::vector<IMUSensorConfig> configs;
    for(const IMUSensor sensor : sensors) {
        IMUSensorConfig config;
        config.sensorId = sensor;
        config.reportRate = reportRate;
        configs.push_back(config);
    }
    enableIMUSensor(configs);
}

// Stored as given, and the getter returns it that way; values below 1 are adjusted only inside the
// Batcher. The emulation reads it once at its start, so a later change does not reach a running
// loop.
void IMU::setBatchReportThreshold(std::int32_t batchReportThreshold) {
    properties().batchReportThreshold = batchReportThreshold;
}

std::int32_t IMU::getBatchReportThreshold() const {
    return properties().batchReportThreshold;
}

// Values below 1 are stored too and mean no limit. Like the threshold, it is read once when the
// emulation starts.
void IMU::setMaxBatchReports(std::int32_t maxBatchReports) {
    properties().maxBatchReports = maxBatchReports;
}

std::int32_t IMU::getMaxBatchReports() const {
    return properties().maxBatchReports;
}

void IMU::enableFirmwareUpdate(bool enable) {
    properties().enableFirmwareUpdate = enable;
}

// Forwards mock messages as they come; the configured sensors, rates and batch sizes play no part.
void IMU::replayMockData() {
    while(mainLoop()) {
        bool timedOut = false;
        std::shared_ptr<ADatatype> message;
        try {
            // The timeout lets the loop return to mainLoop() and notice a stop even when no
            // message arrives; the message is then null and nothing is sent.
            message = mockIn.get(std::chrono::milliseconds(100), timedOut);
        } catch(const MessageQueue::QueueException&) {
            return;  // closed: the node is stopping
        }
        if(message) out.send(message);
    }
}

void IMU::runHostImplementation() {
    // Decided once, at the start, for the whole run.
    if(mockIn.isConnected()) {
        replayMockData();
        return;
    }
    // A copy, so sensors enabled after this point do not join the running emulation.
    const std::vector<IMUSensorConfig> sensors(properties().imuSensors.begin(), properties().imuSensors.end());
    imu::SensorEmulation emulation(sensors, std::chrono::steady_clock::now());
    imu::Batcher batcher(properties().batchReportThreshold, properties().maxBatchReports);
    std::int64_t sequenceNum = 0;
    while(mainLoop()) {
        // Sleep until the next report in short slices, so a stop is seen at once.
        const auto due = emulation.nextDue();
        const auto now = std::chrono::steady_clock::now();
        if(due > now) {
            // If the next report is 50 ms away, the loop wakes after about 20, 40 and 50 ms and
            // asks mainLoop() each time. With no sensors enabled it just keeps taking 20 ms
            // slices.
            std::this_thread::sleep_until(std::min(due, now + std::chrono::milliseconds(20)));
            continue;
        }
        for(auto& batch : batcher.add(emulation.collect(now))) {
            auto message = std::make_shared<IMUData>();
            // Packets are in time order, so the last one holds the newest reports; the batch is
            // never empty, so back() is valid.
            const IMUPacket& last = batch.back();
            // The message takes the timestamps of its newest report.
            Timestamp newest = last.acceleroMeter.timestamp;
            for(const IMUReport* r : {static_cast<const IMUReport*>(&last.gyroscope), static_cast<const IMUReport*>(&last.magneticField),
                                      static_cast<const IMUReport*>(&last.rotationVector)}) {
                // A packet may have just some of its reports filled, so all four are compared,
                // seconds first and nanoseconds on a tie: 2 s 100 ns is newer than 1 s 900 ns.
                if(r->timestamp.sec > newest.sec || (r->timestamp.sec == newest.sec && r->timestamp.nsec > newest.nsec)) newest = r->timestamp;
            }
            // Numbers the messages, independently of the sequence each stream gives its own
            // reports.
            message->sequenceNum = sequenceNum++;
            message->ts = newest.get();
            message->tsDevice = newest.get();
            message->packets = batch;
            out.send(message);
        }
    }
}

}  // namespace node
}  // namespace vnt
