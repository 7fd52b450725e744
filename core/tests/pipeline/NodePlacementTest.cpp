// Where nodes run: host nodes on the host, device nodes on their (emulated)
// device with links across the boundary carried over XLink bridges, and the
// failures of creation and start.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "TestSupport.hpp"
#include "vantrel/device/Device.hpp"
#include "vantrel/device/DeviceDiscovery.hpp"
#include "vantrel/device/EmulatedDevice.hpp"
#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/MessageGroup.hpp"
#include "vantrel/pipeline/InputQueue.hpp"
#include "vantrel/pipeline/Pipeline.hpp"
#include "vantrel/pipeline/node/Sync.hpp"
#include "vantrel/pipeline/node/ThreadedHostNode.hpp"
#include "vantrel/pipeline/node/internal/XLinkBridges.hpp"

using namespace std::chrono_literals;
using vnt::Buffer;
using vnt::testing::ScopedEnv;

namespace {

// Both timestamps get the same value, so a Sync groups the message alike whether it goes by the
// host's clock or the device's.
std::shared_ptr<Buffer> stamped(std::int64_t seq, std::chrono::nanoseconds ts) {
    auto b = std::make_shared<Buffer>(16);
    b->setSequenceNum(seq);
    b->setTimestamp(Buffer::SteadyTimePoint(ts));
    b->setTimestampDevice(Buffer::SteadyTimePoint(ts));
    return b;
}

// Bounds the wait so that a lost message fails the test instead of hanging it. A timeout is
// recorded as a failure without leaving the caller, so callers still check the returned pointer
// before using it.
std::shared_ptr<vnt::ADatatype> getWithin(vnt::MessageQueue& queue, std::chrono::milliseconds timeout = 5000ms) {
    bool timedOut = false;
    auto message = queue.get(timeout, timedOut);
    if(timedOut) ADD_FAILURE() << "no message within " << timeout.count() << " ms";
    return message;
}

// A device node without a host implementation (like most camera-side nodes).
struct FirmwareOnlyProperties : vnt::PropertiesSerializable<vnt::Properties, FirmwareOnlyProperties> {};
// It does not override hasHostImplementation(), unlike SendsOneSlow below. That is what makes the
// start fail when this node is placed on an emulated device.
class FirmwareOnly : public vnt::DeviceNodeCRTP<vnt::DeviceNode, FirmwareOnly, FirmwareOnlyProperties> {
   public:
    static constexpr const char* NAME = "FirmwareOnly";
    using DeviceNodeCRTP::DeviceNodeCRTP;
    Output out{*this, {"out", "", {{vnt::DatatypeEnum::Buffer, true}}}};
};

// Three levels of device nodes: subnodes of subnodes.
class Middle : public vnt::DeviceNodeCRTP<vnt::DeviceNode, Middle, FirmwareOnlyProperties> {
   public:
    static constexpr const char* NAME = "Middle";
    using DeviceNodeCRTP::DeviceNodeCRTP;
    Subnode<FirmwareOnly> leaf{*this, "leaf"};
};
class Top : public vnt::DeviceNodeCRTP<vnt::DeviceNode, Top, FirmwareOnlyProperties> {
   public:
    static constexpr const char* NAME = "Top";
    using DeviceNodeCRTP::DeviceNodeCRTP;
    Subnode<Middle> middle{*this, "middle"};
};

// A node whose post-construction step fails.
class FailsAfterConstruction : public vnt::NodeCRTP<vnt::node::ThreadedHostNode, FailsAfterConstruction> {
   public:
    static constexpr const char* NAME = "FailsAfterConstruction";
    void run() override {}
    // By the time this throws, the node object exists, so create() has a finished node to discard.
    // FailsInConstructor covers the earlier case, where there is no node yet.
    void postCreateStage() override { throw std::runtime_error("post-construction failed"); }
};

class FailsInConstructor : public vnt::NodeCRTP<vnt::node::ThreadedHostNode, FailsInConstructor> {
   public:
    static constexpr const char* NAME = "FailsInConstructor";
    FailsInConstructor() { throw std::invalid_argument("constructor failed"); }
    void run() override {}
};

// A message whose serialisation takes a while (a slow link): a bridge holds it in hand meanwhile.
class SlowToSerialize : public Buffer {
   public:
    using Buffer::Buffer;
    // The wait comes before the real serialisation, so for 200 ms the message has left the
    // bridge's input queue but nothing of it has been written.
    void serialize(std::vector<std::uint8_t>& metadata, vnt::DatatypeEnum& datatype) const override {
        std::this_thread::sleep_for(200ms);
        Buffer::serialize(metadata, datatype);
    }
};

// A device node that sends one slow message, then ends.
class SendsOneSlow : public vnt::DeviceNodeCRTP<vnt::DeviceNode, SendsOneSlow, FirmwareOnlyProperties> {
   public:
    static constexpr const char* NAME = "SendsOneSlow";
    using DeviceNodeCRTP::DeviceNodeCRTP;
    // Needed for the emulated device to accept the node at start.
    bool hasHostImplementation() const override { return true; }
    // Atomic because the node's thread sets it while the test's thread polls it.
    std::atomic<bool> sent{false};
    Output out{*this, {"out", "", {{vnt::DatatypeEnum::Buffer, true}}}};

