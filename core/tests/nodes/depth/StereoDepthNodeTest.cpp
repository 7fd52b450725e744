// The StereoDepth node running on an emulated device, fed grey pairs from host queues.
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "TestSupport.hpp"
#include "vantrel/device/Device.hpp"
#include "vantrel/device/DeviceDiscovery.hpp"
#include "vantrel/device/EmulatedDevice.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/nodes/depth/StereoDepth.hpp"
#include "vantrel/pipeline/InputQueue.hpp"
#include "vantrel/pipeline/Pipeline.hpp"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/allocator_interface.h>
#endif

using namespace std::chrono_literals;
using vnt::testing::ScopedEnv;

namespace {

// Bytes the process's allocator has handed out and not had back.
std::size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

std::shared_ptr<vnt::ImgFrame> greyFrame(const cv::Mat& image, vnt::CameraBoardSocket socket, std::int64_t seq) {
    auto frame = std::make_shared<vnt::ImgFrame>();
    frame->setCvFrame(image, vnt::ImgFrame::Type::GRAY8);
    frame->setInstanceNum(static_cast<std::uint32_t>(socket));
    frame->setSequenceNum(seq);
    return frame;
}

}  // namespace

TEST(StereoDepthNode, MemoryStaysFlatOverALongRun) {
    ScopedEnv emulated{vnt::EMULATED_DEVICES_ENV, "1"};
    ScopedEnv timeout{vnt::SEARCH_TIMEOUT_ENV, "200"};
    auto device = std::make_shared<vnt::Device>();
    vnt::Pipeline pipeline(device);
    auto stereo = pipeline.create<vnt::node::StereoDepth>(device);
    stereo->setRectification(false);
    auto leftIn = stereo->left.createInputQueue(4, true);
    auto rightIn = stereo->right.createInputQueue(4, true);
    auto depthOut = stereo->depth.createOutputQueue(4, true);
    pipeline.start();

    // A blurred noise texture, the right view 8 pixels over.
    cv::Mat noise(100, 168, CV_8U);
    cv::randu(noise, 0, 256);
    cv::GaussianBlur(noise, noise, cv::Size(3, 3), 0);
    const cv::Mat left = noise(cv::Rect(8, 0, 160, 100)).clone();
    const cv::Mat right = noise(cv::Rect(0, 0, 160, 100)).clone();
    std::int64_t seq = 0;
    // Whether every pair gave its depth.
    const auto run = [&](int frames) {
        for(int i = 0; i < frames; ++i, ++seq) {
            leftIn->send(greyFrame(left, vnt::CameraBoardSocket::CAM_B, seq));
            rightIn->send(greyFrame(right, vnt::CameraBoardSocket::CAM_C, seq));
            const auto depth = vnt::testing::nextWithin<vnt::ImgFrame>(*depthOut);
            if(!depth || depth->getSequenceNum() != seq) return false;
        }
        return true;
    };
    // Caches, pools and the allocator's own bookkeeping settle in the first frames. Then the heap is sampled
    // between frames; a buffer in flight at a sample adds to it, so each end of the run counts its lowest.
    ASSERT_TRUE(run(200));
    constexpr int STEP = 100;
    constexpr int SAMPLES = 20;
    constexpr int WINDOW = 5;
    std::vector<std::size_t> heap;
    for(int i = 0; i < SAMPLES; ++i) {
        ASSERT_TRUE(run(STEP));
        heap.push_back(heapInUse());
    }
    pipeline.stop();
    const std::size_t first = *std::min_element(heap.begin(), heap.begin() + WINDOW);
    const std::size_t last = *std::min_element(heap.end() - WINDOW, heap.end());
    const int frames = (SAMPLES - WINDOW) * STEP;
    const double perFrame = last > first ? static_cast<double>(last - first) / frames : 0.0;
    // A thread started per frame left about 800 bytes behind each.
    EXPECT_LT(perFrame, 64.0) << "the heap grew by " << (last - first) << " bytes over " << frames << " frames";
}
