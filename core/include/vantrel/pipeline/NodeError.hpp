#pragma once

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

namespace vnt {

/**
 * The first failure of a node of a running pipeline: an exception that left
 * the node's work (its thread body, or a task it handed to the pipeline).
 * The failure stops the pipeline; wait(), run() and processTasks() then throw
 * it on the caller's thread. what() names the node; getCause() holds the
 * exception the node threw, unchanged.
 */
class NodeError : public std::runtime_error {
   public:
    NodeError(std::int64_t nodeId, std::string nodeName, std::exception_ptr cause);

    std::int64_t getNodeId() const noexcept { return nodeId; }
    const std::string& getNodeName() const noexcept { return nodeName; }
    /// The exception the node threw.
    std::exception_ptr getCause() const noexcept { return cause; }

    /// The first line of the text of an exception (the whole text of most; a
    /// traceback that follows it is left out).
    static std::string summary(const std::exception_ptr& error);

   private:
    std::int64_t nodeId;
    std::string nodeName;
    std::exception_ptr cause;
};

}  // namespace vnt
