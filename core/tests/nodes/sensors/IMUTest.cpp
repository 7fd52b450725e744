// The IMU message, the emulated IMU's schedule, readings and batching, and the IMU node on an
// emulated device.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "TestSupport.hpp"
#include "vantrel/device/Device.hpp"
#include "vantrel/device/DeviceDiscovery.hpp"
#include "vantrel/device/EmulatedDevice.hpp"
#include "vantrel/messages/other/IMUData.hpp"
#include "vantrel/nodes/sensors/IMU.hpp"
#include "vantrel/pipeline/InputQueue.hpp"
#include "vantrel/pipeline/Pipeline.hpp"

using namespace std::chrono_literals;
using vnt::IMUData;
using vnt::IMUPacket;
using vnt::IMUSensor;
using vnt::IMUSensorConfig;
using vnt::imu::SensorEmulation;
using vnt::testing::ScopedEnv;

namespace {

// Checks the IMU path from message to node: IMUData serialization, the schedule and readings of
// SensorEmulation, the grouping done by Batcher, and the IMU node running in a pipeline on an
// emulated device. The emulation tests pass every time point in by hand, so they never sleep and
// can expect exact packet counts. The test of the node's rate runs in real time and so accepts a
// range of batch sizes and an averaged period. Tests that need a device set the environment
// through ScopedEnv before creating one.
IMUSensorConfig sensor(IMUSensor id, std::uint32_t rate) {
    IMUSensorConfig c;
    c.sensorId = id;
    c.reportRate = rate;
    return c;
}

// What a reader polling every 10 ms collects from `start` to `end`.
std::vector<IMUPacket> collectUntil(SensorEmulation& emulation, SensorEmulation::Clock::time_point start, SensorEmulation::Clock::time_point end) {
    std::vector<IMUPacket> all;
    // Polling in short steps matters: one collect after a long gap drops the missed reports, as
    // AStalledReaderSkipsTheMissedReports shows. The end point is polled too when it is a whole
    // number of steps away, so 1 s gives 101 polls.
    for(auto t = start; t <= end; t += 10ms) {
        auto some = emulation.collect(t);
        all.insert(all.end(), some.begin(), some.end());
    }
    return all;
}

// A double near 10 s has a step of about 2e-15 s, so the 1e-9 tolerances used with this are far
// above rounding.
double seconds(const vnt::Timestamp& t) {
    return static_cast<double>(t.sec) + static_cast<double>(t.nsec) * 1e-9;
}

// The variables are fixture members so that they are set before a test body creates its Device and
// last until that body has ended.
class IMUOnEmulatedDevice : public ::testing::Test {
   protected:
    ScopedEnv emulated{vnt::EMULATED_DEVICES_ENV, "1"};
    ScopedEnv timeout{vnt::SEARCH_TIMEOUT_ENV, "200"};
};

}  // namespace

TEST(IMUData, ProtoRoundTripKeepsEveryReportField) {
    IMUData data;
    data.setSequenceNum(7);
    IMUPacket p;
    p.acceleroMeter.sequence = 3;
    p.acceleroMeter.accuracy = vnt::IMUReport::Accuracy::MEDIUM;
    p.acceleroMeter.timestamp = {1, 500};
    p.acceleroMeter.tsSystem = vnt::Timestamp{2, 7};
    p.acceleroMeter.z = 9.5f;
    p.rotationVector.real = 1.0f;
    p.rotationVector.rotationVectorAccuracy = 0.25f;
    // The second packet stays at its defaults, so the round trip also covers fields that were
    // never set.
    data.packets = std::vector<IMUPacket>{p, IMUPacket{}};

    IMUData back;
    back.deserializeProto(data.serializeProto());
    ASSERT_EQ(back.packets.size(), 2u);
    EXPECT_EQ(back.getSequenceNum(), 7);
    const IMUPacket& q = back.packets[0];
    EXPECT_EQ(q.acceleroMeter.sequence, 3);
    EXPECT_EQ(q.acceleroMeter.accuracy, vnt::IMUReport::Accuracy::MEDIUM);
    EXPECT_EQ(q.acceleroMeter.timestamp.nsec, 500);
    ASSERT_TRUE(q.acceleroMeter.tsSystem);
    EXPECT_EQ(q.acceleroMeter.tsSystem->nsec, 7);
    // An unset system time must come back unset, not as a timestamp of zero.
    EXPECT_FALSE(back.packets[1].acceleroMeter.tsSystem);
    EXPECT_FLOAT_EQ(q.acceleroMeter.z, 9.5f);
    EXPECT_FLOAT_EQ(q.rotationVector.rotationVectorAccuracy, 0.25f);

    // Malformed bytes leave the message as it was.
    auto bytes = data.serializeProto();
    // Half of the bytes ends the message in the middle, so parsing has to fail; the two packets
    // read earlier must then still be there.
    bytes.resize(bytes.size() / 2);
    EXPECT_THROW(back.deserializeProto(bytes), std::runtime_error);
    EXPECT_EQ(back.packets.size(), 2u);
    EXPECT_NE(data.str().find("acceleroMeter=(0, 0, 9.5)"), std::string::npos) << data.str();
}

