// The ordered stop: sources first, then the nodes fed by them, and so on down
// the links (XLink bridges count as linked through their stream). Each node
// is stopped once its inputs are drained (a bridge's stream too), so what is
// in flight reaches the end of the pipeline: an encoder's held frames its
// recorder, a bridge's messages the host. Every wait is bounded: a node that
// does not drain in time is stopped anyway, and one still running after the
// last stage is named in a warning.
#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <thread>

#include "vantrel/core/Logging.hpp"
#include "vantrel/pipeline/Pipeline.hpp"
#include "vantrel/pipeline/PipelineControl.hpp"
#include "vantrel/pipeline/ThreadedNode.hpp"
#include "vantrel/pipeline/node/internal/XLinkBridges.hpp"

namespace vnt {

namespace {

using Clock = std::chrono::steady_clock;
// A stage waits for its nodes to drain while they make progress (at most DRAIN_WAIT, and no longer than
// STALL without any), then for them to end for at most END_WAIT: a node blocked on a full queue further down
// ends once that stage stops, so only nodes still running after the last stage are reported.
constexpr auto DRAIN_WAIT = std::chrono::milliseconds(2000);
constexpr auto STALL = std::chrono::milliseconds(300);
constexpr auto END_WAIT = std::chrono::milliseconds(1000);
constexpr auto POLL = std::chrono::milliseconds(2);

using Stream = std::shared_ptr<XLinkStream>;

// The stream a bridge node writes into, or reads from; empty for other nodes.
Stream writtenStream(Node& node) {
    if(auto* out = dynamic_cast<node::internal::XLinkOut*>(&node)) return out->getStream();
    if(auto* out = dynamic_cast<node::internal::XLinkOutHost*>(&node)) return out->getStream();
    return nullptr;
}

Stream readStream(Node& node) {
    if(auto* in = dynamic_cast<node::internal::XLinkIn*>(&node)) return in->getStream();
    if(auto* in = dynamic_cast<node::internal::XLinkInHost*>(&node)) return in->getStream();
    return nullptr;
}

// Who feeds whom on the way messages take: the links, and across a device boundary the bridges the pipeline
// routes them through (a device output into its XLinkOut, the XLinkInHost on to the host inputs; the host
// into an XLinkOutHost, the XLinkIn on to the device inputs) with each bridge's writer feeding its reader.
std::map<Node*, std::set<Node*>> feedersOf(const std::vector<ThreadedNode*>& nodes) {
    std::map<Node*, std::set<Node*>> feeders;
    std::map<XLinkStream*, Node*> writers;
    for(ThreadedNode* node : nodes) {
        if(const auto stream = writtenStream(*node)) writers[stream.get()] = node;
    }
    for(ThreadedNode* node : nodes) {
        if(const auto stream = readStream(*node)) {
            if(const auto writer = writers.find(stream.get()); writer != writers.end()) feeders[node].insert(writer->second);
        }
        for(Node::Output* output : node->getOutputRefs()) {
            const auto out = output->getXLinkBridge();
            if(out) feeders[out->xLinkOut.get()].insert(node);
            for(Node::Input* input : output->getConnectedInputs()) {
                if(!input->hasParent()) continue;
                Node* target = &input->getParent();
                feeders[target].insert(node);
                if(out) feeders[target].insert(out->xLinkInHost.get());
                if(const auto in = input->getXLinkBridge()) {
                    feeders[in->xLinkOutHost.get()].insert(node);
                    if(out) feeders[in->xLinkOutHost.get()].insert(out->xLinkInHost.get());
                    feeders[target].insert(in->xLinkIn.get());
                }
            }
        }
    }
    return feeders;
}

// The running nodes in stages: each stage's nodes are fed only by nodes of earlier stages; nodes on a loop of
// links come last, together.
std::vector<std::vector<ThreadedNode*>> stages(const std::vector<ThreadedNode*>& nodes) {
    const std::set<Node*> running(nodes.begin(), nodes.end());
    std::map<Node*, std::set<ThreadedNode*>> downstream;
    std::map<ThreadedNode*, int> pending;
    auto feeders = feedersOf(nodes);
    for(ThreadedNode* node : nodes) {
        int count = 0;
        for(Node* source : feeders[node]) {
            if(source == node || !running.count(source)) continue;
            if(downstream[source].insert(node).second) ++count;
        }
        pending[node] = count;
    }
    std::vector<std::vector<ThreadedNode*>> result;
    std::vector<ThreadedNode*> ready;
    for(ThreadedNode* node : nodes) {
        if(pending[node] == 0) ready.push_back(node);
    }
    std::set<ThreadedNode*> placed;
    while(!ready.empty()) {
        result.push_back(ready);
        std::vector<ThreadedNode*> next;
        for(ThreadedNode* node : ready) {
            placed.insert(node);
            for(ThreadedNode* fed : downstream[node]) {
                if(--pending[fed] == 0) next.push_back(fed);
            }
        }
        ready = std::move(next);
    }
    std::vector<ThreadedNode*> looped;
    for(ThreadedNode* node : nodes) {
        if(!placed.count(node)) looped.push_back(node);
    }
    if(!looped.empty()) result.push_back(std::move(looped));
    return result;
}

// Messages still waiting for the node: in its inputs and, for a bridge, in its stream for the far end.
std::size_t waiting(ThreadedNode& node) {
    if(node.hasEnded()) return 0;
    std::size_t count = 0;
    for(Node::Input* input : node.getInputRefs()) {
        if(!input->isClosed()) count += input->getSize();
    }
    if(const auto stream = writtenStream(node); stream && !stream->isClosed()) count += stream->getQueuedCount();
    return count;
}

// Waits until nothing waits for the stage's nodes, while the count keeps moving.
void drain(const std::vector<ThreadedNode*>& stage, Clock::time_point until) {
    std::size_t last = 0;
    auto moved = Clock::now();
    for(bool first = true;; first = false) {
        std::size_t count = 0;
        for(ThreadedNode* node : stage) count += waiting(*node);
        if(count == 0) return;
        const auto now = Clock::now();
        if(first || count != last) moved = now;
        if(now >= until || now - moved >= STALL) return;
        last = count;
        std::this_thread::sleep_for(POLL);
    }
}

// Polls `done` until it holds or `until` passes.
template <class Done>
bool waitFor(Done&& done, Clock::time_point until) {
    while(!done()) {
        if(Clock::now() >= until) return false;
        std::this_thread::sleep_for(POLL);
    }
    return true;
}

}  // namespace

void PipelineImpl::stopInOrder(Clock::time_point deadline) {
    std::lock_guard ordered(orderedStopMutex);
    std::vector<std::shared_ptr<Node>> started;
    {
        std::lock_guard lock(mutex);
        if(!this->started || finished) return;
        started = startedNodes;
    }
    {
        std::lock_guard lock(control->mutex);
        if(control->stopRequested) return;
    }
    // A node's own thread cannot wait for its inputs to drain: it stops everything at once.
    if(control->isNodeThread()) return;
    std::vector<ThreadedNode*> nodes;
    for(const auto& node : started) {
        if(auto* threaded = dynamic_cast<ThreadedNode*>(node.get())) nodes.push_back(threaded);
    }
    std::vector<ThreadedNode*> stopped;
    for(const auto& stage : stages(nodes)) {
        if(Clock::now() >= deadline) break;
        drain(stage, std::min(deadline, Clock::now() + DRAIN_WAIT));
        for(ThreadedNode* node : stage) node->requestStop();
        stopped.insert(stopped.end(), stage.begin(), stage.end());
        const auto endBy = std::min(deadline, Clock::now() + END_WAIT);
        waitFor([&] { return std::all_of(stage.begin(), stage.end(), [](ThreadedNode* node) { return node->hasEnded(); }); }, endBy);
    }
    for(ThreadedNode* node : stopped) {
        if(!node->hasEnded()) logger()->warn("Node '{}' (id {}) did not end within the stop's deadline; the stop goes on", node->getName(), node->id);
    }
}

}  // namespace vnt
