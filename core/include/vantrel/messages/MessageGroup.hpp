#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vantrel/core/common/TimestampSource.hpp"
#include "vantrel/messages/Buffer.hpp"

namespace vnt {

/// A message that carries several named messages, shared (never copied) with
/// whoever put them in; as produced by synchronising nodes.
class MessageGroup : public Buffer {
   public:
    using Map = std::map<std::string, std::shared_ptr<ADatatype>>;

    MessageGroup() = default;
    ~MessageGroup() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::MessageGroup; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    /// The message stored under `name`, or an empty pointer when there is none.
    std::shared_ptr<ADatatype> operator[](const std::string& name) const;

    /// The message under `name` as type T, or an empty pointer when there is
    /// none or it is of another type.
    template <class T>
    std::shared_ptr<T> get(const std::string& name) const {
        return std::dynamic_pointer_cast<T>((*this)[name]);
    }

    /**
     * Stores a message under a name, replacing any message of that name.
     *
     * @throws std::invalid_argument when `value` is empty
     */
    void add(const std::string& name, std::shared_ptr<ADatatype> value);

    /// Whether a message is stored under `name`.
    bool contains(const std::string& name) const {
        const auto guard = lock();
        return group.count(name) != 0;
    }

    /// Iteration over the stored map: hold lock() for as long as the iterators are used.
    Map::const_iterator begin() const { return group.begin(); }
    Map::const_iterator end() const { return group.end(); }

    /**
     * The entry after `name` in name order (the first entry when `name` is
     * empty), or nothing at the end: a walk that needs no lock held between
     * steps and sees entries added meanwhile.
     */
    std::optional<std::pair<std::string, std::shared_ptr<ADatatype>>> entryAfter(const std::optional<std::string>& name) const;

    /**
     * True if all messages in the group are in the interval
     * @param thresholdNs Maximal interval between messages
     */
    bool isSynced(std::int64_t thresholdNs) const;

    /**
     * Retrieves interval between the first and the last message in the group,
     * measured with the timestamp source that produced the group.
     * Messages without such a timestamp are left out; fewer than two give 0.
     */
    std::int64_t getIntervalNs() const;

    std::int64_t getNumMessages() const {
        const auto guard = lock();
        return static_cast<std::int64_t>(group.size());
    }

    /**
     * Gets the names of messages in the group
     */
    std::vector<std::string> getMessageNames() const;

    /// Text form: the names and types of the messages.
    std::string str() const;

    /// Get the timestamp source this group was synced with.
    TimestampSource getTimestampSource() const { return lockedCopy(timestampSource); }
    /// Set the timestamp source this group was synced with. Used by the host Sync node;
    /// groups received from a device keep the DEVICE default.
    void setTimestampSource(TimestampSource source) {
        const auto guard = lock();
        timestampSource = source;
    }

    Map group;
    TimestampSource timestampSource = TimestampSource::DEVICE;
};

}  // namespace vnt