TEST(IMUReport, TimestampsConvertAsTheClocksSay) {
    vnt::IMUReport r;
    r.timestamp = {1, 1500};
    // 1 s and 1500 ns make 1,000,001,500 ns, so the nanosecond part is kept in full.
    EXPECT_EQ(r.getTimestamp().time_since_epoch(), 1000001500ns);
    EXPECT_FALSE(r.getTimestampSystem());
    // Negative seconds keep their sign: -1 s is -1,000,000 us. Before this assignment the system
    // time is unset, and the getter returns an empty optional.
    r.tsSystem = vnt::Timestamp{-1, 0};
    EXPECT_EQ(r.getTimestampSystem()->time_since_epoch(), -1000000us);
}

TEST(IMUSensorEmulation, ReportsFollowEachSensorsRateFromTheStart) {
    // Starting at 10 s rather than 0 lets the check for an empty gyroscope report work: a filled
    // one would have 10 in its seconds, an empty one has 0.
    const auto start = SensorEmulation::Clock::time_point(10s);
    SensorEmulation emulation({sensor(IMUSensor::ACCELEROMETER_CALIBRATED, 100), sensor(IMUSensor::GYROSCOPE_CALIBRATED, 50)}, start);
    // A single call returns everything due since the start, with both ends included. Reports of
    // different sensors due at the same instant are merged into one packet, so the result has 11
    // packets and not 17.
    const auto packets = emulation.collect(start + 100ms);
    // Accelerometer at 0, 10, ..., 100 ms (11); gyroscope at 0, 20, ..., 100 ms (6), sharing the even instants.
    ASSERT_EQ(packets.size(), 11u);
    int gyro = 0;
    for(std::size_t n = 0; n < packets.size(); ++n) {
        EXPECT_EQ(packets[n].acceleroMeter.sequence, static_cast<int>(n));
        EXPECT_NEAR(seconds(packets[n].acceleroMeter.timestamp), 10.0 + 0.01 * n, 1e-9);
        EXPECT_EQ(seconds(packets[n].acceleroMeter.tsDevice), seconds(packets[n].acceleroMeter.timestamp));
        if(n % 2 == 0) {
            // Each sensor counts its own reports. The gyroscope is in packets 0, 2, 4 and so on,
            // so packet 2 holds its sequence 1 and packet 10 its sequence 5.
            EXPECT_EQ(packets[n].gyroscope.sequence, gyro++);
            EXPECT_EQ(seconds(packets[n].gyroscope.timestamp), seconds(packets[n].acceleroMeter.timestamp));
        } else {
            EXPECT_EQ(packets[n].gyroscope.timestamp.sec, 0);  // not due: left empty
        }
    }
    // The accelerometer is next, at 110 ms; the gyroscope follows at 120 ms. Polling at 105 ms
    // therefore finds nothing.
    EXPECT_EQ(emulation.nextDue(), start + 110ms);
    EXPECT_TRUE(emulation.collect(start + 105ms).empty());
}

