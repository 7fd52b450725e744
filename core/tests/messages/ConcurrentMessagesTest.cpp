// Messages read and written from several threads at once (a node thread
// reading what a caller still changes): no crash, and every read sees a whole
// old or new state.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include <opencv2/core.hpp>
#include <xtensor/xarray.hpp>

#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/MessageGroup.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/messages/nn/ImgDetections.hpp"
#include "vantrel/messages/nn/NNData.hpp"

using namespace std::chrono_literals;

namespace {

// Runs every worker in a thread of its own, started together, for `duration`.
void hammer(const std::vector<std::function<void()>>& workers, std::chrono::milliseconds duration = 200ms) {
    // Start gate: each thread counts itself in and yields until all have arrived, so no worker
    // runs alone while the others are still being created.
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for(const auto& work : workers) {
        // The worker is copied into its thread. The rest is captured by reference, which holds
        // because every thread is joined before this function returns.
        threads.emplace_back([&, work] {
            ready.fetch_add(1);
            while(ready.load() < static_cast<int>(workers.size())) std::this_thread::yield();
            // Taken after the gate, so each worker gets the full duration. The clock is read only
            // between calls: a worker is never stopped halfway, and its last call completes.
            const auto deadline = std::chrono::steady_clock::now() + duration;
            while(std::chrono::steady_clock::now() < deadline) work();
        });
    }
    for(auto& thread : threads) thread.join();
}

}  // namespace

TEST(ConcurrentMessagesTest, BufferDataReplacedWhileRead) {
    vnt::Buffer buffer;
    // The fill value belongs to the size: 16 bytes of 1 or 4096 bytes of 2. A reader can therefore
    // recognise a mixture from the bytes alone.
    const std::vector<std::uint8_t> small(16, 1), large(4096, 2);
    // Without a first value, a reader that got ahead of the writers would see an empty buffer and
    // report it as torn.
    buffer.setData(std::vector<std::uint8_t>(small));
    std::atomic<bool> torn{false};
    const auto write = [&] {
        buffer.setData(std::vector<std::uint8_t>(large));
        buffer.setData(std::vector<std::uint8_t>(small));
    };
    const auto read = [&] {
        // The shared pointer is held for the whole read, so the memory being checked stays alive
        // when a writer gives the buffer new data.
        const auto memory = buffer.shareData();
        const auto bytes = std::as_const(*memory).getData();
        const std::uint8_t expected = bytes.size() == small.size() ? 1 : 2;
        for(const auto byte : bytes) torn = torn || byte != expected;
        // The byte loop passes for a block of 2s of any length, so the size is checked on its own.
        torn = torn || (bytes.size() != small.size() && bytes.size() != large.size());
    };
    hammer({write, write, read, read});
    EXPECT_FALSE(torn);
}

TEST(ConcurrentMessagesTest, FramePixelsReplacedWhileConverted) {
    vnt::ImgFrame frame;
    // cv::Mat takes rows before columns: a is 60 wide and 40 high, filled with 0, and b is 30 wide
    // and 20 high, filled with 7.
    const cv::Mat a(40, 60, CV_8UC3, cv::Scalar(0, 0, 0)), b(20, 30, CV_8UC3, cv::Scalar(7, 7, 7));
    frame.setCvFrame(a, vnt::ImgFrame::Type::BGR888i);
    std::atomic<bool> torn{false};
    const auto write = [&] {
        frame.setCvFrame(b, vnt::ImgFrame::Type::BGR888i);
        frame.setCvFrame(a, vnt::ImgFrame::Type::BGR888i);
    };
    const auto read = [&] {
        const cv::Mat image = frame.getCvFrame();
        double max = 0;
        // minMaxLoc finds positions in single-channel images only, so the three channels are first
        // laid out as one.
        cv::minMaxLoc(image.reshape(1), nullptr, &max);
        // Size and pixels must come from the same write; a 60x40 image containing a 7 would be a
        // mixture of both.
        const bool whole = (image.cols == 60 && image.rows == 40 && max == 0) || (image.cols == 30 && image.rows == 20 && max == 7);
        torn = torn || !whole;
        const auto copy = frame.clone();
        // Ties the clone's byte count to its own width and height: 60 * 40 * 3 = 7200 or 30 * 20 *
        // 3 = 1800.
        torn = torn || copy->getData().size() != static_cast<std::size_t>(copy->getWidth()) * copy->getHeight() * 3;
    };
    hammer({write, write, read, read});
    EXPECT_FALSE(torn);
}

