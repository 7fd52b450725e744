#pragma once

#include <cstdint>
#include <memory>

#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/Properties.hpp"

namespace vnt {

/// Properties of BenchmarkOut.
struct BenchmarkOutProperties : PropertiesSerializable<Properties, BenchmarkOutProperties> {
    /// Number of messages to send; -1 sends indefinitely.
    std::int32_t numMessages = -1;
    /// Messages per second; 0 sends as fast as possible.
    float fps = 0.0f;
};

/// Properties of BenchmarkIn.
struct BenchmarkInProperties : PropertiesSerializable<Properties, BenchmarkInProperties> {
    /// A report is sent each time this many messages were received.
    std::uint32_t reportEveryNMessages = 50;
    /// Log each report as a warning (otherwise at trace level).
    bool logReportsAsWarnings = false;
    /// Attach the latency of each message to the report.
    bool attachLatencies = true;
};

namespace node {

/**
 * Sends the message it received on `input` out over and over, each time
 * stamped with the current time and the next sequence number; a newer
 * message on `input` replaces it.
 */
class BenchmarkOut : public DeviceNodeCRTP<DeviceNode, BenchmarkOut, BenchmarkOutProperties>, public HostRunnable {
   public:
    static constexpr const char* NAME = "BenchmarkOut";

    BenchmarkOut() = default;
    explicit BenchmarkOut(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}
    ~BenchmarkOut() override;

    /// Send messages out as fast as possible
    Output out{*this, {"out", "", {{DatatypeEnum::Buffer, true}}}};
    /// Message that will be sent repeatedly
    Input input{*this, {"input", "", true, 1, {{DatatypeEnum::Buffer, true}}, false}};

    /// Sets number of messages to send, by default send messages indefinitely
    void setNumMessagesToSend(std::int32_t num) { properties().numMessages = num; }
    /// Set FPS at which the node is sending out messages. 0 means as fast as possible
    void setFps(float fps) { properties().fps = fps; }
    /// Specify whether to run on host or device. By default, the node will run on device.
    void setRunOnHost(bool runOnHost) { DeviceNode::setRunOnHost(runOnHost); }

   protected:
    void runHostImplementation() override;
};

/**
 * Receives messages, passes them through, and after every set number of
 * messages sends a BenchmarkReport: the rate they arrived at, the time the
 * batch took, and their latency (the time from a message's timestamp to its
 * arrival).
 */
class BenchmarkIn : public DeviceNodeCRTP<DeviceNode, BenchmarkIn, BenchmarkInProperties>, public HostRunnable {
   public:
    static constexpr const char* NAME = "BenchmarkIn";

    BenchmarkIn() = default;
    explicit BenchmarkIn(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}
    ~BenchmarkIn() override;

    /// Receive messages as fast as possible
    Input input{*this, {"input", "", false, 4, {{DatatypeEnum::Buffer, true}}, false}};
    /// Passthrough for input messages (so the node can be placed between other nodes)
    Output passthrough{*this, {"passthrough", "", {{DatatypeEnum::Buffer, true}}}};
    /// Send a benchmark report when the set number of messages are received
    Output report{*this, {"report", "", {{DatatypeEnum::BenchmarkReport, false}}}};

    /// Specify whether to run on host or device. By default, the node will run on device.
    void setRunOnHost(bool runOnHost) { DeviceNode::setRunOnHost(runOnHost); }
    /// Log the reports as warnings
    void logReportsAsWarnings(bool logReportsAsWarnings) { properties().logReportsAsWarnings = logReportsAsWarnings; }
    /// Attach latencies to the report
    void measureIndividualLatencies(bool attachLatencies) { properties().attachLatencies = attachLatencies; }
    /// Specify how many messages to measure for each report
    void sendReportEveryNMessages(std::uint32_t num) { properties().reportEveryNMessages = num; }

   protected:
    void runHostImplementation() override;
};

}  // namespace node
}  // namespace vnt
