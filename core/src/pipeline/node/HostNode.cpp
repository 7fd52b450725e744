#include "vantrel/pipeline/node/HostNode.hpp"

#include <cxxabi.h>

#include <string>
#include <thread>

#include "vantrel/messages/QueueActivity.hpp"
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
    const bool onHost = !syncOnHost.has_value() || *syncOnHost || !sync->getDevice();
    sync->setRunOnHost(onHost);
    if(input.getConnectedOutputs().empty()) sync->out.link(input);
    // Syncing on the host for this node alone runs on this node's thread: one
    // thread and one hand-over less per group.
    sync->setDrivenByParent(onHost && sync->out.getConnectedInputs().size() == 1 && input.getConnectedOutputs().size() == 1);
}

std::shared_ptr<Buffer> HostNode::processMessage(const std::string& input, std::shared_ptr<ADatatype> message) {
    auto group = std::make_shared<MessageGroup>();
    group->add(input, std::move(message));
    return processGroup(std::move(group));
}

void HostNode::run() {
    using utility::BlockingHooks;
    BlockingHooks* hooks = blockingHooks();
    const std::string direct = directInput();
    const auto send = [&](const std::shared_ptr<Buffer>& result) {
        std::optional<BlockPipelineEvent> event;
        if(eventsEnabled()) event.emplace(outputBlockEvent());
        auto sending = out.beginSend(result);
        if(!sending.tryAll()) BlockingHooks::around(hooks, [&] { sending.finish({}); });
    };
    while(mainLoop()) {
        std::shared_ptr<MessageGroup> group;
        std::shared_ptr<ADatatype> message;
        if(sync && sync->isDrivenByParent()) {
            auto round = sync->nextRound(direct, hooks);
            group = std::move(round.group);
            message = std::move(round.message);
            if(!group && !message) {
                BlockingHooks::around(hooks, [] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); });
                continue;
            }
        } else {
            std::optional<BlockPipelineEvent> event;
            if(eventsEnabled()) event.emplace(inputBlockEvent());
            group = std::dynamic_pointer_cast<MessageGroup>(input.tryGet());
            if(!group) group = BlockingHooks::around(hooks, [&] { return input.get<MessageGroup>(); });
        }
        if(!group && !message) continue;
        if(processInPipeline) {
            auto control = getPipelineControl();
            if(!control) continue;
            // Processed on the thread that runs the pipeline's tasks; waits
            // until it is taken, so groups do not pile up in the task queue.
            const auto ticket = control->addTask([this, group, message, direct] {
                std::shared_ptr<Buffer> result;
                try {
                    result = message ? processMessage(direct, message) : processGroup(group);
                    if(result) out.send(result);
                } catch(abi::__forced_unwind&) {
                    throw;  // the thread running the tasks is being ended (at interpreter exit)
                } catch(...) {
                    // The node's failure, thrown to the caller of processTasks as such.
                    reportFailure(std::current_exception());
                    if(auto running = getPipelineControl()) running->rethrowFailure();
                }
            });
            BlockingHooks::around(hooks, [&] {
                // A wait like one for room in an output: the group is handed on once the task runner takes it.
                const QueueActivity::Waiting waiting;
                control->waitUntilTaken(ticket);
            });
            continue;
        }
        auto result = message ? processMessage(direct, std::move(message)) : processGroup(std::move(group));
        if(result) send(result);
    }
}

}  // namespace node
}  // namespace vnt
