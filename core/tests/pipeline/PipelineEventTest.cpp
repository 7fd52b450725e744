// Block events and their reports, the node dispatcher's statistics, and the
// pipeline state gathered from them.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "ParallelSafe.hpp"
#include "vantrel/pipeline/InputQueue.hpp"
#include "vantrel/pipeline/Pipeline.hpp"
#include "vantrel/pipeline/PipelineEventDispatcher.hpp"
#include "vantrel/pipeline/PipelineState.hpp"
#include "vantrel/pipeline/PipelineStateApi.hpp"
#include "vantrel/pipeline/node/ThreadedHostNode.hpp"

using namespace std::chrono_literals;
using vnt::PipelineEvent;
using vnt::utility::PipelineEventDispatcherInterface;

namespace {

// Records what it is given.
class Recorder : public PipelineEventDispatcherInterface {
   public:
    // One call as it arrived. The event is kept by value, so changes made to it later do not alter
    // earlier reports, and the timestamp stays apart from the event as it was passed.
    struct Report {
        bool start;
        PipelineEvent event;
        std::optional<TimePoint> timestamp;
    };
    std::vector<Report> reports;
    // While set, endEvent() throws before recording, so a refused end leaves no report.
    bool failEnd = false;
    void setNodeId(std::int64_t) override {}
    void startEvent(PipelineEvent event, std::optional<TimePoint> ts) override { reports.push_back({true, std::move(event), ts}); }
    void endEvent(PipelineEvent event, std::optional<TimePoint> ts) override {
        if(failEnd) throw std::runtime_error("end refused");
        reports.push_back({false, std::move(event), ts});
    }
    // The event keeps a reference to this recorder and reports to it again when destroyed, so the
    // recorder has to be declared first and outlive it. With startNow the start is recorded before
    // the event is returned.
    BlockPipelineEvent blockEvent(PipelineEvent::Type type, const std::string& source, std::int64_t seq, std::uint32_t, bool startNow) override {
        BlockPipelineEvent event(*this, type, source, seq);
        if(startNow) event.start();
        return event;
    }
};

class Idle : public vnt::NodeCRTP<vnt::node::ThreadedHostNode, Idle> {
   public:
    static constexpr const char* NAME = "Idle";
    void run() override {
        while(mainLoop()) std::this_thread::sleep_for(1ms);
    }
};

}  // namespace

TEST(PipelineEventTest, ReportsCarryTheEventsFields) {
    Recorder recorder;
    {
        auto event = recorder.blockEvent(PipelineEvent::Type::CUSTOM, "work", 42, 0, false);
        event.start();
        event.setQueueSize(3);
        event.end();
    }
    // The start, the explicit end, and the end that the destructor reports when the scope closes.
    ASSERT_EQ(recorder.reports.size(), 3U);
    const auto& start = recorder.reports[0];
    EXPECT_TRUE(start.start);
    EXPECT_EQ(start.event.sequenceNum, 42);
    // The recorder ignores setNodeId(), so the event still carries its default id.
    EXPECT_EQ(start.event.nodeId, -1);
    EXPECT_EQ(start.event.interval, PipelineEvent::Interval::NONE);
    EXPECT_EQ(start.event.type, PipelineEvent::Type::CUSTOM);
    EXPECT_EQ(start.event.source, "work");
    // The size was set after the start, so it shows up in the end report alone.
    EXPECT_FALSE(start.event.queueSize.has_value());
    // The event's own time is still zero here, as the event leaves filling it in to the
    // dispatcher.
    EXPECT_EQ(start.event.ts.time_since_epoch().count(), 0);
    const auto& end = recorder.reports[1];
    EXPECT_FALSE(end.start);
    EXPECT_EQ(end.event.status, PipelineEvent::Status::SUCCESS);
    EXPECT_EQ(end.event.queueSize, 3U);
    // Empty because no end time was set. The next test sets one and finds it here.
    EXPECT_FALSE(end.timestamp.has_value());
    // Destruction after an explicit end reports a second end, cancelled.
    EXPECT_EQ(recorder.reports[2].event.status, PipelineEvent::Status::CANCELLED);
}

