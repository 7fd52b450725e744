#include "vantrel/pipeline/node/HostNode.hpp"

#include "vantrel/pipeline/PipelineControl.hpp"

namespace vnt {
namespace node {

ThreadedHostNode::ThreadedHostNode() = default;

ThreadedHostNode::~ThreadedHostNode() = default;

HostNode::HostNode() = default;

HostNode::~HostNode() = default;

void HostNode::buildStage1() {
    if(!sync) return;
    // Sync on the host unless asked to sync on the device (and there is one).
    sync->setRunOnHost(!syncOnHost.has_value() || *syncOnHost || !sync->getDevice());
    if(input.getConnectedOutputs().empty()) sync->out.link(input);
}

void HostNode::run() {
    while(mainLoop()) {
        std::shared_ptr<MessageGroup> group;
        {
            std::optional<BlockPipelineEvent> event;
            if(eventsEnabled()) event.emplace(inputBlockEvent());
            group = input.get<MessageGroup>();
        }
        if(!group) continue;
        if(processInPipeline) {
            auto control = getPipelineControl();
            if(!control) continue;
            // Processed on the thread that runs the pipeline's tasks; waits
            // until it is taken, so groups do not pile up in the task queue.
            const auto ticket = control->addTask([this, group] {
                auto result = processGroup(group);
                if(result) out.send(result);
            });
            control->waitUntilTaken(ticket);
            continue;
        }
        auto result = processGroup(group);
        if(result) {
            std::optional<BlockPipelineEvent> event;
            if(eventsEnabled()) event.emplace(outputBlockEvent());
            out.send(result);
        }
    }
}

}  // namespace node
}  // namespace vnt
