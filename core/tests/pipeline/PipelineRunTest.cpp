// Running pipelines: node threads, stopping, the end of a run, host nodes
// with their Sync subnode, tasks and input queues.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "ParallelSafe.hpp"
#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/MessageGroup.hpp"
#include "vantrel/pipeline/InputQueue.hpp"
#include "vantrel/pipeline/NodeError.hpp"
#include "vantrel/pipeline/Pipeline.hpp"
#include "vantrel/pipeline/PipelineState.hpp"
#include "vantrel/pipeline/node/HostNode.hpp"
#include "vantrel/pipeline/node/ThreadedHostNode.hpp"

using namespace std::chrono_literals;
using vnt::Buffer;
using vnt::DatatypeEnum;
using vnt::MessageGroup;
using vnt::Node;

namespace {

// Messages made without `ts` all carry the same timestamp, so a Sync that compares times sees no
// gap between them; tests about timing pass their own.
std::shared_ptr<Buffer> message(std::int64_t seq, std::chrono::nanoseconds ts = 0ns) {
    auto b = std::make_shared<Buffer>();
    b->setSequenceNum(seq);
    b->setTimestamp(Buffer::SteadyTimePoint(ts));
    return b;
}

// The message must be a non-null Buffer or a type derived from it, as the cast result is not
// checked.
std::int64_t seqOf(const std::shared_ptr<vnt::ADatatype>& m) {
    return std::dynamic_pointer_cast<Buffer>(m)->getSequenceNum();
}

// Sends `count` messages, then returns (or asks the pipeline to stop).
class Producer : public vnt::NodeCRTP<vnt::node::ThreadedHostNode, Producer> {
   public:
    static constexpr const char* NAME = "Producer";
    int count = 5;
    bool stopAfter = false;
    void run() override {
        // Testing isRunning() on each round lets a stop cut the sending short. Once the loop is
        // done, run() returns and the thread ends by itself.
        for(int i = 0; i < count && isRunning(); ++i) out.send(message(i));
        if(stopAfter) stopPipeline();
    }
    Output out{*this, {"out", "", {{DatatypeEnum::Buffer, true}}}};
};

// Blocks on its input until stopped.
class Blocker : public vnt::NodeCRTP<vnt::node::ThreadedHostNode, Blocker> {
   public:
    static constexpr const char* NAME = "Blocker";
    // Atomic, like `ended`, because the test's thread reads it while the node's thread is writing.
    std::atomic<int> received{0};
    std::atomic<bool> ended{false};
    void run() override {
        // Sets the flag from a destructor, because run() can be left in two ways: mainLoop() turns
        // false, or get() throws when the input is closed. A plain assignment after the loop would
        // miss the second.
        struct Mark {
            std::atomic<bool>& flag;
            ~Mark() { flag = true; }
        } mark{ended};
        while(mainLoop()) {
            in.get();
            ++received;
        }
    }
    Input in{*this, {"in", "", true, 3, {{DatatypeEnum::Buffer, true}}, false}};
};

// Passes each message on after working `work` on it, or, when `untilStopped`, once the node is asked to stop.
class Worker : public vnt::NodeCRTP<vnt::node::ThreadedHostNode, Worker> {
   public:
    static constexpr const char* NAME = "Worker";
    std::chrono::milliseconds work{800};
    bool untilStopped = false;
    std::atomic<int> taken{0};
    // Work begins once the test has seen the node holding the first message (or at a stop): the state stays
    // put however late the test looks.
    std::atomic<bool> begin{false};
    void run() override {
        while(mainLoop()) {
            auto msg = in.get();
            // Counted before the waiting starts, so a test can see that the node holds a message
            // it has not finished.
            ++taken;
            while(!begin && isRunning()) std::this_thread::sleep_for(1ms);
            if(untilStopped) {
                while(isRunning()) std::this_thread::sleep_for(5ms);
            } else {
                // This sleep does not look at isRunning(), so a stop cannot shorten it and has to
                // wait or go on without the node.
                std::this_thread::sleep_for(work);
            }
            // Sent even when a stop has been requested meanwhile, which is what lets the next node
            // still receive it.
            out.send(msg);
        }
    }
    // Room for four means the producer can hand over both of its messages while the first is still
    // being worked on.
    Input in{*this, {"in", "", true, 4, {{DatatypeEnum::Buffer, true}}, false}};
    Output out{*this, {"out", "", {{DatatypeEnum::Buffer, true}}}};
};

// The exception escapes run() on the node's own thread; the tests check that it comes back as a
// NodeError in whoever waits for the pipeline.
class Thrower : public vnt::NodeCRTP<vnt::node::ThreadedHostNode, Thrower> {
   public:
    static constexpr const char* NAME = "Thrower";
    void run() override { throw std::runtime_error("boom"); }
};

class Summer : public vnt::NodeCRTP<vnt::node::HostNode, Summer> {
   public:
    static constexpr const char* NAME = "Summer";
    std::shared_ptr<Buffer> processGroup(std::shared_ptr<MessageGroup> group) override {
        auto result = std::make_shared<Buffer>();
        std::int64_t sum = 0;
        // Adding up the sequence numbers shows which messages were grouped: 2 from "a" and 10 from
        // "b" give 12.
        for(const auto& [name, msg] : *group) sum += seqOf(msg);
        result->setSequenceNum(sum);
        // Stored before the result is returned, so a test that has received the last result reads
        // the names of that last group.
        lastNames = group->getMessageNames();
        return result;
    }
    std::vector<std::string> lastNames;
};

// Sends each group it gets on as its result.
class GroupEcho : public vnt::NodeCRTP<vnt::node::HostNode, GroupEcho> {
   public:
    static constexpr const char* NAME = "GroupEcho";
    // A MessageGroup is itself a Buffer, so the group can go out as the result and the test can
    // inspect it whole.
    std::shared_ptr<Buffer> processGroup(std::shared_ptr<MessageGroup> group) override { return group; }
};

}  // namespace