TEST(PipelineEventTest, CancelAndEndTimestampShapeTheEndReport) {
    Recorder recorder;
    {
        auto event = recorder.blockEvent(PipelineEvent::Type::INPUT, "q", 1, 0, false);
        // Neither call reports anything by itself. They change what the destructor will send, so
        // one report is expected, and as the event was not started, it is an end without a start.
        event.cancel();
        event.setEndTimestamp(PipelineEventDispatcherInterface::TimePoint(1500ms));
    }
    ASSERT_EQ(recorder.reports.size(), 1U);
    EXPECT_EQ(recorder.reports[0].event.status, PipelineEvent::Status::CANCELLED);
    ASSERT_TRUE(recorder.reports[0].timestamp.has_value());
    // 1500 ms counted in nanoseconds.
    EXPECT_EQ(recorder.reports[0].timestamp->time_since_epoch().count(), 1500000000);
}

TEST(PipelineEventTest, NoEndReportWhileAnExceptionUnwinds) {
    Recorder recorder;
    try {
        // Has to be inside the try block, so that it is destroyed while the exception is
        // unwinding. Its destructor then stays silent, which leaves the start as the one report.
        auto event = recorder.blockEvent(PipelineEvent::Type::INPUT, "q", 1, 0, true);
        throw std::runtime_error("closed");
    } catch(const std::runtime_error&) {
    }
    ASSERT_EQ(recorder.reports.size(), 1U);
    EXPECT_TRUE(recorder.reports[0].start);
}

TEST(PipelineEventTest, AFailedEndLeavesTheEventUncancelled) {
    Recorder recorder;
    auto event = recorder.blockEvent(PipelineEvent::Type::CUSTOM, "x", 1, 0, false);
    recorder.failEnd = true;
    EXPECT_THROW(event.end(), std::runtime_error);
    // The exception reaches the caller, and the event must not count as cancelled because of it.
    EXPECT_FALSE(event.isCancelled());
    // The destructor of the event still reports an end. It has to succeed, as an exception leaving
    // a destructor ends the program.
    recorder.failEnd = false;
}

TEST(PipelineEventTest, DispatcherTracksTimingsAndForwardsMarkedReports) {
    vnt::utility::PipelineEventDispatcher dispatcher;
    dispatcher.setNodeId(7);
    std::vector<std::shared_ptr<PipelineEvent>> sent;
    // The test looks at the list right after an event is destroyed, so the sink has to be called
    // before the destructor returns.
    dispatcher.setSink([&](const std::shared_ptr<PipelineEvent>& e) { sent.push_back(e); });
    { auto ignored = dispatcher.blockEvent(PipelineEvent::Type::CUSTOM, "off"); }
    EXPECT_TRUE(sent.empty());  // events are off by default
    dispatcher.sendEvents = true;
    for(int i = 0; i < 3; ++i) {
        auto event = dispatcher.blockEvent(PipelineEvent::Type::CUSTOM, "work");
        // Twice the 1000 microseconds that the shortest duration is checked against below, which
        // leaves room for coarse timers.
        std::this_thread::sleep_for(2ms);
    }
    {
        auto input = dispatcher.blockEvent(PipelineEvent::Type::INPUT, "in");
        input.setQueueSize(2);
    }
    // Three "work" events and one "in" event, each sending a start and an end: 4 times 2 is 8. The
    // event made while sending was off adds nothing.
    ASSERT_EQ(sent.size(), 8U);
    EXPECT_EQ(sent[0]->interval, PipelineEvent::Interval::START);
    EXPECT_EQ(sent[1]->interval, PipelineEvent::Interval::END);
    EXPECT_EQ(sent[1]->nodeId, 7);
    const auto state = dispatcher.getState(true);
    ASSERT_TRUE(state.otherTimings.contains("work"));
    const auto& timing = state.otherTimings.at("work");
    EXPECT_TRUE(timing.isValid());
    EXPECT_GE(timing.durationStats.minMicros, 1000U);
    EXPECT_GT(timing.fps, 0.0f);
    // The state lists one entry for each finished event, not one for each report, so 4 and not 8.
    // getState(false) leaves the list out.
    EXPECT_EQ(state.events.size(), 4U);
    ASSERT_TRUE(state.inputStates.contains("in"));
    // Both figures come from the setQueueSize(2) above; no real queue is involved.
    EXPECT_EQ(state.inputStates.at("in").numQueued, 2U);
    EXPECT_EQ(state.inputStates.at("in").queueStats.maxQueued, 2U);
    EXPECT_TRUE(dispatcher.getState(false).events.empty());
}

