#pragma once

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

}  // namespace vnt::node