TEST(IMUSensorEmulation, ReadingsAreThoseOfADeviceAtRest) {
    const auto start = SensorEmulation::Clock::time_point(1s);
    SensorEmulation emulation({sensor(IMUSensor::ACCELEROMETER_CALIBRATED, 400), sensor(IMUSensor::GYROSCOPE_CALIBRATED, 400),
                               sensor(IMUSensor::ROTATION_VECTOR, 400), sensor(IMUSensor::MAGNETOMETER_CALIBRATED, 400)},
                              start);
    const auto packets = collectUntil(emulation, start, start + 1s);
    // At 400 Hz reports are 2.5 ms apart, which gives 401 instants in 1 s with both ends counted.
    // The four sensors fill different reports, so each instant needs just one packet.
    ASSERT_EQ(packets.size(), 401u);
    double az = 0, gx = 0, mx = 0, mz = 0, spread = 0;
    for(const auto& p : packets) {
        az += p.acceleroMeter.z;
        // Gravity lies along z, so x holds nothing but noise and its mean absolute value measures
        // how large that noise is.
        spread += std::abs(p.acceleroMeter.x);
        gx += p.gyroscope.x;
        mx += p.magneticField.x;
        mz += p.magneticField.z;
        const auto& q = p.rotationVector;
        // A rotation quaternion must have length 1 even with noise on it. A real part above 0.999
        // keeps the rotation below about 5.1 degrees, since the angle is 2 * acos(real).
        EXPECT_NEAR(q.i * q.i + q.j * q.j + q.k * q.k + q.real * q.real, 1.0, 1e-5);
        EXPECT_GT(q.real, 0.999f);
        EXPECT_EQ(p.acceleroMeter.accuracy, vnt::IMUReport::Accuracy::HIGH);
    }
    const double n = static_cast<double>(packets.size());
    // Averaging 401 readings shrinks independent noise by a factor of about 20, which is why the
    // means can be held to tighter limits than single readings.
    EXPECT_NEAR(az / n, 9.80665, 0.01);
    EXPECT_GT(spread / n, 0.001);  // noisy, not constant
    EXPECT_LT(spread / n, 0.05);
    EXPECT_NEAR(gx / n, 0.0, 0.001);
    EXPECT_NEAR(mx / n, 20.0, 0.1);
    EXPECT_NEAR(mz / n, -40.0, 0.1);
}

TEST(IMUSensorEmulation, TwoSensorsOfOneReportGetPacketsOfTheirOwn) {
    const auto start = SensorEmulation::Clock::time_point(1s);
    // Both sensors write to the acceleroMeter report, so one packet cannot hold the two although
    // they fall due together. The packets come in the order of the sensor list.
    SensorEmulation emulation({sensor(IMUSensor::ACCELEROMETER_RAW, 10), sensor(IMUSensor::GRAVITY, 10)}, start);
    const auto packets = emulation.collect(start);
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[0].acceleroMeter.accuracy, vnt::IMUReport::Accuracy::UNRELIABLE);  // raw
    // Exact comparison is right here, because the gravity reading carries no noise.
    EXPECT_EQ(packets[1].acceleroMeter.z, 9.80665f);                                     // gravity, exactly
    EXPECT_EQ(packets[1].acceleroMeter.x, 0.0f);
}

// The length of the gap decides. A 100 ms gap at the same 100 Hz is caught up in full in
// ReportsFollowEachSensorsRateFromTheStart, while the 5 s gap here gives a single report.
TEST(IMUSensorEmulation, AStalledReaderSkipsTheMissedReports) {
    const auto start = SensorEmulation::Clock::time_point(1s);
    SensorEmulation emulation({sensor(IMUSensor::GYROSCOPE_RAW, 100)}, start);
    const auto packets = emulation.collect(start + 5s);
    ASSERT_EQ(packets.size(), 1u);  // restarted at the late time, not a burst of 500
    // The start at 1 s plus the 5 s gap is 6 s: the one report carries the time of the late call,
    // not that of the first report missed.
    EXPECT_NEAR(seconds(packets[0].gyroscope.timestamp), 6.0, 1e-9);
}

TEST(IMUSensorEmulation, RefusesUnknownSensorsAndRatesOutOfRange) {
    // The accepted rates run from 1 to 1000 Hz, both included, so 0 and 1001 are the nearest
    // values outside.
    EXPECT_THROW(SensorEmulation({sensor(IMUSensor::GYROSCOPE_RAW, 0)}, {}), std::invalid_argument);
    EXPECT_THROW(SensorEmulation({sensor(IMUSensor::GYROSCOPE_RAW, 1001)}, {}), std::invalid_argument);
    // The rate of 10 is valid, so the sensor number alone causes the refusal.
    EXPECT_THROW(SensorEmulation({sensor(static_cast<IMUSensor>(99), 10)}, {}), std::invalid_argument);
    try {
        // ACCELEROMETER is another name for ACCELEROMETER_CALIBRATED, and the message uses the
        // longer one.
        vnt::imu::checkSensorConfig(sensor(IMUSensor::ACCELEROMETER, 0));
    } catch(const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "IMU report rate of ACCELEROMETER_CALIBRATED must be between 1 and 1000 Hz, got 0");
    }
}