   protected:
    void runHostImplementation() override {
        out.send(std::make_shared<SlowToSerialize>(16));
        // Set after send() returns, so a test that sees it knows the message has left the node,
        // though not that it has arrived anywhere.
        sent = true;
    }
};

// A host node that keeps what it is given until the stop closes its input.
class Keeps : public vnt::NodeCRTP<vnt::node::ThreadedHostNode, Keeps> {
   public:
    static constexpr const char* NAME = "Keeps";
    std::atomic<int> received{0};
    Input in{*this, {"in", "", true, 8, {{vnt::DatatypeEnum::Buffer, true}}, false}};
    // The count goes up after get() has returned, so the get() that the closing input ends must
    // not add to it: the test below expects exactly 1 for one message.
    void run() override {
        while(mainLoop()) {
            in.get();
            ++received;
        }
    }
};

class EmulatedDevicePipeline : public ::testing::Test {
   protected:
    // Set while the fixture is built, before the test body looks for devices. Two are needed
    // because one test opens two devices at once.
    ScopedEnv emulated{vnt::EMULATED_DEVICES_ENV, "2"};
    ScopedEnv timeout{vnt::SEARCH_TIMEOUT_ENV, "200"};
};

}  // namespace

TEST(NodePlacement, ANodeWithoutDeviceRunsOnTheHostAndNeedsNoBridge) {
    vnt::Pipeline pipeline(false);
    auto sync = pipeline.create<vnt::node::Sync>();
    EXPECT_TRUE(sync->runOnHost());
    auto a = sync->inputs["a"].createInputQueue();
    auto b = sync->inputs["b"].createInputQueue();
    auto out = sync->out.createOutputQueue();
    pipeline.start();
    // The timestamps lie 1 ms apart, 100 ms and 101 ms, which the Sync's default settings still
    // accept as one group, so both messages arrive together.
    a->send(stamped(1, 100ms));
    b->send(stamped(2, 101ms));
    auto group = std::dynamic_pointer_cast<vnt::MessageGroup>(getWithin(*out));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->getNumMessages(), 2);
    // Host queues feed and drain a host node directly. A bridge on either side would mean the node
    // had been taken for a device node.
    EXPECT_EQ(sync->out.getXLinkBridge(), nullptr);
    EXPECT_EQ(sync->inputs["a"].getXLinkBridge(), nullptr);
    pipeline.stop();
}

TEST(NodePlacement, FailuresInConstructionOrPostConstructionLeaveThePipelineUnchanged) {
    vnt::Pipeline pipeline(false);
    pipeline.create<vnt::node::Sync>();
    EXPECT_THROW(pipeline.create<FailsAfterConstruction>(), std::runtime_error);
    EXPECT_THROW(pipeline.create<FailsInConstructor>(), std::invalid_argument);
    // The Sync created first has to be the one node left: neither the node that failed after
    // construction nor the one that failed during it may stay in the list.
    ASSERT_EQ(pipeline.getAllNodes().size(), 1u);
    EXPECT_STREQ(pipeline.getAllNodes()[0]->getName(), "Sync");
}