TEST(PipelineRunTest, MessagesFlowBetweenNodeThreads) {
    vnt::Pipeline pipeline(false);
    auto producer = pipeline.create<Producer>();
    auto consumer = pipeline.create<Blocker>();
    producer->out.link(consumer->in);
    pipeline.start();
    EXPECT_TRUE(pipeline.isRunning());
    // Waits for all five messages before stopping, so the count does not depend on what a stop
    // does with messages still under way.
    EXPECT_TRUE(vnt::testing::eventually([&] { return consumer->received == 5; }));
    EXPECT_EQ(consumer->received, 5);
    pipeline.stop();
    EXPECT_TRUE(consumer->ended);
    EXPECT_FALSE(pipeline.isRunning());
}

TEST(PipelineRunTest, StopEndsARunBlockedOnItsInput) {
    vnt::Pipeline pipeline(false);
    auto blocker = pipeline.create<Blocker>();
    pipeline.start();
    // Gives the node thread time to get into its blocking get(), the state this test is about.
    std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(blocker->isRunning());
    // Runs stop() on another thread so that the test can put a limit on it: a stop that hangs is
    // then reported as a failure after 30 seconds.
    auto stopped = std::async(std::launch::async, [&] { pipeline.stop(); });
    ASSERT_EQ(stopped.wait_for(30s), std::future_status::ready);
    EXPECT_TRUE(blocker->ended);
    EXPECT_FALSE(blocker->isRunning());
    EXPECT_TRUE(blocker->in.isClosed());
}

// Producer -> Worker -> Blocker, stopped while the worker is busy with the first of two messages.
struct WorkingChain {
    // By the time this body runs, the members below have been initialised, so the nodes exist.
    // Counts, flags and links are set before start() because the node threads read them without
    // any locking.
    explicit WorkingChain(bool untilStopped) {
        producer->count = 2;
        worker->untilStopped = untilStopped;
        producer->out.link(worker->in);
        worker->out.link(blocker->in);
        pipeline.start();
        // The state aimed for is message 0 in the worker's hands and message 1 in its queue. The
        // result of the wait is not used here, so the tests check the queue size themselves.
        vnt::testing::eventually([&] { return worker->taken == 1 && worker->in.getSize() == 1; });
        // Only now may the worker go on, so the stop that follows meets it in the middle of its
        // work.
        worker->begin = true;
    }
    // Must stay the first member: members are initialised in the order of declaration, and the
    // nodes below are created from the pipeline.
    vnt::Pipeline pipeline{false};
    std::shared_ptr<Producer> producer = pipeline.create<Producer>();
    std::shared_ptr<Worker> worker = pipeline.create<Worker>();
    std::shared_ptr<Blocker> blocker = pipeline.create<Blocker>();
};

