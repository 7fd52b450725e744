#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "vantrel/pipeline/ThreadedNode.hpp"

namespace vnt {

namespace detail {

/// The node behind an InputQueue: forwards what the host queued to the linked input.
class InputQueueNode : public NodeCRTP<ThreadedNode, InputQueueNode> {
   public:
    static constexpr const char* NAME = "InputQueue";

    InputQueueNode(unsigned int maxSize, bool blocking);
    bool runOnHost() const override { return true; }
    void run() override;

    Input input;
    Output output{*this, {"output", "", {{DatatypeEnum::ADatatype, true}}}};
};

}  // namespace detail

/**
 * Sends messages from the host into a node's input. Messages wait in the
 * queue's own store (its maximum size and blocking behaviour) and a node of
 * the pipeline forwards them to the input while the pipeline runs.
 */
class InputQueue {
   public:
    InputQueue(unsigned int maxSize = 16, bool blocking = false);

    /**
     * Send a message to the connected input
     *
     * @param msg: Message to send
     */
    void send(const std::shared_ptr<ADatatype>& msg);
    /// As send(msg), waiting for space in at most 100 ms slices and calling
    /// `betweenSlices` after each slice without space (its exception ends the send).
    void send(const std::shared_ptr<ADatatype>& msg, const std::function<void()>& betweenSlices);
    /**
     * Try to send a message to the connected input
     *
     * @param msg: Message to send
     * @returns True when the message was queued, false when the queue was full
     */
    bool trySend(const std::shared_ptr<ADatatype>& msg);
    /// Queues the message if there is room now, without waiting; false otherwise.
    bool sendWithoutWaiting(const std::shared_ptr<ADatatype>& msg) { return node->input.send(msg, std::chrono::milliseconds(0)); }

    Node::Output& getNodeOutput() { return node->output; }
    std::shared_ptr<Node> getNode() const { return node; }
    /// The queue the messages wait in.
    MessageQueue& getQueue() { return node->input; }

   private:
    std::shared_ptr<detail::InputQueueNode> node;
};

}  // namespace vnt
