// The flow-control nodes on the host: Sync, MessageDemux, Gate and the benchmark nodes, driven
// through input queues and read from output queues.
#include <gtest/gtest.h>

#include <chrono>

#include "ParallelSafe.hpp"
#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/GateControl.hpp"
#include "vantrel/messages/MessageGroup.hpp"
#include "vantrel/messages/other/BenchmarkReport.hpp"
#include "vantrel/nodes/media/Benchmark.hpp"
#include "vantrel/nodes/media/Gate.hpp"
#include "vantrel/nodes/media/MessageDemux.hpp"
#include "vantrel/pipeline/InputQueue.hpp"
#include "vantrel/pipeline/Pipeline.hpp"
#include "vantrel/pipeline/node/Sync.hpp"

using namespace std::chrono_literals;
using vnt::Buffer;
using vnt::MessageGroup;

namespace {

std::shared_ptr<Buffer> at(std::int64_t seq, std::chrono::nanoseconds ts) {
    auto b = std::make_shared<Buffer>();
    b->setSequenceNum(seq);
    b->setTimestamp(Buffer::SteadyTimePoint(ts));
    b->setTimestampDevice(Buffer::SteadyTimePoint(ts * 2));
    return b;
}

std::shared_ptr<vnt::ADatatype> getWithin(vnt::MessageQueue& queue, std::chrono::milliseconds timeout = 5000ms) {
    bool timedOut = false;
    auto message = queue.get(timeout, timedOut);
    if(timedOut) ADD_FAILURE() << "no message within " << timeout.count() << " ms";
    return message;
}

std::shared_ptr<vnt::ADatatype> getNone(vnt::MessageQueue& queue, std::chrono::milliseconds wait = 150ms) {
    bool timedOut = false;
    return queue.get(wait, timedOut);
}

std::int64_t seqIn(const std::shared_ptr<MessageGroup>& group, const std::string& name) {
    return std::dynamic_pointer_cast<Buffer>((*group)[name])->getSequenceNum();
}

}  // namespace

TEST(SyncNode, GroupsMessagesWithinTheThresholdReplacingTheOldest) {
    vnt::Pipeline pipeline(false);
    auto sync = pipeline.create<vnt::node::Sync>();
    sync->setSyncThreshold(5ms);
    auto a = sync->inputs["a"].createInputQueue(8, true);
    auto b = sync->inputs["b"].createInputQueue(8, true);
    sync->inputs["neverLinked"];  // exists, never fed: left out
    auto out = sync->out.createOutputQueue();
    pipeline.start();
    a->send(at(1, 100ms));
    a->send(at(2, 200ms));
    b->send(at(10, 201ms));
    auto group = std::dynamic_pointer_cast<MessageGroup>(getWithin(*out));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->getNumMessages(), 2);
    EXPECT_EQ(seqIn(group, "a"), 2);  // the stale message was replaced
    EXPECT_EQ(seqIn(group, "b"), 10);
    EXPECT_EQ(group->getTimestampSource(), vnt::SyncProperties::TimestampSource::HOST);
    EXPECT_TRUE(group->isSynced(5000000));
    pipeline.stop();
}

TEST(SyncNode, TheChosenTimestampDecides) {
    vnt::Pipeline pipeline(false);
    auto sync = pipeline.create<vnt::node::Sync>();
    sync->setSyncThreshold(15ms);
    // Device timestamps are twice the host ones here: 20 ms apart instead of 10.
    sync->setTimestampSource(vnt::SyncProperties::TimestampSource::DEVICE);
    auto a = sync->inputs["a"].createInputQueue(8, true);
    auto b = sync->inputs["b"].createInputQueue(8, true);
    auto out = sync->out.createOutputQueue();
    pipeline.start();
    a->send(at(1, 100ms));
    b->send(at(2, 110ms));
    EXPECT_EQ(getNone(*out), nullptr);
    a->send(at(3, 112ms));
    auto group = std::dynamic_pointer_cast<MessageGroup>(getWithin(*out));
    ASSERT_TRUE(group);
    EXPECT_EQ(seqIn(group, "a"), 3);
    EXPECT_EQ(group->getTimestampSource(), vnt::SyncProperties::TimestampSource::DEVICE);
    pipeline.stop();
}

