#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "vantrel/core/ErrorNotes.hpp"
#include "vantrel/messages/ADatatype.hpp"

namespace vnt {

namespace utility {
class PipelineEventDispatcherInterface;
}

/**
 * Thread safe queue to send messages between nodes
 *
 * A first-in-first-out store of shared messages with a maximum size. When it
 * is full, a blocking queue makes senders wait for space; a non-blocking queue
 * drops its oldest messages to make room. With a maximum size of 0 nothing is
 * stored: messages only reach the callbacks.
 *
 * Callbacks run on the sending thread after the message is stored, with no
 * mutex of the queue held, so they may use the queue themselves. An exception
 * thrown by a callback does not stop the other callbacks or the send: the
 * callback's first failure is logged in full, later ones as a count at most
 * once a second (RepeatedFailureLog).
 *
 * Once closed, a queue stays closed: every receive operation and every send
 * throws QueueException, also while messages remain stored, and everyone
 * waiting on the queue is woken. A queue closed with a note (why it was
 * closed: a pipeline stopped by a node's failure) gives that note to every
 * QueueException it throws from then on.
 *
 * No message is ever destroyed while a mutex of the queue is held, so a
 * message whose last owner needs another lock to let go (a message shared
 * with an interpreter) cannot deadlock against a thread that holds that lock
 * and waits for the queue.
 */
class MessageQueue {
   public:
    /// Thrown by operations on a closed queue; its notes say why the queue was closed, where that is known.
    class QueueException : public std::runtime_error, public ErrorNotes {
       public:
        explicit QueueException(const std::string& message, std::vector<std::string> notes = {});
        ~QueueException() override;
    };

    using CallbackId = std::int32_t;
    /// A callback receives the queue's name and the message.
    using Callback = std::function<void(std::string, std::shared_ptr<ADatatype>)>;

    static constexpr const char* CLOSED_QUEUE_MESSAGE = "MessageQueue was closed";

    explicit MessageQueue(std::string name = "", unsigned int maxSize = 16, bool blocking = true,
                          utility::PipelineEventDispatcherInterface* pipelineEventDispatcher = nullptr);
    MessageQueue(unsigned int maxSize, bool blocking);
    virtual ~MessageQueue();

    /// Get name of the queue
    std::string getName() const;
    /// Set the name of the queue
    void setName(std::string name);

    /// Check whether queue is closed
    bool isClosed() const;
    /// Closes the queue and unblocks any waiting consumers or producers
    void close();
    /// As close(); `note` (when not empty) says why, and every QueueException the queue throws from then on carries it.
    /// A queue already closed keeps its first note.
    void close(std::string note);
    /// Closes the queue and returns the messages it still held, oldest first, for a consumer that finishes its work on them.
    std::vector<std::shared_ptr<ADatatype>> closeAndTakeAll();

    /**
     * Sets queue behavior when full (maxSize)
     *
     * @param blocking Specifies if block or overwrite the oldest message in the queue
     */
    void setBlocking(bool blocking);
    /**
     * Gets current queue behavior when full (maxSize)
     *
     * @returns True if blocking, false otherwise
     */
    bool getBlocking() const;
    /**
     * Sets queue maximum size
     *
     * @param maxSize Specifies maximum number of messages in the queue
     */
    void setMaxSize(unsigned int maxSize);
    /**
     * Gets queue maximum size
     *
     * @returns Maximum queue size
     */
    unsigned int getMaxSize() const;
    /**
     * Gets queue current size
     *
     * @returns Current queue size
     */
    unsigned int getSize() const;
    /**
     * Gets whether queue is full
     *
     * @returns Nonzero if queue is full, 0 otherwise
     */
    unsigned int isFull() const;

    /**
     * Adds a callback on message received
     *
     * @param callback Callback function with queue name and message pointer
     * @returns Callback id
     */
    CallbackId addCallback(Callback callback);
    /**
     * Adds a callback on message received
     *
     * @param callback Callback function with message pointer
     * @returns Callback id
     */
    CallbackId addCallback(std::function<void(std::shared_ptr<ADatatype>)> callback);
    /**
     * Adds a callback on message received
     *
     * @param callback Callback function without any parameters
     * @returns Callback id
     */
    CallbackId addCallback(std::function<void()> callback);
    /**
     * Removes a callback
     *
     * @param callbackId Id of callback to be removed
     * @returns True if callback was removed, false otherwise
     */
    bool removeCallback(CallbackId callbackId);

