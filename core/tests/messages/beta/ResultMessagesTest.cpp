/*
 * Checks the map, classification and prediction messages: their input checks, what they draw, and
 * retargeting. Drawing returns a variant, and std::monostate in it means there is nothing to show.
 * The map tests take their reference colours from the map's own rendering of a 0 to 255 ramp, so
 * no palette is hard-coded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <variant>
#include <vector>

#include "vantrel/messages/ImgAnnotations.hpp"
#include "vantrel/messages/beta/Classifications.hpp"
#include "vantrel/messages/beta/Map2D.hpp"
#include "vantrel/messages/beta/Predictions.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"

namespace {

TEST(Map2D, SetMapChecksTheCountAndInstallsNewMemory) {
    vnt::beta::Map2D map;
    const std::vector<float> values{1, 2, 3, 4, 5, 6};
    // 4 * 2 asks for 8 values and only 6 are given.
    EXPECT_THROW(map.setMap(values, 4, 2), std::runtime_error);
    map.setMap(values, 3, 2);
    const auto before = map.shareData();
    map.setMap(std::vector<float>{7, 8}, 2, 1);
    EXPECT_EQ(before->getSize(), 6 * sizeof(float));  // the old memory is untouched
    EXPECT_EQ(map.getMap(), (std::vector<float>{7, 8}));
    EXPECT_EQ(map.getWidth(), 2u);
    EXPECT_EQ(map.getHeight(), 1u);
}

TEST(Map2D, VisualizationScalesOnlyUnitMaps) {
    auto indexesOf = [](std::vector<float> values) {
        vnt::beta::Map2D map;
        map.setMap(values, values.size(), 1);
        const auto frame = std::get<std::shared_ptr<vnt::ImgFrame>>(map.getVisualizationMessage());
        const auto bytes = frame->getData();
        // Copied into a vector so that the bytes outlive the frame, which is local to this lambda.
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    };
    vnt::beta::Map2D table;
    std::vector<float> ramp(256);
    // These values go past 1, so they are used directly as colour indexes: pixel i of the result
    // is the colour of index i.
    for(int i = 0; i < 256; ++i) ramp[i] = static_cast<float>(i);
    table.setMap(ramp, 256, 1);
    const auto tableFrame = std::get<std::shared_ptr<vnt::ImgFrame>>(table.getVisualizationMessage());
    const auto colors = tableFrame->getData();
    // Three bytes per pixel, so pixel 2 covers bytes 6 to 8.
    auto pixel = [](std::span<const std::uint8_t> bgr, int i) { return std::vector<std::uint8_t>(bgr.begin() + 3 * i, bgr.begin() + 3 * i + 3); };

    // All values lie within 0 to 1, so the map is stretched and 1.0 reaches index 255.
    const auto unit = indexesOf({0.0f, 1.0f});
    EXPECT_EQ(pixel(unit, 1), pixel(colors, 255));
    // Values beyond 1 turn the stretching off: 200 stays index 200. NaN and negatives take index
    // 0, and 1e9 is capped at 255.
    const auto real = indexesOf({0.0f, 200.0f, NAN, 1e9f, -3.0f});
    EXPECT_EQ(pixel(real, 1), pixel(colors, 200));
    EXPECT_EQ(pixel(real, 2), pixel(colors, 0));
    EXPECT_EQ(pixel(real, 3), pixel(colors, 255));
    EXPECT_EQ(pixel(real, 4), pixel(colors, 0));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(vnt::beta::Map2D().getVisualizationMessage()));
}

TEST(Classifications, VisualizationNeverReadsPastEitherList) {
    vnt::beta::Classifications message;
    message.classes = {"a", "b", "c"};
    message.scores = {0.5f};
    // Without a transformation there is nothing to draw, even though labels and scores exist.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(message.getVisualizationMessage()));
    message.setTransformation(vnt::ImgTransformation(64, 48));
    const auto annotations = std::get<std::shared_ptr<vnt::ImgAnnotations>>(message.getVisualizationMessage());
    ASSERT_EQ(annotations->annotations.size(), 1u);
    // Three classes but one score: the shorter list sets the number of texts.
    EXPECT_EQ(annotations->annotations[0].texts.size(), 1u);
    EXPECT_EQ(annotations->annotations[0].texts[0].text, "a: 0.50");
}

TEST(Predictions, FirstPredictionAndRetargeting) {
    vnt::beta::Predictions message;
    EXPECT_THROW(message.getFirstPrediction(), std::runtime_error);
    message.predictions = {{2.5f}, {1.0f}};
    EXPECT_EQ(message.getFirstPrediction(), 2.5f);
    // The message has no transformation of its own, yet this succeeds: predictions hold no
    // coordinates to remap, so the returned copy just takes on the target.
    const auto moved = message.transformTo(vnt::ImgTransformation(10, 10));
    EXPECT_TRUE(moved.getTransformation().has_value());
    EXPECT_FALSE(message.getTransformation().has_value());
    EXPECT_EQ(moved.predictions.size(), 2u);
}

}  // namespace