TEST(SyncNode, AttemptsBoundTheReplacements) {
    // (attempts, what input a holds, what input b holds) -> the sequence number of a in the first group
    struct Case {
        int attempts;
        std::int64_t expected;
    };
    for(const Case& c : {Case{0, 1}, Case{1, 2}, Case{-1, 3}}) {
        SCOPED_TRACE(c.attempts);
        vnt::Pipeline pipeline(false);
        auto sync = pipeline.create<vnt::node::Sync>();
        sync->setSyncThreshold(1ms);
        sync->setSyncAttempts(c.attempts);
        auto a = sync->inputs["a"].createInputQueue(8, true);
        auto b = sync->inputs["b"].createInputQueue(8, true);
        auto out = sync->out.createOutputQueue();
        // Queued before the start, so each round sees all of them.
        sync->inputs["a"].send(at(1, 100ms));
        sync->inputs["a"].send(at(2, 200ms));
        sync->inputs["a"].send(at(3, 300ms));
        sync->inputs["b"].send(at(10, 300ms));
        pipeline.start();
        auto group = std::dynamic_pointer_cast<MessageGroup>(getWithin(*out));
        ASSERT_TRUE(group);
        EXPECT_EQ(seqIn(group, "a"), c.expected);  // 0: sent at once; 1: one replacement; -1: until synced
        EXPECT_EQ(group->isSynced(1000000), c.attempts < 0);
        pipeline.stop();
    }
}

TEST(MessageDemuxNode, SendsEachMemberOnTheOutputOfItsName) {
    vnt::Pipeline pipeline(false);
    auto demux = pipeline.create<vnt::node::MessageDemux>();
    EXPECT_EQ(demux->getProcessor(), vnt::ProcessorType::LEON_CSS);
    EXPECT_TRUE(demux->runOnHost());
    EXPECT_TRUE(demux->input.getBlocking());
    EXPECT_EQ(demux->input.getMaxSize(), 3u);
    auto in = demux->input.createInputQueue();
    auto left = demux->outputs["left"].createOutputQueue();
    auto right = demux->outputs["right"].createOutputQueue();
    pipeline.start();
    auto group = std::make_shared<MessageGroup>();
    group->add("left", at(1, 1ms));
    group->add("right", at(2, 1ms));
    group->add("unknown", at(3, 1ms));
    in->send(group);
    EXPECT_EQ(std::dynamic_pointer_cast<Buffer>(getWithin(*left))->getSequenceNum(), 1);
    EXPECT_EQ(std::dynamic_pointer_cast<Buffer>(getWithin(*right))->getSequenceNum(), 2);
    EXPECT_FALSE(demux->outputs.has({"outputs", "unknown"}));
    pipeline.stop();
}

TEST(GateState, CountsRatesAndControlMessages) {
    using Clock = std::chrono::steady_clock;
    vnt::node::Gate::State state;
    const auto t0 = Clock::now();
    EXPECT_TRUE(state.admit(t0));
    state.apply(vnt::GateControl(true, 2, -1));
    EXPECT_TRUE(state.admit(t0));
    EXPECT_TRUE(state.admit(t0));
    EXPECT_FALSE(state.admit(t0));  // the count is used up: closed
    EXPECT_FALSE(state.open);
    state.apply(vnt::GateControl(true, -1, 10));  // at most one per 100 ms
    EXPECT_TRUE(state.admit(t0));
    EXPECT_FALSE(state.admit(t0 + 50ms));
    EXPECT_TRUE(state.admit(t0 + 100ms));
    state.apply(*vnt::GateControl::closeGate());
    EXPECT_FALSE(state.admit(t0 + 1s));
}

