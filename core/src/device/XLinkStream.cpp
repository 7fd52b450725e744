/*
 * Passes messages as shared pointers from write to read through one channel, and counts on the way
 * the bytes that a transport would have to send. The counts are atomically readable totals, and an
 * optional counter callback is told of each message as well.
 */
#include "vantrel/device/XLinkStream.hpp"

#include <vector>

#include "vantrel/messages/Memory.hpp"

namespace vnt {

// The channel takes this->name because the parameter has already been moved from, so the name
// member has to be initialised first. A capacity of 0 becomes 1.
XLinkStream::XLinkStream(std::string name, Direction direction, unsigned int capacity, TransferCounter counter)
    : name(std::move(name)), direction(direction), channel(this->name, capacity == 0 ? 1 : capacity, true), counter(std::move(counter)) {}

void XLinkStream::write(const std::shared_ptr<ADatatype>& message) {
    if(!message) throw std::invalid_argument("XLinkStream::write: the message is empty");
    // What a transport sends: the serialised metadata and the data bytes.
    std::vector<std::uint8_t> metadata;
    DatatypeEnum datatype = DatatypeEnum::ADatatype;
    message->serialize(metadata, datatype);
    // A message without data counts its metadata alone; 40 metadata bytes and 100 data bytes count
    // as 140.
    const auto size = static_cast<std::int64_t>(metadata.size() + (message->data ? message->data->getSize() : 0));
    // Counted before delivery: whoever reads the message sees its bytes counted.
    ++messages;
    bytes += static_cast<std::uint64_t>(size);
    if(counter) {
        // The callback's first argument takes bytes bound for the device, the second bytes bound
        // for the host, and the other one is 0.
        if(direction == Direction::HOST_TO_DEVICE) {
            counter(size, 0);
        } else {
            counter(0, size);
        }
    }
    channel.send(message);
}

std::shared_ptr<ADatatype> XLinkStream::read() {
    return channel.get();
}

void XLinkStream::close() {
    channel.close();
}

std::uint64_t XLinkStream::getMessageCount() const {
    return messages.load();
}

std::uint64_t XLinkStream::getByteCount() const {
    return bytes.load();
}

}  // namespace vnt
