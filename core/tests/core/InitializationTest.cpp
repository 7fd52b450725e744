/*
 * Checks that process-wide setup records its arguments, takes its log level from the environment
 * on each call and keeps the SIGINT handler, and that a telemetry mark and level names are read
 * back correctly.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "vantrel/core/Initialization.hpp"
#include "vantrel/core/Logging.hpp"
#include "vantrel/core/Telemetry.hpp"

TEST(Initialization, RecordsWhatItWasGiven) {
    int marker = 0;
    ASSERT_TRUE(vnt::initialize("info text", false, &marker));
    auto rec = vnt::getInitializationRecord();
    EXPECT_EQ(rec.additionalInfo, "info text");
    EXPECT_FALSE(rec.installSignalHandler);
    EXPECT_EQ(rec.javavm, &marker);
    // A lower bound, since other tests run in the same process may have called initialize before.
    EXPECT_GE(rec.calls, 1);
}

TEST(Initialization, UnknownLogLevelIsRefused) {
    setenv("VANTREL_LEVEL", "chatty", 1);
    EXPECT_THROW(vnt::initialize("x", false, nullptr), std::invalid_argument);
    // A refused level does not block later calls: the variable is read again, and upper case is
    // accepted.
    setenv("VANTREL_LEVEL", "DEBUG", 1);
    EXPECT_NO_THROW(vnt::initialize("x", false, nullptr));
    EXPECT_EQ(vnt::logger()->level(), spdlog::level::debug);
    unsetenv("VANTREL_LEVEL");
}

TEST(Initialization, SignalHandlerLeavesSigintAlone) {
    struct sigaction before {
    }, after{};
    sigaction(SIGINT, nullptr, &before);
    // Passing true requests the handler, the case where SIGINT could change.
    vnt::initialize("x", true, nullptr);
    sigaction(SIGINT, nullptr, &after);
    EXPECT_EQ(before.sa_handler, after.sa_handler);
}

TEST(Telemetry, MarkIsKept) {
    vnt::utility::Telemetry::setTelemetryUsesPython(true);
    EXPECT_TRUE(vnt::utility::Telemetry::telemetryUsesPython());
}

TEST(Logging, ParsesLevelNames) {
    EXPECT_EQ(vnt::parseLogLevel("Warn"), spdlog::level::warn);
    EXPECT_EQ(vnt::parseLogLevel("err"), spdlog::level::err);
    EXPECT_FALSE(vnt::parseLogLevel("loud").has_value());
}
