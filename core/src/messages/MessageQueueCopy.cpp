// Copies of a queue's state, for endpoints derived from MessageQueue that are
// copied as values (node inputs). Kept apart from the queue's operations.
#include <utility>

#include "vantrel/messages/MessageQueue.hpp"

namespace vnt {

MessageQueue::MessageQueue(const MessageQueue& other) : pipelineEventDispatcher(other.pipelineEventDispatcher) {
    {
        std::lock_guard lock(other.mutex);
        store = other.store;
        maxSize = other.maxSize;
        blocking = other.blocking;
        closed = other.closed;
        closeNote = other.closeNote;
        name = other.name;
    }
    std::lock_guard lock(const_cast<MessageQueue&>(other).callbacksMutex);
    callbacks = other.callbacks;
    callbackCount.store(callbacks.size(), std::memory_order_relaxed);
    nextCallbackId = other.nextCallbackId;
}

MessageQueue& MessageQueue::operator=(const MessageQueue& other) {
    if(this == &other) return *this;
    // Read under the other's locks, written under ours: never both held at once.
    std::deque<std::shared_ptr<ADatatype>> newStore;
    unsigned int newMaxSize = 0;
    bool newBlocking = true;
    bool newClosed = false;
    std::string newCloseNote;
    std::string newName;
    {
        std::lock_guard lock(other.mutex);
        newStore = other.store;
        newMaxSize = other.maxSize;
        newBlocking = other.blocking;
        newClosed = other.closed;
        newCloseNote = other.closeNote;
        newName = other.name;
    }
    decltype(callbacks) newCallbacks;
    CallbackId newNextId = 0;
    {
        std::lock_guard lock(const_cast<MessageQueue&>(other).callbacksMutex);
        newCallbacks = other.callbacks;
        newNextId = other.nextCallbackId;
    }
    std::vector<std::shared_ptr<Waiter>> toWake;
    {
        std::lock_guard lock(mutex);
        store.swap(newStore);
        maxSize = newMaxSize;
        blocking = newBlocking;
        closed = newClosed;
        closeNote = std::move(newCloseNote);
        name = std::move(newName);
        toWake = waiters;
    }
    {
        std::lock_guard lock(callbacksMutex);
        callbacks.swap(newCallbacks);
        callbackCount.store(callbacks.size(), std::memory_order_relaxed);
        nextCallbackId = newNextId;
    }
    pipelineEventDispatcher = other.pipelineEventDispatcher;
    spaceCondition.notify_all();
    arrivalCondition.notify_all();
    wake(toWake);
    // The replaced messages and callbacks are released here, with no mutex held.
    return *this;
}

}  // namespace vnt
