/*
 * Exercises the message queue from one thread and from many: order, limits, waiting, closing,
 * callbacks and waiting on several queues. Messages carry a sequence number as their identity, so
 * a test can tell which one was kept, dropped or delivered. Blocking behaviour is shown by running
 * a call in std::async, seeing that it does not finish, and then making the change that must wake
 * it. Closing is the common way out of a wait: it ends blocked calls and decides what later calls
 * throw.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "CapturedLog.hpp"
#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/MessageQueue.hpp"

using namespace std::chrono_literals;
using vnt::ADatatype;
using vnt::Buffer;
using vnt::MessageQueue;

namespace {

std::shared_ptr<Buffer> message(std::int64_t seq) {
    auto b = std::make_shared<Buffer>();
    b->setSequenceNum(seq);
    return b;
}

// Expects a non-null Buffer: for anything else the cast gives a null pointer, which is
// dereferenced here.
std::int64_t seqOf(const std::shared_ptr<ADatatype>& m) {
    return std::dynamic_pointer_cast<Buffer>(m)->getSequenceNum();
}

}  // namespace

TEST(MessageQueueTest, DefaultsAndFifoOrder) {
    MessageQueue q;
    EXPECT_EQ(q.getName(), "");
    EXPECT_EQ(q.getMaxSize(), 16U);
    EXPECT_TRUE(q.getBlocking());
    EXPECT_FALSE(q.has());
    EXPECT_EQ(q.tryGet(), nullptr);
    for(int i = 0; i < 3; ++i) q.send(message(i));
    EXPECT_EQ(q.getSize(), 3U);
    // front() only looks: the size stays 3 and the following get() returns the same message.
    EXPECT_EQ(seqOf(q.front()), 0);
    EXPECT_EQ(q.getSize(), 3U);
    EXPECT_EQ(seqOf(q.get()), 0);
    // Takes everything left in order, and on an empty queue returns an empty vector instead of
    // waiting.
    auto rest = q.tryGetAll();
    ASSERT_EQ(rest.size(), 2U);
    EXPECT_EQ(seqOf(rest[0]), 1);
    EXPECT_EQ(seqOf(rest[1]), 2);
    EXPECT_TRUE(q.tryGetAll().empty());
}

TEST(MessageQueueTest, BlockingSendWaitsForSpaceAndTimesOut) {
    MessageQueue q("q", 2, true);
    q.send(message(0));
    q.send(message(1));
    EXPECT_EQ(q.isFull(), 1U);
    // trySend gives up at once on a full blocking queue, while the timed send below uses up its
    // whole 50 ms first. In both cases message 2 is not stored.
    EXPECT_FALSE(q.trySend(message(2)));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(q.send(message(2), 50ms));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);

    auto sender = std::async(std::launch::async, [&] { q.send(message(2)); });
    // Still running after 50 ms, so the sender is waiting for space; the get() below makes it.
    EXPECT_EQ(sender.wait_for(50ms), std::future_status::timeout);
    EXPECT_EQ(seqOf(q.get()), 0);
    // Waits until the sender has stored message 2, so the last get() is sure to find it.
    sender.get();
    EXPECT_EQ(seqOf(q.get()), 1);
    EXPECT_EQ(seqOf(q.get()), 2);
}

TEST(MessageQueueTest, NonBlockingQueueDropsOldest) {
    MessageQueue q("q", 3, false);
    std::weak_ptr<Buffer> first;
    {
        auto m = message(0);
        first = m;
        q.send(m);
    }
    // Each send succeeds although the queue holds three: sending 3, 4 and 5 pushes out 0, 1 and 2.
    for(int i = 1; i < 6; ++i) EXPECT_TRUE(q.trySend(message(i)));
    EXPECT_EQ(q.getSize(), 3U);
    EXPECT_TRUE(first.expired());  // the dropped message was released
    auto all = q.tryGetAll();
    ASSERT_EQ(all.size(), 3U);
    EXPECT_EQ(seqOf(all[0]), 3);
    EXPECT_EQ(seqOf(all[2]), 5);
}

TEST(MessageQueueTest, TimedGetReportsTimeout) {
    MessageQueue q;
    bool timedOut = false;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(q.get(30ms, timedOut), nullptr);
    // The flag is an output. It is set on a timeout and cleared again by the successful get
    // further down, so it can be reused between calls.
    EXPECT_TRUE(timedOut);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);
    q.send(message(7));
    // A zero timeout still returns a message that is already there.
    auto m = q.get(0ms, timedOut);
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(seqOf(m), 7);
}

TEST(MessageQueueTest, CloseWakesEveryWaiterAndReceivesThrow) {
    MessageQueue q("q", 1, true);
    q.send(message(0));
    MessageQueue empty;
    // The futures are declared after the queues and so are destroyed first. A future from
    // std::async waits for its thread, so no thread outlives the queue it uses.
    auto blockedGet = std::async(std::launch::async, [&] { return empty.get(); });
    auto blockedSend = std::async(std::launch::async, [&] { q.send(message(1)); });
    auto blockedWait = std::async(std::launch::async, [&] { return MessageQueue::waitAny({std::ref(empty)}); });
    // Gives the three threads time to reach their waits. One that arrives late finds a closed
    // queue and ends the same way.
    std::this_thread::sleep_for(30ms);
    empty.close();
    q.close();
    // The exception was thrown in the other thread; the future stores it and rethrows it here.
    EXPECT_THROW(blockedGet.get(), MessageQueue::QueueException);
    EXPECT_THROW(blockedSend.get(), MessageQueue::QueueException);
    // waitAny reports a closed queue as false, where get and send throw.
    EXPECT_FALSE(blockedWait.get());
    // Closed queues raise on every receive, also with messages left.
    EXPECT_EQ(q.getSize(), 1U);
    EXPECT_THROW(q.has(), MessageQueue::QueueException);
    EXPECT_THROW(q.tryGet(), MessageQueue::QueueException);
    EXPECT_THROW(q.front(), MessageQueue::QueueException);
    EXPECT_THROW(q.tryGetAll(), MessageQueue::QueueException);
    try {
        q.get();
        FAIL();
    } catch(const MessageQueue::QueueException& e) {
        EXPECT_STREQ(e.what(), "MessageQueue was closed");
    }
    EXPECT_TRUE(q.isClosed());
}

// Every operation that finds the queue closed throws the note given to close(); the first close decides it.
TEST(MessageQueueTest, ANoteGivenToCloseTravelsWithEveryQueueException) {
    MessageQueue noted("noted", 1, true);
    // Fills the queue, so the calls below meet a closed queue that still holds a message.
    noted.send(message(0));
    MessageQueue waiting;
    auto blockedGet = std::async(std::launch::async, [&] { return waiting.get(); });
    std::this_thread::sleep_for(30ms);
    waiting.close("the producer failed");
    noted.close("the producer failed");
    // Comes second, so its note must not replace the first one.
    noted.close("a later close");
    MessageQueue plain;
    plain.close();
    const std::vector<std::string> expected{"the producer failed"};
    // Runs one operation, requires a QueueException with the fixed message, and returns its notes.
    // The note travels beside what(), whose text stays the same.
    const auto notesOf = [](const std::function<void()>& operation) {
        try {
            operation();
        } catch(const MessageQueue::QueueException& e) {
            EXPECT_STREQ(e.what(), MessageQueue::CLOSED_QUEUE_MESSAGE);
            return e.getNotes();
        }
        // ADD_FAILURE is used because FAIL returns without a value, which a lambda returning a
        // vector does not allow.
        ADD_FAILURE() << "no QueueException";
        return std::vector<std::string>{};
    };
    // This exception was raised in a thread that was already waiting, unlike the later ones from
    // calls made after closing.
    EXPECT_EQ(notesOf([&] { blockedGet.get(); }), expected);
    EXPECT_EQ(notesOf([&] { noted.has(); }), expected);
    EXPECT_EQ(notesOf([&] { noted.tryGet(); }), expected);
    EXPECT_EQ(notesOf([&] { noted.front(); }), expected);
    EXPECT_EQ(notesOf([&] { noted.tryGetAll(); }), expected);
    EXPECT_EQ(notesOf([&] { noted.getAll(); }), expected);
    EXPECT_EQ(notesOf([&] { noted.send(message(1)); }), expected);
    EXPECT_EQ(notesOf([&] { noted.trySendUnobserved(message(1)); }), expected);
    // Closed without a note, the exception carries an empty list and not an empty string.
    EXPECT_TRUE(notesOf([&] { plain.get(); }).empty());
}

TEST(MessageQueueTest, CloseAndTakeAllHandsOverWhatWasLeftAndWakesSenders) {
    MessageQueue q("q", 2, true);
    q.send(message(0));
    q.send(message(1));
    auto blockedSend = std::async(std::launch::async, [&] { q.send(message(2)); });
    std::this_thread::sleep_for(30ms);
    // Closes and empties in one call. Message 2 is not in the result because its sender was still
    // waiting for space and gets the exception instead.
    const auto left = q.closeAndTakeAll();
    ASSERT_EQ(left.size(), 2U);
    EXPECT_EQ(seqOf(left[0]), 0);
    EXPECT_EQ(seqOf(left[1]), 1);
    EXPECT_THROW(blockedSend.get(), MessageQueue::QueueException);
    EXPECT_TRUE(q.isClosed());
    EXPECT_THROW(q.tryGet(), MessageQueue::QueueException);
    // A second call on the closed queue returns an empty result and does not throw.
    EXPECT_TRUE(q.closeAndTakeAll().empty());
}

TEST(MessageQueueTest, CallbacksRunOnSendingThreadOutsideTheQueueMutex) {
    MessageQueue q("named", 4, false);
    std::thread::id callbackThread;
    std::string seenName;
    unsigned seenSize = 0;
    int noArgCalls = 0;
    std::int64_t seenSeq = -1;
    auto a = q.addCallback([&](std::string name, std::shared_ptr<ADatatype> msg) {
        callbackThread = std::this_thread::get_id();
        seenName = name;
        seenSize = q.getSize();  // would deadlock if the queue mutex were held
        seenSeq = seqOf(msg);
    });
    auto b = q.addCallback([&] { ++noArgCalls; });
    EXPECT_EQ(b, a + 1);
    std::thread sender([&] { q.send(message(5)); });
    // Read before join(): afterwards the thread object no longer refers to a thread and returns a
    // default id.
    const auto senderId = sender.get_id();
    // Joining also makes the values written by the callback visible here, so they need no atomics.
    sender.join();
    EXPECT_EQ(callbackThread, senderId);
    EXPECT_EQ(seenName, "named");
    // The message is already in the queue when its callback runs.
    EXPECT_EQ(seenSize, 1U);
    EXPECT_EQ(seenSeq, 5);
    EXPECT_EQ(noArgCalls, 1);
    EXPECT_TRUE(q.removeCallback(b));
    // An id can be removed once; a repeat returns false and changes nothing.
    EXPECT_FALSE(q.removeCallback(b));
    q.send(message(6));
    EXPECT_EQ(noArgCalls, 1);
}

TEST(MessageQueueTest, CallbackExceptionIsContained) {
    MessageQueue q;
    int later = 0;
    q.addCallback([](std::shared_ptr<ADatatype>) { throw std::runtime_error("boom"); });
    q.addCallback([&] { ++later; });
    // The exception reaches neither the sender nor the second callback, and the message is queued
    // all the same.
    EXPECT_NO_THROW(q.send(message(1)));
    EXPECT_EQ(later, 1);
    EXPECT_EQ(q.getSize(), 1U);
}

TEST(MessageQueueTest, CallbackMayChangeCallbacksOfItsQueue) {
    MessageQueue q;
    MessageQueue::CallbackId self = -1;
    int calls = 0;
    // The id is known only after addCallback returns, so the lambda captures the variable by
    // reference and reads it when it runs.
    self = q.addCallback([&] {
        ++calls;
        // Removes the callback from inside its own call, so the queue must neither hold a lock
        // that this needs nor lose its place in the callbacks it is running.
        q.removeCallback(self);
    });
    q.send(message(1));
    q.send(message(2));
    EXPECT_EQ(calls, 1);
}

TEST(MessageQueueTest, WaitAnyAndGetAny) {
    MessageQueue a("a"), b("b");
    EXPECT_FALSE(MessageQueue::waitAny({std::ref(a), std::ref(b)}, 20ms));
    // With no queues there is nothing to wait for, and the result is false.
    EXPECT_FALSE(MessageQueue::waitAny({}, 20ms));
    auto waiter = std::async(std::launch::async, [&] { return MessageQueue::waitAny({std::ref(a), std::ref(b)}); });
    std::this_thread::sleep_for(20ms);
    b.send(message(3));
    EXPECT_TRUE(waiter.get());

    auto got = MessageQueue::getAny({{"a", std::ref(a)}, {"b", std::ref(b)}}, 0ms);
    // The map has entries only for queues that had a message, so "a" is absent.
    ASSERT_EQ(got.size(), 1U);
    EXPECT_EQ(seqOf(got.at("b")), 3);

    auto later = std::async(std::launch::async, [&] { return MessageQueue::getAny({{"a", std::ref(a)}}); });
    std::this_thread::sleep_for(20ms);
    a.send(message(4));
    auto fromA = later.get();
    ASSERT_EQ(fromA.count("a"), 1U);
    EXPECT_EQ(seqOf(fromA.at("a")), 4);

    a.close();
    b.close();
    // With every queue closed, a wait without a timeout returns instead of blocking for good, and
    // getAny gives an empty map.
    EXPECT_FALSE(MessageQueue::waitAny({std::ref(a), std::ref(b)}));
    EXPECT_TRUE(MessageQueue::getAny({{"a", std::ref(a)}, {"b", std::ref(b)}}).empty());
}

TEST(MessageQueueTest, ManyProducersAndConsumersLoseNothing) {
    // Room for 8 messages against 8000 sent keeps the producers running into the limit.
    MessageQueue q("q", 8, true);
    constexpr int producers = 4, perProducer = 2000;
    std::atomic<long> sum{0};
    std::atomic<int> received{0};
    std::vector<std::thread> threads;
    for(int p = 0; p < producers; ++p) {
        threads.emplace_back([&, p] {
            // Each producer has its own range, 0 to 1999, 2000 to 3999 and so on, so every number
            // from 0 to 7999 is sent once.
            for(int i = 0; i < perProducer; ++i) q.send(message(p * perProducer + i));
        });
    }
    for(int c = 0; c < 3; ++c) {
        threads.emplace_back([&] {
            while(true) {
                bool timedOut = false;
                auto m = q.get(200ms, timedOut);
                // There is no end marker: a consumer stops when 200 ms pass without a message.
                if(!m) return;
                sum += seqOf(m);
                ++received;
            }
        });
    }
    for(auto& t : threads) t.join();
    constexpr long n = producers * perProducer;
    EXPECT_EQ(received.load(), n);
    // The count alone would miss one message lost and another delivered twice. The sum must be
    // 8000 * 7999 / 2 = 31996000.
    EXPECT_EQ(sum.load(), n * (n - 1) / 2);
}

TEST(MessageQueueTest, HandOffsThatWaitEveryTimeKeepOrderAndLoseNoWakeUp) {
    // Two queues of one message each: every send and every receive waits for the other thread, some within
    // moments (a waiter that watches for the change), some long after (a waiter that went to sleep).
    MessageQueue there("there", 1, true), back("back", 1, true);
    constexpr int count = 3000;
    auto echo = std::async(std::launch::async, [&] {
        for(int i = 0; i < count; ++i) {
            auto m = there.get();
            // The two threads pause at different intervals, 97 here and 89 in the caller, so
            // either side can be the one left waiting for long.
            if(i % 97 == 0) std::this_thread::sleep_for(2ms);
            back.send(m);
        }
    });
    std::atomic<int> handedBack{0};
    auto caller = std::async(std::launch::async, [&] {
        for(int i = 0; i < count; ++i) {
            there.send(message(i));
            if(i % 89 == 0) std::this_thread::sleep_for(2ms);
            // Only one message is under way at a time, so any other number means a wrong order.
            // Returning i makes the final comparison show the round.
            if(seqOf(back.get()) != i) return i;
            ++handedBack;
        }
        return count;
    });
    // A lost wake-up leaves both threads waiting for good: no hand-off completes any more. How long all of them
    // take is no test (a loaded machine runs these two threads as seldom as it likes).
    for(int seen = -1; caller.wait_for(30s) != std::future_status::ready; seen = handedBack) {
        // Starts at -1, which the counter never equals, so the first check cannot fail. The test
        // gives up only after a full 30 s in which the count did not move.
        if(handedBack == seen) {
            // Closing ends both threads (their waits throw), so the failure does not hang the run.
            there.close();
            back.close();
            FAIL() << "a hand-off never woke its waiter (" << seen << " of " << count << " done)";
        }
    }
    EXPECT_EQ(caller.get(), count);
    // Rethrows anything that ended the echo thread early.
    echo.get();
}

TEST(MessageQueueTest, SetBlockingFalseReleasesBlockedSender) {
    MessageQueue q("q", 1, true);
    q.send(message(0));
    auto sender = std::async(std::launch::async, [&] { q.send(message(1)); });
    EXPECT_EQ(sender.wait_for(30ms), std::future_status::timeout);
    // The waiting sender must notice the change of mode: it drops message 0 to make room and
    // stores message 1.
    q.setBlocking(false);
    sender.get();
    EXPECT_EQ(q.getSize(), 1U);
    EXPECT_EQ(seqOf(q.get()), 1);
}

TEST(MessageQueueTest, ZeroSizedQueueOnlyFeedsCallbacks) {
    MessageQueue q("q", 0, true);
    int calls = 0;
    q.addCallback([&] { ++calls; });
    // Succeeds with a zero timeout although nothing can be stored: having no room is not treated
    // as being full.
    EXPECT_TRUE(q.send(message(1), 0ms));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(q.getSize(), 0U);
}

TEST(MessageQueueTest, EmptyMessageIsRefused) {
    MessageQueue q;
    // tryGet and a timed-out get use null for "no message", so a stored null could not be told
    // apart from an empty queue.
    EXPECT_THROW(q.send(nullptr), std::invalid_argument);
    EXPECT_EQ(q.getSize(), 0U);
}

TEST(MessageQueueTest, UnobservedTrySendNeverWaitsNorSkipsCallbacks) {
    MessageQueue q("q", 2, true);
    EXPECT_TRUE(q.trySendUnobserved(message(0)));
    EXPECT_TRUE(q.trySendUnobserved(message(1)));
    // False means not sent, and the caller still has the message to deliver by an ordinary send.
    EXPECT_FALSE(q.trySendUnobserved(message(2)));  // full: the caller must wait
    EXPECT_EQ(q.getSize(), 2U);
    // Makes room, so that the next refusal can only come from the callback.
    EXPECT_EQ(seqOf(q.get()), 0);

    int calls = 0;
    const auto id = q.addCallback([&] { ++calls; });
    EXPECT_FALSE(q.trySendUnobserved(message(3)));  // a callback to run: the caller sends
    EXPECT_EQ(q.getSize(), 1U);
    EXPECT_EQ(calls, 0);
    q.removeCallback(id);

    q.setBlocking(false);
    EXPECT_TRUE(q.trySendUnobserved(message(4)));
    // The queue held 1 and then 4, so storing 5 pushes out 1 and leaves 4 and 5.
    EXPECT_TRUE(q.trySendUnobserved(message(5)));  // full and non-blocking: drops the oldest
    auto all = q.tryGetAll();
    ASSERT_EQ(all.size(), 2U);
    EXPECT_EQ(seqOf(all[0]), 4);
    EXPECT_EQ(seqOf(all[1]), 5);

    EXPECT_THROW(q.trySendUnobserved(nullptr), std::invalid_argument);
    q.close();
    // A closed queue throws here too; false is kept for the cases where an ordinary send would
    // still work.
    EXPECT_THROW(q.trySendUnobserved(message(6)), MessageQueue::QueueException);
}

TEST(MessageQueueTest, UnobservedTrySendWakesWaitingReceiver) {
    MessageQueue q("q", 4, true);
    auto receiver = std::async(std::launch::async, [&] { return seqOf(q.get()); });
    // Shows that the receiver is waiting, so the send below has to wake it.
    EXPECT_EQ(receiver.wait_for(20ms), std::future_status::timeout);
    EXPECT_TRUE(q.trySendUnobserved(message(9)));
    // The 30 s are an upper limit for a loaded machine, not an expected time.
    ASSERT_EQ(receiver.wait_for(30s), std::future_status::ready);
    EXPECT_EQ(receiver.get(), 9);
}

TEST(MessageQueueTest, ACallbackFailingOnEveryMessageLogsItsFirstFailureOnly) {
    // Outlives the queue in the inner block, so it also captures what is logged while the queue is
    // destroyed.
    vnt::testing::CapturedLog captured;
    {
        vnt::MessageQueue q("frames", 4, false);
        q.addCallback([](std::shared_ptr<vnt::ADatatype>) { throw std::runtime_error("no good\nsecond line"); });
        // The queue is non-blocking, so 500 sends pass through its four places without anyone
        // receiving.
        for(int i = 0; i < 500; ++i) q.send(std::make_shared<vnt::Buffer>());
        // rfind with position 0 tests for a prefix: the log must begin with the first failure,
        // including both lines of its text.
        EXPECT_EQ(captured.str().rfind("Callback 0 of queue 'frames' failed: no good\nsecond line\n", 0), 0U);
        // The first failure alone takes two lines, so 500 failures may add no more than two
        // others.
        EXPECT_LE(captured.lines(), 4U);
    }
    // Checked once the queue is gone, by which time the repeats must have been summed up. The
    // summary quotes only the first line of the latest error.
    EXPECT_NE(captured.str().find("more times (latest: no good)"), std::string::npos);
}
