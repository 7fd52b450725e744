// The node graph: ids, inputs and outputs, links with their type checks,
// delivery, copies and maps, without running threads.
#include <gtest/gtest.h>

#include <stdexcept>

#include "vantrel/device/DeviceProperties.hpp"
#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/MessageGroup.hpp"
#include "vantrel/pipeline/InputQueue.hpp"
#include "vantrel/pipeline/Pipeline.hpp"
#include "vantrel/pipeline/node/HostNode.hpp"
#include "vantrel/pipeline/node/ThreadedHostNode.hpp"

using namespace std::chrono_literals;
using vnt::Buffer;
using vnt::DatatypeEnum;
using vnt::Node;

namespace {

// A host node with one input and one output, doing nothing on its own.
class Passive : public vnt::NodeCRTP<vnt::node::ThreadedHostNode, Passive> {
   public:
    static constexpr const char* NAME = "Passive";
    // Returning at once leaves whatever reaches `in` lying in its queue, so a test can look at it
    // with tryGet() or getSize() from its own thread.
    void run() override {}
    // After name and group come blocking (true), queue size (3) and the accepted types. The size
    // and the blocking flag matter to the trySend() check below, which counts on a fourth message
    // being refused.
    Input in{*this, {"in", "", true, 3, {{DatatypeEnum::Buffer, true}}, false}};
    Output out{*this, {"out", "", {{DatatypeEnum::Buffer, true}}}};
};

// Made to clash with Passive: the `false` beside each datatype means exactly that type, without
// its descendants, so `frames` takes ImgFrame alone and `groups` yields MessageGroup alone.
class FrameOnly : public vnt::NodeCRTP<vnt::node::ThreadedHostNode, FrameOnly> {
   public:
    static constexpr const char* NAME = "FrameOnly";
    void run() override {}
    Input frames{*this, {"frames", "", true, 3, {{DatatypeEnum::ImgFrame, false}}, false}};
    Output groups{*this, {"groups", "", {{DatatypeEnum::MessageGroup, false}}}};
};

// The sequence number serves as the message's identity, so a test can tell which one came out of a
// queue.
std::shared_ptr<Buffer> message(std::int64_t seq) {
    auto b = std::make_shared<Buffer>();
    b->setSequenceNum(seq);
    return b;
}

// Needs a non-null message that is a Buffer or derives from it, because the result of the cast is
// used unchecked.
std::int64_t seqOf(const std::shared_ptr<vnt::ADatatype>& m) {
    return std::dynamic_pointer_cast<Buffer>(m)->getSequenceNum();
}

}  // namespace

// Ids count up from 0 in order of creation, and looking up an id nobody holds gives null instead
// of throwing. Built with `false`, the pipeline has no default device.
TEST(PipelineGraphTest, NodesGetIdsInOrderAndAreFoundById) {
    vnt::Pipeline pipeline(false);
    auto a = pipeline.create<Passive>();
    auto b = pipeline.create<Passive>();
    EXPECT_EQ(a->id, 0);
    EXPECT_EQ(b->id, 1);
    EXPECT_EQ(pipeline.getNode(1), b);
    EXPECT_EQ(pipeline.getNode(7), nullptr);
    EXPECT_EQ(pipeline.getAllNodes().size(), 2U);
    EXPECT_EQ(pipeline.getDefaultDevice(), nullptr);
}

namespace {
class Echo : public vnt::NodeCRTP<vnt::node::HostNode, Echo> {
   public:
    static constexpr const char* NAME = "Echo";
    std::shared_ptr<Buffer> processGroup(std::shared_ptr<vnt::MessageGroup>) override { return nullptr; }
};
}  // namespace

// A host node brings a Sync subnode that is registered in the pipeline like a node of its own. The
// test does not fix which of the two gets the lower id, only that the ids differ and the subnode
// can be looked up by its own.
TEST(PipelineGraphTest, HostNodeSubnodesGetIdsToo) {
    vnt::Pipeline pipeline(false);
    auto echo = pipeline.create<Echo>();
    ASSERT_EQ(echo->getAllNodes().size(), 1U);
    auto sync = echo->getAllNodes().front();
    EXPECT_STREQ(sync->getName(), "Sync");
    EXPECT_EQ(sync->alias, "sync");
    EXPECT_GE(sync->id, 0);
    EXPECT_NE(sync->id, echo->id);
    EXPECT_EQ(pipeline.getNode(sync->id), sync);
    // Compares addresses: the host node's `inputs` is the very map of its Sync, so linking to the
    // host node feeds the Sync directly.
    EXPECT_EQ(&echo->inputs, &echo->sync->inputs);
}

