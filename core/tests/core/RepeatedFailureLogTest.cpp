// The log of failures that repeat: the first in full, then counts.
#include <gtest/gtest.h>

#include <spdlog/sinks/ostream_sink.h>

#include <chrono>
#include <optional>
#include <sstream>
#include <string>

#include "vantrel/core/Logging.hpp"
#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/MessageQueue.hpp"

namespace {

using namespace std::chrono_literals;

/// Captures what the core logger writes while it lives.
class CapturedLog {
   public:
    CapturedLog() : sink(std::make_shared<spdlog::sinks::ostream_sink_mt>(text)) {
        sink->set_pattern("%v");
        vnt::logger()->sinks().push_back(sink);
    }
    ~CapturedLog() {
        auto& sinks = vnt::logger()->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
    }
    std::string str() const { return text.str(); }
    std::size_t lines() const {
        const std::string all = str();
        return static_cast<std::size_t>(std::count(all.begin(), all.end(), '\n'));
    }

   private:
    std::ostringstream text;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink;
};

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

TEST(RepeatedFailureLogTest, AQueueCallbackFailingOnEveryMessageLogsItsFirstFailureOnly) {
    CapturedLog captured;
    {
        vnt::MessageQueue q("frames", 4, false);
        q.addCallback([](std::shared_ptr<vnt::ADatatype>) { throw std::runtime_error("no good\nsecond line"); });
        for(int i = 0; i < 500; ++i) q.send(std::make_shared<vnt::Buffer>());
        EXPECT_EQ(captured.str().rfind("Callback 0 of queue 'frames' failed: no good\nsecond line\n", 0), 0U);
        EXPECT_LE(captured.lines(), 4U);
    }
    EXPECT_NE(captured.str().find("more times (latest: no good)"), std::string::npos);
}
