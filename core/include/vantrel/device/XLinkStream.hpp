#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "vantrel/messages/MessageQueue.hpp"

namespace vnt {

/**
 * One stream of messages over a device's link, in one direction. The ends
 * are the XLink bridge nodes of a pipeline: one writes on the device (or
 * host) side, the other reads on the far side. On an emulated device the
 * stream is an in-process channel of `capacity` messages; each message's
 * metadata is serialised on the way and its bytes (metadata and data) are
 * counted on the link, as a real transport would.
 *
 * Closing the stream (a stop of either end, or closing the device) wakes both
 * ends with MessageQueue::QueueException.
 */
class XLinkStream {
   public:
    /// Direction of a stream, seen from the host.
    enum class Direction { HOST_TO_DEVICE,
                           DEVICE_TO_HOST };
    /// Counts bytes the host wrote and read on the link.
    using TransferCounter = std::function<void(std::int64_t written, std::int64_t read)>;

    XLinkStream(std::string name, Direction direction, unsigned int capacity, TransferCounter counter);
    XLinkStream(const XLinkStream&) = delete;
    XLinkStream& operator=(const XLinkStream&) = delete;

    const std::string& getName() const { return name; }
    Direction getDirection() const { return direction; }

    /// Writes one message, waiting while the stream is full.
    /// @throws MessageQueue::QueueException once the stream is closed
    void write(const std::shared_ptr<ADatatype>& message);
    /// Reads the next message, waiting for one.
    /// @throws MessageQueue::QueueException once the stream is closed
    std::shared_ptr<ADatatype> read();
    /// Closes the stream. Idempotent.
    void close();
    bool isClosed() const { return channel.isClosed(); }
    /// Messages written and not read yet.
    unsigned int getQueuedCount() const { return channel.getSize(); }

    /// Messages and bytes (metadata and data) that went through so far.
    std::uint64_t getMessageCount() const;
    std::uint64_t getByteCount() const;

   private:
    const std::string name;
    const Direction direction;
    MessageQueue channel;
    TransferCounter counter;
    std::atomic<std::uint64_t> messages{0};
    std::atomic<std::uint64_t> bytes{0};
};

}  // namespace vnt