TEST(PipelineGraphTest, DescriptionDefaultsAndGeneratedNames) {
    vnt::Pipeline pipeline(false);
    auto node = pipeline.create<Passive>();
    // An empty description leaves every field to its default, which the checks below pin down:
    // three messages, blocking, no group, and Buffer with its descendants.
    auto input = node->createInput({});
    EXPECT_EQ(input->getMaxSize(), 3U);
    EXPECT_TRUE(input->getBlocking());
    EXPECT_EQ(input->getGroup(), "");
    EXPECT_EQ(input->getType(), Node::Input::Type::SReceiver);
    EXPECT_FALSE(input->getWaitForMessage());
    EXPECT_EQ(input->getPossibleDatatypes(), (std::vector<Node::DatatypeHierarchy>{{DatatypeEnum::Buffer, true}}));
    EXPECT_FALSE(input->getName().empty());
    auto second = node->createInput({});
    // Generated names must differ within a node, since its inputs are looked up by name.
    EXPECT_NE(second->getName(), input->getName());
    auto output = node->createOutput({});
    EXPECT_EQ(output->getType(), Node::Output::Type::MSender);
    EXPECT_FALSE(output->getName().empty());
    EXPECT_EQ(node->createInput({"named"})->getName(), "named");
}

TEST(PipelineGraphTest, CreatedEndpointsAreOwnedByTheirNode) {
    vnt::Pipeline pipeline(false);
    auto node = pipeline.create<Passive>();
    // A raw pointer takes no share in ownership, so after the inner block only the node can be
    // keeping the input alive.
    Node::Input* raw = nullptr;
    {
        auto input = node->createInput({"extra"});
        raw = input.get();
    }
    // The caller's pointer is gone; the node still holds the input.
    EXPECT_EQ(node->getInputRef("extra"), raw);
    // A round trip through the queue shows that the input is still a working object and not merely
    // a matching address.
    raw->send(message(3));
    EXPECT_EQ(seqOf(raw->tryGet()), 3);
}

TEST(PipelineGraphTest, LinkChecksTypesPipelinesAndDuplicates) {
    vnt::Pipeline pipeline(false);
    auto a = pipeline.create<Passive>();
    auto b = pipeline.create<Passive>();
    auto f = pipeline.create<FrameOnly>();
    EXPECT_TRUE(a->out.canConnect(b->in));
    a->out.link(b->in);
    EXPECT_TRUE(b->in.isConnected());
    // The same output and input can be linked once only; a repeat throws instead of delivering
    // each message twice.
    EXPECT_THROW(a->out.link(b->in), std::invalid_argument);
    // Buffer is not an ImgFrame; MessageGroup is a Buffer (the input takes descendants).
    EXPECT_FALSE(a->out.canConnect(f->frames));
    EXPECT_THROW(a->out.link(f->frames), std::invalid_argument);
    // Linked again just to read the text of the exception. Should nothing be thrown here, this
    // block would pass silently, which is why the check before it demands the exception.
    try {
        a->out.link(f->frames);
    } catch(const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("(output produces [Buffer and its descendants], input accepts [ImgFrame])"), std::string::npos)
            << error.what();
    }
    EXPECT_TRUE(f->groups.canConnect(b->in));

    // The types would match here, so only the difference in pipelines can make the link fail.
    vnt::Pipeline other(false);
    auto c = other.create<Passive>();
    EXPECT_FALSE(a->out.isSamePipeline(c->in));
    EXPECT_THROW(a->out.link(c->in), std::invalid_argument);

    // Of all the attempts above only the first link succeeded, so exactly one connection shows
    // that a refused link leaves nothing behind. It is an ASSERT because front() needs an element.
    ASSERT_EQ(pipeline.getConnections().size(), 1U);
    const auto connection = pipeline.getConnections().front();
    EXPECT_EQ(connection.outputId, a->id);
    EXPECT_EQ(connection.outputName, "out");
    EXPECT_EQ(connection.inputId, b->id);
    EXPECT_EQ(connection.inputName, "in");
    a->out.unlink(b->in);
    EXPECT_FALSE(b->in.isConnected());
    EXPECT_TRUE(pipeline.getConnections().empty());
    // Unlinking a pair that is no longer linked is an error, not a no-op.
    EXPECT_THROW(a->out.unlink(b->in), std::invalid_argument);
}

