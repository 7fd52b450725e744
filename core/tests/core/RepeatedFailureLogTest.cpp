// The log of failures that repeat: the first in full, then counts.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <sstream>
#include <string>

#include "CapturedLog.hpp"
#include "vantrel/core/Logging.hpp"

namespace {

using namespace std::chrono_literals;
using vnt::testing::CapturedLog;

}  // namespace

TEST(RepeatedFailureLogTest, TheFirstFailureInFullThenOneCountPerInterval) {
    CapturedLog captured;
    {
        vnt::RepeatedFailureLog log(1h);
        for(int i = 0; i < 100; ++i) log.failed("Callback 1 of queue 'q'", "ValueError: bad " + std::to_string(i) + "\n\nAt:\n  f.py(3): cb");
        EXPECT_EQ(log.getCount(), 100U);
        EXPECT_EQ(captured.str(), "Callback 1 of queue 'q' failed: ValueError: bad 0\n\nAt:\n  f.py(3): cb\n");
    }
    // The count not reported yet is logged at the end, with the latest error's first line.
    EXPECT_EQ(captured.lines(), 5U);
    EXPECT_NE(captured.str().find("Callback 1 of queue 'q' failed 99 more times (latest: ValueError: bad 99)\n"), std::string::npos);
}

TEST(RepeatedFailureLogTest, CountsAreReportedOncePerInterval) {
    CapturedLog captured;
    vnt::RepeatedFailureLog log(0ms);
    log.failed("S", "first");
    log.failed("S", "second");
    log.failed("S", "third");
    EXPECT_EQ(captured.str(), "S failed: first\nS failed 1 more time (latest: second)\nS failed 1 more time (latest: third)\n");
}
