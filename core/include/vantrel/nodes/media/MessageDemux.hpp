#pragma once

#include "vantrel/core/common/Enumerations.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/Properties.hpp"

namespace vnt {

/// Specify properties for MessageDemux.
struct MessageDemuxProperties : PropertiesSerializable<Properties, MessageDemuxProperties> {
    /// Which processor should execute the node.
    ProcessorType processor = ProcessorType::LEON_CSS;
};

namespace node {

/**
 * Splits message groups: each member of a MessageGroup arriving on `input`
 * is sent on the output of `outputs` whose name is the member's name in the
 * group. Members without such an output are dropped.
 */
class MessageDemux : public DeviceNodeCRTP<DeviceNode, MessageDemux, MessageDemuxProperties>, public HostRunnable {
   public:
    static constexpr const char* NAME = "MessageDemux";

    MessageDemux() = default;
    explicit MessageDemux(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}
    ~MessageDemux() override;

    /// Input message of type MessageGroup
    Input input{*this, {"input", "", true, 3, {{DatatypeEnum::MessageGroup, false}}, false}};
    /// A map of outputs, where keys are same as in the input MessageGroup
    OutputMap outputs{*this, "outputs", {"", "", {{DatatypeEnum::Buffer, true}}}, true};

    /// Which processor runs the node (some device platforms only).
    void setProcessor(ProcessorType type) { properties().processor = type; }
    ProcessorType getProcessor() const { return properties().processor; }
    /// Makes the node run on the host (by default it runs on its device).
    void setRunOnHost(bool runOnHost) { DeviceNode::setRunOnHost(runOnHost); }

   protected:
    void runHostImplementation() override;
};

}  // namespace node
}  // namespace vnt