TEST(PipelineGraphTest, SendDeliversToEveryInputAndQueue) {
    vnt::Pipeline pipeline(false);
    auto a = pipeline.create<Passive>();
    auto b = pipeline.create<Passive>();
    auto c = pipeline.create<Passive>();
    a->out.link(b->in);
    a->out.link(c->in);
    // The queue's defaults differ from an input's: 16 messages and not blocking, so an unread
    // queue does not hold up the sender.
    auto queue = a->out.createOutputQueue();
    EXPECT_EQ(queue->getMaxSize(), 16U);
    EXPECT_FALSE(queue->getBlocking());
    auto msg = message(9);
    a->out.send(msg);
    // Both sides are shared pointers, so equality means the same object: receivers share one
    // message and must not expect a copy of their own. These reads also empty all three queues for
    // the count that follows.
    EXPECT_EQ(b->in.tryGet(), msg);
    EXPECT_EQ(c->in.tryGet(), msg);
    EXPECT_EQ(queue->tryGet(), msg);
    // trySend reports false once a blocking input is full.
    for(int i = 0; i < 3; ++i) EXPECT_TRUE(a->out.trySend(message(i)));
    // Both inputs hold 3 of 3 messages after the loop, so the fourth is refused. The host queue
    // has room for 16 and plays no part in the refusal.
    EXPECT_FALSE(a->out.trySend(message(4)));
}

// Covers links in both directions as well as one to an input added after creation, since removal
// has to find them all.
TEST(PipelineGraphTest, RemovingANodeUnlinksIt) {
    vnt::Pipeline pipeline(false);
    auto a = pipeline.create<Passive>();
    auto b = pipeline.create<Passive>();
    auto extra = b->createInput({"x"});
    a->out.link(*extra);
    a->out.link(b->in);
    b->out.link(a->in);
    pipeline.remove(b);
    EXPECT_TRUE(a->out.getConnectedInputs().empty());
    EXPECT_FALSE(a->in.isConnected());
    a->out.send(message(1));
    // `b` is still alive through the test's pointer, so an empty queue means that the link is
    // gone, not the receiver.
    EXPECT_EQ(b->in.getSize(), 0U);
    EXPECT_FALSE(b->hasParentPipeline());
}

TEST(PipelineGraphTest, DestroyedInputIsSkippedBySenders) {
    vnt::Pipeline pipeline(false);
    auto a = pipeline.create<Passive>();
    auto b = pipeline.create<Passive>();
    // The map is a local object that owns its entries, which lets the test destroy a linked input
    // while its node lives on.
    Node::InputMap map(*b, "m", {});
    a->out.link(map["gone"]);
    a->out.link(b->in);
    EXPECT_TRUE(map.erase({"m", "gone"}));
    // Erasing the entry was enough: nobody called unlink(), yet the output counts only the
    // surviving input and can go on sending.
    EXPECT_EQ(a->out.getConnectedInputs().size(), 1U);
    a->out.send(message(1));
    EXPECT_EQ(seqOf(b->in.tryGet()), 1);
}

TEST(PipelineGraphTest, InputCopiesShareMessagesNotTheQueue) {
    vnt::Pipeline pipeline(false);
    auto a = pipeline.create<Passive>();
    a->in.send(message(1));
    a->in.send(message(2));
    // The copy starts with the same two queued messages but has a queue of its own, so taking
    // message 1 from it leaves both in the original.
    Node::Input copy(a->in);
    EXPECT_EQ(copy.getName(), "in");
    EXPECT_EQ(&copy.getParent(), a.get());
    EXPECT_EQ(copy.getSize(), 2U);
    EXPECT_EQ(seqOf(copy.tryGet()), 1);
    EXPECT_EQ(a->in.getSize(), 2U);
    // Copies are not registered with the parent.
    EXPECT_EQ(a->getInputRefs().size(), 1U);
    EXPECT_EQ(a->getInputs().size(), 1U);
}

