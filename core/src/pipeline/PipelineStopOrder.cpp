// The ordered stop: sources first, then the nodes fed by them, and so on down
// the links (XLink bridges count as linked through their stream). Each node
// is stopped once its inputs are drained (a bridge's stream too), so what is
// in flight reaches the end of the pipeline: an encoder's held frames its
// recorder, a bridge's messages the host. Every wait is bounded: a node that
// does not drain in time is stopped anyway, and one still running after the
// last stage is named in a warning.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <set>
#include <thread>

#include "vantrel/core/Logging.hpp"
#include "vantrel/pipeline/Pipeline.hpp"
#include "vantrel/pipeline/PipelineControl.hpp"
#include "vantrel/pipeline/ThreadedNode.hpp"
#include "vantrel/pipeline/node/Sync.hpp"
#include "vantrel/pipeline/node/internal/XLinkBridges.hpp"

namespace vnt {

namespace {

using Clock = std::chrono::steady_clock;
// A stage waits for its nodes to drain (at most DRAIN_WAIT), then for them to end (at most END_WAIT); when
// nothing in the pipeline moves for STALL (see Progress) it is jammed and the rest is stopped at once. A node
// still running afterwards is named, unless it waits to send into a full queue (it ends when the stop reaches
// that queue).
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
std::vector<std::vector<ThreadedNode*>> stages(const std::vector<ThreadedNode*>& nodes, std::map<Node*, std::set<ThreadedNode*>>& downstream) {
    const std::set<Node*> running(nodes.begin(), nodes.end());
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

// A driven sync's inputs are its host node's: they close with the node, and what waits in them waits for it.
bool drivenSync(const Node& node) {
    const auto* sync = dynamic_cast<const node::Sync*>(&node);
    return sync != nullptr && sync->isDrivenByParent();
}

std::size_t queuedFor(Node& node) {
    std::size_t count = 0;
    for(Node::Input* input : node.getInputRefs()) {
        if(!input->isClosed()) count += input->getSize();
    }
    return count;
}

// Messages still waiting for the node: in its inputs (a driven sync's too) and, for a bridge, in its hands and in
// its stream for the far end (read in the order a message moves, so one taken between two reads is still counted).
std::size_t waiting(ThreadedNode& node) {
    if(node.hasEnded()) return 0;
    std::size_t count = queuedFor(node);
    for(const auto& part : node.getAllNodes()) {
        if(part && drivenSync(*part)) count += queuedFor(*part);
    }
    if(const auto* end = dynamic_cast<node::internal::XLinkStreamEnd*>(&node); end != nullptr && end->isCarrying()) ++count;
    if(const auto stream = writtenStream(node); stream && !stream->isClosed()) count += stream->getQueuedCount();
    return count;
}

// Watches the whole pipeline for movement: messages waiting anywhere or taken, nodes ended, and nodes at work on
// a message they took (however long one takes: an encoder flushing the frames it held, a slow last message).
// Without any for STALL the pipeline is jammed: every node waits, for a message or for room that a consumer
// gone or waiting itself never makes, and waiting longer gains nothing. A node that works without end is
// bounded by the stage's waits and the stop's deadline.
class Progress {
   public:
    explicit Progress(const std::vector<ThreadedNode*>& nodes) : nodes(nodes) {}
    /// False once nothing moved for STALL.
    bool moving() {
        std::size_t count = 0, ended = 0;
        std::uint64_t taken = 0;
        bool working = false;
        for(ThreadedNode* node : nodes) {
            count += waiting(*node);
            const QueueActivity& activity = node->queueActivity();
            taken += activity.taken();
            if(node->hasEnded()) {
                ++ended;
            } else if(activity.working()) {
                working = true;
            }
        }
        const auto now = Clock::now();
        if(working || count != lastCount || ended != lastEnded || taken != lastTaken) {
            lastCount = count;
            lastEnded = ended;
            lastTaken = taken;
            moved = now;
        }
        return now - moved < STALL;
    }

   private:
    const std::vector<ThreadedNode*>& nodes;
    std::size_t lastCount = SIZE_MAX, lastEnded = SIZE_MAX;
    std::uint64_t lastTaken = UINT64_MAX;
    Clock::time_point moved = Clock::now();
};

// Polls `done` until it holds, `until` passes or the pipeline stops moving; true when done.
template <class Done>
bool waitFor(Done&& done, Clock::time_point until, Progress& progress) {
    while(!done()) {
        if(Clock::now() >= until || !progress.moving()) return false;
        std::this_thread::sleep_for(POLL);
    }
    return true;
}

// Whether the node waits to send: an input of a node it feeds, or a host queue of its outputs, is full.
bool blockedDownstream(ThreadedNode* node, const std::map<Node*, std::set<ThreadedNode*>>& downstream) {
    for(Node::Output* output : node->getOutputRefs()) {
        for(const auto& queue : output->getQueueConnections()) {
            if(!queue->isClosed() && queue->isFull()) return true;
        }
    }
    const auto fed = downstream.find(node);
    if(fed == downstream.end()) return false;
    for(ThreadedNode* next : fed->second) {
        for(Node::Input* input : next->getInputRefs()) {
            if(!input->isClosed() && input->isFull()) return true;
        }
    }
    return false;
}

void stopWithDrivenSyncs(ThreadedNode& node) {
    node.requestStop();
    for(const auto& part : node.getAllNodes()) {
        if(part && drivenSync(*part)) part->requestStop();
    }
}

}  // namespace

void PipelineImpl::stopInOrder(Clock::time_point deadline) {
    std::lock_guard one(orderedStopMutex);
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
    control->stoppingInOrder = true;
    std::vector<ThreadedNode*> nodes;
    for(const auto& node : started) {
        // A sync its host node drives has no thread: it stops with that node.
        if(drivenSync(*node)) continue;
        if(auto* threaded = dynamic_cast<ThreadedNode*>(node.get())) nodes.push_back(threaded);
    }
    std::map<Node*, std::set<ThreadedNode*>> downstream;
    const auto ordered = stages(nodes, downstream);
    Progress progress(nodes);
    std::vector<ThreadedNode*> stopped;
    bool jammed = false;
    for(const auto& stage : ordered) {
        if(Clock::now() >= deadline) break;
        const auto drained = [&] {
            return std::all_of(stage.begin(), stage.end(), [](ThreadedNode* node) { return waiting(*node) == 0; });
        };
        jammed = !waitFor(drained, std::min(deadline, Clock::now() + DRAIN_WAIT), progress) && !progress.moving();
        for(ThreadedNode* node : stage) stopWithDrivenSyncs(*node);
        stopped.insert(stopped.end(), stage.begin(), stage.end());
        if(jammed) break;  // the rest stops at once
        const auto ended = [&] { return std::all_of(stage.begin(), stage.end(), [](ThreadedNode* node) { return node->hasEnded(); }); };
        if(!waitFor(ended, std::min(deadline, Clock::now() + END_WAIT), progress) && !progress.moving()) break;
    }
    // A node still waiting to send ends when the stop reaches what it feeds; others get a last moment, then are named.
    const auto stuck = [&](ThreadedNode* node) { return !node->hasEnded() && !blockedDownstream(node, downstream); };
    const auto lastMoment = Clock::now() + END_WAIT;
    while(std::any_of(stopped.begin(), stopped.end(), stuck) && Clock::now() < lastMoment) std::this_thread::sleep_for(POLL);
    for(ThreadedNode* node : stopped) {
        if(stuck(node)) {
            logger()->warn("Node '{}' (id {}) did not end within the stop's deadline; the stop goes on", node->getName(), node->id);
        }
    }
}

}  // namespace vnt