TEST(IMUBatcher, SendsOnceTheThresholdIsReachedInBatchesOfTheMaximum) {
    // (threshold, maximum, packets added one by one) -> sizes of the batches sent on the last add
    struct Case {
        int threshold, maximum, added;
        std::vector<std::size_t> sizes;
    };
    // With threshold 7 and maximum 3, the seventh packet releases two full batches of 3 and one
    // packet waits, being below the threshold. A threshold and maximum of 0 still send a single
    // packet, and a negative maximum means no limit, so all 4 packets leave together.
    for(const Case& c : {Case{1, 5, 1, {1}}, Case{3, 5, 3, {3}}, Case{7, 3, 7, {3, 3}}, Case{0, 0, 1, {1}}, Case{4, -1, 4, {4}}}) {
        SCOPED_TRACE(c.threshold);
        vnt::imu::Batcher batcher(c.threshold, c.maximum);
        std::vector<std::vector<IMUPacket>> batches;
        for(int n = 0; n < c.added; ++n) {
            if(n < c.added - 1) {
                // Until the threshold is reached the packets are held and nothing is sent.
                EXPECT_TRUE(batcher.add({IMUPacket{}}).empty());
            } else {
                batches = batcher.add({IMUPacket{}});
            }
        }
        ASSERT_EQ(batches.size(), c.sizes.size());
        for(std::size_t n = 0; n < batches.size(); ++n) EXPECT_EQ(batches[n].size(), c.sizes[n]);
    }
}

TEST(IMUBatcher, ABurstLeavesInMessagesOfAtLeastTheThresholdAndTheRestWaits) {
    // A reader that wakes late collects many packets at once. (threshold, maximum,
    // packets of each add) -> sizes of the batches each add sends.
    struct Case {
        int threshold, maximum;
        std::vector<std::size_t> adds;
        std::vector<std::vector<std::size_t>> sizes;
    };
    // After 12 packets with threshold 5 and maximum 10, one batch of 10 leaves and 2 wait; 2 more
    // make 4, still too few; 1 more makes 5, which leave. In the case 7/3, the 9 packets leave as
    // three full batches because the maximum is below the threshold. In the case 1/4, the last
    // single packet leaves too, since it meets the threshold of 1.
    for(const Case& c : {Case{5, 10, {12, 2, 1}, {{10}, {}, {5}}}, Case{5, 10, {23}, {{10, 10}}}, Case{5, 5, {6, 4}, {{5}, {5}}},
                         Case{7, 3, {9, 1}, {{3, 3, 3}, {}}}, Case{1, 4, {9}, {{4, 4, 1}}}, Case{3, -1, {8}, {{8}}}}) {
        SCOPED_TRACE(::testing::Message() << c.threshold << "/" << c.maximum << ", first add " << c.adds.front());
        vnt::imu::Batcher batcher(c.threshold, c.maximum);
        for(std::size_t n = 0; n < c.adds.size(); ++n) {
            // The packets are default ones, because the batcher's decisions tested here depend on
            // counts alone.
            const auto batches = batcher.add(std::vector<IMUPacket>(c.adds[n]));
            std::vector<std::size_t> sizes;
            for(const auto& batch : batches) sizes.push_back(batch.size());
            EXPECT_EQ(sizes, c.sizes[n]) << "add " << n;
        }
    }
}

