#pragma once

#include "vantrel/pipeline/ThreadedNode.hpp"

namespace vnt {
namespace node {

/// A node that runs on the host in a thread of its own; subclasses write run().
class ThreadedHostNode : public ThreadedNode {
   public:
    ThreadedHostNode();
    ~ThreadedHostNode() override;

    bool runOnHost() const override { return true; }
};

}  // namespace node
}  // namespace vnt
