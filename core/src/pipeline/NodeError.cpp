/*
 * Wraps the exception that made a node fail together with the node's id and name, and words the
 * error from the first line of its cause.
 */
#include "vantrel/pipeline/NodeError.hpp"

#include <utility>

namespace vnt {

namespace {

std::string describe(std::int64_t nodeId, const std::string& nodeName, const std::exception_ptr& cause) {
    return "Node '" + nodeName + "' (id " + std::to_string(nodeId) + ") failed: " + NodeError::summary(cause);
}

}  // namespace

// The base comes first in construction, so the text is made before nodeName and cause are moved
// from.
NodeError::NodeError(std::int64_t nodeId, std::string nodeName, std::exception_ptr cause)
    : std::runtime_error(describe(nodeId, nodeName, cause)), nodeId(nodeId), nodeName(std::move(nodeName)), cause(std::move(cause)) {}

std::string NodeError::summary(const std::exception_ptr& error) {
    if(!error) return "unknown error";
    std::string text;
    try {
        std::rethrow_exception(error);
    } catch(const std::exception& e) {
        text = e.what();
    } catch(...) {
        return "unknown exception";
    }
    // "bad size\nmore" is cut to "bad size"; a text that is empty or starts with a line break ends
    // up as "unknown error".
    const auto end = text.find('\n');
    if(end != std::string::npos) text.erase(end);
    return text.empty() ? std::string("unknown error") : text;
}

}  // namespace vnt
