// The nesting limit of every JSON document and value the library reads or converts.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "JsonNesting.hpp"
#include "vantrel/core/JsonDepth.hpp"
#include "vantrel/core/Tar.hpp"
#include "vantrel/core/common/WorldConstraints.hpp"

using vnt::testing::invalidArgumentText;
using vnt::testing::nestedLists;
using vnt::testing::nestedValue;

TEST(JsonDepthTest, ParsingStopsPastTheLimit) {
    EXPECT_EQ(vnt::jsonDepth(vnt::parseJson(nestedLists(vnt::MAX_JSON_DEPTH), "doc")), vnt::MAX_JSON_DEPTH);
    EXPECT_EQ(invalidArgumentText([] { vnt::parseJson(nestedLists(vnt::MAX_JSON_DEPTH + 1), "The file"); }),
              "The file nests arrays and objects deeper than 256 levels");
    // Far past the limit: refused as soon as the parser gets there, whatever follows.
    EXPECT_THROW(vnt::parseJson(std::string(1'000'000, '[') + "garbage", "doc"), std::invalid_argument);
    EXPECT_THROW(vnt::parseJson(R"({"a": )" + nestedLists(300) + "}", "doc"), std::invalid_argument);
    EXPECT_THROW(vnt::parseJson("[1,", "doc"), nlohmann::json::parse_error);
}

TEST(JsonDepthTest, ParsingPassesEventsToTheCallerCallback) {
    int keys = 0;
    const auto value = vnt::parseJson(R"({"a": {"b": [1, 2]}})", "doc", [&](int, nlohmann::json::parse_event_t event, nlohmann::json&) {
        if(event == nlohmann::json::parse_event_t::key) ++keys;
        return true;
    });
    EXPECT_EQ(keys, 2);
    EXPECT_EQ(value["a"]["b"][1], 2);
}

TEST(JsonDepthTest, DepthOfValuesWithoutRecursion) {
    EXPECT_EQ(vnt::jsonDepth(nlohmann::json(3)), 0);
    EXPECT_EQ(vnt::jsonDepth(nlohmann::json::object()), 1);
    EXPECT_EQ(vnt::jsonDepth(nlohmann::json::parse(R"([1, {"a": [[]]}, []])")), 4);
    // A value built by hand may be deeper than any parse allows; the check stops early.
    const auto deep = nestedValue(100'000);
    EXPECT_EQ(vnt::jsonDepth(deep), vnt::MAX_JSON_DEPTH + 1);
    EXPECT_THROW(vnt::checkJsonDepth(deep, "value"), std::invalid_argument);
    EXPECT_NO_THROW(vnt::checkJsonDepth(nestedValue(vnt::MAX_JSON_DEPTH), "value"));
}

TEST(JsonDepthTest, WorldConstraintsRefuseDeepText) {
    EXPECT_THROW(vnt::WorldConstraints::fromJsonString(R"({"x": )" + nestedLists(1000) + "}"), std::invalid_argument);
}
