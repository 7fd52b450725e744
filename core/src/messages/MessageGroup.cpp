/*
 * Keeps messages by name behind the group's lock and measures how far apart their timestamps lie.
 * Lookups hand out shared pointers, so a message stays alive after the lock is released, even if
 * its entry is replaced. The sync check rests on the interval, which is computed from a copy of
 * the entries.
 */
#include "vantrel/messages/MessageGroup.hpp"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace vnt {

MessageGroup::~MessageGroup() = default;

std::shared_ptr<ADatatype> MessageGroup::operator[](const std::string& name) const {
    const auto guard = lock();
    // Uses find because the map's own operator[] would insert an empty entry for an unknown name.
    auto it = group.find(name);
    return it == group.end() ? nullptr : it->second;
}

void MessageGroup::add(const std::string& name, std::shared_ptr<ADatatype> value) {
    if(!value) throw std::invalid_argument("MessageGroup::add: the message stored under '" + name + "' is empty");
    // The message replaced is released after the lock: its last owner may be an interpreter.
    {
        const auto guard = lock();
        group[name].swap(value);
    }
}

// Steps through the group without holding the lock between calls: pass no name for the first
// entry, then the last name returned. The search is for the next greater name, so it works even if
// that entry has since gone. The end gives nullopt.
std::optional<std::pair<std::string, std::shared_ptr<ADatatype>>> MessageGroup::entryAfter(const std::optional<std::string>& name) const {
    const auto guard = lock();
    const auto it = name ? group.upper_bound(*name) : group.begin();
    if(it == group.end()) return std::nullopt;
    return *it;
}

// Returns the latest minus the earliest timestamp: 100, 250 and 180 give 150. Members that are not
// a Buffer are skipped, and fewer than two usable timestamps give 0.
std::int64_t MessageGroup::getIntervalNs() const {
    // The members are read after the group's lock is released: one message's lock at a time.
    Map members;
    TimestampSource source{};
    {
        const auto guard = lock();
        members = group;
        source = timestampSource;
    }
    std::optional<std::int64_t> first, last;
    for(const auto& [name, message] : members) {
        const auto* buffer = dynamic_cast<const Buffer*>(message.get());
        if(buffer == nullptr) continue;
        std::int64_t ns = 0;
        switch(source) {
            case TimestampSource::DEVICE:
                ns = buffer->getTimestampDevice().time_since_epoch().count();
                break;
            case TimestampSource::SYSTEM: {
                const auto system = buffer->getTimestampSystem();
                // This continue acts on the loop, not the switch, so a message without a system
                // timestamp does not count as time 0.
                if(!system) continue;
                ns = std::chrono::duration_cast<std::chrono::nanoseconds>(system->time_since_epoch()).count();
                break;
            }
            default:
                ns = buffer->getTimestamp().time_since_epoch().count();
                break;
        }
        first = first ? std::min(*first, ns) : ns;
        last = last ? std::max(*last, ns) : ns;
    }
    return first ? *last - *first : 0;
}

// The threshold is inclusive, and a group without timestamps has interval 0, so it counts as
// synced for any threshold from 0 up.
bool MessageGroup::isSynced(std::int64_t thresholdNs) const {
    return getIntervalNs() <= thresholdNs;
}

std::vector<std::string> MessageGroup::getMessageNames() const {
    const auto guard = lock();
    std::vector<std::string> names;
    names.reserve(group.size());
    for(const auto& entry : group) names.push_back(entry.first);
    return names;
}

std::string MessageGroup::str() const {
    const auto guard = lock();
    std::string text = fmt::format("MessageGroup(sequenceNum={}, messages=[", sequenceNum);
    bool firstEntry = true;
    for(const auto& [name, message] : group) {
        // An empty pointer is printed as -1 instead of being dereferenced.
        text += fmt::format("{}{}: {}", firstEntry ? "" : ", ", name,
                            message ? static_cast<std::int32_t>(message->getDatatype()) : -1);
        firstEntry = false;
    }
    return text + "])";
}

void MessageGroup::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        j["names"] = getMessageNames();
        j["timestampSource"] = static_cast<std::int32_t>(timestampSource);
    });
}

}  // namespace vnt