TEST(GateNode, ForwardsWhileOpenAndFollowsControlMessages) {
    vnt::Pipeline pipeline(false);
    auto gate = pipeline.create<vnt::node::Gate>();
    gate->initialConfig = vnt::GateControl::closeGate();
    EXPECT_FALSE(gate->input.getBlocking());
    EXPECT_EQ(gate->input.getMaxSize(), 1u);
    EXPECT_EQ(gate->inputControl.getMaxSize(), 4u);
    auto out = gate->output.createOutputQueue();
    pipeline.start();
    // Straight into the gate's queues, each waited for until the gate took it.
    const auto deliver = [&](vnt::Node::Input& input, std::shared_ptr<vnt::ADatatype> message) {
        input.send(message);
        ASSERT_TRUE(vnt::testing::eventually([&] { return input.getSize() == 0; }));
    };
    deliver(gate->input, at(1, 1ms));
    EXPECT_EQ(getNone(*out), nullptr);  // closed from the start
    deliver(gate->inputControl, vnt::GateControl::openGate(2));
    for(std::int64_t seq = 2; seq <= 3; ++seq) {
        deliver(gate->input, at(seq, 1ms));
        EXPECT_EQ(std::dynamic_pointer_cast<Buffer>(getWithin(*out))->getSequenceNum(), seq);
    }
    deliver(gate->input, at(4, 1ms));
    EXPECT_EQ(getNone(*out), nullptr);  // the third after opening for two is dropped
    deliver(gate->inputControl, vnt::GateControl::openGate());
    deliver(gate->input, at(5, 1ms));
    EXPECT_EQ(std::dynamic_pointer_cast<Buffer>(getWithin(*out))->getSequenceNum(), 5);
    pipeline.stop();
}

TEST(BenchmarkNodes, ResendPacedAndReportEveryNMessages) {
    vnt::Pipeline pipeline(false);
    auto source = pipeline.create<vnt::node::BenchmarkOut>();
    auto sink = pipeline.create<vnt::node::BenchmarkIn>();
    source->setNumMessagesToSend(21);  // the first starts the clock: two reports of ten
    constexpr auto PERIOD = 5ms;
    source->setFps(200);
    sink->sendReportEveryNMessages(10);
    sink->input.setBlocking(true);  // none dropped however late the receiver starts
    source->out.link(sink->input);
    auto reports = sink->report.createOutputQueue();
    pipeline.start();
    // What holds on any machine, however loaded: the source sends message k no sooner than k periods after it
    // got the message to resend, and every send and arrival falls between that moment and the report's arrival
    // here. Rates measured at the receiver are not checked: a receiver run late takes queued messages at once.
    const auto triggered = std::chrono::steady_clock::now();
    source->input.send(at(0, 0ms));
    for(int i = 0; i < 2; ++i) {
        auto report = std::dynamic_pointer_cast<vnt::BenchmarkReport>(getWithin(*reports));
        const std::chrono::duration<float> sinceTrigger = std::chrono::steady_clock::now() - triggered;
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(report->numMessagesReceived, 10.0f);
        EXPECT_EQ(report->latencies.size(), 10u);
        // Paced: the report comes on the arrival of message 9 (then 19), sent no sooner than 9 (19) periods in.
        EXPECT_GE(report->getTimestamp() - triggered, (10 * i + 9) * PERIOD);
        EXPECT_GT(report->timeTotal, 0.0f);
        EXPECT_NEAR(report->fps * report->timeTotal, 10.0f, 1e-3f);
        EXPECT_LE(report->timeTotal, sinceTrigger.count());
        EXPECT_GE(report->averageLatency, 0.0f);
        EXPECT_LE(report->averageLatency, sinceTrigger.count());
        for(const float latency : report->latencies) {
            EXPECT_GE(latency, 0.0f);
            EXPECT_LE(latency, sinceTrigger.count());
        }
    }
    EXPECT_EQ(getNone(*reports), nullptr);
    pipeline.stop();
}