TEST(PipelineRunTest, AStopWaitsForANodeThatWorksLongOnEachMessage) {
    WorkingChain chain(false);
    ASSERT_EQ(chain.worker->in.getSize(), 1u);
    auto stopped = std::async(std::launch::async, [&] { chain.pipeline.stop(); });
    ASSERT_EQ(stopped.wait_for(30s), std::future_status::ready);
    // The stop arrives with one message in work and one queued. Both must still reach the end of
    // the chain, which takes the worker about 1.6 seconds, so stopping does not throw away work
    // that makes progress.
    EXPECT_EQ(chain.blocker->received, 2);
}

// The counterpart of the previous test: this worker lets go of its message only after isRunning()
// turns false. A stop that waited without limit for the queues to empty would never get there.
TEST(PipelineRunTest, AStopEndsThoughANodeNeverFinishesItsMessage) {
    WorkingChain chain(true);
    ASSERT_EQ(chain.worker->in.getSize(), 1u);
    auto stopped = std::async(std::launch::async, [&] { chain.pipeline.stop(); });
    ASSERT_EQ(stopped.wait_for(30s), std::future_status::ready);
    EXPECT_TRUE(chain.worker->hasEnded());
}

TEST(PipelineRunTest, StopPipelineFromANodeThreadEndsWait) {
    vnt::Pipeline pipeline(false);
    auto producer = pipeline.create<Producer>();
    // The request comes from one of the threads that the stop has to end, while the test's side
    // only waits and never calls stop().
    producer->stopAfter = true;
    auto blocker = pipeline.create<Blocker>();
    producer->out.link(blocker->in);
    pipeline.start();
    auto waited = std::async(std::launch::async, [&] { pipeline.wait(); });
    ASSERT_EQ(waited.wait_for(30s), std::future_status::ready);
    EXPECT_FALSE(pipeline.isRunning());
    EXPECT_TRUE(blocker->ended);
}

TEST(PipelineRunTest, RunEndsWhenEveryThreadEndedByItself) {
    vnt::Pipeline pipeline(false);
    auto producer = pipeline.create<Producer>();
    // Nobody reads this queue during the run. Being non-blocking with room for 16, it cannot hold
    // up the five sends, so the producer's thread can finish.
    auto queue = producer->out.createOutputQueue(16, false);
    auto ran = std::async(std::launch::async, [&] { pipeline.run(); });
    ASSERT_EQ(ran.wait_for(30s), std::future_status::ready);
    EXPECT_FALSE(pipeline.isRunning());
    // Host queues are closed at the end, so a reader blocked on one is released.
    EXPECT_TRUE(queue->isClosed());
}

TEST(PipelineRunTest, TheFirstNodeFailureStopsThePipelineAndWaitThrowsIt) {
    vnt::Pipeline pipeline(false);
    auto thrower = pipeline.create<Thrower>();
    // This node would wait for input for ever, so wait() can return only if the failure of the
    // other node stops it too.
    auto blocker = pipeline.create<Blocker>();
    pipeline.start();
    try {
        pipeline.wait();
        FAIL() << "wait() returned after a node failed";
    } catch(const vnt::NodeError& e) {
        EXPECT_EQ(e.getNodeId(), thrower->id);
        EXPECT_EQ(e.getNodeName(), "Thrower");
        EXPECT_EQ(std::string(e.what()), "Node 'Thrower' (id " + std::to_string(thrower->id) + ") failed: boom");
        // The original exception travels inside the NodeError with its type intact, so callers can
        // still tell causes apart.
        EXPECT_THROW(std::rethrow_exception(e.getCause()), std::runtime_error);
    }
    EXPECT_FALSE(pipeline.isRunning());
    EXPECT_TRUE(blocker->ended);
    // Sticky: every later wait, and processTasks, report the same failure; stop() stays quiet.
    EXPECT_THROW(pipeline.wait(), vnt::NodeError);
    EXPECT_THROW(pipeline.processTasks(), vnt::NodeError);
    EXPECT_NO_THROW(pipeline.stop());
    const auto state = pipeline.impl()->collectState({}, false);
    EXPECT_EQ(state.nodeStates.at(thrower->id).state, vnt::NodeState::State::FAILED);
    // The blocker was ended by the stop that followed the failure, and being stopped does not
    // count as failing.
    EXPECT_NE(state.nodeStates.at(blocker->id).state, vnt::NodeState::State::FAILED);
}