TEST_F(EmulatedDevicePipeline, DeviceNodesRunOnTheDeviceBehindXLinkBridges) {
    auto device = std::make_shared<vnt::Device>();
    vnt::Pipeline pipeline(device);
    auto sync = pipeline.create<vnt::node::Sync>(device);
    EXPECT_FALSE(sync->runOnHost());
    auto a = sync->inputs["a"].createInputQueue();
    auto b = sync->inputs["b"].createInputQueue();
    auto out = sync->out.createOutputQueue();
    // Taken before the start, so that the comparison at the end covers all traffic the run causes.
    const auto before = device->getProfilingData();
    pipeline.start();

    // Both directions are bridged: host queues into the device, the device's output to the host.
    auto outBridge = sync->out.getXLinkBridge();
    ASSERT_NE(outBridge, nullptr);
    // The sending half of the output's bridge sits on the device. For the input it is the other
    // way round: the receiving half does.
    EXPECT_EQ(outBridge->xLinkOut->getDevice(), device);
    auto inBridge = sync->inputs["a"].getXLinkBridge();
    ASSERT_NE(inBridge, nullptr);
    EXPECT_EQ(inBridge->xLinkIn->getDevice(), device);
    EXPECT_TRUE(pipeline.getConnections().size() == 0);  // bridges and queues are not part of the graph

    // On a device the default timestamp source is the device's clock.
    EXPECT_EQ(sync->getEffectiveTimestampSource(), vnt::SyncProperties::TimestampSource::DEVICE);
    // Equal timestamps, so the two messages form a group whatever the threshold. Each has to cross
    // to the device, and the group has to cross back.
    a->send(stamped(1, 100ms));
    b->send(stamped(2, 100ms));
    auto group = std::dynamic_pointer_cast<vnt::MessageGroup>(getWithin(*out));
    ASSERT_TRUE(group);
    EXPECT_EQ(std::dynamic_pointer_cast<Buffer>((*group)["a"])->getSequenceNum(), 1);
    const auto after = device->getProfilingData();
    // Written bytes are the two inputs going to the device and read bytes the group coming back.
    // If the node had run on the host by mistake, the group would still arrive but these counts
    // would not show it crossing the link.
    EXPECT_GT(after.numBytesWritten, before.numBytesWritten);
    EXPECT_GT(after.numBytesRead, before.numBytesRead);
    pipeline.stop();
}

TEST_F(EmulatedDevicePipeline, ADeviceNodeToldToRunOnTheHostRunsThere) {
    auto device = std::make_shared<vnt::Device>();
    vnt::Pipeline pipeline(device);
    auto sync = pipeline.create<vnt::node::Sync>(device);
    // Has to come before the start, where nodes are placed and bridges made. The node is still
    // created with the device; what changes is where it runs.
    sync->setRunOnHost(true);
    auto a = sync->inputs["a"].createInputQueue();
    auto out = sync->out.createOutputQueue();
    pipeline.start();
    // "a" is the one input that exists here, so a single message completes a group.
    a->send(stamped(7, 1ms));
    ASSERT_TRUE(getWithin(*out));
    EXPECT_EQ(sync->out.getXLinkBridge(), nullptr);
    // The default source follows where the node runs, not the device it was created with, so it is
    // HOST here and DEVICE in the test before.
    EXPECT_EQ(sync->getEffectiveTimestampSource(), vnt::SyncProperties::TimestampSource::HOST);
    pipeline.stop();
}

TEST_F(EmulatedDevicePipeline, ANodeTheEmulationCannotRunFailsTheStartNamingIt) {
    auto device = std::make_shared<vnt::Device>();
    vnt::Pipeline pipeline(device);
    auto sync = pipeline.create<vnt::node::Sync>();  // host-capable, so on the default device
    auto firmware = pipeline.create<FirmwareOnly>(device);
    firmware->out.link(sync->inputs["x"]);
    // The fragments check that the message names the node, says that the device cannot run it, and
    // gives the missing host implementation as the reason.
    vnt::testing::expectError([&] { pipeline.start(); }, {"Node 'FirmwareOnly'", "cannot run on device", "host implementation"});
    // A start that fails half way must not leave the pipeline marked as running.
    EXPECT_FALSE(pipeline.isRunning());
}

