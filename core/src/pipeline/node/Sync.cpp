/*
 * Takes one message from each connected input and bundles them into a group whose timestamps lie
 * close together. nextRound does the work: while the spread exceeds the threshold, it swaps the
 * oldest message for that input's next one, until the attempts run out. The rounds are run either
 * by the node's own thread, in runHostImplementation, or by a parent host node that calls
 * nextRound on its thread. Settings are read at the start of a round, so a change made during one
 * counts from the next.
 */
#include "vantrel/pipeline/node/Sync.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <optional>
#include <thread>

#include "vantrel/messages/MessageGroup.hpp"

namespace vnt {
namespace node {

namespace {

using Clock = std::chrono::steady_clock;

// A message that is no Buffer counts as time 0, and one without a system timestamp falls back to
// its ordinary one. The system time is converted because that clock's tick need not be a
// nanosecond.
std::int64_t timestampNs(const std::shared_ptr<ADatatype>& message, SyncProperties::TimestampSource source) {
    const auto* buffer = dynamic_cast<const Buffer*>(message.get());
    if(buffer == nullptr) return 0;
    switch(source) {
        case SyncProperties::TimestampSource::DEVICE:
            return buffer->getTimestampDevice().time_since_epoch().count();
        case SyncProperties::TimestampSource::SYSTEM: {
            const auto system = buffer->getTimestampSystem();
            return system ? std::chrono::duration_cast<std::chrono::nanoseconds>(system->time_since_epoch()).count()
                          : buffer->getTimestamp().time_since_epoch().count();
        }
        case SyncProperties::TimestampSource::DEFAULT:
        case SyncProperties::TimestampSource::HOST:
            break;
    }
    return buffer->getTimestamp().time_since_epoch().count();
}

/// The next message of `input`: taken at once when one is queued, else waited for inside the hooks.
std::shared_ptr<ADatatype> nextMessage(Node::Input& input, utility::BlockingHooks* hooks) {
    if(auto message = input.tryGet()) return message;
    return utility::BlockingHooks::around(hooks, [&] { return input.get(); });
}

/// The group of `messages` (name, message pairs), stamped with the latest of their timestamps.
template <class Messages>
std::shared_ptr<MessageGroup> makeGroup(Messages&& messages, SyncProperties::TimestampSource source, std::int64_t sequenceNum) {
    auto group = std::make_shared<MessageGroup>();
    // The two maxima are taken separately, so they may come from different messages. If no message
    // is a Buffer, both stay at the clock's epoch.
    Buffer::SteadyTimePoint latest{};
    Buffer::SteadyTimePoint latestDevice{};
    for(auto& [name, message] : messages) {
        if(const auto* buffer = dynamic_cast<const Buffer*>(message.get())) {
            latest = std::max(latest, buffer->getTimestamp());
            latestDevice = std::max(latestDevice, buffer->getTimestampDevice());
        }
        // The move empties the caller's container, so the timestamps have to be read first and the
        // messages cannot be used after this call.
        group->add(name, std::move(message));
    }
    group->setTimestamp(latest);
    group->setTimestampDevice(latestDevice);
    group->setSequenceNum(sequenceNum);
    group->setTimestampSource(source);
    return group;
}

}  // namespace

Sync::Sync() = default;

Sync::Sync(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}

Sync::~Sync() = default;

void Sync::setSyncThreshold(std::chrono::nanoseconds syncThreshold) {
    properties().syncThresholdNs = syncThreshold.count();
}

// Counts replacements, not messages: 0 accepts the first set whatever its spread, and a negative
// value keeps replacing until the threshold is met.
void Sync::setSyncAttempts(int syncAttempts) {
    properties().syncAttempts = syncAttempts;
}

std::chrono::nanoseconds Sync::getSyncThreshold() const {
    return std::chrono::nanoseconds(properties().syncThresholdNs);
}

int Sync::getSyncAttempts() const {
    return properties().syncAttempts;
}

// The driven flag must be settled before this call, as HostNode does in buildStage1; it decides
// here whether a thread is started.
void Sync::start() {
    if(drivenByParent) {
        // No thread of its own: the parent runs the rounds.
        holdWhileRunning(nullptr);
        onStart();
        return;
    }
    DeviceNodeCRTP::start();
}

// The resolved source is used both to compare messages and to mark the group.
SyncProperties::TimestampSource Sync::getEffectiveTimestampSource() const {
    const auto source = properties().timestampSource;
    if(source != SyncProperties::TimestampSource::DEFAULT) return source;
    return runOnHost() ? SyncProperties::TimestampSource::HOST : SyncProperties::TimestampSource::DEVICE;
}

std::shared_ptr<MessageGroup> Sync::nextGroup(utility::BlockingHooks* hooks) {
    return nextRound({}, hooks).group;
}

// Returns a group, or the bare message when the sole connected input is the one named by only, or
// neither when nothing is connected. Otherwise it blocks until each connected input has delivered.
Sync::Round Sync::nextRound(const std::string& only, utility::BlockingHooks* hooks) {
    const auto source = getEffectiveTimestampSource();
    const std::int64_t threshold = properties().syncThresholdNs;
    const int attempts = properties().syncAttempts;
    // The inputs as they are now; each entry is held while it is read.
    auto entries = inputs.entries();
    // An input nothing feeds would hold every group back.
    std::erase_if(entries, [](const auto& entry) { return !entry.second->isConnected(); });
    // This returns without waiting, so a caller that loops has to pause by itself; both loops
    // sleep 10 ms.
    if(entries.empty()) return {};
    if(entries.size() == 1) {
        // One input: its next message makes the group, with nothing to bring within the threshold.
        auto& [key, input] = entries.front();
        std::shared_ptr<ADatatype> message;
        {
            // The inner scope ends the event with the wait, keeping the grouping out of the
            // measured time.
            std::optional<BlockPipelineEvent> event;
            if(eventsEnabled()) event.emplace(inputBlockEvent());
            message = nextMessage(*input, hooks);
        }
        if(!only.empty() && key.second == only) {
            // The bare message uses up a number too, so later groups are numbered as if this one
            // had been a group.
            ++nextSequenceNum;
            return {std::move(message), nullptr};
        }
        std::array<std::pair<std::string, std::shared_ptr<ADatatype>>, 1> one{{{key.second, std::move(message)}}};
        return {nullptr, makeGroup(one, source, nextSequenceNum++)};
    }
    std::map<std::string, std::shared_ptr<Input>> current;
    // Moving the shared pointers keeps the inputs alive for the whole round, even if one is
    // removed from the node meanwhile.
    for(auto& [key, input] : entries) current.emplace(key.second, std::move(input));

    std::map<std::string, std::shared_ptr<ADatatype>> messages;
    {
        std::optional<BlockPipelineEvent> event;
        if(eventsEnabled()) event.emplace(inputBlockEvent());
        for(auto& [name, input] : current) messages[name] = nextMessage(*input, hooks);
        // With a threshold of 10 and messages a at 100 and b at 130, the spread is 30, so a is
        // replaced. If its next message is at 133, b becomes the oldest, the spread is 3 and the
        // loop ends.
        for(int attempt = 0;; ++attempt) {
            std::int64_t oldest = std::numeric_limits<std::int64_t>::max();
            std::int64_t newest = std::numeric_limits<std::int64_t>::min();
            std::string oldestName;
            for(const auto& [name, message] : messages) {
                const std::int64_t ts = timestampNs(message, source);
                // On equal timestamps the first name in map order is kept as the oldest.
                if(ts < oldest) {
                    oldest = ts;
                    oldestName = name;
                }
                newest = std::max(newest, ts);
            }
            if(newest - oldest <= threshold) break;
            // With attempts at 2, two messages are replaced and the third check gives up: the
            // group then goes out with its spread still above the threshold.
            if(attempts >= 0 && attempt >= attempts) break;
            // The older message is dropped for good. Only the lagging input is advanced, since a
            // later message from another would not narrow the gap.
            messages[oldestName] = nextMessage(*current[oldestName], hooks);
        }
    }

    // The number is taken once the set is complete, so a wait that ends in an exception uses none
    // up.
    return {nullptr, makeGroup(messages, source, nextSequenceNum++)};
}

void Sync::runHostImplementation() {
    while(mainLoop()) {
        auto group = nextGroup();
        if(!group) {
            // Nothing to sync yet: wait for a stop (or new inputs) without spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        // Opened after the group is ready, so it times the send alone and not the wait for inputs.
        std::optional<BlockPipelineEvent> event;
        if(eventsEnabled()) event.emplace(outputBlockEvent());
        out.send(group);
    }
}

}  // namespace node
}  // namespace vnt