    /**
     * Check whether front of the queue has message of type T
     * @returns True if queue isn't empty and the first element is of type T, false otherwise
     */
    bool has();
    /**
     * Try to retrieve message T from queue. If message isn't of type T it returns nullptr
     *
     * @returns Message of type T or nullptr if no message available
     */
    std::shared_ptr<ADatatype> tryGet();
    /**
     * Block until a message is available.
     *
     * @returns Message of type T or nullptr if no message available
     */
    std::shared_ptr<ADatatype> get();
    /**
     * Block until a message is available with a timeout.
     *
     * @param timeout Duration for which the function should block
     * @param[out] hasTimedout Outputs true if timeout occurred, false otherwise
     * @returns Message of type T otherwise returns nullptr if message isn't type T or timeout occurred
     */
    std::shared_ptr<ADatatype> get(std::chrono::milliseconds timeout, bool& hasTimedout);
    /**
     * Gets first message in the queue.
     *
     * @returns Message of type T or nullptr if no message available
     */
    std::shared_ptr<ADatatype> front();
    /**
     * Try to retrieve all messages in the queue.
     *
     * @returns Vector of messages which can either be of type T or nullptr
     */
    std::vector<std::shared_ptr<ADatatype>> tryGetAll();
    /**
     * Block until at least one message in the queue.
     * Then return all messages from the queue.
     *
     * @returns Vector of messages which can either be of type T or nullptr
     */
    std::vector<std::shared_ptr<ADatatype>> getAll();

    /**
     * Waits until a receive would not block: a message is stored or the queue
     * is closed; at most `timeout`. Takes nothing.
     *
     * @returns True when a message is stored or the queue is closed
     */
    bool waitForMessage(std::chrono::milliseconds timeout);

    /**
     * Adds a message to the queue, which will be picked up and sent to the device.
     * Can either block if 'blocking' behavior is true or overwrite oldest
     * @param msg Message to add to the queue
     */
    void send(const std::shared_ptr<ADatatype>& msg);
    /**
     * Adds message to the queue, which will be picked up and sent to the device.
     * Can either block until timeout if 'blocking' behavior is true or overwrite oldest
     * @param msg Message to add to the queue
     * @param timeout Maximum duration to block in milliseconds
     * @returns True if the message was added, false if the time ran out first
     */
    bool send(const std::shared_ptr<ADatatype>& msg, std::chrono::milliseconds timeout);

    /**
     * Sends, waiting for room in slices and calling `betweenSlices` after each slice without room (its exception
     * ends the send, the message unsent); without `betweenSlices`, waits as send(msg) does
     */
    void sendInSlices(const std::shared_ptr<ADatatype>& msg,
                      const std::function<void()>& betweenSlices,
                      std::chrono::milliseconds slice = std::chrono::milliseconds(100));
    /**
     * Tries sending a message
     *
     * @param msg message to send
     * @returns True if the message was added; false when a blocking queue is full
     */
    bool trySend(const std::shared_ptr<ADatatype>& msg);
    /**
     * Sends a message only when that needs neither a wait nor a callback:
     * with a blocking queue full, or with callbacks registered, it does
     * nothing and returns false. For callers that may not wait or run
     * callbacks where they are (holding a lock of their own) and fall back
     * to send() otherwise.
     *
     * @param msg Message to add to the queue
     * @returns True if the message was sent
     */
    bool trySendUnobserved(const std::shared_ptr<ADatatype>& msg);

    /**
     * Waits until any of the given queues holds a message.
     *
     * @param queues Queues to wait on
     * @param timeout Longest wait; without one, waits until a message arrives or every queue is closed
     * @returns True when an open queue holds a message; false when every queue is closed or the time ran out
     */
    static bool waitAny(std::vector<std::reference_wrapper<MessageQueue>> queues,
                        std::optional<std::chrono::milliseconds> timeout = std::nullopt);
    /**
     * Takes at most one message from each of the given queues, waiting until
     * at least one is available.
     *
     * @param queues Queues by name
     * @param timeout Longest wait; without one, waits until a message arrives or every queue is closed
     * @returns Messages by the name of the queue they came from; empty when every queue is closed or the time ran out
     */
    static std::unordered_map<std::string, std::shared_ptr<ADatatype>> getAny(
        std::unordered_map<std::string, std::reference_wrapper<MessageQueue>> queues,
        std::optional<std::chrono::milliseconds> timeout = std::nullopt);

