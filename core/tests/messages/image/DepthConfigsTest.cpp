/*
 * Checks the three depth configuration messages through their public behaviour: reported datatype,
 * derived maximum disparity, range handling in setters, serialized JSON and copying. The
 * serialization checks go through one helper that turns a message into bytes and parses them back
 * as JSON, so they test the written keys and values and not the in-memory fields. Each test builds
 * its own messages and shares no state with the others.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "vantrel/messages/image/GPUStereoConfig.hpp"
#include "vantrel/messages/image/NeuralDepthConfig.hpp"
#include "vantrel/messages/image/StereoDepthConfig.hpp"

namespace {

template <class Message>
nlohmann::json serialized(const Message& message) {
    std::vector<std::uint8_t> bytes;
    vnt::DatatypeEnum datatype{};
    // serialize fills both outputs. A datatype mismatch is recorded without stopping the helper,
    // while bytes that are not valid JSON make parse throw and fail the calling test.
    message.serialize(bytes, datatype);
    EXPECT_EQ(datatype, message.getDatatype());
    return nlohmann::json::parse(std::string(bytes.begin(), bytes.end()));
}

}  // namespace

TEST(DepthConfigsTest, StereoDatatypesAndMaxDisparity) {
    vnt::StereoDepthConfig config;
    EXPECT_EQ(config.getDatatype(), vnt::DatatypeEnum::StereoDepthConfig);
    EXPECT_EQ(vnt::NeuralDepthConfig().getDatatype(), vnt::DatatypeEnum::Buffer);
    EXPECT_EQ(vnt::GPUStereoConfig().getDatatype(), vnt::DatatypeEnum::Buffer);
    // The top disparity is the width minus one, scaled by 2^5 = 32 for five fractional bits: 95 *
    // 32 = 3040. With subpixel off and extended disparity on, the factor is 2 instead, giving 190,
    // and a width of 64 gives 63 * 2 = 126.
    EXPECT_FLOAT_EQ(config.getMaxDisparity(), 95.0f * 32.0f);
    config.setSubpixel(false).setExtendedDisparity(true);
    EXPECT_FLOAT_EQ(config.getMaxDisparity(), 190.0f);
    config.costMatching.disparityWidth = vnt::StereoDepthConfig::CostMatching::DisparityWidth::DISPARITY_64;
    EXPECT_FLOAT_EQ(config.getMaxDisparity(), 126.0f);
}

TEST(DepthConfigsTest, SettersClampAndRefuse) {
    vnt::StereoDepthConfig config;
    EXPECT_EQ(config.setConfidenceThreshold(-3).getConfidenceThreshold(), 0);
    EXPECT_EQ(config.setConfidenceThreshold(1000).getConfidenceThreshold(), 255);
    EXPECT_EQ(config.setLeftRightCheckThreshold(999).getLeftRightCheckThreshold(), 255);
    EXPECT_EQ(config.setBilateralFilterSigma(65535).getBilateralFilterSigma(), 32767);
    // Unlike the thresholds above, an unsupported bit count is refused rather than clamped, and
    // the earlier value must survive the throw.
    EXPECT_THROW(config.setSubpixelFractionalBits(2), std::invalid_argument);
    EXPECT_EQ(config.getSubpixelFractionalBits(), 5);
    vnt::GPUStereoConfig gpu;
    EXPECT_EQ(gpu.setConfidenceThreshold(300).getConfidenceThreshold(), 255);
    EXPECT_EQ(gpu.setConfidenceThreshold(-1).getConfidenceThreshold(), 0);
}

TEST(DepthConfigsTest, SerializedFormsCarryTheRecords) {
    vnt::StereoDepthConfig config;
    config.postProcessing.spatialFilter.enable = true;
    config.algorithmControl.centerAlignmentShiftFactor = 0.25f;
    const auto j = serialized(config);
    EXPECT_TRUE(j["postProcessing"]["spatialFilter"]["enable"].get<bool>());
    EXPECT_EQ(j["postProcessing"]["filteringOrder"], nlohmann::json::array({3, 1, 2, 4, 5}));
    EXPECT_FLOAT_EQ(j["algorithmControl"]["centerAlignmentShiftFactor"].get<float>(), 0.25f);
    EXPECT_EQ(j["costMatching"]["confidenceThreshold"], 55);
    const auto n = serialized(vnt::NeuralDepthConfig().setEdgeThreshold(7));
    EXPECT_EQ(n["postProcessing"]["edgeThreshold"], 7);
    EXPECT_EQ(n["postProcessing"]["temporalFilter"]["persistencyMode"], 3);
    EXPECT_EQ(serialized(vnt::GPUStereoConfig())["confidenceThreshold"], 10);
}

TEST(DepthConfigsTest, CopiesShareDataAndCopyFields) {
    vnt::StereoDepthConfig config;
    config.setData(std::vector<std::uint8_t>{1, 2, 3});
    config.setMedianFilter(vnt::filters::params::MedianFilter::KERNEL_7x7);
    const vnt::StereoDepthConfig copy(config);
    EXPECT_EQ(copy.getMedianFilter(), vnt::filters::params::MedianFilter::KERNEL_7x7);
    // Equal pointers prove that both messages refer to one buffer; comparing contents would also
    // pass for a deep copy.
    EXPECT_EQ(copy.getData().data(), config.getData().data());
}
