#pragma once

#include <cstdint>

#include "vantrel/core/BlockingHooks.hpp"
#include "vantrel/messages/MessageGroup.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/node/SyncProperties.hpp"

namespace vnt {
namespace node {

/**
 * Sync node. Performs syncing between image frames: takes one message from
 * each of its linked inputs and sends them as one MessageGroup (by input
 * name) once their timestamps lie within the sync threshold of each other;
 * the oldest message is replaced by the next one of its input until they do
 * (or until the sync attempts are used up, when the group is sent as it is).
 * Inputs that exist but are never linked are left out. The timestamp compared
 * is the one the timestamp source names; DEFAULT is the device's clock on a
 * device and the host's on the host.
 */
class Sync : public DeviceNodeCRTP<DeviceNode, Sync, SyncProperties>, public HostRunnable {
   public:
    static constexpr const char* NAME = "Sync";

    Sync();
    explicit Sync(std::shared_ptr<Device> device);
    ~Sync() override;

    /// A map of inputs
    InputMap inputs{*this, "inputs", {"", "", false, 10, {{DatatypeEnum::Buffer, true}}, false}};
    /// Output message of type MessageGroup
    Output out{*this, {"out", "", {{DatatypeEnum::MessageGroup, false}}}};

    /**
     * Set the maximal interval between messages in the group
     * @param syncThreshold Maximal interval between messages in the group
     */
    void setSyncThreshold(std::chrono::nanoseconds syncThreshold);
    /**
     * Set the number of attempts to get the messages in sync
     * @param maxDataSize Maximum number of attempts to get the messages in sync; -1 without limit
     */
    void setSyncAttempts(int syncAttempts);
    /// Gets the maximal interval between messages in the group
    std::chrono::nanoseconds getSyncThreshold() const;
    /// Gets the number of sync attempts
    int getSyncAttempts() const;

    /// Which processor runs the node (some device platforms only).
    void setProcessor(ProcessorType type) { properties().processor = type; }
    ProcessorType getProcessor() const { return properties().processor; }
    /// Which timestamp synchronisation compares.
    void setTimestampSource(SyncProperties::TimestampSource source) { properties().timestampSource = source; }
    SyncProperties::TimestampSource getTimestampSource() const { return properties().timestampSource; }
    /// The source in force: DEFAULT resolved by where the node runs.
    SyncProperties::TimestampSource getEffectiveTimestampSource() const;

    /// Makes the node run on the host.
    void setRunOnHost(bool runOnHost) { DeviceNode::setRunOnHost(runOnHost); }

    /**
     * Lets the parent node run the syncing on its own thread (through
     * nextGroup()) instead of a thread of this node: the node then starts no
     * thread of its own. Used by HostNode, which is the only consumer of `out`.
     */
    void setDrivenByParent(bool driven) { drivenByParent = driven; }
    bool isDrivenByParent() const { return drivenByParent; }
    /**
     * One round of syncing: one message from each linked input (waiting for
     * them), brought within the threshold, as a group by input name; empty
     * when no input is linked. Throws the queue exception once the inputs are closed.
     * Waits for a message only when none is queued, inside `hooks` (when given).
     */
    std::shared_ptr<MessageGroup> nextGroup(utility::BlockingHooks* hooks = nullptr);

    /// What one round of nextRound() gave: a lone input's message, or a group (both empty when no input is linked).
    struct Round {
        std::shared_ptr<ADatatype> message;
        std::shared_ptr<MessageGroup> group;
    };
    /**
     * nextGroup() for a parent that takes the messages of one input itself:
     * while the input named `only` is the only linked one, its next message
     * comes as it is, without a group around it (the round counts towards the
     * groups' sequence numbers all the same); otherwise the round's group.
     */
    Round nextRound(const std::string& only, utility::BlockingHooks* hooks = nullptr);

    void start() override;

   protected:
    void runHostImplementation() override;

   private:
    bool drivenByParent = false;
    std::int64_t nextSequenceNum = 0;
};

}  // namespace node
}  // namespace vnt
