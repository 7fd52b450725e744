// A node's settings while it runs: the node's thread reads the copy taken
// when it started, other threads change the record under the node's settings
// lock, and the change applies from the next start.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "vantrel/messages/Buffer.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"

using namespace std::chrono_literals;

namespace {

struct CountingProperties : vnt::PropertiesSerializable<vnt::Properties, CountingProperties> {
    int value = 0;
    std::vector<std::string> names;
};

// Reads its settings once at the start of a run and once at the end. The test changes the record
// in between, when both flags hold the run open.
class Counting : public vnt::DeviceNodeCRTP<vnt::DeviceNode, Counting, CountingProperties>, public vnt::HostRunnable {
   public:
    static constexpr const char* NAME = "Counting";

    std::atomic<bool> started{false};
    std::atomic<bool> finish{false};
    // Plain fields without a lock: the node's thread writes them and the test reads them after
    // joining that thread.
    std::vector<int> seen;
    const CountingProperties* seenRecord = nullptr;

   protected:
    void runHostImplementation() override {
        // Keeps the address, so that the test can tell the copy from the record itself.
        seenRecord = &properties();
        seen.push_back(properties().value);
        started = true;
        while(!finish) std::this_thread::sleep_for(1ms);
        seen.push_back(properties().value);
    }
};

// Runs the node once on its own thread and calls the function while the run is held between its
// two reads. The flags are cleared first because a node may be run twice: a started left over from
// the first run would let the function run too early, and a leftover finish would end the run
// without waiting.
void runUntilFinished(Counting& node, const std::function<void()>& whileRunning) {
    node.started = false;
    node.finish = false;
    std::thread thread([&] { node.run(); });
    while(!node.started) std::this_thread::sleep_for(1ms);
    whileRunning();
    node.finish = true;
    thread.join();
}

}  // namespace

TEST(NodeSettings, RunningNodeReadsTheCopyTakenAtStart) {
    Counting node;
    node.properties().value = 1;
    runUntilFinished(node, [&] {
        // Outside the node's own thread, properties() gives the record itself, so changing it
        // needs the lock.
        const std::lock_guard lock(node.settingsMutex());
        node.properties().value = 2;
        node.properties().names.assign(100, "a name long enough to be allocated");
    });
    // Both reads give 1 although the record became 2 between them. The second run adds 2 and 2, as
    // it copies the changed record when it starts.
    EXPECT_EQ(node.seen, (std::vector<int>{1, 1}));
    EXPECT_NE(node.seenRecord, &node.properties());
    EXPECT_EQ(node.properties().value, 2);

    // The change applies from the next start.
    runUntilFinished(node, [] {});
    EXPECT_EQ(node.seen, (std::vector<int>{1, 1, 2, 2}));
}

TEST(NodeSettings, SettingsLockIsRecursive) {
    Counting node;
    const std::lock_guard outer(node.settingsMutex());
    // Trying instead of waiting makes a refused second lock show up as a failed check and not as a
    // deadlock.
    const std::unique_lock inner(node.settingsMutex(), std::try_to_lock);
    EXPECT_TRUE(inner.owns_lock());
}

namespace {

// Atomic because the waiting thread raises it while the test polls it.
std::atomic<int> settingsWaits{0};

// Receives a lock that is not yet held and has to return with it held, since lockSettings() hands
// it on to its caller.
void countedWait(std::unique_lock<std::recursive_mutex>& lock) {
    ++settingsWaits;
    lock.lock();
}

struct HoldingProperties : vnt::PropertiesSerializable<vnt::Properties, HoldingProperties> {
    vnt::Buffer config;
};

}  // namespace

TEST(NodeSettings, LockSettingsWaitsThroughTheInstalledWait) {
    Counting node;
    settingsWaits = 0;
    vnt::Node::setSettingsWait(&countedWait);
    {
        // Not held elsewhere: taken at once, without the wait.
        const auto lock = node.lockSettings();
        EXPECT_TRUE(lock.owns_lock());
    }
    EXPECT_EQ(settingsWaits, 0);
    std::unique_lock held(node.settingsMutex());
    // The waiting has to happen on another thread: the mutex is recursive, so this thread would
    // get it again at once and the installed wait would not be called.
    std::thread other([&] {
        const auto lock = node.lockSettings();
        EXPECT_TRUE(lock.owns_lock());
    });
    while(settingsWaits == 0) std::this_thread::sleep_for(1ms);
    // Released only after the count shows that the other thread has entered the wait; otherwise it
    // might find the mutex free and skip the wait.
    held.unlock();
    other.join();
    EXPECT_EQ(settingsWaits, 1);
    // The wait is set for the class, not for this node, so it has to be removed or it would stay
    // in place for later tests.
    vnt::Node::setSettingsWait(nullptr);
}

TEST(NodeSettings, CloneReadsAHeldMessageUnderItsLock) {
    HoldingProperties properties;
    std::atomic<bool> cloned{false};
    // Holds the message inside the properties, not the properties, so cloning has to take the lock
    // of each message it copies.
    auto guard = properties.config.lock();
    std::thread cloning([&] {
        const auto copy = properties.clone();
        cloned = true;
    });
    // The clone waits for the message's lock; nothing else can end it.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(cloned);
    guard.unlock();
    cloning.join();
    EXPECT_TRUE(cloned);
}
