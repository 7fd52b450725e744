#include "vantrel/messages/MessageQueue.hpp"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#if defined(__GLIBCXX__)
#include <cxxabi.h>
#endif

#include "vantrel/core/Logging.hpp"
#include "vantrel/messages/PipelineEventDispatcherInterface.hpp"
#include "vantrel/messages/QueueActivity.hpp"

namespace vnt {

namespace {

using ReceiveEvent = std::optional<utility::PipelineEventDispatcherInterface::BlockPipelineEvent>;

thread_local QueueActivity* threadQueueActivity = nullptr;

/// With pipeline events on, a receive is a block event of type INPUT named after
/// the queue; its end carries the queue size after the receive, and is cancelled
/// when nothing was received. None is reported while an exception propagates.
ReceiveEvent receiveEvent(utility::PipelineEventDispatcherInterface* dispatcher, const std::string& name) {
    if(dispatcher == nullptr || !dispatcher->sendEvents.load(std::memory_order_relaxed)) return std::nullopt;
    return dispatcher->blockEvent(PipelineEvent::Type::INPUT, name, 0, 0, true);
}

void finishReceive(ReceiveEvent& event, unsigned int size, bool received) {
    if(!event) return;
    event->setQueueSize(size);
    if(!received) event->cancel();
}

bool eventsOn(const utility::PipelineEventDispatcherInterface* dispatcher) {
    return dispatcher != nullptr && dispatcher->sendEvents.load(std::memory_order_relaxed);
}

/// Waits on `condition` until `ready`, at most until `deadline` (none: without limit).
/// A deadline already passed only checks: a wait with an expired timeout still
/// enters the kernel and gives up the processor.
template <class Ready>
bool waitUntil(std::condition_variable& condition,
               std::unique_lock<std::mutex>& lock,
               const std::optional<std::chrono::steady_clock::time_point>& deadline,
               Ready ready) {
    if(ready()) return true;
    if(deadline && std::chrono::steady_clock::now() >= *deadline) return false;
    const QueueActivity::Waiting waiting;
    if(!deadline) {
        condition.wait(lock, ready);
        return true;
    }
    return condition.wait_until(lock, *deadline, ready);
}

}  // namespace

QueueActivity::Report::Report(QueueActivity& activity) : previous(threadQueueActivity) {
    activity.holding = false;
    activity.waits = 0;
    threadQueueActivity = &activity;
}

QueueActivity::Report::~Report() {
    threadQueueActivity = previous;
}

QueueActivity::Waiting::Waiting() : activity(threadQueueActivity) {
    if(activity != nullptr) ++activity->waits;
}

QueueActivity::Waiting::~Waiting() {
    if(activity != nullptr) --activity->waits;
}

void QueueActivity::lookingForMessage() {
    if(threadQueueActivity != nullptr) threadQueueActivity->holding = false;
}

void QueueActivity::tookMessage() {
    if(threadQueueActivity == nullptr) return;
    ++threadQueueActivity->takenCount;
    threadQueueActivity->holding = true;
}

/// One thread in waitAny: woken by any of the queues it registered with.
struct MessageQueue::Waiter {
    std::mutex mutex;
    std::condition_variable condition;
    bool signaled = false;
};

MessageQueue::QueueException::QueueException(const std::string& message, std::vector<std::string> notes)
    : std::runtime_error(message), ErrorNotes(std::move(notes)) {}

MessageQueue::QueueException::~QueueException() = default;

MessageQueue::MessageQueue(std::string name, unsigned int maxSize, bool blocking,
                           utility::PipelineEventDispatcherInterface* pipelineEventDispatcher)
    : maxSize(maxSize), blocking(blocking), name(std::move(name)), pipelineEventDispatcher(pipelineEventDispatcher) {}

MessageQueue::MessageQueue(unsigned int maxSize, bool blocking) : MessageQueue("", maxSize, blocking) {}

MessageQueue::~MessageQueue() = default;

std::string MessageQueue::getName() const {
    std::lock_guard lock(mutex);
    return name;
}

void MessageQueue::setName(std::string newName) {
    std::lock_guard lock(mutex);
    name = std::move(newName);
}

bool MessageQueue::isClosed() const {
    std::lock_guard lock(mutex);
    return closed;
}

void MessageQueue::close() {
    close(std::string());
}

void MessageQueue::close(std::string note) {
    std::vector<std::shared_ptr<Waiter>> toWake;
    {
        std::lock_guard lock(mutex);
        if(closed) return;
        closed = true;
        closeNote = std::move(note);
        toWake = waiters;
    }
    spaceCondition.notify_all();
    arrivalCondition.notify_all();
    wake(toWake);
}

std::vector<std::shared_ptr<ADatatype>> MessageQueue::closeAndTakeAll() {
    std::vector<std::shared_ptr<ADatatype>> all;
    std::vector<std::shared_ptr<Waiter>> toWake;
    {
        std::lock_guard lock(mutex);
        all.reserve(store.size());
        for(auto& msg : store) all.push_back(std::move(msg));
        store.clear();
        if(!closed) {
            closed = true;
            toWake = waiters;
        }
    }
    spaceCondition.notify_all();
    arrivalCondition.notify_all();
    wake(toWake);
    if(!all.empty()) QueueActivity::tookMessage();
    return all;
}

void MessageQueue::setBlocking(bool newBlocking) {
    {
        std::lock_guard lock(mutex);
        blocking = newBlocking;
    }
    // Senders waiting for space may now overwrite instead.
    spaceCondition.notify_all();
}

bool MessageQueue::getBlocking() const {
    std::lock_guard lock(mutex);
    return blocking;
}

void MessageQueue::setMaxSize(unsigned int newMaxSize) {
    {
        std::lock_guard lock(mutex);
        maxSize = newMaxSize;
    }
    spaceCondition.notify_all();
}

unsigned int MessageQueue::getMaxSize() const {
    std::lock_guard lock(mutex);
    return maxSize;
}

unsigned int MessageQueue::getSize() const {
    std::lock_guard lock(mutex);
    return static_cast<unsigned int>(store.size());
}

unsigned int MessageQueue::isFull() const {
    std::lock_guard lock(mutex);
    return store.size() >= maxSize ? 1U : 0U;
}

struct MessageQueue::CallbackEntry {
    explicit CallbackEntry(Callback callback) : callback(std::move(callback)) {}
    Callback callback;
    mutable RepeatedFailureLog failures;
};

MessageQueue::CallbackId MessageQueue::addCallback(Callback callback) {
    // Made before the mutex is taken: building a callback may need other locks.
    auto shared = std::make_shared<const CallbackEntry>(std::move(callback));
    std::lock_guard lock(callbacksMutex);
    const CallbackId id = nextCallbackId++;
    callbacks[id] = std::move(shared);
    callbackCount.store(callbacks.size(), std::memory_order_relaxed);
    return id;
}

MessageQueue::CallbackId MessageQueue::addCallback(std::function<void(std::shared_ptr<ADatatype>)> callback) {
    return addCallback(Callback([inner = std::move(callback)](std::string, std::shared_ptr<ADatatype> message) {
        inner(std::move(message));
    }));
}

MessageQueue::CallbackId MessageQueue::addCallback(std::function<void()> callback) {
    return addCallback(
        Callback([inner = std::move(callback)](std::string, std::shared_ptr<ADatatype>) { inner(); }));
}

bool MessageQueue::removeCallback(CallbackId callbackId) {
    std::shared_ptr<const CallbackEntry> removed;
    {
        std::lock_guard lock(callbacksMutex);
        auto it = callbacks.find(callbackId);
        if(it == callbacks.end()) return false;
        removed = std::move(it->second);
        callbacks.erase(it);
        callbackCount.store(callbacks.size(), std::memory_order_relaxed);
    }
    // Destroyed here, outside the mutex (a sender may still hold a share and
    // then destroys it after its call).
    return true;
}

void MessageQueue::throwIfClosed() const {
    std::lock_guard lock(mutex);
    if(closed) throw closedError();
}

MessageQueue::QueueException MessageQueue::closedError() const {
    if(closeNote.empty()) return QueueException(CLOSED_QUEUE_MESSAGE);
    return QueueException(CLOSED_QUEUE_MESSAGE, {closeNote});
}

bool MessageQueue::has() {
    std::lock_guard lock(mutex);
    if(closed) throw closedError();
    return !store.empty();
}

std::shared_ptr<ADatatype> MessageQueue::tryGet() {
    ReceiveEvent event;
    if(eventsOn(pipelineEventDispatcher)) {
        throwIfClosed();
        event = receiveEvent(pipelineEventDispatcher, getName());
    }
    std::shared_ptr<ADatatype> msg;
    {
        std::lock_guard lock(mutex);
        if(closed) throw closedError();
        if(!store.empty()) {
            msg = std::move(store.front());
            store.pop_front();
        }
    }
    if(msg) {
        spaceCondition.notify_all();
        QueueActivity::tookMessage();
    }
    if(event) finishReceive(event, getSize(), msg != nullptr);
    return msg;
}

std::shared_ptr<ADatatype> MessageQueue::pop(std::optional<Clock::time_point> deadline, bool& timedOut) {
    QueueActivity::lookingForMessage();
    ReceiveEvent event;
    if(eventsOn(pipelineEventDispatcher)) {
        throwIfClosed();
        event = receiveEvent(pipelineEventDispatcher, getName());
    }
    std::shared_ptr<ADatatype> msg;
    {
        std::unique_lock lock(mutex);
        waitUntil(arrivalCondition, lock, deadline, [&] { return closed || !store.empty(); });
        // A closed queue raises even when messages remain.
        if(closed) {
            timedOut = true;
            throw closedError();
        }
        if(!store.empty()) {
            msg = std::move(store.front());
            store.pop_front();
        }
    }
    timedOut = msg == nullptr;
    if(msg) {
        spaceCondition.notify_all();
        QueueActivity::tookMessage();
    }
    if(event) finishReceive(event, getSize(), msg != nullptr);
    return msg;
}

std::shared_ptr<ADatatype> MessageQueue::get() {
    bool timedOut = false;
    return pop(std::nullopt, timedOut);
}

std::shared_ptr<ADatatype> MessageQueue::get(std::chrono::milliseconds timeout, bool& hasTimedout) {
    return pop(Clock::now() + timeout, hasTimedout);
}

std::shared_ptr<ADatatype> MessageQueue::front() {
    std::lock_guard lock(mutex);
    if(closed) throw closedError();
    return store.empty() ? nullptr : store.front();
}

std::vector<std::shared_ptr<ADatatype>> MessageQueue::tryGetAll() {
    ReceiveEvent event;
    if(eventsOn(pipelineEventDispatcher)) {
        throwIfClosed();
        event = receiveEvent(pipelineEventDispatcher, getName());
    }
    std::vector<std::shared_ptr<ADatatype>> all;
    {
        std::lock_guard lock(mutex);
        if(closed) throw closedError();
        all.reserve(store.size());
        for(auto& msg : store) all.push_back(std::move(msg));
        store.clear();
    }
    if(!all.empty()) {
        spaceCondition.notify_all();
        QueueActivity::tookMessage();
    }
    if(event) finishReceive(event, getSize(), !all.empty());
    return all;
}

std::vector<std::shared_ptr<ADatatype>> MessageQueue::getAll() {
    ReceiveEvent event;
    if(eventsOn(pipelineEventDispatcher)) {
        throwIfClosed();
        event = receiveEvent(pipelineEventDispatcher, getName());
    }
    QueueActivity::lookingForMessage();
    std::vector<std::shared_ptr<ADatatype>> all;
    {
        std::unique_lock lock(mutex);
        waitUntil(arrivalCondition, lock, std::nullopt, [&] { return closed || !store.empty(); });
        if(closed) throw closedError();
        all.reserve(store.size());
        for(auto& msg : store) all.push_back(std::move(msg));
        store.clear();
    }
    spaceCondition.notify_all();
    QueueActivity::tookMessage();
    if(event) finishReceive(event, getSize(), !all.empty());
    return all;
}

bool MessageQueue::waitForMessage(std::chrono::milliseconds timeout) {
    QueueActivity::lookingForMessage();
    std::unique_lock lock(mutex);
    return waitUntil(arrivalCondition, lock, Clock::now() + timeout, [&] { return closed || !store.empty(); });
}

bool MessageQueue::push(const std::shared_ptr<ADatatype>& msg, std::optional<Clock::time_point> deadline) {
    if(!msg) throw std::invalid_argument("MessageQueue::send: the message is empty");
    std::vector<std::shared_ptr<ADatatype>> dropped;
    std::vector<std::shared_ptr<Waiter>> toWake;
    std::string queueName;
    bool stored = false;
    bool observed = false;
    {
        std::unique_lock lock(mutex);
        if(!waitUntil(spaceCondition, lock, deadline, [&] { return closed || !blocking || maxSize == 0 || store.size() < maxSize; })) {
            return false;
        }
        if(closed) throw closedError();
        if(maxSize > 0) {
            toWake = storeLocked(msg, dropped);
            stored = true;
        }
        // The name the callbacks get is the one at the store; copied only for them.
        observed = callbackCount.load(std::memory_order_relaxed) > 0;
        if(observed) queueName = name;
    }
    if(stored) {
        arrivalCondition.notify_all();
        wake(toWake);
    }
    // Dropped messages are released here, with no mutex of the queue held.
    dropped.clear();
    if(observed) runCallbacks(queueName, msg);
    return true;
}

std::vector<std::shared_ptr<MessageQueue::Waiter>> MessageQueue::storeLocked(
    const std::shared_ptr<ADatatype>& msg, std::vector<std::shared_ptr<ADatatype>>& dropped) {
    // Only a non-blocking queue gets here while full: it drops its oldest.
    while(store.size() >= maxSize) {
        dropped.push_back(std::move(store.front()));
        store.pop_front();
    }
    store.push_back(msg);
    return waiters;
}

bool MessageQueue::trySendUnobserved(const std::shared_ptr<ADatatype>& msg) {
    if(!msg) throw std::invalid_argument("MessageQueue::send: the message is empty");
    std::vector<std::shared_ptr<ADatatype>> dropped;
    std::vector<std::shared_ptr<Waiter>> toWake;
    bool stored = false;
    {
        // Held across the store: a callback added meanwhile is added after this send.
        std::lock_guard callbacksLock(callbacksMutex);
        if(!callbacks.empty()) return false;
        std::lock_guard lock(mutex);
        if(closed) throw closedError();
        if(blocking && maxSize > 0 && store.size() >= maxSize) return false;
        if(maxSize > 0) {
            toWake = storeLocked(msg, dropped);
            stored = true;
        }
    }
    if(stored) {
        arrivalCondition.notify_all();
        wake(toWake);
    }
    // Dropped messages are released here, with no mutex of the queue held.
    dropped.clear();
    return true;
}

void MessageQueue::send(const std::shared_ptr<ADatatype>& msg) {
    push(msg, std::nullopt);
}

bool MessageQueue::send(const std::shared_ptr<ADatatype>& msg, std::chrono::milliseconds timeout) {
    return push(msg, Clock::now() + timeout);
}

bool MessageQueue::trySend(const std::shared_ptr<ADatatype>& msg) {
    return push(msg, Clock::now());
}

void MessageQueue::runCallbacks(const std::string& queueName, const std::shared_ptr<ADatatype>& msg) {
    std::vector<std::pair<CallbackId, std::shared_ptr<const CallbackEntry>>> snapshot;
    {
        std::lock_guard lock(callbacksMutex);
        if(callbacks.empty()) return;
        snapshot.reserve(callbacks.size());
        for(const auto& entry : callbacks) snapshot.emplace_back(entry.first, entry.second);
    }
    for(const auto& [id, entry] : snapshot) {
        try {
            entry->callback(queueName, msg);
#if defined(__GLIBCXX__)
        } catch(abi::__forced_unwind&) {
            throw;  // thread cancellation must pass
#endif
        } catch(const std::exception& e) {
            entry->failures.failed(fmt::format("Callback {} of queue '{}'", id, queueName), e.what());
        } catch(...) {
            entry->failures.failed(fmt::format("Callback {} of queue '{}'", id, queueName), "unknown exception");
        }
    }
}

void MessageQueue::wake(const std::vector<std::shared_ptr<Waiter>>& toWake) {
    for(const auto& waiter : toWake) {
        {
            std::lock_guard lock(waiter->mutex);
            waiter->signaled = true;
        }
        waiter->condition.notify_all();
    }
}

void MessageQueue::addWaiter(const std::shared_ptr<Waiter>& waiter) {
    std::lock_guard lock(mutex);
    waiters.push_back(waiter);
}

void MessageQueue::removeWaiter(const std::shared_ptr<Waiter>& waiter) {
    std::lock_guard lock(mutex);
    waiters.erase(std::remove(waiters.begin(), waiters.end(), waiter), waiters.end());
}

std::pair<bool, bool> MessageQueue::poll() const {
    std::lock_guard lock(mutex);
    return {!closed && !store.empty(), !closed};
}

bool MessageQueue::waitAny(std::vector<std::reference_wrapper<MessageQueue>> queues,
                           std::optional<std::chrono::milliseconds> timeout) {
    QueueActivity::lookingForMessage();
    const bool limited = timeout.has_value();
    const Clock::time_point deadline = limited ? Clock::now() + *timeout : Clock::time_point();
    auto waiter = std::make_shared<Waiter>();
    for(MessageQueue& queue : queues) queue.addWaiter(waiter);
    struct Unregister {
        std::vector<std::reference_wrapper<MessageQueue>>& queues;
        const std::shared_ptr<Waiter>& waiter;
        ~Unregister() {
            for(MessageQueue& queue : queues) queue.removeWaiter(waiter);
        }
    } unregister{queues, waiter};

    while(true) {
        // Registered first, checked second: an arrival after the check signals the waiter.
        bool anyOpen = false;
        for(MessageQueue& queue : queues) {
            const auto [hasMessage, open] = queue.poll();
            if(hasMessage) return true;
            anyOpen = anyOpen || open;
        }
        if(!anyOpen) return false;
        const QueueActivity::Waiting waiting;
        std::unique_lock lock(waiter->mutex);
        const auto signaled = [&] { return waiter->signaled; };
        if(limited) {
            if(!waiter->condition.wait_until(lock, deadline, signaled)) return false;
        } else {
            waiter->condition.wait(lock, signaled);
        }
        waiter->signaled = false;
    }
}

std::unordered_map<std::string, std::shared_ptr<ADatatype>> MessageQueue::getAny(
    std::unordered_map<std::string, std::reference_wrapper<MessageQueue>> queues,
    std::optional<std::chrono::milliseconds> timeout) {
    const bool limited = timeout.has_value();
    const Clock::time_point deadline = limited ? Clock::now() + *timeout : Clock::time_point();
    std::vector<std::reference_wrapper<MessageQueue>> list;
    list.reserve(queues.size());
    for(auto& entry : queues) list.push_back(entry.second);

    std::unordered_map<std::string, std::shared_ptr<ADatatype>> result;
    while(true) {
        bool anyOpen = false;
        for(auto& [queueName, queue] : queues) {
            try {
                if(auto msg = queue.get().tryGet()) result.emplace(queueName, std::move(msg));
                anyOpen = true;
            } catch(const QueueException&) {
                // A closed queue is finished: it gives nothing.
            }
        }
        if(!result.empty() || !anyOpen) return result;
        std::optional<std::chrono::milliseconds> remaining;
        if(limited) {
            const auto now = Clock::now();
            if(now >= deadline) return result;
            remaining = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        }
        if(!waitAny(list, remaining) && limited && Clock::now() >= deadline) return result;
    }
}

}  // namespace vnt
