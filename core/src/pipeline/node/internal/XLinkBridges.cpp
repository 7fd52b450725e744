#include "vantrel/pipeline/node/internal/XLinkBridges.hpp"

#include <chrono>
#include <stdexcept>
#include <string>

namespace vnt {
namespace node {
namespace internal {

XLinkStream& XLinkStreamEnd::requireStream(const char* nodeName) const {
    if(!stream) throw std::runtime_error(std::string(nodeName) + ": no XLink stream was attached (the pipeline attaches one when it routes a link)");
    return *stream;
}

// Each end moves messages until its stream or its queue is closed; a stop
// closes the stream too, so the far end (on the other side of the link) ends.
// A closed stream or queue is a bridge's normal end, never an error.

namespace {
template <class Body>
void untilClosed(Body&& body) {
    try {
        body();
    } catch(const MessageQueue::QueueException&) {
    }
}
}  // namespace

void XLinkStreamEnd::carryNext(MessageQueue& input, XLinkStream& out) {
    // Marked before the take and cleared once written: a stop waiting for the bridge to drain sees the message
    // in the input, in hand or in the stream, so it never closes the stream under a message being written.
    while(!input.waitForMessage(std::chrono::hours(1))) {
    }
    carrying = true;
    struct Clear {
        std::atomic<bool>& flag;
        ~Clear() { flag = false; }
    } clear{carrying};
    if(auto message = input.tryGet()) out.write(message);
}

void XLinkIn::runHostImplementation() {
    XLinkStream& stream = requireStream(NAME);
    untilClosed([&] {
        while(mainLoop()) out.send(stream.read());
    });
}

void XLinkIn::requestStop() {
    DeviceNodeCRTP::requestStop();
    closeStream();
}

void XLinkOut::runHostImplementation() {
    XLinkStream& stream = requireStream(NAME);
    untilClosed([&] {
        while(mainLoop()) carryNext(input, stream);
    });
}

void XLinkOut::requestStop() {
    DeviceNodeCRTP::requestStop();
    closeStream();
}

void XLinkInHost::run() {
    XLinkStream& stream = requireStream(NAME);
    untilClosed([&] {
        while(mainLoop()) out.send(stream.read());
    });
}

void XLinkInHost::requestStop() {
    NodeCRTP::requestStop();
    closeStream();
}

void XLinkOutHost::run() {
    XLinkStream& stream = requireStream(NAME);
    untilClosed([&] {
        while(mainLoop()) carryNext(in, stream);
    });
}

void XLinkOutHost::requestStop() {
    NodeCRTP::requestStop();
    closeStream();
}

}  // namespace internal
}  // namespace node
}  // namespace vnt