TEST(PipelineEventTest, PipelineStateCoversNodesWithDebugging) {
    vnt::Pipeline pipeline(false);
    auto idle = pipeline.create<Idle>();
    pipeline.enablePipelineDebugging(true);
    // Nothing takes messages from this queue. The test only looks at its size to see that events
    // arrive.
    auto events = idle->pipelineEventOutput.createOutputQueue(64, false);
    pipeline.start();
    // The same api object is asked repeatedly, and each summary() call has to give the state at
    // that moment, or the polling below would not see the timing become valid.
    auto api = pipeline.getPipelineState();
    // The node reports from its first rounds on, whenever its thread gets to run them.
    EXPECT_TRUE(vnt::testing::eventually([&] {
        const auto states = api.nodes().summary().nodeStates;
        return states.contains(idle->id) && states.at(idle->id).mainLoopTiming.isValid() && events->getSize() > 0;
    }));
    auto summary = api.nodes().summary();
    ASSERT_TRUE(summary.nodeStates.contains(idle->id));
    EXPECT_TRUE(summary.nodeStates.at(idle->id).mainLoopTiming.isValid());
    EXPECT_GT(events->getSize(), 0U);
    // An id the pipeline does not have gives a default state.
    auto missing = api.nodes(999).summary();
    // An unknown id is not an error. A caller cannot tell it from a node that has not yet run.
    EXPECT_EQ(missing.state, vnt::NodeState::State::IDLE);
    EXPECT_FALSE(missing.mainLoopTiming.isValid());
    pipeline.stop();
}

TEST(PipelineEventTest, StateRequestsAreAnsweredOnTheStateQueue) {
    vnt::Pipeline pipeline(false);
    pipeline.create<Idle>();
    // Both queues are fetched before the start, so they are in place when the pipeline begins to
    // run.
    auto out = pipeline.impl()->getPipelineStateOut();
    auto request = pipeline.impl()->getPipelineStateRequest();
    pipeline.start();
    // A plain Buffer serves as the request.
    request->send(std::make_shared<vnt::Buffer>());
    bool timedOut = false;
    auto state = std::dynamic_pointer_cast<vnt::PipelineState>(out->get(2000ms, timedOut));
    // Checked before the pointer, so that no answer at all can be told from an answer of the wrong
    // type, for which the cast gives null.
    ASSERT_FALSE(timedOut);
    ASSERT_NE(state, nullptr);
    // One entry for the Idle node. Whatever the pipeline uses to answer the request must not
    // appear in the state.
    EXPECT_EQ(state->nodeStates.size(), 1U);
    pipeline.stop();
}

TEST(PipelineEventTest, InputQueueReceivesAreInputEvents) {
    vnt::Pipeline pipeline(false);
    auto idle = pipeline.create<Idle>();
    // The pipeline is not started. The test receives from the input itself, so it decides exactly
    // which events happen and when.
    auto input = idle->createInput({"in"});
    std::vector<std::shared_ptr<PipelineEvent>> sent;
    idle->getEventDispatcher().setSink([&](const std::shared_ptr<PipelineEvent>& e) { sent.push_back(e); });
    idle->pipelineEventDispatcher->sendEvents = true;
    input->send(std::make_shared<vnt::Buffer>());
    input->send(std::make_shared<vnt::Buffer>());
    EXPECT_NE(input->tryGet(), nullptr);
    ASSERT_EQ(sent.size(), 2U);
    EXPECT_EQ(sent[0]->type, PipelineEvent::Type::INPUT);
    EXPECT_EQ(sent[0]->source, "in");
    EXPECT_EQ(sent[1]->status, PipelineEvent::Status::SUCCESS);
    // The size after the receive: two messages were sent and one taken, so 1 is left.
    EXPECT_EQ(sent[1]->queueSize, 1U);
    EXPECT_EQ(input->tryGetAll().size(), 1U);
    EXPECT_EQ(input->tryGet(), nullptr);
    // Each receive sends a start and an end: tryGet, tryGetAll for the remaining message, and
    // tryGet on the empty queue give 3 times 2, or 6. The last one found nothing, so its end is
    // cancelled with a queue size of 0.
    ASSERT_EQ(sent.size(), 6U);
    EXPECT_EQ(sent[5]->status, PipelineEvent::Status::CANCELLED);
    EXPECT_EQ(sent[5]->queueSize, 0U);
    // A closed queue fails before any event.
    input->close();
    EXPECT_THROW(input->tryGet(), vnt::MessageQueue::QueueException);
    EXPECT_EQ(sent.size(), 6U);
    // The sink refers to the local list, which is destroyed before the node and the pipeline. It
    // has to be removed first, so that a late event cannot write to a list that is gone.
    idle->getEventDispatcher().setSink({});
}
