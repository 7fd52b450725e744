// A pipeline and the state of its devices: the pipeline follows the state of
// the devices it uses, and a device's membership ends with the pipeline.
#include <gtest/gtest.h>

#include "TestSupport.hpp"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "vantrel/device/Device.hpp"
#include "vantrel/device/DeviceDiscovery.hpp"
#include "vantrel/device/EmulatedDevice.hpp"
#include "vantrel/pipeline/Pipeline.hpp"

namespace {

using vnt::testing::ScopedEnv;
using vnt::testing::waitUntil;

using namespace std::chrono_literals;

class PipelineOnEmulatedDevice : public ::testing::Test {
   protected:
    ScopedEnv emulated{vnt::EMULATED_DEVICES_ENV, "2"};
    ScopedEnv timeout{vnt::SEARCH_TIMEOUT_ENV, "200"};

    // Names the first emulated device outright. It is the same one that a pipeline without
    // arguments finds by itself in the test below.
    static vnt::DeviceInfo first() {
        return vnt::DeviceInfo("EMULATED-0000000001");
    }
};

TEST_F(PipelineOnEmulatedDevice, APipelineOpensItsDeviceAndFollowsItsState) {
    vnt::Pipeline pipeline;  // the implicit device: the first available one
    auto device = pipeline.getDefaultDevice();
    ASSERT_TRUE(device);
    EXPECT_EQ(device->getDeviceId(), "EMULATED-0000000001");
    EXPECT_EQ(device->getDeviceState(), vnt::DeviceState::RUNNING);

    // The callback and the test may run on different threads, so the list of states is read and
    // written under this mutex.
    std::mutex mutex;
    std::condition_variable cv;
    std::vector<vnt::DeviceState> states;
    pipeline.impl()->setDeviceStateCallback([&](std::shared_ptr<vnt::Device>, vnt::DeviceState state) {
        std::lock_guard<std::mutex> lock(mutex);
        states.push_back(state);
        cv.notify_all();
    });
    // Has to be set before the crash. With no attempts allowed, the device goes from DISCONNECTED
    // straight to FAILED, and the list compared below has exactly two entries in a fixed order.
    device->setMaxReconnectionAttempts(0);
    device->crashDevice();
    // Waits for both states, because DISCONNECTED is reported on its own first and a check made
    // then would see an unfinished list.
    ASSERT_TRUE(waitUntil(mutex, cv, [&] { return states.size() >= 2; }));
    EXPECT_EQ(states, (std::vector<vnt::DeviceState>{vnt::DeviceState::DISCONNECTED, vnt::DeviceState::FAILED}));
    // The state the pipeline gives when asked has to agree with the last one it reported.
    EXPECT_EQ(pipeline.impl()->getDeviceState(device), vnt::DeviceState::FAILED);
}

TEST_F(PipelineOnEmulatedDevice, ADeviceOutsideAnyPipelineIsRunning) {
    auto device = std::make_shared<vnt::Device>(first());
    {
        // The inner scope ends the pipeline while the device lives on, which is the case under
        // test.
        vnt::Pipeline pipeline(device);
        device->setMaxReconnectionAttempts(0);
        device->crashDevice();
        // No callback is installed here, so the state is polled. The deadline keeps a device that
        // does not reach FAILED from hanging the test.
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while(device->getDeviceState() != vnt::DeviceState::FAILED && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
        EXPECT_EQ(device->getDeviceState(), vnt::DeviceState::FAILED);
    }
    // The pipeline is gone, and with it the device's membership.
    EXPECT_EQ(device->getDeviceState(), vnt::DeviceState::RUNNING);
}

}  // namespace
