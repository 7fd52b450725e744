#pragma once

// Links between outputs and inputs hold these handles, never the endpoints
// themselves: an endpoint clears its handle when it is destroyed (after
// closing, for an input, so that a sender blocked on it lets go), and the
// other side skips cleared handles. A sender holds the handle's shared lock
// while it sends, so the endpoint is not destroyed under it.

#include <shared_mutex>

#include "vantrel/pipeline/Node.hpp"

namespace vnt {
namespace detail {

struct InputHandle {
    explicit InputHandle(Node::Input* input) : input(input) {}
    std::shared_mutex mutex;
    Node::Input* input;
};

struct OutputHandle {
    explicit OutputHandle(Node::Output* output) : output(output) {}
    std::shared_mutex mutex;
    Node::Output* output;
};

}  // namespace detail
}  // namespace vnt