namespace {

// Throws once its pipeline runs; its output has queues that a reader may wait on.
class ThrowerWithOutput : public vnt::NodeCRTP<vnt::node::ThreadedHostNode, ThrowerWithOutput> {
   public:
    static constexpr const char* NAME = "ThrowerWithOutput";
    void run() override { throw std::runtime_error("boom"); }
    Output out{*this, {"out", "", {{DatatypeEnum::Buffer, true}}}};
};

// Call it only after the pipeline has stopped: on a queue that is open and empty, get() would
// block. Returns the notes that the closing left on the exception.
std::vector<std::string> closedQueueNotes(vnt::MessageQueue& queue) {
    try {
        queue.get();
    } catch(const vnt::MessageQueue::QueueException& e) {
        EXPECT_STREQ(e.what(), vnt::MessageQueue::CLOSED_QUEUE_MESSAGE);
        return e.getNotes();
    }
    // ADD_FAILURE is used because the fatal assertions of GoogleTest return without a value and so
    // cannot stand in a function that returns one.
    ADD_FAILURE() << "get() on a stopped pipeline's queue returned";
    return {};
}

}  // namespace

// A reader of any queue the failure's stop closed learns which node failed and why, not only that it closed.
TEST(PipelineRunTest, QueuesClosedByANodeFailureNameTheFailure) {
    vnt::Pipeline pipeline(false);
    auto thrower = pipeline.create<ThrowerWithOutput>();
    auto blocker = pipeline.create<Blocker>();
    auto queue = thrower->out.createOutputQueue();
    pipeline.start();
    EXPECT_THROW(pipeline.wait(), vnt::NodeError);
    const std::vector<std::string> expected{"Node 'ThrowerWithOutput' (id " + std::to_string(thrower->id)
                                            + ") failed: boom; the pipeline stopped and closed its queues"};
    EXPECT_EQ(closedQueueNotes(*queue), expected);
    // The same note is expected on a node's input as on the host's queue, although the blocker is
    // not linked to the node that failed.
    EXPECT_EQ(closedQueueNotes(blocker->in), expected);
}

TEST(PipelineRunTest, QueuesClosedByAStopCarryNoNote) {
    vnt::Pipeline pipeline(false);
    auto producer = pipeline.create<Producer>();
    // With nothing sent, the queue is empty when it closes, so the get() in closedQueueNotes() has
    // no message to return and must throw.
    producer->count = 0;
    auto queue = producer->out.createOutputQueue();
    pipeline.start();
    pipeline.stop();
    EXPECT_TRUE(closedQueueNotes(*queue).empty());
}

TEST(PipelineRunTest, RunStopsAndThrowsANodeFailure) {
    vnt::Pipeline pipeline(false);
    pipeline.create<Thrower>();
    auto blocker = pipeline.create<Blocker>();
    // run() covers start and wait in one call, so the failure has to come out of it, and only
    // after the other threads have ended.
    EXPECT_THROW(pipeline.run(), vnt::NodeError);
    EXPECT_TRUE(blocker->ended);
    EXPECT_FALSE(pipeline.isRunning());
}

// Turns the stop into an exception of its own.
class StopThrower : public vnt::NodeCRTP<vnt::node::ThreadedHostNode, StopThrower> {
   public:
    static constexpr const char* NAME = "StopThrower";
    void run() override {
        try {
            in.get();
        } catch(const vnt::MessageQueue::QueueException&) {
            // Replaces the queue's own exception with an unrelated type, so the pipeline cannot
            // recognise the end of this node by the exception type alone.
            throw std::logic_error("stopped while reading");
        }
    }
    Input in{*this, {"in", "", true, 3, {{DatatypeEnum::Buffer, true}}, false}};
};

TEST(PipelineRunTest, AStoppedPipelineEndsQuietly) {
    vnt::Pipeline pipeline(false);
    pipeline.create<StopThrower>();
    pipeline.create<Blocker>();
    pipeline.start();
    std::this_thread::sleep_for(20ms);
    EXPECT_NO_THROW(pipeline.stop());
    EXPECT_NO_THROW(pipeline.wait());
    // An exception that a node throws because of the stop is not recorded as a failure; otherwise
    // an ordinary stop would make the later wait() throw.
    EXPECT_EQ(pipeline.impl()->getNodeFailure(), nullptr);
}