TEST(PipelineGraphTest, InputMapMakesEntriesOnDemandAndKeysByGroup) {
    vnt::Pipeline pipeline(false);
    auto node = pipeline.create<Passive>();
    // The description acts as a template for new entries, while the map's name, "io", becomes
    // their group.
    Node::InputMap map(*node, "io", {"", "", false, 5, {{DatatypeEnum::Buffer, true}}, false});
    EXPECT_TRUE(map.empty());
    auto& x = map["x"];
    EXPECT_EQ(x.getName(), "x");
    EXPECT_EQ(x.getGroup(), "io");
    EXPECT_EQ(x.getMaxSize(), 5U);
    EXPECT_FALSE(x.getBlocking());
    EXPECT_TRUE(map.has({"io", "x"}));
    EXPECT_FALSE(map.has({"other", "x"}));
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the comma inside the braces.
    EXPECT_EQ(&map[(Node::InputMap::Key{"io", "x"})], &x);
    EXPECT_EQ(node->getInputRef("io", "x"), &x);
    EXPECT_EQ(node->getInputMapRef("io"), &map);

    // A held entry outlives its removal from the map.
    auto held = map.share({"io", "x"});
    EXPECT_TRUE(map.erase({"io", "x"}));
    EXPECT_FALSE(map.erase({"io", "x"}));
    EXPECT_EQ(held->getName(), "x");

    node->in.send(message(4));
    // The key and the input's own name are independent: the entry is found under "copy" but still
    // calls itself "in".
    map.set({"g", "copy"}, node->in);
    EXPECT_EQ(map.size(), 1U);
    auto copied = map.share({"g", "copy"});
    EXPECT_EQ(copied->getName(), "in");
    EXPECT_EQ(seqOf(copied->tryGet()), 4);
    EXPECT_EQ(node->in.getSize(), 1U);
    // Assigning under an existing key replaces the entry's state in place.
    map.set({"g", "copy"}, node->in);
    EXPECT_EQ(map.share({"g", "copy"}).get(), copied.get());
    // `copied` was emptied above and holds one message again, so the second set() refilled the
    // same object and pointers to it stay valid.
    EXPECT_EQ(copied->getSize(), 1U);
}

TEST(PipelineGraphTest, AddAndRemoveAreRefusedOnceStarted) {
    vnt::Pipeline pipeline(false);
    auto a = pipeline.create<Passive>();
    pipeline.start();
    EXPECT_THROW(pipeline.create<Passive>(), std::runtime_error);
    EXPECT_THROW(pipeline.remove(a), std::runtime_error);
    pipeline.stop();
    // A pipeline runs once: after stop() it cannot be started again.
    EXPECT_THROW(pipeline.start(), std::runtime_error);
}

TEST(PipelineGraphTest, NodeInAnotherPipelineIsRefused) {
    vnt::Pipeline first(false);
    vnt::Pipeline second(false);
    auto a = first.create<Passive>();
    EXPECT_THROW(second.add(a), std::invalid_argument);
    // A node must leave its first pipeline before another one accepts it.
    first.remove(a);
    second.add(a);
    EXPECT_EQ(second.getAllNodes().size(), 1U);
}

TEST(PipelineGraphTest, DevicePropertiesMergeRule) {
    vnt::DeviceProperties target;
    target.cameraTuningBlobUri = "keep";
    target.cameraTuningBlobSize = 10;
    vnt::DeviceProperties source;
    source.cameraTuningBlobUri = "ignored";
    source.xlinkChunkSize = 0;
    source.sippBufferSize = 1;
    source.leonCssFrequencyHz = 5;
    // The blob's URI and size travel as a pair, and the source's size decides. It is unset here,
    // so "ignored" is not taken over and the target keeps "keep" and 10; once the size is 3, the
    // second merge replaces both.
    target.setFrom(source);
    EXPECT_EQ(target.cameraTuningBlobUri, "keep");
    EXPECT_EQ(target.cameraTuningBlobSize, 10U);
    EXPECT_EQ(target.xlinkChunkSize, 0);
    EXPECT_EQ(target.sippBufferSize, 1U);
    EXPECT_EQ(target.leonCssFrequencyHz, 5);
    source.cameraTuningBlobSize = 3;
    target.setFrom(source);
    EXPECT_EQ(target.cameraTuningBlobUri, "ignored");
    EXPECT_EQ(target.cameraTuningBlobSize, 3U);
}

TEST(PipelineGraphTest, EndpointsKeptAfterTheirNodeRefuseToReachIt) {
    std::shared_ptr<Node::Output> output;
    std::shared_ptr<Node::Input> input;
    {
        // The block ends the lives of pipeline and node, while the two endpoints survive through
        // the pointers declared outside.
        vnt::Pipeline pipeline(false);
        auto node = pipeline.create<Passive>();
        output = node->createOutput({"kept"});
        input = node->createInput({"keptIn"});
        output->link(*input);
    }
    EXPECT_FALSE(output->hasParent());
    EXPECT_THROW(output->getParent(), std::runtime_error);
    EXPECT_THROW(input->getParent(), std::runtime_error);
    EXPECT_THROW(output->link(*input), std::runtime_error);
    // What does not need the node still works.
    EXPECT_EQ(output->getName(), "kept");
    // The link made earlier needs no node to deliver, so a message still gets from one orphaned
    // endpoint to the other.
    output->send(message(1));
    EXPECT_EQ(seqOf(input->tryGet()), 1);
}
