#include "vantrel/nodes/media/QueuedAtStop.hpp"

#include <iterator>

namespace vnt::node {

void QueuedAtStop::take(MessageQueue& input) {
    // Held while the input closes: the node's thread, woken by the closing, waits here for what was taken.
    std::lock_guard lock(mutex);
    auto queued = input.closeAndTakeAll();
    messages.insert(messages.end(), std::make_move_iterator(queued.begin()), std::make_move_iterator(queued.end()));
}

std::vector<std::shared_ptr<ADatatype>> QueuedAtStop::release() {
    std::lock_guard lock(mutex);
    return std::move(messages);
}

}  // namespace vnt::node
