#pragma once

#include <memory>
#include <optional>
#include <string>

#include "vantrel/core/BlockingHooks.hpp"
#include "vantrel/messages/MessageGroup.hpp"
#include "vantrel/pipeline/node/Sync.hpp"
#include "vantrel/pipeline/node/ThreadedHostNode.hpp"

namespace vnt {
namespace node {

/**
 * A host node that processes synchronised groups of messages: messages
 * arriving on `inputs` are grouped by input name (by its Sync subnode, within
 * the sync threshold) and each group is handed to processGroup(); a non-empty
 * result is sent on `out`.
 */
class HostNode : public ThreadedHostNode {
   public:
    HostNode();
    ~HostNode() override;

    /// Processes one group; the result (if any) goes to `out`.
    virtual std::shared_ptr<Buffer> processGroup(std::shared_ptr<MessageGroup> group) = 0;

    void buildStage1() override;
    void run() override;

    /// Sync the inputs on the host.
    void runSyncingOnHost() { syncOnHost = true; }
    /// Sync the inputs on the device (where the node's sources run).
    void runSyncingOnDevice() { syncOnHost = false; }
    /// The choice made with runSyncingOnHost / runSyncingOnDevice, unset before either.
    std::optional<bool> getSyncOnHost() const { return syncOnHost; }

    /**
     * Send processing to pipeline. If set to true, it's important to call
     * `pipeline.run()` in the main thread or `pipeline.processTasks()` in the main
     * thread. Otherwise, if set to false, such action is not needed.
     */
    void sendProcessingToPipeline(bool send) { processInPipeline = send; }
    bool getSendProcessingToPipeline() const { return processInPipeline; }

   protected:
    /// Hooks around the loop's waits (none by default); see utility::BlockingHooks.
    virtual utility::BlockingHooks* blockingHooks() { return nullptr; }

    /**
     * The input whose messages processMessage() takes one at a time, without
     * a group made around each, while it is the only one linked and the node
     * syncs on its own thread; read when the loop starts. Empty (the default):
     * every message comes in a group to processGroup().
     */
    virtual std::string directInput() { return {}; }
    /// Processes one message of the direct input `input`; the result (if any) goes to `out`. By default a group of
    /// that one message, under the input's name, to processGroup().
    virtual std::shared_ptr<Buffer> processMessage(const std::string& input, std::shared_ptr<ADatatype> message);

   private:
    std::optional<bool> syncOnHost;
    std::atomic<bool> processInPipeline{false};

   public:
    Subnode<Sync> sync{*this, "sync"};
    /// The input of message groups (from the Sync subnode).
    Input input{*this, {"in", "", true, 3, {{DatatypeEnum::MessageGroup, true}}, false}};
    /// The inputs the user links to (the Sync subnode's map).
    InputMap& inputs = sync->inputs;
    /// Where the node's results go.
    Output out{*this, {"out", "", {{DatatypeEnum::Buffer, true}}}};
};

}  // namespace node
}  // namespace vnt
