/*
 * Feeds messages in through an inner node: each send variant writes to that node's input, and its
 * run() passes them on to its output until mainLoop() ends.
 */
#include "vantrel/pipeline/InputQueue.hpp"

namespace vnt {

namespace detail {

// For 4000000000 the description holds 2147483647, and setMaxSize() then restores the full value.
InputQueueNode::InputQueueNode(unsigned int maxSize, bool blocking)
    : input(*this, {"input", "", blocking, static_cast<std::int32_t>(std::min<unsigned int>(maxSize, INT32_MAX)), {{DatatypeEnum::ADatatype, true}}, false}) {
    // The size is unsigned here: set it exactly (the description holds a signed one).
    input.setMaxSize(maxSize);
}

void InputQueueNode::run() {
    while(mainLoop()) {
        // A null result is dropped, and the loop condition is tested again.
        auto msg = input.get();
        if(msg) output.send(msg);
    }
}

}  // namespace detail

InputQueue::InputQueue(unsigned int maxSize, bool blocking) : node(std::make_shared<detail::InputQueueNode>(maxSize, blocking)) {}

void InputQueue::send(const std::shared_ptr<ADatatype>& msg) {
    node->input.send(msg);
}

void InputQueue::send(const std::shared_ptr<ADatatype>& msg, const std::function<void()>& betweenSlices) {
    node->input.sendInSlices(msg, betweenSlices);
}

bool InputQueue::trySend(const std::shared_ptr<ADatatype>& msg) {
    return node->input.trySend(msg);
}

}  // namespace vnt
