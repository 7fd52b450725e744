/*
 * Exercises the core message classes through their public interface, from raw buffer memory up to
 * version, platform and model type parsing. Many checks turn on sharing against copying: a test
 * keeps a second handle to some memory or item, changes or replaces the original, and looks at
 * which side sees the change. The tests build their own objects and need no particular order
 * between them. Only the image frame test touches the disk, inside a temporary folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "ParallelSafe.hpp"
#include "vantrel/core/SharedItems.hpp"
#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/DatatypeEnum.hpp"
#include "vantrel/messages/GateControl.hpp"
#include "vantrel/messages/MapData.hpp"
#include "vantrel/messages/Memory.hpp"
#include "vantrel/messages/MessageGroup.hpp"
#include "vantrel/messages/ModelType.hpp"
#include "vantrel/messages/Platform.hpp"
#include "vantrel/messages/TransformableBuffer.hpp"
#include "vantrel/messages/Version.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"

using namespace std::chrono_literals;
using vnt::DatatypeEnum;

// The extra handle in old tells writing into memory apart from replacing it. While both pointers
// name the same Memory, a write through old shows up in the buffer; after the second setData the
// two must have parted, so a holder of earlier data is not disturbed by a later update.
TEST(BufferTest, DataIsSharedMemoryAndSetDataInstallsNewMemory) {
    vnt::Buffer b;
    EXPECT_TRUE(b.getData().empty());
    b.setData(std::vector<std::uint8_t>{1, 2, 3});
    std::shared_ptr<vnt::Memory> old = b.data;
    old->getData()[0] = 9;
    EXPECT_EQ(b.getData()[0], 9);
    b.setData(std::vector<std::uint8_t>{4, 5});
    EXPECT_NE(b.data, old);
    EXPECT_EQ(old->getSize(), 3U);  // the old memory keeps the old bytes
    EXPECT_EQ(old->getData()[0], 9);
    EXPECT_EQ(b.getData().size(), 2U);
    // The integer argument is a size, so this yields four bytes and not one byte of value 4.
    EXPECT_EQ(vnt::Buffer(4).getData().size(), 4U);
}

TEST(MemoryTest, UninitializedMemoryKeepsItsCapacityAndZeroesBytesBroughtBack) {
    vnt::UninitializedMemory memory(16);
    // Filling all 16 bytes with 7 makes stale content detectable. After shrinking to 4 and growing
    // back, bytes 0 to 3 must still be 7 while bytes 4 to 15, which also held 7, must read 0.
    std::fill(memory.getData().begin(), memory.getData().end(), std::uint8_t{7});
    memory.setSize(4);
    EXPECT_EQ(memory.getSize(), 4u);
    memory.setSize(16);
    EXPECT_EQ(memory.getData()[3], 7);
    EXPECT_TRUE(std::all_of(memory.getData().begin() + 4, memory.getData().end(), [](std::uint8_t b) { return b == 0; }));
    // One past the capacity fixed at construction: growth is refused instead of reallocating, and
    // the maximum stays at 16.
    EXPECT_THROW(memory.setSize(17), std::length_error);
    EXPECT_EQ(memory.getMaxSize(), 16u);
}

TEST(BufferTest, MetadataCopiedFromAnotherMessage) {
    // The source is an image frame and the target a plain buffer, so the copy has to work across
    // message types.
    auto src = std::make_shared<vnt::ImgFrame>();
    src->setSequenceNum(42);
    src->setTimestamp(vnt::Buffer::SteadyTimePoint(1500ms));
    src->setTimestampSystem(vnt::Buffer::SystemTimePoint(123456us));
    vnt::Buffer b;
    b.setBufferMetadataFrom(src);
    EXPECT_EQ(b.getSequenceNum(), 42);
    EXPECT_EQ(b.getTimestamp().time_since_epoch(), 1500ms);
    // The system timestamp is optional; the assertion stops the test before the next line would
    // dereference an empty one.
    ASSERT_TRUE(b.getTimestampSystem());
    EXPECT_EQ(b.getTimestampSystem()->time_since_epoch(), 123456us);
    EXPECT_THROW(b.setBufferMetadataFrom(nullptr), std::invalid_argument);
}

TEST(DatatypeTest, ReportedTypesAndHierarchy) {
    EXPECT_EQ(vnt::ADatatype().getDatatype(), DatatypeEnum::ADatatype);
    EXPECT_EQ(vnt::Buffer().getDatatype(), DatatypeEnum::Buffer);
    EXPECT_EQ(vnt::TransformableBuffer().getDatatype(), DatatypeEnum::Transformable);
    // MapData reports the plain Buffer type, so the datatype alone does not identify it.
    EXPECT_EQ(vnt::MapData().getDatatype(), DatatypeEnum::Buffer);
    EXPECT_EQ(vnt::GateControl().getDatatype(), DatatypeEnum::GateControl);
    EXPECT_EQ(vnt::MessageGroup().getDatatype(), DatatypeEnum::MessageGroup);

    // The possible parent comes first, the possible child second. The relation is transitive and
    // includes the type itself, but it has a direction: ImgFrame is a Buffer, Buffer is not an
    // ImgFrame.
    EXPECT_TRUE(vnt::isDatatypeSubclassOf(DatatypeEnum::ADatatype, DatatypeEnum::ImgFrame));
    EXPECT_TRUE(vnt::isDatatypeSubclassOf(DatatypeEnum::Buffer, DatatypeEnum::ImgDetections));
    EXPECT_TRUE(vnt::isDatatypeSubclassOf(DatatypeEnum::Transformable, DatatypeEnum::ImgDetections));
    EXPECT_TRUE(vnt::isDatatypeSubclassOf(DatatypeEnum::Buffer, DatatypeEnum::Buffer));
    EXPECT_FALSE(vnt::isDatatypeSubclassOf(DatatypeEnum::Transformable, DatatypeEnum::ImgFrame));
    EXPECT_FALSE(vnt::isDatatypeSubclassOf(DatatypeEnum::ImgFrame, DatatypeEnum::Buffer));
    EXPECT_FALSE(vnt::isDatatypeSubclassOf(DatatypeEnum::Buffer, DatatypeEnum::ADatatype));
    // A value outside the known types answers false instead of throwing.
    EXPECT_FALSE(vnt::isDatatypeSubclassOf(DatatypeEnum::Buffer, static_cast<DatatypeEnum>(500)));
}

TEST(MessageGroupTest, NamesOrderIntervalAndRefusal) {
    vnt::MessageGroup g;
    EXPECT_EQ(g.getNumMessages(), 0);
    EXPECT_EQ(g.getTimestampSource(), vnt::TimestampSource::DEVICE);
    auto a = std::make_shared<vnt::Buffer>();
    auto b = std::make_shared<vnt::Buffer>();
    a->setTimestampDevice(vnt::Buffer::SteadyTimePoint(10ms));
    b->setTimestampDevice(vnt::Buffer::SteadyTimePoint(13ms));
    // Added in reverse so that the expected list {"a", "b"} proves ordering by name and not by
    // insertion.
    g.add("b", b);
    g.add("a", a);
    EXPECT_EQ(g.getMessageNames(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(g["a"], a);
    // A missing name yields a null pointer. The final count of 2 also shows that this lookup does
    // not insert an entry.
    EXPECT_EQ(g["missing"], nullptr);
    // 13 ms minus 10 ms is 3,000,000 ns. The threshold is inclusive: exactly that interval is
    // synced, one nanosecond less is not.
    EXPECT_EQ(g.getIntervalNs(), 3'000'000);
    EXPECT_TRUE(g.isSynced(3'000'000));
    EXPECT_FALSE(g.isSynced(2'999'999));
    // Only device timestamps were set above, so with the host source the two messages no longer
    // differ and the interval falls to 0.
    g.setTimestampSource(vnt::TimestampSource::HOST);
    EXPECT_EQ(g.getIntervalNs(), 0);
    EXPECT_THROW(g.add("c", nullptr), std::invalid_argument);
    EXPECT_EQ(g.getNumMessages(), 2);
}

TEST(MapDataTest, FrameAssignmentSharesMemoryNotMetadata) {
    vnt::ImgFrame frame(4);
    frame.setWidth(2);
    vnt::MapData map;
    // Order matters here. The width is set before the assignment and is copied with it; the
    // sequence number is set afterwards and must not arrive, while the later pixel write does,
    // because both frames point at the same memory.
    map.map = frame;
    frame.setSequenceNum(7);
    frame.getData()[0] = 5;
    EXPECT_EQ(map.map.getSequenceNum(), 0);
    EXPECT_EQ(map.map.getWidth(), 2U);
    EXPECT_EQ(map.map.getData()[0], 5);
}

TEST(ImgFrameTest, ProtoRoundTripThroughFile) {
    vnt::ImgFrame frame;
    frame.setData(std::vector<std::uint8_t>{1, 2, 3, 4});
    frame.setWidth(2).setHeight(2).setType(vnt::ImgFrame::Type::GRAY8);
    frame.setSequenceNum(9);
    const vnt::testing::TempFolder folder;
    const auto path = folder / "imgframe.bin";
    frame.save(path);
    vnt::ImgFrame back;
    back.load(path);
    EXPECT_EQ(back.getWidth(), 2U);
    EXPECT_EQ(back.getType(), vnt::ImgFrame::Type::GRAY8);
    EXPECT_EQ(back.getSequenceNum(), 9);
    // Guards the index below, which would read out of range if the payload had been lost.
    ASSERT_EQ(back.getData().size(), 4U);
    EXPECT_EQ(back.getData()[3], 4);

    // With true the payload is left out. Saving over the same path also shows that the earlier,
    // fuller file is replaced: the height survives but no bytes come back.
    frame.save(path, true);
    vnt::ImgFrame metaOnly;
    metaOnly.load(path);
    EXPECT_EQ(metaOnly.getHeight(), 2U);
    EXPECT_TRUE(metaOnly.getData().empty());
    std::filesystem::remove(path);
    EXPECT_THROW(metaOnly.load(path), std::runtime_error);
}

TEST(TransformableTest, BaseTransformToFailsAndTransformationIsShared) {
    vnt::TransformableBuffer t;
    EXPECT_FALSE(t.getTransformation());
    EXPECT_THROW(t.transformTo(vnt::ImgTransformation(1, 1)), std::runtime_error);
    t.setTransformation(vnt::ImgTransformation(4, 3));
    // Taken before the second setTransformation, so this handle shows whether the setter writes
    // into the existing object or swaps it for another.
    auto view = t.transformation.share();
    t.setTransformation(vnt::ImgTransformation(8, 6));
    EXPECT_EQ(view->getSize().first, 8U);  // assigned in place
    t.transformation = std::nullopt;
    EXPECT_EQ(view->getSize().first, 8U);  // detached, still alive
    vnt::TransformableBuffer copy;
    copy.setTransformation(vnt::ImgTransformation(1, 1));
    // Copy construction must create a separate transformation object; otherwise an in-place update
    // of one message would alter the other.
    vnt::TransformableBuffer second(copy);
    EXPECT_NE(second.transformation.share(), copy.transformation.share());
}

TEST(SharedItemVectorTest, SharedItemsSurviveGrowthAndReplacement) {
    vnt::SharedItemVector<int> items{1, 2, 3};
    auto second = items.share(1);
    // Enough growth to make an ordinary vector reallocate many times. The handle taken before must
    // still refer to element 1, so items have to keep their address.
    for(int i = 0; i < 1000; ++i) items.push_back(i);
    *second = 20;
    EXPECT_EQ(items[1], 20);  // still the item in the list
    items = std::vector<int>{7};
    EXPECT_EQ(*second, 20);  // detached, still valid
    EXPECT_EQ(items.size(), 1U);
    vnt::SharedItemVector<int> copy = items;
    copy[0] = 8;
    EXPECT_EQ(items[0], 7);  // copies never share items
    int sum = 0;
    for(int v : copy) sum += v;
    EXPECT_EQ(sum, 8);
}

TEST(VersionTest, ParseFormatAndOrder) {
    vnt::Version v("3.1.0-rc.2+abc");
    EXPECT_EQ(v.toString(), "3.1.0-rc.2+abc");
    // The semver form keeps the pre-release part and drops the build part after the plus sign.
    EXPECT_EQ(v.toStringSemver(), "3.1.0-rc.2");
    EXPECT_EQ(v.getBuildInfo(), "abc");
    // Pre-release order goes by stage, then by number, where a missing number sorts before .1. A
    // pre-release sorts below its own release, so rc.9 is still less than 3.1.0.
    EXPECT_LT(vnt::Version("3.1.0-alpha"), vnt::Version("3.1.0-beta.1"));
    EXPECT_LT(vnt::Version("3.1.0-rc"), vnt::Version("3.1.0-rc.1"));
    EXPECT_LT(vnt::Version("3.1.0-rc.9"), vnt::Version("3.1.0"));
    EXPECT_LT(vnt::Version("3.1.0"), vnt::Version("3.1.1"));
    EXPECT_LT(vnt::Version("3.9.9"), vnt::Version("4.0.0"));
    EXPECT_EQ(vnt::Version(1, 2, 3), vnt::Version("1.2.3"));
    // Build information takes part in equality, so equal numbers alone do not make two versions
    // equal.
    EXPECT_NE(vnt::Version(1, 2, 3, vnt::Version::PreReleaseType::NONE, std::nullopt, "x"), vnt::Version("1.2.3"));
    // The inputs cover missing and surplus components, non-numeric and negative ones, an empty or
    // unknown pre-release stage, and a pre-release number that is too large. Streaming the text
    // names the failing case.
    for(const char* bad : {"", "1", "1.2", "1.2.x", "1.2.3-", "1.2.3-gamma", "-1.2.3", "1.2.3.4", "1.2.3-rc.70000"}) {
        EXPECT_THROW(vnt::Version{std::string(bad)}, std::invalid_argument) << bad;
    }
}

TEST(PlatformTest, TextRoundTrip) {
    for(auto p : {vnt::Platform::ZQV2, vnt::Platform::ZQV3, vnt::Platform::ZQV4}) {
        EXPECT_EQ(vnt::string2platform(vnt::platform2string(p)), p);
    }
    // Parsing accepts lower case, although the enumerators are upper case.
    EXPECT_EQ(vnt::string2platform("zqv3"), vnt::Platform::ZQV3);
    EXPECT_THROW(vnt::string2platform("ZQV9"), std::invalid_argument);
}

TEST(ModelTypeTest, ByExtension) {
    using vnt::model::ModelType;
    EXPECT_EQ(vnt::model::readModelType("a/model.blob"), ModelType::BLOB);
    // The extension is matched without regard to case.
    EXPECT_EQ(vnt::model::readModelType("model.SUPERBLOB"), ModelType::SUPERBLOB);
    EXPECT_EQ(vnt::model::readModelType("model.dlc"), ModelType::DLC);
    EXPECT_EQ(vnt::model::readModelType("model.tar.xz"), ModelType::NNARCHIVE);
    EXPECT_EQ(vnt::model::readModelType("model.onnx"), ModelType::OTHER);
    // A name that is only a leading dot and text has no extension in std::filesystem terms, so it
    // is not taken for a blob.
    EXPECT_EQ(vnt::model::readModelType(".blob"), ModelType::OTHER);
}
