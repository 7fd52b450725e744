#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "vantrel/device/XLinkStream.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/Properties.hpp"

namespace vnt {
namespace node {
namespace internal {

/**
 * The stream end a bridge node reads or writes. A pipeline that routes a link
 * across a device boundary makes one stream per direction and hands it to
 * both ends; stopping either end closes it, which ends the other.
 */
class XLinkStreamEnd {
   public:
    void setStream(std::shared_ptr<XLinkStream> newStream) { stream = std::move(newStream); }
    std::shared_ptr<XLinkStream> getStream() const { return stream; }
    /// Whether a writing end holds a message it took from its input and has not written yet.
    bool isCarrying() const { return carrying.load(); }

   protected:
    XLinkStream& requireStream(const char* nodeName) const;
    /// Waits for the next message of `input` and writes it into `out`.
    /// @throws MessageQueue::QueueException once either is closed
    void carryNext(MessageQueue& input, XLinkStream& out);
    void closeStream() const {
        if(stream) stream->close();
    }

   private:
    std::shared_ptr<XLinkStream> stream;
    std::atomic<bool> carrying{false};
};

/// Settings of the device-side receiver of a host-to-device stream.
struct XLinkInProperties : PropertiesSerializable<Properties, XLinkInProperties> {
    std::string streamName;
    std::uint32_t maxDataSize = 5 * 1024 * 1024;
    std::uint32_t numFrames = 8;
};

/// Settings of the device-side sender of a device-to-host stream.
struct XLinkOutProperties : PropertiesSerializable<Properties, XLinkOutProperties> {
    std::string streamName;
    float maxFpsLimit = -1;
    std::int32_t packetSize = -1;
    std::int32_t bytesPerSecondLimit = -1;
    bool metadataOnly = false;
};

/// Device-side receiver of messages the host sends over XLink.
class XLinkIn : public DeviceNodeCRTP<DeviceNode, XLinkIn, XLinkInProperties>, public XLinkStreamEnd {
   public:
    static constexpr const char* NAME = "XLinkIn";
    using DeviceNodeCRTP::DeviceNodeCRTP;

    /// The emulation's own node: it can run on an emulated device.
    bool hasHostImplementation() const override { return true; }
    void requestStop() override;

    /// Specifies XLink stream name to use. The name should not start with double underscores '__', as those are reserved for internal use.
    void setStreamName(const std::string& name) { properties().streamName = name; }
    /// Set maximum message size it can receive @param maxDataSize Maximum size in bytes
    void setMaxDataSize(std::uint32_t maxDataSize) { properties().maxDataSize = maxDataSize; }
    /// Set number of frames in pool for sending messages forward @param numFrames Maximum number of frames in pool
    void setNumFrames(std::uint32_t numFrames) { properties().numFrames = numFrames; }
    /// Get stream name
    std::string getStreamName() const { return properties().streamName; }
    /// Get maximum messages size in bytes
    std::uint32_t getMaxDataSize() const { return properties().maxDataSize; }
    /// Get number of frames in pool
    std::uint32_t getNumFrames() const { return properties().numFrames; }

    /// Outputs message of same type as send from host.
    Output out{*this, {"out", "", {{DatatypeEnum::Buffer, true}}}};

   protected:
    void runHostImplementation() override;
};

/// Device-side sender of messages to the host over XLink.
class XLinkOut : public DeviceNodeCRTP<DeviceNode, XLinkOut, XLinkOutProperties>, public XLinkStreamEnd {
   public:
    static constexpr const char* NAME = "XLinkOut";
    using DeviceNodeCRTP::DeviceNodeCRTP;

    /// The emulation's own node: it can run on an emulated device.
    bool hasHostImplementation() const override { return true; }
    void requestStop() override;

    /// Specifies XLink stream name to use. The name should not start with double underscores '__', as those are reserved for internal use.
    void setStreamName(const std::string& name) { properties().streamName = name; }
    /// Specifies a message sending limit. It's approximated from specified rate.
    void setFpsLimit(float fps) { properties().maxFpsLimit = fps; }
    void setPacketSize(std::int32_t packetSize) { properties().packetSize = packetSize; }
    void setBytesPerSecondLimit(std::int32_t limit) { properties().bytesPerSecondLimit = limit; }
    /// Specify whether to transfer only messages attributes and not buffer data
    void setMetadataOnly(bool metadataOnly) { properties().metadataOnly = metadataOnly; }
    /// Get stream name
    std::string getStreamName() const { return properties().streamName; }
    /// Get rate limit in messages per second
    float getFpsLimit() const { return properties().maxFpsLimit; }
    std::int32_t getPacketSize() const { return properties().packetSize; }
    std::int32_t getBytesPerSecondLimit() const { return properties().bytesPerSecondLimit; }
    /// Get whether to transfer only messages attributes and not buffer data
    bool getMetadataOnly() const { return properties().metadataOnly; }

    /// Input for any type of messages to be transferred over XLink stream. Default queue is blocking with size 8
    Input input{*this, {"in", "", true, 8, {{DatatypeEnum::Buffer, true}}, false}};

   protected:
    void runHostImplementation() override;
};

/// Host-side receiver of a device-to-host stream.
class XLinkInHost : public NodeCRTP<ThreadedNode, XLinkInHost>, public XLinkStreamEnd {
   public:
    static constexpr const char* NAME = "XLinkInHost";
    bool runOnHost() const override { return true; }
    void run() override;
    void requestStop() override;
    void setStreamName(const std::string& name) { streamName = name; }
    std::string getStreamName() const { return streamName; }

    Output out{*this, {"out", "", {{DatatypeEnum::Buffer, true}}}};

   private:
    std::string streamName;
};

/// Host-side sender of a host-to-device stream.
class XLinkOutHost : public NodeCRTP<ThreadedNode, XLinkOutHost>, public XLinkStreamEnd {
   public:
    static constexpr const char* NAME = "XLinkOutHost";
    bool runOnHost() const override { return true; }
    void run() override;
    void requestStop() override;
    void setStreamName(const std::string& name) { streamName = name; }
    std::string getStreamName() const { return streamName; }

    Input in{*this, {"in", "", true, 8, {{DatatypeEnum::Buffer, true}}, false}};

   private:
    std::string streamName;
};

/**
 * XLink bridge structure for host-to-device communication Contains pointers to
 * XLinkOutHost and XLinkIn nodes
 */
struct XLinkInBridge {
    std::shared_ptr<XLinkOutHost> xLinkOutHost;
    std::shared_ptr<XLinkIn> xLinkIn;
};

/**
 * XLink bridge structure for device-to-host communication Contains pointers to
 * XLinkOut and XLinkInHost nodes
 */
struct XLinkOutBridge {
    std::shared_ptr<XLinkOut> xLinkOut;
    std::shared_ptr<XLinkInHost> xLinkInHost;
};

}  // namespace internal
}  // namespace node
}  // namespace vnt
