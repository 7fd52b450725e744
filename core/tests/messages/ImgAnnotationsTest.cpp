/*
 * Checks the annotation message as a plain data holder: default values, independent copies, and
 * the way through its protobuf form and back. One helper builds a layer with a circle, a point set
 * and a text, and the tests copy or serialize it and compare single fields afterwards. A failed
 * parse must leave the message as it was, so decoding has to succeed before anything is replaced.
 */
#include <gtest/gtest.h>

#include <vector>

#include "vantrel/messages/ImgAnnotations.hpp"

namespace {

// Sets fields away from their defaults, such as diameter 3 instead of 0 and font size 20 instead
// of 12, so that a field lost on the way shows up as its default.
vnt::ImgAnnotation sampleLayer() {
    vnt::ImgAnnotation layer;
    vnt::CircleAnnotation circle;
    circle.position = {0.25f, 0.5f};
    circle.diameter = 3.0f;
    circle.fillColor.r = 1.0f;
    layer.circles.push_back(circle);
    vnt::PointsAnnotation points;
    points.type = vnt::PointsAnnotationType::LINE_STRIP;
    points.points = {{1.0f, 2.0f}, {3.0f, 4.0f}};
    vnt::Color outline;
    outline.g = 0.5f;
    points.outlineColors.push_back(outline);
    points.thickness = -2.0f;  // stored as given
    layer.points.push_back(points);
    vnt::TextAnnotation text;
    // The accented letter takes more than one byte in UTF-8, so the text also shows whether the
    // encoding survives.
    text.text = "héllo";
    text.fontSize = 20.0f;
    layer.texts.push_back(text);
    return layer;
}

TEST(ImgAnnotations, RecordDefaults) {
    EXPECT_EQ(vnt::PointsAnnotation().type, vnt::PointsAnnotationType::POINTS);
    EXPECT_EQ(vnt::PointsAnnotation().thickness, 1.0f);
    EXPECT_EQ(vnt::CircleAnnotation().thickness, 1.0f);
    EXPECT_EQ(vnt::CircleAnnotation().diameter, 0.0f);
    EXPECT_EQ(vnt::TextAnnotation().fontSize, 12.0f);
    EXPECT_EQ(vnt::ImgAnnotations().getDatatype(), vnt::DatatypeEnum::ImgAnnotations);
    EXPECT_FALSE(vnt::ImgAnnotations().getTransformation().has_value());
}

TEST(ImgAnnotations, CopiesOwnTheirLayers) {
    vnt::ImgAnnotations original({sampleLayer()});
    vnt::ImgAnnotations copy = original;
    // Three levels deep: message, layer, circle. A copy that shared its layers would change the
    // original's 3 to 9 as well.
    copy.annotations[0].circles[0].diameter = 9.0f;
    EXPECT_EQ(original.annotations[0].circles[0].diameter, 3.0f);
}

TEST(ImgAnnotations, ProtoRoundTripKeepsEverything) {
    // The second layer is empty and must still count after the round trip, hence the expected size
    // of 2.
    vnt::ImgAnnotations original({sampleLayer(), vnt::ImgAnnotation()});
    original.setSequenceNum(7);
    original.setTransformation(vnt::ImgTransformation(640, 480));
    original.setData(std::vector<std::uint8_t>{1, 2, 3});

    vnt::ImgAnnotations restored;
    restored.deserializeProto(original.serializeProto());
    EXPECT_EQ(restored.getSequenceNum(), 7);
    // ASSERT rather than EXPECT, because the lines below index into the vectors and must not run
    // on missing elements.
    ASSERT_EQ(restored.annotations.size(), 2u);
    const auto& layer = restored.annotations[0];
    ASSERT_EQ(layer.points.size(), 1u);
    EXPECT_EQ(layer.points[0].type, vnt::PointsAnnotationType::LINE_STRIP);
    EXPECT_EQ(layer.points[0].points[1].y, 4.0f);
    EXPECT_EQ(layer.points[0].outlineColors[0].g, 0.5f);
    EXPECT_EQ(layer.points[0].thickness, -2.0f);
    EXPECT_EQ(layer.circles[0].fillColor.r, 1.0f);
    EXPECT_EQ(layer.texts[0].text, "héllo");
    ASSERT_TRUE(restored.getTransformation().has_value());
    EXPECT_EQ(restored.getTransformation()->getSize().first, 640u);
    EXPECT_EQ(restored.getData().size(), 3u);

    vnt::ImgAnnotations metadataOnly;
    // With true as argument the payload is left out: the three data bytes set above do not arrive.
    metadataOnly.deserializeProto(original.serializeProto(true));
    EXPECT_EQ(metadataOnly.getData().size(), 0u);
}

TEST(ImgAnnotations, MalformedBytesLeaveTheMessageUnchanged) {
    vnt::ImgAnnotations message({sampleLayer()});
    EXPECT_THROW(message.deserializeProto({1, 2, 3}), std::runtime_error);
    // The old layer is still there, so the parse error came before the message was touched.
    EXPECT_EQ(message.annotations.size(), 1u);
}

}  // namespace
