#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

#include "vantrel/messages/DatatypeEnum.hpp"
#include "vantrel/messages/Memory.hpp"

namespace vnt {

/// The lock of one message (see ADatatype::lock). A copied message gets a
/// lock of its own: copying or assigning a message never copies its lock.
class MessageMutex {
   public:
    MessageMutex() = default;
    MessageMutex(const MessageMutex&) noexcept {}
    MessageMutex& operator=(const MessageMutex&) noexcept { return *this; }
    void lock() { mutex_.lock(); }
    bool try_lock() { return mutex_.try_lock(); }
    void unlock() { mutex_.unlock(); }

   private:
    std::recursive_mutex mutex_;
};

/// Abstract message: the root of every message type. Holds the message's
/// memory, which may be shared with views and other messages.
class ADatatype {
   public:
    /// A message with empty memory of its own.
    ADatatype();
    explicit ADatatype(std::shared_ptr<Memory> memory);
    /// Takes a share of the memory of `other`; under its lock while a MessageCopyScope is open on this thread.
    ADatatype(const ADatatype& other);
    ADatatype& operator=(const ADatatype&) = default;
    virtual ~ADatatype();

    /**
     * Serialises the message's metadata (not its data bytes).
     *
     * @param metadata receives the metadata bytes (JSON text)
     * @param datatype receives the message's type
     */
    virtual void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const;

    /**
     * Get the datatype of this specific message
     *
     * Returns:
     *     DatatypeEnum
     */
    virtual DatatypeEnum getDatatype() const { return DatatypeEnum::ADatatype; }

    /**
     * Holds the message's lock while the returned guard lives. A message may
     * be read and changed from several threads at once (an interpreter
     * without a global lock, a node thread reading what a caller still
     * changes): every method of a message reads and writes its state under
     * this lock, and code that touches the public fields directly from more
     * than one thread takes it around the access. Recursive, so methods may
     * call each other. While holding it, never call into an interpreter, wait
     * for another thread or lock a second message.
     */
    [[nodiscard]] std::unique_lock<MessageMutex> lock() const { return std::unique_lock<MessageMutex>(mutex_); }

    /// A copy of one of the message's fields, read under the message's lock.
    template <typename T>
    T lockedCopy(const T& field) const {
        const auto guard = lock();
        return field;
    }

    /// A share of the message's current memory, taken under the message's lock.
    std::shared_ptr<Memory> shareData() const { return lockedCopy(data); }

    /// The message's memory. Replaced as a whole (never resized in place) when
    /// new data is set, so views of the old memory keep the old bytes.
    std::shared_ptr<Memory> data;

   private:
    mutable MessageMutex mutex_;
};

/**
 * While it lives, each message this thread copy-constructs is copied under its
 * own lock, held until the scope ends: a record copied whole (a node's
 * properties with the configurations it holds by value) then reads each of them
 * as it is written (under its lock, see ADatatype::lock), never while another
 * thread replaces it. The locks are taken in the order the record holds its
 * messages, one record at a time; the thread takes no other lock meanwhile.
 */
class MessageCopyScope {
   public:
    MessageCopyScope();
    ~MessageCopyScope();
    MessageCopyScope(const MessageCopyScope&) = delete;
    MessageCopyScope& operator=(const MessageCopyScope&) = delete;

    /// `message`, locked until the innermost scope open on this thread ends (when there is one).
    static const ADatatype& hold(const ADatatype& message);

   private:
    std::vector<std::unique_lock<MessageMutex>> held;
    MessageCopyScope* outer;
};

/// The lock of `object` when it is a message (a class derived from ADatatype,
/// also one reached through a mixin base such as Transformable), else no lock.
template <class T>
std::unique_lock<MessageMutex> lockIfMessage(const T& object) {
    if constexpr(std::is_base_of_v<ADatatype, T>) {
        return object.lock();
    } else if constexpr(std::is_polymorphic_v<T>) {
        if(const auto* message = dynamic_cast<const ADatatype*>(&object)) return message->lock();
    }
    return {};
}

}  // namespace vnt