class FailingSummer : public vnt::NodeCRTP<vnt::node::HostNode, FailingSummer> {
   public:
    static constexpr const char* NAME = "FailingSummer";
    std::shared_ptr<Buffer> processGroup(std::shared_ptr<MessageGroup>) override { throw std::invalid_argument("bad group"); }
};

TEST(PipelineRunTest, AFailingTaskThrowsTheNodeFailureFromProcessTasks) {
    vnt::Pipeline pipeline(false);
    auto node = pipeline.create<FailingSummer>();
    // Moves processGroup() from the node's thread to whoever calls processTasks(), so the failure
    // surfaces in the test's own loop below.
    node->sendProcessingToPipeline(true);
    auto input = node->inputs["x"].createInputQueue(8, true);
    pipeline.start();
    input->send(message(1));
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    bool thrown = false;
    // The message first has to pass through other threads before a task is queued, so a single
    // call might come too early. Each round waits at most 0.05 seconds, and the deadline ends the
    // loop if nothing is ever thrown.
    while(!thrown && std::chrono::steady_clock::now() < deadline) {
        try {
            pipeline.impl()->processTasks(true, 0.05);
        } catch(const vnt::NodeError& e) {
            thrown = true;
            EXPECT_EQ(e.getNodeName(), "FailingSummer");
            EXPECT_THROW(std::rethrow_exception(e.getCause()), std::invalid_argument);
        }
    }
    EXPECT_TRUE(thrown);
    EXPECT_FALSE(pipeline.isRunning());
    // The failure was already thrown once from processTasks(), but that does not use it up: wait()
    // reports it as well.
    EXPECT_THROW(pipeline.wait(), vnt::NodeError);
}

TEST(PipelineRunTest, WaitWithTimeoutReportsARunningPipeline) {
    vnt::Pipeline pipeline(false);
    pipeline.create<Blocker>();
    pipeline.start();
    // False means that the time ran out with the pipeline still running; the timeout itself stops
    // nothing.
    EXPECT_FALSE(pipeline.impl()->wait(30ms));
    pipeline.impl()->requestStop();
    EXPECT_TRUE(pipeline.impl()->wait(5s));
}

TEST(PipelineRunTest, DestroyingARunningPipelineStopsIt) {
    // Declared outside the block so that the node outlives the pipeline and can be examined after
    // its destruction.
    std::shared_ptr<Blocker> blocker;
    {
        vnt::Pipeline pipeline(false);
        blocker = pipeline.create<Blocker>();
        pipeline.start();
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(blocker->ended);
    EXPECT_FALSE(blocker->isRunning());
}

TEST(PipelineRunTest, HostNodeGetsGroupsByInputName) {
    vnt::Pipeline pipeline(false);
    auto a = pipeline.create<Producer>();
    auto b = pipeline.create<Producer>();
    a->count = 3;
    b->count = 3;
    auto summer = pipeline.create<Summer>();
    a->out.link(summer->inputs["a"]);
    b->out.link(summer->inputs["b"]);
    // With blocking inputs a full queue holds the producer back instead of losing messages. A loss
    // on one side would shift the pairs and change the sums.
    summer->inputs["a"].setBlocking(true);
    summer->inputs["b"].setBlocking(true);
    auto results = summer->out.createOutputQueue(16, true);
    pipeline.start();
    for(int i = 0; i < 3; ++i) {
        bool timedOut = false;
        auto result = results->get(2000ms, timedOut);
        ASSERT_FALSE(timedOut);
        // Both producers send 0, 1 and 2 with equal timestamps, so the groups pair equal numbers
        // and the sums are 0, 2 and 4.
        EXPECT_EQ(seqOf(result), 2 * i);
    }
    EXPECT_EQ(summer->lastNames, (std::vector<std::string>{"a", "b"}));
    pipeline.stop();
}

TEST(PipelineRunTest, OneInputMakesGroupsOfItsMessagesStampedWithTheirTimestamps) {
    vnt::Pipeline pipeline(false);
    auto echo = pipeline.create<GroupEcho>();
    auto input = echo->inputs["x"].createInputQueue(8, true);
    echo->inputs["unlinked"];  // an input nothing feeds is left out
    auto results = echo->out.createOutputQueue(8, true);
    pipeline.start();
    input->send(message(7, 5ms));
    input->send(message(8, 9ms));
    // Groups are numbered from 0 on their own, whatever their messages carry: message 7 arrives in
    // group 0 and message 8 in group 1. The timestamp, however, is that of the message.
    for(const auto& [groupSeq, seq, ts] : {std::tuple{0, 7, 5ms}, std::tuple{1, 8, 9ms}}) {
        bool timedOut = false;
        auto group = std::dynamic_pointer_cast<MessageGroup>(results->get(2000ms, timedOut));
        ASSERT_FALSE(timedOut);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->getMessageNames(), (std::vector<std::string>{"x"}));
        EXPECT_EQ(seqOf((*group)["x"]), seq);
        EXPECT_EQ(group->getSequenceNum(), groupSeq);
        EXPECT_EQ(group->getTimestamp(), Buffer::SteadyTimePoint(ts));
    }
    pipeline.stop();
}