TEST(ConcurrentMessagesTest, TensorsAddedWhileRead) {
    vnt::NNData data;
    xt::xarray<float> values = xt::xarray<float>::from_shape({100});
    for(std::size_t i = 0; i < values.size(); ++i) values(i) = static_cast<float>(i);
    data.addTensor<float>("a", values, vnt::TensorInfo::DataType::FP32, vnt::TensorInfo::StorageOrder::C);
    std::atomic<bool> torn{false};
    // Only "b" is written while the readers compare "a", so any change seen in "a" comes from
    // disturbing its neighbour.
    const auto write = [&] { data.addTensor<float>("b", values, vnt::TensorInfo::DataType::FP32, vnt::TensorInfo::StorageOrder::C); };
    const auto read = [&] {
        const auto read = data.getTensor<float>("a");
        // Comparing two xtensor arrays with != gives a single bool for shape and all values.
        torn = torn || read != values;
        std::vector<std::uint8_t> metadata;
        vnt::DatatypeEnum type{};
        // Goes through the metadata of a message whose tensors are being changed. The output is
        // not compared; the call only has to complete.
        data.serialize(metadata, type);
    };
    hammer({write, read, read}, 100ms);
    EXPECT_FALSE(torn);
}

TEST(ConcurrentMessagesTest, DetectionsReplacedWhileSerialized) {
    vnt::ImgDetections message;
    std::vector<vnt::ImgDetection> few(2), many(50);
    for(auto& d : few) d.labelName = "few";
    // 64 characters do not fit the in-place storage of common std::string implementations, so
    // these labels live on the heap, and a read during the replacement would touch freed memory.
    for(auto& d : many) d.labelName = std::string(64, 'x');
    // Public fields are written under the message's lock, as the bindings do.
    const auto write = [&] {
        {
            // The inner block releases the lock between the two writes, which lets a reader in
            // while the 50 detections are present.
            const auto guard = message.lock();
            message.detections = many;
        }
        const auto guard = message.lock();
        message.detections = few;
    };
    const auto read = [&] {
        std::vector<std::uint8_t> metadata;
        vnt::DatatypeEnum type{};
        message.serialize(metadata, type);
        (void)message.str();
    };
    hammer({write, write, read, read});
    // Read without the lock because all threads have been joined. Each writer's last step stores
    // the two detections, so whichever finished last leaves that size.
    EXPECT_EQ(message.detections.size(), few.size());
}

TEST(ConcurrentMessagesTest, GroupsThatHoldEachOtherAreReadFromBothSides) {
    // Each group is read while the other is read: one message lock at a time, so no deadlock.
    auto a = std::make_shared<vnt::MessageGroup>();
    auto b = std::make_shared<vnt::MessageGroup>();
    // The two groups now own each other, so their reference counts cannot reach zero until one
    // link is replaced.
    a->add("other", b);
    b->add("other", a);
    const auto write = [&] {
        a->add("buffer", std::make_shared<vnt::Buffer>());
        b->setTimestampDevice(vnt::Buffer::SteadyTimePoint(1ms));
    };
    hammer({write, [&] { (void)a->getIntervalNs(); }, [&] { (void)b->getIntervalNs(); }});
    a->add("other", std::make_shared<vnt::Buffer>());  // breaks the cycle
    // Adding under an existing name replaces the entry, so the many writes leave just "other" and
    // "buffer".
    EXPECT_EQ(a->getNumMessages(), 2);
}