TEST_F(IMUOnEmulatedDevice, DeliversBatchesAtTheRequestedRate) {
    auto device = std::make_shared<vnt::Device>();
    vnt::Pipeline pipeline(device);
    auto imu = pipeline.create<vnt::node::IMU>(device);
    EXPECT_EQ(imu->getBatchReportThreshold(), 1);
    EXPECT_EQ(imu->getMaxBatchReports(), 5);
    // One rate for both sensors makes their reports fall due together, so each packet carries an
    // accelerometer report, which the timing below reads.
    imu->enableIMUSensor({IMUSensor::ACCELEROMETER_CALIBRATED, IMUSensor::GYROSCOPE_CALIBRATED}, 200);
    imu->setBatchReportThreshold(5);
    imu->setMaxBatchReports(10);
    auto queue = imu->out.createOutputQueue(64, true);
    pipeline.start();
    std::size_t packets = 0;
    // Starting from -1 makes the first message's expected sequence number 0; from there on a gap
    // or a repeat fails the check.
    std::int64_t lastSeq = -1;
    double first = 0, last = 0;
    // With at least 5 packets in a message, the loop ends after at most 40 messages.
    while(packets < 200) {
        bool timedOut = false;
        auto data = std::dynamic_pointer_cast<IMUData>(queue->get(5000ms, timedOut));
        ASSERT_FALSE(timedOut);
        ASSERT_TRUE(data);
        EXPECT_EQ(data->getSequenceNum(), lastSeq + 1);
        lastSeq = data->getSequenceNum();
        EXPECT_GE(data->packets.size(), 5u);
        EXPECT_LE(data->packets.size(), 10u);
        // Only the very first packet sets the start. 200 packets span 199 periods, or 0.995 s at 5
        // ms each, which is why the final division is by packets - 1.
        if(packets == 0) first = seconds(data->packets[0].acceleroMeter.timestamp);
        last = seconds(data->packets[data->packets.size() - 1].acceleroMeter.timestamp);
        // A message takes the time of its newest packet, not of its oldest.
        EXPECT_EQ(data->getTimestamp(), data->packets[data->packets.size() - 1].acceleroMeter.getTimestamp());
        packets += data->packets.size();
    }
    pipeline.stop();
    // The report times are 5 ms apart: the rate as requested.
    EXPECT_NEAR((last - first) / static_cast<double>(packets - 1), 0.005, 0.0005);
}

TEST_F(IMUOnEmulatedDevice, MockInputIsReplayedOnTheOutput) {
    auto device = std::make_shared<vnt::Device>();
    vnt::Pipeline pipeline(device);
    auto imu = pipeline.create<vnt::node::IMU>(device);
    imu->enableIMUSensor(IMUSensor::ACCELEROMETER_RAW, 100);
    // The mock queue is made before the pipeline starts. Once the mock input is connected, its
    // messages are what comes out, although a real sensor rate is enabled above.
    auto mock = imu->mockIn.createInputQueue(4, true);
    auto queue = imu->out.createOutputQueue(4, true);
    pipeline.start();
    auto sent = std::make_shared<IMUData>();
    IMUPacket p;
    // The enabled sensor is an accelerometer, so a gyroscope value on the output can only have
    // come from the mock message.
    p.gyroscope.x = 1.25f;
    sent->packets = std::vector<IMUPacket>{p};
    mock->send(sent);
    bool timedOut = false;
    auto got = std::dynamic_pointer_cast<IMUData>(queue->get(5000ms, timedOut));
    ASSERT_TRUE(got);
    ASSERT_EQ(got->packets.size(), 1u);
    EXPECT_EQ(got->packets[0].gyroscope.x, 1.25f);
    EXPECT_EQ(got->packets[0].acceleroMeter.sequence, 0);  // nothing from the emulated sensor
    pipeline.stop();
}

TEST(IMUNode, EnablingRefusesBadRatesAndKeepsTheList) {
    ScopedEnv emulated{vnt::EMULATED_DEVICES_ENV, "1"};
    auto device = std::make_shared<vnt::Device>();
    vnt::node::IMU imu(device);
    EXPECT_TRUE(imu.properties().imuSensors.empty());
    // The firmware setting is an optional that starts out holding false, so reading it without a
    // check is fine on a new node.
    ASSERT_TRUE(imu.properties().enableFirmwareUpdate.has_value());
    EXPECT_FALSE(*imu.properties().enableFirmwareUpdate);
    imu.enableIMUSensor(IMUSensor::MAGNETOMETER_RAW, 50);
    // The first entry is valid and the second is above 1000 Hz. The whole list is checked before
    // anything is stored, so the valid entry is not added either.
    EXPECT_THROW(imu.enableIMUSensor({sensor(IMUSensor::GYROSCOPE_RAW, 100), sensor(IMUSensor::GYROSCOPE_RAW, 5000)}), std::invalid_argument);
    ASSERT_EQ(imu.properties().imuSensors.size(), 1u);  // all or nothing
    EXPECT_EQ(imu.properties().imuSensors[0].reportRate, 50u);
    imu.enableFirmwareUpdate(true);
    EXPECT_TRUE(*imu.properties().enableFirmwareUpdate);
    EXPECT_EQ(vnt::toString(IMUSensor::ACCELEROMETER), "ACCELEROMETER_CALIBRATED");
}