    /**
     * What feeds the queue, for a receiver that has waited long: the check says why no message may ever come (a
     * node output's queue: its pipeline was never started), or returns an empty text while nothing is known to be
     * wrong. Set by whoever makes the queue to be fed; called with no mutex of the queue held, it must not wait.
     * Not copied with the queue.
     */
    using FeedCheck = std::function<std::string()>;
    void setFeedCheck(FeedCheck check);
    /// What the feed check says (empty without one).
    std::string checkFeed() const;

    /**
     * Watches one receive that may wait long. Once it has waited the warning delay (VANTREL_QUEUE_WAIT_WARNING,
     * in seconds; 5 when unset or not a number) and the queue's feed check says why no message may come, check()
     * logs one warning naming the queue; the receive goes on waiting. Call check() between slices of the wait.
     */
    class WaitWatch {
       public:
        explicit WaitWatch(const MessageQueue& queue);
        void check();

       private:
        const MessageQueue& queue;
        std::chrono::steady_clock::time_point started;
        std::chrono::steady_clock::duration delay;
        bool warned = false;
    };

    /// The dispatcher of pipeline events given at construction (null for free-standing queues).
    utility::PipelineEventDispatcherInterface* getPipelineEventDispatcher() const { return pipelineEventDispatcher; }

    template <class T>
    std::shared_ptr<T> get() {
        return std::dynamic_pointer_cast<T>(get());
    }
    template <class T>
    std::shared_ptr<T> tryGet() {
        return std::dynamic_pointer_cast<T>(tryGet());
    }
    template <class T>
    std::shared_ptr<T> get(std::chrono::milliseconds timeout, bool& hasTimedout) {
        return std::dynamic_pointer_cast<T>(get(timeout, hasTimedout));
    }

   protected:
    /// Copies the queue's settings, its stored messages (shared, in order), its
    /// closed flag, name, callbacks and dispatcher; waiters are not copied.
    /// For derived endpoints that are copied as values (node inputs).
    MessageQueue(const MessageQueue& other);
    /// Replaces this queue's state by a copy of `other`'s (as the copy above);
    /// senders and receivers waiting on this queue are woken to look again.
    MessageQueue& operator=(const MessageQueue& other);

   private:
    using Clock = std::chrono::steady_clock;
    struct Waiter;

    void throwIfClosed() const;
    /// The exception of a closed queue, with its note (mutex held).
    QueueException closedError() const;
    bool push(const std::shared_ptr<ADatatype>& msg, std::optional<Clock::time_point> deadline);
    /// Stores a message in an open queue with room (mutex held); a full non-blocking
    /// queue moves its oldest messages to `dropped`. Returns the waiters to wake.
    std::vector<std::shared_ptr<Waiter>> storeLocked(const std::shared_ptr<ADatatype>& msg,
                                                     std::vector<std::shared_ptr<ADatatype>>& dropped);
    std::shared_ptr<ADatatype> pop(std::optional<Clock::time_point> deadline, bool& timedOut);
    void runCallbacks(const std::string& name, const std::shared_ptr<ADatatype>& msg);
    static void wake(const std::vector<std::shared_ptr<Waiter>>& waiters);
    void addWaiter(const std::shared_ptr<Waiter>& waiter);
    void removeWaiter(const std::shared_ptr<Waiter>& waiter);
    /// Whether the queue is open and holds a message, and whether it is open.
    std::pair<bool, bool> poll() const;

    mutable std::mutex mutex;
    std::condition_variable spaceCondition;
    std::condition_variable arrivalCondition;
    std::deque<std::shared_ptr<ADatatype>> store;
    unsigned int maxSize;
    bool blocking;
    bool closed = false;
    /// Why the queue was closed; empty when no one said.
    std::string closeNote;
    /// Guarded by `mutex`; copied out before it is called.
    std::shared_ptr<const FeedCheck> feedCheck;
    std::string name;
    std::vector<std::shared_ptr<Waiter>> waiters;

    /// Taken before `mutex` where both are held (trySendUnobserved), never after it.
    std::mutex callbacksMutex;
    struct CallbackEntry;
    std::map<CallbackId, std::shared_ptr<const CallbackEntry>> callbacks;
    /// The size of `callbacks`, written under callbacksMutex; a send reads it to skip the callbacks' work when there are none.
    std::atomic<std::size_t> callbackCount{0};
    CallbackId nextCallbackId = 0;

    utility::PipelineEventDispatcherInterface* pipelineEventDispatcher;
};

}  // namespace vnt