// Takes the messages of input "x" one at a time; records which way each message came.
class DirectEcho : public vnt::NodeCRTP<vnt::node::HostNode, DirectEcho> {
   public:
    static constexpr const char* NAME = "DirectEcho";
    std::shared_ptr<Buffer> processGroup(std::shared_ptr<MessageGroup> group) override {
        // The group's number is recorded too, so the expected list also checks that no group was
        // skipped or handled twice.
        ways.push_back("group " + std::to_string(group->getSequenceNum()));
        return group;
    }
    // A plain vector written while the pipeline runs, so the test compares it only after stop().
    std::vector<std::string> ways;

   protected:
    // Names the input that may bypass grouping; processMessage() then gets its messages one by
    // one.
    std::string directInput() override { return "x"; }
    std::shared_ptr<Buffer> processMessage(const std::string& input, std::shared_ptr<vnt::ADatatype> msg) override {
        ways.push_back(input);
        return std::dynamic_pointer_cast<Buffer>(msg);
    }
};

// The direct input alone is taken message by message; any other set of linked inputs still gives groups.
TEST(PipelineRunTest, AHostNodeTakesItsDirectInputAloneWithoutGroups) {
    // Each entry pairs the linked inputs with the calls expected for two rounds. "y" alone shows
    // that having a single input is not enough: it must be the one named by directInput().
    for(const auto& [names, ways] : {std::tuple{std::vector<std::string>{"x"}, std::vector<std::string>{"x", "x"}},
                                     std::tuple{std::vector<std::string>{"y"}, std::vector<std::string>{"group 0", "group 1"}},
                                     std::tuple{std::vector<std::string>{"x", "y"}, std::vector<std::string>{"group 0", "group 1"}}}) {
        SCOPED_TRACE(names.size() == 1 ? names[0] : "x and y");
        vnt::Pipeline pipeline(false);
        auto echo = pipeline.create<DirectEcho>();
        std::vector<std::shared_ptr<vnt::InputQueue>> inputs;
        for(const auto& name : names) inputs.push_back(echo->inputs[name].createInputQueue(8, true));
        auto results = echo->out.createOutputQueue(8, true);
        pipeline.start();
        for(int i = 0; i < 2; ++i) {
            for(const auto& input : inputs) input->send(message(i));
            bool timedOut = false;
            // Taking a result before the next round begins keeps the rounds apart, so results and
            // calls line up with `i`.
            auto result = results->get(2000ms, timedOut);
            ASSERT_FALSE(timedOut);
            // Either kind of result is accepted here, and each is checked for its content. Whether
            // it was the right kind for these inputs is decided by the comparison of `ways` after
            // the stop.
            if(auto group = std::dynamic_pointer_cast<MessageGroup>(result)) {
                EXPECT_EQ(group->getMessageNames(), names);
            } else {
                EXPECT_EQ(seqOf(result), i);
            }
        }
        pipeline.stop();
        EXPECT_EQ(echo->ways, ways);
    }
}

TEST(PipelineRunTest, SyncReplacesTheOldestUntilWithinThreshold) {
    vnt::Pipeline pipeline(false);
    auto summer = pipeline.create<Summer>();
    summer->sync->setSyncThreshold(5ms);
    auto qa = summer->inputs["a"].createInputQueue(8, true);
    auto qb = summer->inputs["b"].createInputQueue(8, true);
    auto results = summer->out.createOutputQueue(8, true);
    pipeline.start();
    // a@0ms is stale against b@100ms and is replaced by a@101ms.
    qa->send(message(1, 0ms));
    qa->send(message(2, 101ms));
    qb->send(message(10, 100ms));
    bool timedOut = false;
    auto result = results->get(2000ms, timedOut);
    ASSERT_FALSE(timedOut);
    // 12 is 2 + 10. Had the stale message 1 been grouped with message 10, the sum would be 11. The
    // accepted pair lies 1 ms apart, within the threshold of 5 ms, while the stale one was 100 ms
    // off.
    EXPECT_EQ(seqOf(result), 12);
    pipeline.stop();
}

