#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "vantrel/messages/GateControl.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/Properties.hpp"

namespace vnt {

/// Specify properties for Gate.
struct GateProperties : PropertiesSerializable<Properties, GateProperties> {
    /// The state the gate starts in (open, no message count, no rate limit).
    GateControl initialConfig{true, -1, -1};
};

namespace node {

/**
 * Gate node: forwards the messages arriving on `input` to `output` or drops
 * them. The gate can stay open indefinitely, stay closed, or open for a
 * specific number of messages, optionally at a limited rate. GateControl
 * messages on `inputControl` replace the gate's state while it runs; it
 * starts in the state of `initialConfig`.
 */
class Gate : public DeviceNodeCRTP<DeviceNode, Gate, GateProperties>, public HostRunnable {
   public:
    static constexpr const char* NAME = "Gate";

    Gate() = default;
    explicit Gate(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}
    ~Gate() override;

    /// Initial config of the node; shared, so changes reach the node until it starts.
    std::shared_ptr<GateControl> initialConfig = std::make_shared<GateControl>(true, -1, -1);

    /**
     * Main data input; any Buffer-derived message is forwarded to `output`
     * while the gate is open and dropped while it is closed. Default queue
     * size: 1 Blocking: False
     */
    Input input{*this, {"input", "", false, 1, {{DatatypeEnum::Buffer, true}}, false}};
    /// The messages let through, of the type they arrived with.
    Output output{*this, {"output", "", {{DatatypeEnum::Buffer, true}}}};
    /**
     * GateControl messages that open or close the gate or let a given number
     * of messages pass at run time. Default queue size: 4
     */
    Input inputControl{*this, {"inputControl", "", false, 4, {{DatatypeEnum::GateControl, false}}, false}};

    /// Makes the node run on the host (by default it runs on its device).
    void setRunOnHost(bool runOnHost) { DeviceNode::setRunOnHost(runOnHost); }

    /**
     * The decision for one data message at `now`, given the current state:
     * whether it passes. Counts it against the message budget when it does.
     * (The node's loop in a form tests can drive.)
     */
    struct State {
        bool open = true;
        std::int32_t remaining = -1;
        std::int32_t fps = -1;
        std::optional<std::chrono::steady_clock::time_point> lastPassed;

        /// Replaces the state with a control message's.
        void apply(const GateControl& control);
        bool admit(std::chrono::steady_clock::time_point now);
    };

   protected:
    void runHostImplementation() override;

   private:
    // The control input first: a control message takes effect before data that arrived with it.
    std::vector<Input*> inputOrder{&inputControl, &input};
};

}  // namespace node
}  // namespace vnt
