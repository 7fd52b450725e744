/*
 * Checks the cluster, line and keypoint messages in three respects: moving their points into
 * another image's coordinates, drawing them as annotations, and keeping state consistent across
 * copies and refused input. The remap tests use croppedAndScaled as the target and first give the
 * message a plain 200x100 transformation of its own, since transformTo needs both ends of the
 * mapping. The drawing tests go through annotationsOf, which unwraps the visualization variant.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <tuple>
#include <variant>

#include "vantrel/messages/ImgAnnotations.hpp"
#include "vantrel/messages/beta/Clusters.hpp"
#include "vantrel/messages/beta/Keypoints.hpp"
#include "vantrel/messages/beta/Lines.hpp"

namespace {

// A 200x100 source cropped at (20, 10) to 100x50, then scaled by 2: source
// pixel (x, y) lands on (2 (x - 20), 2 (y - 10)).
vnt::ImgTransformation croppedAndScaled() {
    vnt::ImgTransformation t(200, 100);
    t.addCrop(20, 10, 100, 50);
    // Steps apply in call order. The crop is given in source pixels, so scaling first would make
    // the same four numbers select a different area. The final size is 100x50 times 2, or 200x100.
    t.addScale(2.0f, 2.0f);
    return t;
}

std::shared_ptr<vnt::ImgAnnotations> annotationsOf(const vnt::Buffer& message) {
    // std::get throws std::bad_variant_access when the message produced another kind of
    // visualization, which fails the calling test.
    return std::get<std::shared_ptr<vnt::ImgAnnotations>>(message.getVisualizationMessage());
}

TEST(GeometricResults, ClustersRemapAbsoluteAndNormalisedPoints) {
    vnt::beta::Clusters message;
    // One absolute and one normalised point cover both coordinate forms, and the second cluster
    // has none, to show that an empty cluster keeps its place in the result.
    message.clusters = {{3, {vnt::Point2f(60.0f, 30.0f, false), vnt::Point2f(0.3f, 0.3f, true)}}, {4, {}}};
    // The message has no transformation yet, so there is no source frame to map from.
    EXPECT_THROW(message.transformTo(croppedAndScaled()), std::runtime_error);
    message.setTransformation(vnt::ImgTransformation(200, 100));
    const auto moved = message.transformTo(croppedAndScaled());
    ASSERT_EQ(moved.clusters.size(), 2u);
    EXPECT_EQ(moved.clusters[0].label, 3);
    // 2 * (60 - 20) = 80 and 2 * (30 - 10) = 40.
    EXPECT_FLOAT_EQ(moved.clusters[0].points[0].x, 80.0f);
    EXPECT_FLOAT_EQ(moved.clusters[0].points[0].y, 40.0f);
    // Normalised (0.3, 0.3) is pixel (60, 30) of 200x100, which lands on (80, 40); divided by the
    // 200x100 target this is (0.4, 0.4). The point stays normalised.
    EXPECT_NEAR(moved.clusters[0].points[1].x, 0.4f, 1e-6f);
    EXPECT_NEAR(moved.clusters[0].points[1].y, 0.4f, 1e-6f);
    EXPECT_TRUE(moved.clusters[1].points.empty());
    EXPECT_EQ(moved.getTransformation()->getSize(), croppedAndScaled().getSize());
    EXPECT_FLOAT_EQ(message.clusters[0].points[0].x, 60.0f);  // the source is unchanged
}

TEST(GeometricResults, LinesAndKeypointsRemapEveryPoint) {
    vnt::beta::Lines lines;
    // The end points are the corners of the crop, so they must land on the corners of the target:
    // (0, 0) and (200, 100).
    lines.lines = {{vnt::Point2f(20.0f, 10.0f, false), vnt::Point2f(120.0f, 60.0f, false), 0.5f}};
    lines.setTransformation(vnt::ImgTransformation(200, 100));
    const auto movedLines = lines.transformTo(croppedAndScaled());
    EXPECT_FLOAT_EQ(movedLines.lines[0].startPoint.x, 0.0f);
    EXPECT_FLOAT_EQ(movedLines.lines[0].startPoint.y, 0.0f);
    EXPECT_FLOAT_EQ(movedLines.lines[0].endPoint.x, 200.0f);
    EXPECT_FLOAT_EQ(movedLines.lines[0].endPoint.y, 100.0f);
    EXPECT_FLOAT_EQ(movedLines.lines[0].confidence, 0.5f);

    vnt::beta::Keypoints keypoints;
    // The pair {0, 1} refers to keypoints by position, so the remap has to keep their order for
    // the edges to stay valid.
    keypoints.setKeypoints({vnt::Keypoint(70.0f, 35.0f, 7.0f, 0.9f, 2, "a"), vnt::Keypoint(120.0f, 60.0f, 0.0f)}, {{0, 1}});
    EXPECT_THROW(keypoints.transformTo(croppedAndScaled()), std::runtime_error);
    keypoints.setTransformation(vnt::ImgTransformation(200, 100));
    const auto movedKeypoints = keypoints.transformTo(croppedAndScaled());
    const auto points = movedKeypoints.getPoints3f();
    // 2 * (70 - 20) = 100 and 2 * (35 - 10) = 50.
    EXPECT_FLOAT_EQ(points[0].x, 100.0f);
    EXPECT_FLOAT_EQ(points[0].y, 50.0f);
    EXPECT_FLOAT_EQ(points[0].z, 7.0f);  // only image x and y move
    EXPECT_EQ(movedKeypoints.getKeypoints()[0].labelName, "a");
    EXPECT_EQ(movedKeypoints.getEdges(), keypoints.getEdges());
}

TEST(GeometricResults, RefusedEdgesKeepThePreviousState) {
    vnt::beta::Keypoints message;
    message.setKeypoints({vnt::Keypoint(1.0f, 2.0f, 0.0f), vnt::Keypoint(3.0f, 4.0f, 0.0f)}, {{0, 1}});
    // The first edge is valid and the second names index 2 of only two keypoints. The list has to
    // be refused as a whole, without installing its valid part.
    EXPECT_THROW(message.setEdges({{1, 0}, {0, 2}}), std::invalid_argument);
    // An edge may not join a keypoint to itself.
    EXPECT_THROW(message.setEdges({{1, 1}}), std::invalid_argument);
    // Index 1 does not exist in the new one-point list. Points and edges must be checked together
    // before either is stored, or the old edges would be left beside the new points.
    EXPECT_THROW(message.setKeypoints({vnt::Keypoint(0.0f, 0.0f, 0.0f)}, {{0, 1}}), std::invalid_argument);
    EXPECT_EQ(message.getKeypoints().size(), 2u);
    EXPECT_EQ(message.getEdges(), (std::vector<vnt::beta::Keypoints::Edge>{{0, 1}}));
    // Leaving out the edges clears them; the old {0, 1} would point past the single keypoint.
    message.setKeypoints({vnt::Keypoint(5.0f, 6.0f, 0.0f)});
    EXPECT_TRUE(message.getEdges().empty());
}

TEST(GeometricResults, ClustersVisualisationColoursEachClusterApart) {
    vnt::beta::Clusters message;
    // 255 is the largest number of clusters that can be drawn. The last two lines add one more,
    // without points, and expect a refusal, so empty clusters count too.
    message.clusters.resize(255);
    for(std::size_t i = 0; i < message.clusters.size(); ++i) message.clusters[i].points = {vnt::Point2f(0.5f, 0.5f)};
    const auto annotations = annotationsOf(message);
    ASSERT_EQ(annotations->annotations.size(), 1u);
    const auto& layer = annotations->annotations[0];
    ASSERT_EQ(layer.points.size(), 255u);
    // The set drops duplicates, so its size equals the cluster count only if no two clusters share
    // a colour.
    std::set<std::tuple<float, float, float>> colours;
    for(const auto& points : layer.points) {
        EXPECT_EQ(points.type, vnt::PointsAnnotationType::POINTS);
        colours.insert({points.outlineColor.r, points.outlineColor.g, points.outlineColor.b});
    }
    EXPECT_EQ(colours.size(), 255u);
    message.clusters.emplace_back();
    EXPECT_THROW(message.getVisualizationMessage(), std::runtime_error);
}

TEST(GeometricResults, LinesAndKeypointsVisualisations) {
    vnt::beta::Lines lines;
    // The second line is default-constructed and still gets a strip of its own.
    lines.lines = {{vnt::Point2f(0.1f, 0.2f), vnt::Point2f(0.3f, 0.4f), 1.0f}, {}};
    lines.setTransformation(vnt::ImgTransformation(64, 48));
    const auto lineAnnotations = annotationsOf(lines);
    const auto& strips = lineAnnotations->annotations[0].points;
    ASSERT_EQ(strips.size(), 2u);
    EXPECT_EQ(strips[0].type, vnt::PointsAnnotationType::LINE_STRIP);
    ASSERT_EQ(strips[0].points.size(), 2u);
    EXPECT_FLOAT_EQ(strips[0].points[1].y, 0.4f);
    EXPECT_TRUE(lineAnnotations->getTransformation().has_value());

    vnt::beta::Keypoints keypoints;
    keypoints.setKeypoints({vnt::Keypoint(0.1f, 0.1f, 0.0f), vnt::Keypoint(0.2f, 0.2f, 0.0f), vnt::Keypoint(0.3f, 0.3f, 0.0f)}, {{0, 1}, {1, 2}});
    const auto keypointAnnotations = annotationsOf(keypoints);
    const auto& layer = keypointAnnotations->annotations[0];
    // Counts points and not annotations, so the result does not depend on how the drawing groups
    // them: three keypoints give 3 dots, two edges give 2 * 2 = 4 segment ends.
    std::size_t dots = 0, segmentEnds = 0;
    for(const auto& p : layer.points) {
        if(p.type == vnt::PointsAnnotationType::POINTS) dots += p.points.size();
        if(p.type == vnt::PointsAnnotationType::LINE_LIST) segmentEnds += p.points.size();
    }
    EXPECT_EQ(dots, 3u);
    EXPECT_EQ(segmentEnds, 4u);
}

TEST(GeometricResults, CopiesShareThePayloadAndCopyTheFields) {
    vnt::beta::Lines lines;
    lines.setData(std::vector<std::uint8_t>{1, 2, 3});
    lines.lines = {{vnt::Point2f(1.0f, 2.0f), vnt::Point2f(3.0f, 4.0f), 0.25f}};
    lines.setTransformation(vnt::ImgTransformation(10, 10));
    const vnt::beta::Lines copy = lines;
    // The same pointer on both sides: the raw payload is shared, while clearing the lines below
    // leaves the copy's list intact.
    EXPECT_EQ(copy.shareData(), lines.shareData());
    lines.lines.clear();
    EXPECT_EQ(copy.lines.size(), 1u);
    std::vector<std::uint8_t> metadata;
    vnt::DatatypeEnum datatype{};
    copy.serialize(metadata, datatype);
    EXPECT_EQ(datatype, vnt::DatatypeEnum::Lines);
    // The metadata bytes hold JSON text. 0.25 is exact in binary floating point, so its printed
    // form can be compared literally.
    EXPECT_NE(std::string(metadata.begin(), metadata.end()).find("\"confidence\":0.25"), std::string::npos);
}

}  // namespace
