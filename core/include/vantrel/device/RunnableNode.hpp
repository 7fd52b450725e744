#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace vnt {

/**
 * A node as the device that runs it sees it: its name and id (for errors),
 * whether it has work that runs outside device firmware, and starting and
 * stopping that work. Device nodes of a pipeline implement it, so a device
 * needs nothing of pipelines to run them.
 */
class RunnableNode {
   public:
    virtual ~RunnableNode() = default;

    /// The node's name (its kind).
    virtual std::string runnableName() const = 0;
    /// The node's id in its pipeline.
    virtual std::int64_t runnableId() const = 0;
    /// Whether the node has an implementation that runs outside real device firmware.
    virtual bool hasHostImplementation() const = 0;
    /// Starts the node's work on a thread of its own; `self` (this node) is held until the work ends.
    virtual void startRunning(std::shared_ptr<RunnableNode> self) = 0;
    /// Asks the node's work to stop, without waiting for it.
    virtual void stopRunning() = 0;
};

}  // namespace vnt
