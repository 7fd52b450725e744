#include "vantrel/messages/MessageQueue.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <utility>

#include <fmt/format.h>

#if defined(__GLIBCXX__)
#include <cxxabi.h>
#endif

#include "vantrel/core/Deadline.hpp"
#include "vantrel/core/Logging.hpp"
#include "vantrel/messages/PipelineEventDispatcherInterface.hpp"
#include "vantrel/messages/QueueActivity.hpp"

namespace vnt {

namespace {

using ReceiveEvent = std::optional<utility::PipelineEventDispatcherInterface::BlockPipelineEvent>;

thread_local QueueActivity* threadQueueActivity = nullptr;

// How long a waiter watches for a change before it sleeps: busy-wait hints, then yields of the core.
constexpr int WATCH_SPINS = 64;
constexpr int WATCH_YIELDS = 8;

/// Counts of the queues' notifications, a waiter watching its queue's count before it sleeps. Queues share
/// a count by their address: a change of another queue only ends a watch early. Each count has a cache line
/// of its own, so that queues on other threads do not contend for one line at every message.
struct alignas(64) ChangeCount {
    std::atomic<std::uint32_t> value{0};
};

std::atomic<std::uint32_t>& changesOf(const void* queue) {
    static std::array<ChangeCount, 64> counts{};
    return counts[(reinterpret_cast<std::uintptr_t>(queue) >> 6) % counts.size()].value;
}

inline void relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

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
///
/// In a stream the message or the room a thread waits for usually comes within
/// microseconds. Sleeping on the condition then costs a sleep and a wake-up in
/// the kernel for both sides, and the mutex taken back after a sleep is marked
/// contended, which costs its next unlock another call. So the waiter first
/// watches `changes` (counted by every notification) for a moment, with the
/// mutex released, and sleeps only when nothing changed; the condition is
/// always checked again under the mutex.
template <class Ready>
bool waitUntil(std::condition_variable& condition,
               std::unique_lock<std::mutex>& lock,
               const std::atomic<std::uint32_t>& changes,
               const std::optional<std::chrono::steady_clock::time_point>& deadline,
               Ready ready) {
    if(ready()) return true;
    if(deadline && std::chrono::steady_clock::now() >= *deadline) return false;
    const QueueActivity::Waiting waiting;
    const std::uint32_t seen = changes.load(std::memory_order_acquire);
    lock.unlock();
    for(int spin = 0; spin < WATCH_SPINS + WATCH_YIELDS && changes.load(std::memory_order_acquire) == seen; ++spin) {
        if(spin < WATCH_SPINS) {
            relax();
        } else {
            // The thread that will notify may be waiting for this core.
            std::this_thread::yield();
        }
    }
    lock.lock();
    if(ready()) return true;
    if(!deadline) {
        condition.wait(lock, ready);
        return true;
    }
    return condition.wait_until(lock, *deadline, ready);
}

/// Counts a change of `queue` for the waiters that watch it, then wakes those asleep on `condition` (mutex not held).
void notifyChange(const void* queue, std::condition_variable& condition) {
    changesOf(queue).fetch_add(1, std::memory_order_release);
    condition.notify_all();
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

void MessageQueue::setFeedCheck(FeedCheck check) {
    auto made = check ? std::make_shared<const FeedCheck>(std::move(check)) : nullptr;
    std::lock_guard lock(mutex);
    feedCheck.swap(made);  // the previous one goes with `made`, after the mutex
}

std::string MessageQueue::checkFeed() const {
    std::shared_ptr<const FeedCheck> check;
    {
        std::lock_guard lock(mutex);
        check = feedCheck;
    }
    return check ? (*check)() : std::string();
}

namespace message_queue {

std::chrono::steady_clock::duration waitWarningDelay() {
    constexpr std::chrono::seconds fallback(5);
    const char* given = std::getenv("VANTREL_QUEUE_WAIT_WARNING");
    if(given == nullptr || *given == '\0') return fallback;
    char* end = nullptr;
    const double seconds = std::strtod(given, &end);
    if(*end != '\0' || !(seconds >= 0) || seconds > 1e6) return fallback;
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace message_queue

MessageQueue::WaitWatch::WaitWatch(const MessageQueue& queue)
    : queue(queue), started(std::chrono::steady_clock::now()), delay(message_queue::waitWarningDelay()) {}

void MessageQueue::WaitWatch::check() {
    if(warned) return;
    const auto waited = std::chrono::steady_clock::now() - started;
    if(waited < delay) return;
    const std::string problem = queue.checkFeed();
    if(problem.empty()) return;
    warned = true;
    logger()->warn("MessageQueue '{}' has waited {:.1f} s for a message, but {}; the wait goes on", queue.getName(),
                   std::chrono::duration<double>(waited).count(), problem);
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
    notifyChange(this, spaceCondition);
    notifyChange(this, arrivalCondition);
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
    notifyChange(this, spaceCondition);
    notifyChange(this, arrivalCondition);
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
    notifyChange(this, spaceCondition);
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
    notifyChange(this, spaceCondition);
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
        notifyChange(this, spaceCondition);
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
        waitUntil(arrivalCondition, lock, changesOf(this), deadline, [&] { return closed || !store.empty(); });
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
        notifyChange(this, spaceCondition);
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
    return pop(deadlineAfter<Clock>(timeout), hasTimedout);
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
        notifyChange(this, spaceCondition);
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
        waitUntil(arrivalCondition, lock, changesOf(this), std::nullopt, [&] { return closed || !store.empty(); });
        if(closed) throw closedError();
        all.reserve(store.size());
        for(auto& msg : store) all.push_back(std::move(msg));
        store.clear();
    }
    notifyChange(this, spaceCondition);
    QueueActivity::tookMessage();
    if(event) finishReceive(event, getSize(), !all.empty());
    return all;
}

bool MessageQueue::waitForMessage(std::chrono::milliseconds timeout) {
    QueueActivity::lookingForMessage();
    std::unique_lock lock(mutex);
    return waitUntil(arrivalCondition, lock, changesOf(this), deadlineAfter<Clock>(timeout), [&] { return closed || !store.empty(); });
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
        if(!waitUntil(spaceCondition, lock, changesOf(this), deadline, [&] { return closed || !blocking || maxSize == 0 || store.size() < maxSize; })) {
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
        notifyChange(this, arrivalCondition);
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
        notifyChange(this, arrivalCondition);
        wake(toWake);
    }
    // Dropped messages are released here, with no mutex of the queue held.
    dropped.clear();
    return true;
}

void MessageQueue::send(const std::shared_ptr<ADatatype>& msg) {
    push(msg, std::nullopt);
}

void MessageQueue::sendInSlices(const std::shared_ptr<ADatatype>& msg,
                                const std::function<void()>& betweenSlices,
                                std::chrono::milliseconds slice) {
    if(!betweenSlices) {
        send(msg);
        return;
    }
    while(!send(msg, slice)) betweenSlices();
}

bool MessageQueue::send(const std::shared_ptr<ADatatype>& msg, std::chrono::milliseconds timeout) {
    return push(msg, deadlineAfter<Clock>(timeout));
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
    const Clock::time_point deadline = limited ? deadlineAfter<Clock>(*timeout) : Clock::time_point();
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
    const Clock::time_point deadline = limited ? deadlineAfter<Clock>(*timeout) : Clock::time_point();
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
