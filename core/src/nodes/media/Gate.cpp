/*
 * Passes messages from the input to the output while the gate is open, within a message count and
 * a rate cap. Each round waits on the node's inputs, applies the queued controls, then takes at
 * most one message, so a control already waiting governs that message. A refused message is
 * consumed and dropped, not held for later.
 */
#include "vantrel/nodes/media/Gate.hpp"

#include <functional>

namespace vnt {
namespace node {

Gate::~Gate() = default;

void Gate::State::apply(const GateControl& control) {
    // The node's initial configuration is shared with callers that may change it meanwhile.
    const auto guard = control.lock();
    open = control.open;
    remaining = control.numMessages;
    fps = control.fps;
    lastPassed.reset();
}

bool Gate::State::admit(std::chrono::steady_clock::time_point now) {
    if(!open || remaining == 0) return false;
    // The interval runs from the last message passed, not along a fixed grid: at fps 10 with
    // arrivals every 33 ms, 0 passes, 99 is refused and 132 passes.
    if(fps > 0 && lastPassed && now - *lastPassed < std::chrono::duration<double>(1.0 / fps)) return false;
    lastPassed = now;
    if(remaining > 0 && --remaining == 0) open = false;
    return true;
}

void Gate::runHostImplementation() {
    State state;
    // The shared initial configuration wins; without one, the properties' copy.
    const std::shared_ptr<GateControl> initial = shareSetting(initialConfig);
    state.apply(initial ? *initial : properties().initialConfig);
    while(mainLoop()) {
        std::vector<std::reference_wrapper<MessageQueue>> queues;
        for(Input* in : inputOrder) queues.emplace_back(*in);
        if(!MessageQueue::waitAny(queues)) {
            if(!isRunning()) break;
            continue;
        }
        while(auto control = inputControl.tryGet<GateControl>()) state.apply(*control);
        if(auto message = input.tryGet()) {
            if(!state.admit(std::chrono::steady_clock::now())) continue;
            std::optional<BlockPipelineEvent> event;
            if(eventsEnabled()) event.emplace(outputBlockEvent());
            output.send(message);
        }
    }
}

}  // namespace node
}  // namespace vnt
