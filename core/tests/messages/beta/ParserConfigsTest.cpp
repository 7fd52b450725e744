/*
 * Checks the rules that validate applies to the parser configurations. Setters take out-of-range
 * values without throwing, and validate then judges the state as a whole, so the tests change one
 * value at a time and ask again.
 */
#include <gtest/gtest.h>

#include <string>

#include "vantrel/messages/beta/ClassificationSequenceParserConfig.hpp"
#include "vantrel/messages/beta/FastSAMParserConfig.hpp"
#include "vantrel/messages/beta/MLSDParserConfig.hpp"
#include "vantrel/messages/beta/YuNetParserConfig.hpp"

namespace {

TEST(ParserConfigs, DefaultsValidateAndSerialize) {
    vnt::beta::YuNetParserConfig yunet;
    EXPECT_EQ(yunet.getConfidenceThreshold(), 0.8f);
    EXPECT_TRUE(yunet.validate());
    yunet.setMaxDetections(-1);  // unlimited
    EXPECT_TRUE(yunet.validate());
    yunet.setIouThreshold(1.5f);
    EXPECT_FALSE(yunet.validate());

    std::vector<std::uint8_t> metadata;
    vnt::DatatypeEnum datatype{};
    // Serializing does not depend on validate: the config still carries the refused threshold of
    // 1.5 here.
    yunet.serialize(metadata, datatype);
    EXPECT_EQ(datatype, vnt::DatatypeEnum::YuNetParserConfig);
    EXPECT_NE(std::string(metadata.begin(), metadata.end()).find("\"maxDetections\":-1"), std::string::npos);
}

TEST(ParserConfigs, RangesOfTheOtherRules) {
    vnt::beta::MLSDParserConfig mlsd;
    // Zero is a legal distance, but the count below must be at least one.
    mlsd.setDistanceThreshold(0.0f);
    EXPECT_TRUE(mlsd.validate());
    mlsd.setTopK(0);
    EXPECT_FALSE(mlsd.validate());

    vnt::beta::ClassificationSequenceParserConfig sequence;
    sequence.setIgnoredIndexes({0, 5});
    EXPECT_TRUE(sequence.validate());
    // A single negative index spoils the list.
    sequence.setIgnoredIndexes({3, -1});
    EXPECT_FALSE(sequence.validate());
}

TEST(ParserConfigs, FastSamPromptNeedsItsPayload) {
    using Prompt = vnt::beta::FastSAMParserConfig::Prompt;
    vnt::beta::FastSAMParserConfig config;
    EXPECT_TRUE(config.validate());
    config.setPrompt(Prompt::POINT);
    EXPECT_FALSE(config.validate());
    config.setPoints(3, 4);
    config.setPointLabel(1);
    EXPECT_TRUE(config.validate());
    // Changing the prompt changes which payload is required; the point set above does not count
    // for a box.
    config.setPrompt(Prompt::BOUNDING_BOX);
    EXPECT_FALSE(config.validate());
    config.setBoundingBox({1, 2, 3, 4});
    EXPECT_TRUE(config.validate());
    // The first value, 4, exceeds the third, 3.
    config.setBoundingBox({4, 2, 3, 4});  // unordered
    EXPECT_FALSE(config.validate());
    EXPECT_NE(config.str().find("boundingBox=[4, 2, 3, 4]"), std::string::npos);
}

}  // namespace
