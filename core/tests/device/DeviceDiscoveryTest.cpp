/*
 * Runs device searches, emulated devices and connection opening through the library's public
 * calls, and checks results, error texts and elapsed times. Environment variables drive the tests:
 * fixtures hold ScopedEnv members that fix the device count or search time before a test body
 * starts, and a test can nest a further ScopedEnv to override one for a shorter stretch. Emulated
 * device objects persist in a registry from one test to the next, so boot counts and transfer
 * totals are compared with a reading taken earlier in the same test. A connection holds its device
 * until it is closed or destroyed, so the connections are locals that end with their test.
 */
#include <gtest/gtest.h>

#include "TestSupport.hpp"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "vantrel/core/ErrorNotes.hpp"
#include "vantrel/device/DeviceDiscovery.hpp"
#include "vantrel/device/EmulatedDevice.hpp"
#include "vantrel/device/XLinkConnection.hpp"

namespace {

using vnt::testing::ScopedEnv;

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Sets an environment variable for one test and restores it afterwards.

double secondsSince(Clock::time_point start) {
    // A duration of double counts fractional seconds, so 1500 ms gives 1.5 and nothing is
    // truncated before the comparisons.
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Loose bounds only: a search must not return before its time-out, and must not
// run far past it.
void expectTookAbout(Clock::time_point start, std::chrono::milliseconds timeout) {
    // The time is read once, so that both bounds judge the same moment.
    const double elapsed = secondsSince(start);
    // The five percent below the time-out absorbs rounding in the wait. For 300 ms the accepted
    // range is 0.285 s up to, but not including, 3.3 s.
    EXPECT_GE(elapsed, std::chrono::duration<double>(timeout).count() * 0.95);
    EXPECT_LT(elapsed, std::chrono::duration<double>(timeout).count() + 3.0);
}

// Passing std::nullopt leaves the device count without a value for the whole test, so a count
// exported in the developer's shell can't make devices appear.
class NoDevices : public ::testing::Test {
   protected:
    ScopedEnv emulated{vnt::EMULATED_DEVICES_ENV, std::nullopt};
};

TEST_F(NoDevices, SearchesFindNothingAfterTheirTimeOuts) {
    auto start = Clock::now();
    auto [found, info] = vnt::DeviceDiscovery::getAnyAvailableDevice(300ms);
    EXPECT_FALSE(found);
    EXPECT_EQ(info.deviceId, "");
    expectTookAbout(start, 300ms);

    // The start is taken anew before each timed search, otherwise the second bound would include
    // the 300 ms of the first.
    start = Clock::now();
    EXPECT_TRUE(vnt::XLinkConnection::getAllConnectedDevices(X_LINK_ANY_STATE, true, 200).empty());
    expectTookAbout(start, 200ms);

    start = Clock::now();
    EXPECT_TRUE(vnt::DeviceDiscovery::getAllAvailableDevices().empty());
    expectTookAbout(start, std::chrono::milliseconds(vnt::XLINK_DEFAULT_SEARCH_TIMEOUT_MS));

    // From here on only the results matter. Each of these calls runs without an explicit time-out,
    // so the test spends its time in them.
    EXPECT_TRUE(vnt::DeviceDiscovery::getAllConnectedDevices().empty());
    EXPECT_FALSE(std::get<0>(vnt::DeviceDiscovery::getFirstAvailableDevice()));
    EXPECT_FALSE(std::get<0>(vnt::DeviceDiscovery::getDeviceById("14442C10D13EABCE00")));
    EXPECT_FALSE(std::get<0>(vnt::XLinkConnection::getFirstDevice()));
    EXPECT_FALSE(std::get<0>(vnt::DeviceDiscovery::getDeviceByIdOrName("192.168.1.44")));
    // An unknown device gives nullopt, which is distinct from false: a device that is found but
    // not in setup mode gives false.
    EXPECT_EQ(vnt::DeviceDiscovery::isInSetupMode("192.168.1.44"), std::nullopt);
}

TEST_F(NoDevices, NegativeTimeOutLooksOnce) {
    int calls = 0;
    auto start = Clock::now();
    // A time-out of -5 s must neither skip the search nor wait. The callback count of 1 shows that
    // one look was still made.
    auto [found, info] = vnt::DeviceDiscovery::getAnyAvailableDevice(-5s, [&] { ++calls; });
    EXPECT_FALSE(found);
    EXPECT_EQ(calls, 1);
    EXPECT_LT(secondsSince(start), 2.0);
}

TEST_F(NoDevices, AbortCallbackRunsOnTheCallingThreadBetweenLooks) {
    int calls = 0;
    const auto caller = std::this_thread::get_id();
    bool otherThread = false;
    // The flag is gathered with |=, so a single call from a foreign thread stays recorded even if
    // later calls come from the right one.
    auto [found, info] = vnt::DeviceDiscovery::getAnyAvailableDevice(1500ms, [&] {
        ++calls;
        otherThread |= std::this_thread::get_id() != caller;
    });
    EXPECT_FALSE(found);
    // The poll interval is at most 100 ms: even a busy machine fits three looks in 1.5 s.
    EXPECT_GE(calls, 3);
    EXPECT_FALSE(otherThread);
}

TEST_F(NoDevices, AnAbortScopeEndsEverySearchOfItsThread) {
    // A local type that the library can't name: catching it below proves that the exception came
    // from the callback and passed through the search unchanged.
    struct Interrupted {};
    // The text "x" matches no device, so none of these searches can end by success. The searches
    // that take a time-out here get 20 s, apart from the one that relies on its default.
    const std::function<void()> searches[] = {
        [] { vnt::DeviceDiscovery::getAnyAvailableDevice(20s); },
        [] { vnt::DeviceDiscovery::getAnyAvailableDevice(); },
        [] { vnt::DeviceDiscovery::getFirstAvailableDevice(); },
        [] { vnt::DeviceDiscovery::getAllAvailableDevices(); },
        [] { vnt::DeviceDiscovery::getAllConnectedDevices(); },
        [] { vnt::DeviceDiscovery::getDeviceById("x"); },
        [] { vnt::DeviceDiscovery::getDeviceByIdOrName("x"); },
        [] { vnt::DeviceDiscovery::isInSetupMode("x"); },
        [] { vnt::XLinkConnection::getAllConnectedDevices(X_LINK_ANY_STATE, true, 20000); },
        [] { vnt::XLinkConnection::getFirstDevice(); },
        [] { vnt::XLinkConnection::getDeviceById("x"); },
    };
    // Searches without a time-out of their own get 20 s from here. With a very short time they
    // could give up before the callback ran a second time, and nothing would be thrown.
    ScopedEnv searchTime(vnt::SEARCH_TIMEOUT_ENV, "20000");
    for(const auto& search : searches) {
        int calls = 0;
        // The scope is built inside the loop, so its callback and counter are gone before the next
        // search starts. Throwing at the second call shows that the callback is polled repeatedly,
        // not just once at the start.
        vnt::DeviceDiscovery::AbortScope scope([&] {
            if(++calls == 2) throw Interrupted{};
        });
        EXPECT_THROW(search(), Interrupted);
        // A count above 2 would mean that the search swallowed the exception and went on looking.
        EXPECT_EQ(calls, 2);
    }
    // Only while the scope lives, and only on its thread.
    EXPECT_EQ(vnt::DeviceDiscovery::AbortScope::current(), nullptr);
    vnt::DeviceDiscovery::AbortScope scope([] { throw Interrupted{}; });
    // The outer scope is still alive while the new thread looks, so a null there shows that the
    // current scope is kept per thread. The join keeps the check inside the test's lifetime.
    std::thread([] { EXPECT_EQ(vnt::DeviceDiscovery::AbortScope::current(), nullptr); }).join();
}

TEST_F(NoDevices, AbortCallbackExceptionEndsTheSearch) {
    struct Interrupted {};
    int calls = 0;
    auto start = Clock::now();
    // The callback is handed to the search as an argument here, without an AbortScope, and must be
    // able to end it in the same way.
    EXPECT_THROW(vnt::DeviceDiscovery::getAnyAvailableDevice(20s,
                                                             [&] {
                                                                 if(++calls == 2) throw Interrupted{};
                                                             }),
                 Interrupted);
    EXPECT_EQ(calls, 2);
    // Far below the 20 s time-out, so it was the exception that ended the wait.
    EXPECT_LT(secondsSince(start), 5.0);

    ScopedEnv searchTime(vnt::SEARCH_TIMEOUT_ENV, "20000");
    // std::out_of_range derives from std::logic_error, not std::runtime_error, so it can't be
    // confused with the search's own failure.
    EXPECT_THROW(vnt::DeviceDiscovery::findAvailableDevice([] { throw std::out_of_range("stop"); }), std::out_of_range);
}

TEST_F(NoDevices, FindAvailableDeviceFailsWithNoAvailableDevices) {
    ScopedEnv searchTime(vnt::SEARCH_TIMEOUT_ENV, "150");
    auto start = Clock::now();
    try {
        vnt::DeviceDiscovery::findAvailableDevice();
        FAIL() << "expected a failure";
    } catch(const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No available devices");
    }
    // Reached only through the handler, because FAIL() returns from the test. A failing search
    // must still use up its 150 ms before it throws.
    expectTookAbout(start, 150ms);
}

// The text of a search that finds no available device, and its one note.
std::pair<std::string, std::string> failedSearch() {
    // Only the error type that carries notes is caught. A plain std::runtime_error would leave
    // this helper and fail the calling test.
    try {
        vnt::DeviceDiscovery::findAvailableDevice();
    } catch(const vnt::NotedError<std::runtime_error>& e) {
        // EXPECT is needed here: the ASSERT macros return without a value, which doesn't compile
        // in a function that returns a pair.
        EXPECT_EQ(e.getNotes().size(), 1u);
        // The emptiness check keeps the index in range when the expectation above has just failed,
        // since EXPECT lets execution continue.
        return {e.what(), e.getNotes().empty() ? std::string() : e.getNotes()[0]};
    }
    // Reached when no exception was thrown. ADD_FAILURE records that without returning, so the
    // function can still hand back an empty pair.
    ADD_FAILURE() << "expected a failure";
    return {};
}

// Looks for each part on its own, in no particular order, and goes on after a missing one so that
// a single run reports them all. Wording between the parts can change freely.
void expectParts(const std::string& note, std::initializer_list<const char*> parts) {
    for(const char* part : parts) EXPECT_NE(note.find(part), std::string::npos) << part << " not in: " << note;
}

// Without a transport no search finds a camera: the error says how to get emulated devices, beside its text.
TEST_F(NoDevices, NoAvailableDevicesSaysHowToGetEmulatedDevices) {
    // Zero is a valid search time, so the search looks without waiting.
    ScopedEnv searchTime(vnt::SEARCH_TIMEOUT_ENV, "0");
    // The note checked below applies to a library without a transport, so the test stops here if
    // there is one.
    ASSERT_FALSE(vnt::DeviceDiscovery::hasDeviceTransport());
    const auto [text, note] = failedSearch();
    EXPECT_EQ(text, "No available devices");
    expectParts(note, {"no device transport", "VANTREL_EMULATED_DEVICES=1"});
}

// An optional value keeps two cases apart: a variable that isn't set, and one that is set to an
// empty text.
struct SearchTimeCase {
    std::optional<std::string> value;
    long expectedMs;
};

class DefaultSearchTime : public ::testing::TestWithParam<SearchTimeCase> {};

TEST_P(DefaultSearchTime, ComesFromTheEnvironmentOrTheDefault) {
    ScopedEnv env(vnt::SEARCH_TIMEOUT_ENV, GetParam().value);
    EXPECT_EQ(vnt::DeviceDiscovery::getDefaultSearchTime().count(), GetParam().expectedMs);
}

// Only whole, non-negative millisecond counts are taken. "0" is a real value, while a sign, a
// fraction or a number that is too large brings back the default of 3000 instead of being clamped.
INSTANTIATE_TEST_SUITE_P(Values,
                         DefaultSearchTime,
                         ::testing::Values(SearchTimeCase{std::nullopt, 3000},
                                           SearchTimeCase{"", 3000},
                                           SearchTimeCase{"250", 250},
                                           SearchTimeCase{"0", 0},
                                           SearchTimeCase{"-5", 3000},
                                           SearchTimeCase{"1.5", 3000},
                                           SearchTimeCase{"99999999999999", 3000}));

struct CountCase {
    std::optional<std::string> value;
    int expected;
};

class EmulatedCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(EmulatedCount, ParsesOnlyPositiveIntegers) {
    // The variable must be set before the calls below, because the count and the device list
    // follow its value at the time of the call.
    ScopedEnv env(vnt::EMULATED_DEVICES_ENV, GetParam().value);
    EXPECT_EQ(vnt::EmulatedDeviceRegistry::configuredCount(), GetParam().expected);
    auto devices = vnt::EmulatedDeviceRegistry::instance().devices();
    EXPECT_EQ(static_cast<int>(devices.size()), GetParam().expected);
    if(GetParam().expected == 0) {
        // Only checked for a count of zero: the search must agree with the empty registry. The
        // time-out of 0 keeps these many cases fast.
        EXPECT_TRUE(vnt::XLinkConnection::getAllConnectedDevices(X_LINK_ANY_STATE, true, 0).empty());
    }
}

// Text that isn't a plain decimal number counts as zero devices, including signs, suffixes and
// hex. Surrounding spaces and leading zeros are accepted, so "007" is 7. Unlike the search time, a
// number that is too large is clamped to the maximum, even one with far more digits than an
// integer can hold.
INSTANTIATE_TEST_SUITE_P(Values,
                         EmulatedCount,
                         ::testing::Values(CountCase{std::nullopt, 0},
                                           CountCase{"", 0},
                                           CountCase{"0", 0},
                                           CountCase{"000", 0},
                                           CountCase{"-2", 0},
                                           CountCase{"+2", 0},
                                           CountCase{"two", 0},
                                           CountCase{"2abc", 0},
                                           CountCase{"2.0", 0},
                                           CountCase{"0x2", 0},
                                           CountCase{"1", 1},
                                           CountCase{" 3 ", 3},
                                           CountCase{"007", 7},
                                           CountCase{"64", 64},
                                           CountCase{"65", vnt::MAX_EMULATED_DEVICES},
                                           CountCase{"123456789012345678901234567890", vnt::MAX_EMULATED_DEVICES}));

// Three devices, and a short default search time so that searches which are meant to fail end
// soon. Tests that need a single device override the count with a ScopedEnv of their own.
class EmulatedDevices : public ::testing::Test {
   protected:
    ScopedEnv emulated{vnt::EMULATED_DEVICES_ENV, "3"};
    ScopedEnv searchTime{vnt::SEARCH_TIMEOUT_ENV, "200"};
};

TEST_F(EmulatedDevices, EverySearchFindsThem) {
    auto start = Clock::now();
    auto [found, first] = vnt::DeviceDiscovery::getAnyAvailableDevice(20s);
    EXPECT_LT(secondsSince(start), 5.0);  // found at the first look, not at the time-out
    // ASSERT stops the test here, as the fields checked below mean nothing when no device was
    // found.
    ASSERT_TRUE(found);
    EXPECT_EQ(first.name, "emulated-1");
    EXPECT_EQ(first.deviceId, "EMULATED-0000000001");
    EXPECT_EQ(first.state, X_LINK_UNBOOTED);
    EXPECT_EQ(first.protocol, X_LINK_USB_VSC);
    EXPECT_EQ(first.platform, X_LINK_MYRIAD_X);
    EXPECT_EQ(first.status, X_LINK_SUCCESS);
    EXPECT_NE(first.toString().find("emulated"), std::string::npos);

    auto all = vnt::DeviceDiscovery::getAllAvailableDevices();
    // The loop indexes three entries, so a shorter list must end the test first.
    ASSERT_EQ(all.size(), 3u);
    for(int i = 0; i < 3; ++i) {
        EXPECT_EQ(all[i].name, "emulated-" + std::to_string(i + 1));
        // Names and identifiers count from one: index 0 gives emulated-1 and an identifier ending
        // in 1. The prefix holds nine zeros and one digit is appended, so this way of building the
        // text works only up to nine devices.
        EXPECT_EQ(all[i].deviceId, "EMULATED-000000000" + std::to_string(i + 1));
    }
    EXPECT_EQ(vnt::DeviceDiscovery::getAllConnectedDevices().size(), 3u);
    EXPECT_EQ(vnt::XLinkConnection::getAllConnectedDevices(X_LINK_UNBOOTED).size(), 3u);
    // No device is open yet, so a filter for booted ones must leave nothing. Time-out 0 avoids a
    // pointless wait.
    EXPECT_TRUE(vnt::XLinkConnection::getAllConnectedDevices(X_LINK_BOOTED, true, 0).empty());

    auto [byId, info2] = vnt::DeviceDiscovery::getDeviceById("EMULATED-0000000002");
    EXPECT_TRUE(byId);
    EXPECT_EQ(info2.name, "emulated-2");
    auto [byName, info3] = vnt::DeviceDiscovery::getDeviceByIdOrName("emulated-3");
    EXPECT_TRUE(byName);
    EXPECT_EQ(info3.deviceId, "EMULATED-0000000003");
    EXPECT_TRUE(std::get<0>(vnt::DeviceDiscovery::getDeviceByIdOrName("EMULATED-0000000003")));
    EXPECT_EQ(vnt::DeviceDiscovery::isInSetupMode("emulated-1"), std::optional<bool>(false));
    // Only three devices are configured, so emulated-9 is unknown and gives nullopt, where
    // emulated-1 gave false.
    EXPECT_EQ(vnt::DeviceDiscovery::isInSetupMode("emulated-9"), std::nullopt);
    EXPECT_TRUE(std::get<0>(vnt::XLinkConnection::getDeviceById("EMULATED-0000000001", X_LINK_UNBOOTED)));
    // The identifier exists but the state filter doesn't match, and both have to.
    EXPECT_FALSE(std::get<0>(vnt::XLinkConnection::getDeviceById("EMULATED-0000000001", X_LINK_BOOTED)));
    EXPECT_EQ(vnt::DeviceDiscovery::findAvailableDevice().deviceId, "EMULATED-0000000001");
}

TEST_F(EmulatedDevices, DeviceObjectsStayTheSameWhenTheCountChanges) {
    auto before = vnt::EmulatedDeviceRegistry::instance().devices();
    {
        // Lowers the count from 3 to 1 for this block only. When the block ends the fixture's
        // value is back, and the two hidden devices must return.
        ScopedEnv fewer(vnt::EMULATED_DEVICES_ENV, "1");
        EXPECT_EQ(vnt::EmulatedDeviceRegistry::instance().devices().size(), 1u);
        EXPECT_FALSE(std::get<0>(vnt::DeviceDiscovery::getDeviceById("EMULATED-0000000003")));
    }
    auto after = vnt::EmulatedDeviceRegistry::instance().devices();
    ASSERT_EQ(after.size(), 3u);
    // Compares addresses, not names: a freshly built device with equal fields would fail here.
    // What a device has recorded, such as its boot count, therefore survives a change of the
    // count.
    for(std::size_t i = 0; i < 3; ++i) EXPECT_EQ(before[i].get(), after[i].get());
}

TEST_F(EmulatedDevices, AnOpenDeviceIsConnectedButNotAvailable) {
    // With a single device, opening it leaves nothing for the searches below to fall back on.
    ScopedEnv one(vnt::EMULATED_DEVICES_ENV, "1");
    auto [found, info] = vnt::DeviceDiscovery::getAnyAvailableDevice(1s);
    ASSERT_TRUE(found);
    // Other tests in this process may have booted the same device already, so only the difference
    // from this value is meaningful.
    const auto bootsBefore = vnt::EmulatedDeviceRegistry::instance().devices().front()->getBootCount();

    auto connection = std::make_shared<vnt::XLinkConnection>(info);
    EXPECT_FALSE(connection->isClosed());
    EXPECT_TRUE(connection->isEmulated());
    // The info passed in came from a search for free devices. The connection reports its own
    // state, which is booted from the moment it is opened.
    EXPECT_EQ(connection->getDeviceInfo().state, X_LINK_BOOTED);
    EXPECT_EQ(connection->getDeviceInfo().protocol, X_LINK_USB_VSC);
    EXPECT_EQ(connection->getEmulatedDevice()->getBootCount(), bootsBefore + 1);
    EXPECT_TRUE(connection->getEmulatedDevice()->isOpen());

    EXPECT_FALSE(std::get<0>(vnt::DeviceDiscovery::getAnyAvailableDevice(150ms)));
    EXPECT_TRUE(vnt::DeviceDiscovery::getAllAvailableDevices().empty());
    auto connected = vnt::DeviceDiscovery::getAllConnectedDevices();
    // Guards the access to the first entry.
    ASSERT_EQ(connected.size(), 1u);
    EXPECT_EQ(connected[0].state, X_LINK_BOOTED);
    // Emulated devices live in this process: the note names the one held and how to let it go.
    const auto [text, note] = failedSearch();
    EXPECT_EQ(text, "No available devices (1 connected, but in use)");
    expectParts(note, {"emulated-1 (EMULATED-0000000001)", "Pipeline", "Device", "close()", "del"});
    try {
        // Opens with the info found before the device was taken, so the refusal has to come from
        // the open itself and not from a search.
        vnt::XLinkConnection second(info);
        FAIL() << "expected a failure";
    } catch(const vnt::XLinkError& e) {
        EXPECT_EQ(e.status, X_LINK_DEVICE_ALREADY_IN_USE);
        EXPECT_STREQ(e.what(), "Emulated device emulated-1 (EMULATED-0000000001) is already in use");
    }
    EXPECT_TRUE(connection->getEmulatedDevice()->isOpen());  // the failed attempt released nothing

    connection->close();
    // Closing twice must be harmless, so an explicit close can be followed by another one.
    connection->close();
    EXPECT_TRUE(connection->isClosed());
    // A closed connection still hands out its device, which is what allows the comparison with the
    // reopened one further down.
    EXPECT_FALSE(connection->getEmulatedDevice()->isOpen());
    EXPECT_EQ(vnt::DeviceDiscovery::getAllAvailableDevices().size(), 1u);

    // Reopening is a reboot of the same device.
    vnt::XLinkConnection again(vnt::DeviceInfo("EMULATED-0000000001"));
    EXPECT_EQ(again.getEmulatedDevice().get(), connection->getEmulatedDevice().get());
    // One boot for the first open and one for this. The refused second open added none, or the
    // count would be three higher.
    EXPECT_EQ(again.getEmulatedDevice()->getBootCount(), bootsBefore + 2);
}

TEST_F(EmulatedDevices, DestroyingTheConnectionFreesTheDevice) {
    {
        vnt::XLinkConnection byName(vnt::DeviceInfo("emulated-2"));
        // The connection was asked for by name alone, so the identifier must have been filled in
        // from the device that matched.
        EXPECT_EQ(byName.getDeviceInfo().deviceId, "EMULATED-0000000002");
        // One of three is held. After the block all three are free again without a call to
        // close(), so the destructor does the releasing.
        EXPECT_EQ(vnt::DeviceDiscovery::getAllAvailableDevices().size(), 2u);
    }
    EXPECT_EQ(vnt::DeviceDiscovery::getAllAvailableDevices().size(), 3u);
}

TEST_F(EmulatedDevices, AWaitingSearchWakesWhenADeviceIsFreed) {
    ScopedEnv one(vnt::EMULATED_DEVICES_ENV, "1");
    auto connection = std::make_unique<vnt::XLinkConnection>(vnt::DeviceInfo("EMULATED-0000000001"));
    // The thread uses the connection by reference, so it must be joined before the connection is
    // destroyed. The 200 ms pause gives the search time to start waiting while the device is still
    // held.
    std::thread closer([&] {
        std::this_thread::sleep_for(200ms);
        connection->close();
    });
    auto start = Clock::now();
    auto [found, info] = vnt::DeviceDiscovery::getAnyAvailableDevice(20s);
    // Joined before the checks: destroying a std::thread that is still joinable ends the program.
    closer.join();
    EXPECT_TRUE(found);
    EXPECT_EQ(info.deviceId, "EMULATED-0000000001");
    // The device is freed after about 0.2 s, so a result close to the 20 s time-out would mean
    // that the search missed it.
    EXPECT_LT(secondsSince(start), 5.0);
}

// The searching constructors' open: a device taken between the search and the open is passed over for the next
// free one; the search's own failure, and any other failure of the open, end it.
TEST_F(EmulatedDevices, AnOpenThatLosesTheRaceSearchesAgain) {
    // Declared outside the call so that the rival keeps its device through the second search.
    std::unique_ptr<vnt::XLinkConnection> rival;
    int searches = 0;
    const auto opened = vnt::DeviceDiscovery::openAvailableDevice(
        [&] {
            ++searches;
            return vnt::DeviceDiscovery::findAvailableDevice();
        },
        [&](const vnt::DeviceInfo& info) {
            // Another opener takes the first device found, between this search and this open.
            if(!rival) rival = std::make_unique<vnt::XLinkConnection>(info);
            return std::make_unique<vnt::XLinkConnection>(info);
        });
    // The first search yields device 1, which the rival takes, so the open fails as already in
    // use. The second search yields device 2, the rival is already set, and the open succeeds.
    EXPECT_EQ(searches, 2);
    EXPECT_EQ(rival->getDeviceInfo().deviceId, "EMULATED-0000000001");
    EXPECT_EQ(opened->getDeviceInfo().deviceId, "EMULATED-0000000002");

    // Every device taken: the search's own error, not the lost race's.
    const vnt::XLinkConnection third(vnt::DeviceInfo("EMULATED-0000000003"));
    try {
        vnt::DeviceDiscovery::openAvailableDevice([] { return vnt::DeviceDiscovery::findAvailableDevice(); },
                                                  [](const vnt::DeviceInfo& info) { return vnt::XLinkConnection(info).getDeviceInfo(); });
        FAIL() << "expected a failure";
    } catch(const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No available devices (3 connected, but in use)");
    }
}

TEST_F(EmulatedDevices, OtherOpenFailuresAreNotRetried) {
    int opens = 0;
    EXPECT_THROW(vnt::DeviceDiscovery::openAvailableDevice([] { return vnt::DeviceDiscovery::findAvailableDevice(); },
                                                           [&](const vnt::DeviceInfo&) {
                                                               ++opens;
                                                               // The status is X_LINK_ERROR, not the one for a
                                                               // device already in use, so it isn't treated as a
                                                               // lost race. Two devices are still free, yet the
                                                               // open must not be tried on them.
                                                               throw vnt::XLinkError(X_LINK_ERROR, "", "broken link");
                                                           }),
                 vnt::XLinkError);
    EXPECT_EQ(opens, 1);
}

TEST_F(EmulatedDevices, FirmwareIsCheckedBeforeBooting) {
    const vnt::DeviceInfo info("EMULATED-0000000001");
    try {
        // Catching std::invalid_argument, a std::logic_error, keeps this misuse apart from the
        // runtime error of an unreadable file below.
        vnt::XLinkConnection connection(info, std::vector<std::uint8_t>{});
        FAIL() << "expected a failure";
    } catch(const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Device firmware binary is empty");
    }
    try {
        vnt::XLinkConnection connection(info, std::filesystem::path("/nonexistent/firmware.mvcmd"));
        FAIL() << "expected a failure";
    } catch(const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Cannot read device firmware file '/nonexistent/firmware.mvcmd': No such file or directory");
    }
    // Neither failure may leave the device held, as the open that follows needs it free.
    EXPECT_FALSE(vnt::EmulatedDeviceRegistry::instance().devices().front()->isOpen());

    // Three arbitrary bytes are enough for an emulated device.
    vnt::XLinkConnection withFirmware(info, std::vector<std::uint8_t>{1, 2, 3});
    EXPECT_FALSE(withFirmware.isClosed());
}

TEST_F(EmulatedDevices, TransfersAreCounted) {
    // The global totals include transfers recorded by other connections in this process, so they
    // are compared as differences, while the new connection's own counts can be compared exactly.
    const auto before = vnt::XLinkConnection::getGlobalProfilingData();
    vnt::XLinkConnection connection(vnt::DeviceInfo("emulated-3"));
    connection.recordTransfer(100, 7);
    EXPECT_EQ(connection.getProfilingData().numBytesWritten, 100);
    EXPECT_EQ(connection.getProfilingData().numBytesRead, 7);
    const auto after = vnt::DeviceDiscovery::getGlobalProfilingData();
    EXPECT_EQ(after.numBytesWritten - before.numBytesWritten, 100);
    EXPECT_EQ(after.numBytesRead - before.numBytesRead, 7);
}

struct FailureCase {
    vnt::DeviceInfo info;
    std::optional<std::string> emulatedCount;
    XLinkError_t status;
    std::string message;
};

class ConnectionFailure : public ::testing::TestWithParam<FailureCase> {};

// The common tail of the messages for devices that only a real transport could reach. It starts
// with the colon, so a test puts the action and the device text directly in front of it.
const std::string NO_TRANSPORT =
    ": this core library has no device transport (USB, TCP/IP, PCIe or shared memory); only emulated devices can be opened (set "
    "VANTREL_EMULATED_DEVICES to a positive number of devices)";

TEST_P(ConnectionFailure, SaysWhyWithItsXLinkStatus) {
    ScopedEnv env(vnt::EMULATED_DEVICES_ENV, GetParam().emulatedCount);
    try {
        vnt::XLinkConnection connection(GetParam().info);
        FAIL() << "expected a failure";
    } catch(const vnt::XLinkError& e) {
        EXPECT_EQ(e.status, GetParam().status);
        // The right side is a std::string, so this compares the characters and not two pointers.
        EXPECT_EQ(e.what(), GetParam().message);
    }
}

// Devices that aren't emulated are refused for lack of a transport whatever the count is. Emulated
// names and identifiers are looked up and reported as not found, with a text that depends on the
// count. In the last case the name alone would match the one configured device, but the identifier
// given with it doesn't, so the open fails.
INSTANTIATE_TEST_SUITE_P(
    Descriptions,
    ConnectionFailure,
    ::testing::Values(
        FailureCase{vnt::DeviceInfo("192.168.1.44"), "2", X_LINK_NOT_IMPLEMENTED, "Cannot connect to device 192.168.1.44" + NO_TRANSPORT},
        FailureCase{vnt::DeviceInfo("14442C10D13EABCE00"), std::nullopt, X_LINK_NOT_IMPLEMENTED, "Cannot connect to device 14442C10D13EABCE00" + NO_TRANSPORT},
        FailureCase{vnt::DeviceInfo(), "2", X_LINK_NOT_IMPLEMENTED, "Cannot connect to device <unspecified>" + NO_TRANSPORT},
        FailureCase{vnt::DeviceInfo::local(), "2", X_LINK_NOT_IMPLEMENTED, "Cannot connect to device 127.0.0.1" + NO_TRANSPORT},
        FailureCase{vnt::DeviceInfo("EMULATED-0000000005"),
                    "2",
                    X_LINK_DEVICE_NOT_FOUND,
                    "Emulated device EMULATED-0000000005 not found: VANTREL_EMULATED_DEVICES configures 2 emulated devices"},
        FailureCase{vnt::DeviceInfo("emulated-1"),
                    std::nullopt,
                    X_LINK_DEVICE_NOT_FOUND,
                    "Emulated device emulated-1 not found: no emulated devices are configured (VANTREL_EMULATED_DEVICES is not a positive integer)"},
        FailureCase{vnt::DeviceInfo("emulated-1", "EMULATED-0000000002", X_LINK_ANY_STATE, X_LINK_ANY_PROTOCOL, X_LINK_ANY_PLATFORM, X_LINK_SUCCESS),
                    "1",
                    X_LINK_DEVICE_NOT_FOUND,
                    "Emulated device emulated-1 (EMULATED-0000000002) not found: VANTREL_EMULATED_DEVICES configures 1 emulated device"}));

TEST(BootBootloader, PutsAFreeEmulatedDeviceInItsBootloaderOnly) {
    ScopedEnv env(vnt::EMULATED_DEVICES_ENV, "1");
    const auto device = vnt::EmulatedDeviceRegistry::instance().devices().front();
    // Clears what earlier tests may have left on this shared device object.
    device->resetToFactory();
    {
        vnt::XLinkConnection busy(vnt::DeviceInfo("EMULATED-0000000001"));
        try {
            vnt::XLinkConnection::bootBootloader(vnt::DeviceInfo("EMULATED-0000000001"));
            FAIL() << "expected a failure";
        } catch(const vnt::XLinkError& e) {
            EXPECT_EQ(e.status, X_LINK_DEVICE_ALREADY_IN_USE);
            EXPECT_STREQ(e.what(), "Cannot boot the bootloader of device EMULATED-0000000001: it is in use");
        }
    }
    // Works now because the block above has released the device. The same call failed while the
    // connection held it.
    const auto info = vnt::XLinkConnection::bootBootloader(vnt::DeviceInfo("EMULATED-0000000001"));
    EXPECT_EQ(info.state, X_LINK_BOOTLOADER);
    // Booting firmware takes it out again.
    { vnt::XLinkConnection booted(vnt::DeviceInfo("EMULATED-0000000001")); }
    EXPECT_EQ(device->getDeviceInfo().state, X_LINK_UNBOOTED);
    try {
        vnt::XLinkConnection::bootBootloader(vnt::DeviceInfo("10.0.0.2"));
        FAIL() << "expected a failure";
    } catch(const vnt::XLinkError& e) {
        EXPECT_EQ(e.status, X_LINK_NOT_IMPLEMENTED);
        EXPECT_EQ(std::string(e.what()), "Cannot boot the bootloader of device 10.0.0.2" + NO_TRANSPORT);
    }
}

}  // namespace
