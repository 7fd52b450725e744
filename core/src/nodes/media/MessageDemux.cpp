#include "vantrel/nodes/media/MessageDemux.hpp"

#include <optional>

#include "vantrel/messages/MessageGroup.hpp"

namespace vnt {
namespace node {

MessageDemux::~MessageDemux() = default;

void MessageDemux::runHostImplementation() {
    while(mainLoop()) {
        auto group = std::dynamic_pointer_cast<MessageGroup>(input.get());
        if(!group) continue;
        for(const auto& name : group->getMessageNames()) {
            // Only outputs someone asked for: the map does not grow while running.
            if(!outputs.has({outputs.getName(), name})) continue;
            auto message = (*group)[name];
            if(!message) continue;
            std::optional<BlockPipelineEvent> event;
            if(eventsEnabled()) event.emplace(outputBlockEvent());
            outputs[name].send(message);
        }
    }
}

}  // namespace node
}  // namespace vnt