TEST(PipelineRunTest, ProcessingSentToThePipelineRunsInProcessTasks) {
    vnt::Pipeline pipeline(false);
    auto summer = pipeline.create<Summer>();
    summer->sendProcessingToPipeline(true);
    auto input = summer->inputs["x"].createInputQueue(8, true);
    auto results = summer->out.createOutputQueue(8, true);
    pipeline.start();
    input->send(message(7));
    // The group is formed on other threads, so the test keeps calling processTasks() until a
    // result shows up and gives up after two seconds.
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while(results->getSize() == 0 && std::chrono::steady_clock::now() < deadline) pipeline.impl()->processTasks(true, 0.05);
    ASSERT_EQ(results->getSize(), 1U);
    EXPECT_EQ(seqOf(results->tryGet()), 7);
    pipeline.stop();
}

TEST(PipelineRunTest, ProcessTasksWaitsTimesOutAndStops) {
    vnt::Pipeline pipeline(false);
    // The pipeline is never started here: the task queue works without node threads, so the test
    // controls exactly what is queued.
    auto* impl = pipeline.impl();
    // Nothing queued: no wait returns at once, a timed wait times out.
    EXPECT_TRUE(impl->processTasks(false, -1));
    EXPECT_FALSE(impl->processTasks(true, 0.02));
    int ran = 0;
    impl->addTask([&] { ++ran; });
    impl->addTask([&] { ++ran; });
    // Tasks already waiting are run even with a timeout of zero, and one call takes both of them.
    EXPECT_TRUE(impl->processTasks(true, 0.0));
    EXPECT_EQ(ran, 2);
    // A negative timeout waits without limit, so this call returns only once a task arrives. It
    // needs its own thread because the test has to add that task.
    auto waiting = std::async(std::launch::async, [&] { return impl->processTasks(true, -1); });
    std::this_thread::sleep_for(20ms);
    impl->addTask([&] { ++ran; });
    ASSERT_EQ(waiting.wait_for(30s), std::future_status::ready);
    EXPECT_EQ(ran, 3);
    // Once tasks are stopped, a wait returns without running queued tasks; draining still runs them.
    impl->requestStop();
    impl->addTask([&] { ++ran; });
    EXPECT_TRUE(impl->processTasks(true, -1));
    EXPECT_EQ(ran, 3);
    // The call without waiting is the one that empties the queue after a stop, running the task
    // that the waiting call left behind.
    impl->processTasks(false);
    EXPECT_EQ(ran, 4);
    impl->addTask([] { throw std::runtime_error("task failed"); });
    impl->addTask([&] { ++ran; });
    // A task's exception goes straight to the caller. The failed task is gone afterwards and the
    // queue stays usable: the next call does not throw, and the task added behind it has run once,
    // taking `ran` from 4 to 5.
    EXPECT_THROW(impl->processTasks(false), std::runtime_error);
    impl->processTasks(false);
    EXPECT_EQ(ran, 5);
}

TEST(PipelineRunTest, InputQueueForwardsIntoItsInput) {
    vnt::Pipeline pipeline(false);
    auto blocker = pipeline.create<Blocker>();
    auto queue = blocker->in.createInputQueue();
    // The input counts as connected as soon as the queue is created, before the pipeline has
    // started.
    EXPECT_TRUE(blocker->in.isConnected());
    // The forwarding node is the library's own: not listed among the nodes.
    EXPECT_EQ(pipeline.getAllNodes().size(), 1U);
    EXPECT_TRUE(pipeline.getConnections().empty());
    pipeline.start();
    // Four messages are one more than the input's own queue of three can hold, so the count of
    // four needs the blocker to be reading while they are passed on.
    for(int i = 0; i < 4; ++i) queue->send(message(i));
    EXPECT_TRUE(vnt::testing::eventually([&] { return blocker->received == 4; }));
    EXPECT_EQ(blocker->received, 4);
    pipeline.stop();
}