TEST_F(EmulatedDevicePipeline, DeviceToDeviceLinksGoThroughTheHost) {
    auto first = std::make_shared<vnt::Device>();
    auto second = std::make_shared<vnt::Device>();
    vnt::Pipeline pipeline(first);
    auto upstream = pipeline.create<vnt::node::Sync>(first);
    auto downstream = pipeline.create<vnt::node::Sync>(second);
    // The message takes this way: host queue, first device, host, second device, host queue. Each
    // Sync wraps what it gets in a group, so the result is a group within a group.
    upstream->out.link(downstream->inputs["group"]);
    auto feed = upstream->inputs["a"].createInputQueue();
    auto out = downstream->out.createOutputQueue();
    pipeline.start();
    feed->send(stamped(3, 5ms));
    // The outer group comes from the downstream Sync and holds the upstream group under the
    // input's name, "group". The inner one holds the buffer under "a", still with sequence number
    // 3.
    auto outer = std::dynamic_pointer_cast<vnt::MessageGroup>(getWithin(*out));
    ASSERT_TRUE(outer);
    auto inner = std::dynamic_pointer_cast<vnt::MessageGroup>((*outer)["group"]);
    ASSERT_TRUE(inner);
    EXPECT_EQ(std::dynamic_pointer_cast<Buffer>((*inner)["a"])->getSequenceNum(), 3);
    // Without this check, a downstream node that had run on the host would pass as well.
    EXPECT_GT(second->getProfilingData().numBytesWritten, 0);
    pipeline.stop();
}

TEST_F(EmulatedDevicePipeline, SubnodesAtEveryLevelFollowTheirParentsDevice) {
    auto device = std::make_shared<vnt::Device>();
    // Built directly, without a pipeline, so the device can reach the subnodes only through the
    // parent's constructor.
    Top built(device);
    EXPECT_EQ(built.middle->getDevice(), device);
    EXPECT_EQ(built.middle->leaf->getDevice(), device);

    // The second way to get a device: the nodes exist first and setDevice() has to hand it down
    // through both levels. Passing null afterwards has to clear it at the lowest level too.
    Top moved;
    ASSERT_EQ(moved.middle->leaf->getDevice(), nullptr);
    moved.setDevice(device);
    EXPECT_EQ(moved.middle->getDevice(), device);
    EXPECT_EQ(moved.middle->leaf->getDevice(), device);
    moved.setDevice(nullptr);
    EXPECT_EQ(moved.middle->leaf->getDevice(), nullptr);
}

TEST_F(EmulatedDevicePipeline, ClosingTheDeviceStopsItsNodes) {
    auto device = std::make_shared<vnt::Device>();
    vnt::Pipeline pipeline(device);
    auto sync = pipeline.create<vnt::node::Sync>(device);
    auto a = sync->inputs["a"].createInputQueue();
    auto out = sync->out.createOutputQueue();
    pipeline.start();
    ASSERT_TRUE(sync->isRunning());
    // Nothing has asked the pipeline to stop at this point, so the node can end only because its
    // device went away.
    device->close();
    // The node ends on its own thread some time after close(), hence the polling. The deadline
    // turns a node that does not end into a failure instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while(sync->isRunning() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
    EXPECT_FALSE(sync->isRunning());
    // Stopping has to work when the node has already ended by itself.
    pipeline.stop();
}

// The source sends one message whose serialisation takes 200 ms, and the test stops the pipeline
// within about a millisecond of seeing it sent. The stop therefore falls while the bridge holds
// the message. A stop that closed the receiving input before the bridge had finished would leave
// the count at 0.
TEST_F(EmulatedDevicePipeline, AStopDeliversTheMessageABridgeIsStillWriting) {
    auto device = std::make_shared<vnt::Device>();
    vnt::Pipeline pipeline(device);
    auto source = pipeline.create<SendsOneSlow>(device);
    // A host node, so its link from the device node crosses the boundary and gets a bridge.
    auto keeps = pipeline.create<Keeps>();
    source->out.link(keeps->in);
    pipeline.start();
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while(!source->sent && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(source->sent);
    // The bridge has taken the message from its input and is still writing it into its stream.
    pipeline.stop();
    // Read after stop() has returned, when the message must have been counted.
    EXPECT_EQ(keeps->received, 1);
}
