#pragma once

#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

#include "vantrel/messages/MessageQueue.hpp"

namespace vnt::node {

/**
 * Messages still queued at a node's input when its pipeline stops, taken as
 * the input closes, so that a node that finishes a file or a stream works on
 * them too (a node's requestStop calls take(), its thread release() once its
 * loop ended).
 */
class QueuedAtStop {
   public:
    void take(MessageQueue& input);
    std::vector<std::shared_ptr<ADatatype>> release();

   private:
    std::mutex mutex;
    std::vector<std::shared_ptr<ADatatype>> messages;
};

inline void QueuedAtStop::take(MessageQueue& input) {
    // Held while the input closes: the node's thread, woken by the closing, waits here for what was taken.
    std::lock_guard lock(mutex);
    auto queued = input.closeAndTakeAll();
    messages.insert(messages.end(), std::make_move_iterator(queued.begin()), std::make_move_iterator(queued.end()));
}

inline std::vector<std::shared_ptr<ADatatype>> QueuedAtStop::release() {
    std::lock_guard lock(mutex);
    return std::move(messages);
}

}  // namespace vnt::node
