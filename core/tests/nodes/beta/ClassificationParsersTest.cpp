// Classification, classification-sequence, keypoint, image-output and lane
// decoding of hand-made tensors with hand-computed results.
#include <gtest/gtest.h>

#include "TestSupport.hpp"

#include <cmath>

#include "vantrel/nodes/beta/ClassificationParser.hpp"
#include "vantrel/nodes/beta/ClassificationSequenceParser.hpp"
#include "vantrel/nodes/beta/ImageOutputParser.hpp"
#include "vantrel/nodes/beta/KeypointParser.hpp"
#include "vantrel/nodes/beta/LaneDetectionParser.hpp"

using namespace vnt;
using namespace vnt::beta;

namespace {

// Wraps the values in a single tensor. The order tag is C whatever the shape, so the decoders have
// to find their layout from the dimensions, not from the tag.
NNData floats(const std::vector<float>& values, const std::vector<std::size_t>& shape) {
    NNData data;
    data.addTensor<float>("out", std::span<const float>(values), std::span<const std::size_t>(shape), TensorInfo::DataType::FP32,
                          TensorInfo::StorageOrder::C);
    return data;
}

}  // namespace

TEST(ClassificationDecoding, SoftmaxSortsStablyAndNamesByIndexWithoutNames) {
    ClassificationParserProperties settings;
    // false means that the scores have not been through softmax yet, so the decoder applies it:
    // for ln 3 that is 3 / (1 + 3 + 1 + 5) = 0.3.
    settings.isSoftmax = false;
    // softmax(ln 1, ln 3, ln 1, ln 5) = (0.1, 0.3, 0.1, 0.5); the two 0.1 keep their order.
    const auto result = parsing::decodeClassification(floats({0.0f, std::log(3.0f), 0.0f, std::log(5.0f)}, {1, 4}), settings);
    // Classes come out by falling score and, without names, as the index written in text. Indexes
    // 0 and 2 tie at 0.1, so an unstable sort could swap the last two.
    EXPECT_EQ(result->classes, (std::vector<std::string>{"3", "1", "0", "2"}));
    ASSERT_EQ(result->scores.size(), 4u);
    EXPECT_NEAR(result->scores[0], 0.5f, 1e-6);
    EXPECT_NEAR(result->scores[1], 0.3f, 1e-6);
    EXPECT_NEAR(result->scores[3], 0.1f, 1e-6);
    // Large raw scores do not overflow.
    const auto large = parsing::decodeClassification(floats({1000.0f, 1000.0f}, {2}), settings);
    // e^1000 is beyond the range of float and double, and exponentiating directly would give inf /
    // inf = NaN. Two equal scores have to share the weight evenly.
    EXPECT_NEAR(large->scores[0], 0.5f, 1e-6);
    // Names, once given, must match the scores in number; the two scores below against three names
    // are an error rather than a partly named result.
    settings.classes = {"a", "b", "c"};
    vnt::testing::expectError([&] { parsing::decodeClassification(floats({1, 2}, {2}), settings); }, {"2 scores for 3 class names"});
}

// One decoder configuration with its expected output. The ignored values are class indexes, not
// step positions, and empty classes make the decoder fall back to index names.
struct SequenceCase {
    std::vector<std::string> classes;
    std::vector<std::int32_t> ignored;
    bool removeDuplicates;
    bool concatenate;
    std::vector<std::string> expectedClasses;
    std::vector<float> expectedScores;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SequenceCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SequenceCase& c, std::ostream* os) {
    *os << "dedupe_" << c.removeDuplicates << "_concat_" << c.concatenate << "_ignored_" << c.ignored.size();
}

// The fixture holds no state; it ties the parameter type to the tests and to the instantiation
// below.
class SequenceDecoding : public ::testing::TestWithParam<SequenceCase> {};

// Seven steps whose winners are h, h, -, i, ' ', -, i (blank '-' is class 0) with scores 0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3.
TEST_P(SequenceDecoding, StepsBecomeClassesInOrder) {
    const auto& c = GetParam();
    const std::vector<std::size_t> winners{1, 1, 0, 2, 3, 0, 2};
    const std::vector<float> best{0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f};
    std::vector<float> values(winners.size() * 4, 0.0f);
    for(std::size_t s = 0; s < winners.size(); ++s) {
        values[s * 4 + winners[s]] = best[s];
        // The next class, wrapping round after 3, gets a small runner-up score. Even at the
        // weakest step it is (1 - 0.3) / 4 = 0.175 against 0.3, so each step has one clear winner.
        values[s * 4 + (winners[s] + 1) % 4] = (1.0f - best[s]) / 4;
    }
    // isSoftmax keeps its default, and the expected scores equal the raw ones, so by default the
    // values are taken as finished probabilities. The rows need not sum to 1.
    ClassificationSequenceParserProperties settings;
    settings.classes = c.classes;
    ClassificationSequenceParserConfig config;
    config.ignoredIndexes = c.ignored;
    config.removeDuplicates = c.removeDuplicates;
    config.concatenateClasses = c.concatenate;
    const auto result = parsing::decodeClassificationSequence(floats(values, {1, 7, 4}), settings, config);
    EXPECT_EQ(result->classes, c.expectedClasses);
    ASSERT_EQ(result->scores.size(), c.expectedScores.size());
    for(std::size_t i = 0; i < c.expectedScores.size(); ++i) EXPECT_NEAR(result->scores[i], c.expectedScores[i], 1e-6) << i;
}

// The position is the class index: 0 is the blank that most cases ignore, and 3 is the space that
// splits words when classes are concatenated.
const std::vector<std::string> LETTERS{"-", "h", "i", " "};

// Duplicates are merged between neighbouring steps before ignored classes are dropped. In the last
// case 1 1 0 2 3 0 2 becomes 1 0 2 3 0 2 and then 1 2 2; dropping first would leave 1 1 2 2 and
// merge the two 2s. A merged run keeps 0.9, not 0.8. Concatenated letters form words with the mean
// score, (0.9 + 0.6) / 2 = 0.75 for "hi", and the space's 0.5 is not counted. Longer names are
// joined by spaces into one text with (0.9 + 0.6 + 0.5 + 0.3) / 4 = 0.575.
INSTANTIATE_TEST_SUITE_P(ClassificationParsers,
                         SequenceDecoding,
                         ::testing::Values(SequenceCase{LETTERS, {}, false, false, {"h", "h", "-", "i", " ", "-", "i"}, {0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f}},
                                           SequenceCase{LETTERS, {0}, false, false, {"h", "h", "i", " ", "i"}, {0.9f, 0.8f, 0.6f, 0.5f, 0.3f}},
                                           // The blank between the two i separates them; the two h are one.
                                           SequenceCase{LETTERS, {0}, true, false, {"h", "i", " ", "i"}, {0.9f, 0.6f, 0.5f, 0.3f}},
                                           SequenceCase{LETTERS, {0}, true, true, {"hi", "i"}, {0.75f, 0.3f}},
                                           SequenceCase{{"-", "hello", "world", "x"}, {0}, true, true, {"hello world x world"}, {0.575f}},
                                           SequenceCase{{}, {0, 3}, true, false, {"1", "2", "2"}, {0.9f, 0.6f, 0.3f}}));

TEST(ClassificationDecoding, SequenceShapesAndSoftmaxPerStep) {
    ClassificationSequenceParserProperties settings;
    ClassificationSequenceParserConfig config;
    // (sequenceLength, nClasses, 1): two steps of two classes.
    auto result = parsing::decodeClassificationSequence(floats({0.2f, 0.8f, 0.6f, 0.4f}, {2, 2, 1}), settings, config);
    // Class 1 wins the first step with 0.8 and class 0 the second with 0.6. Steps stay in sequence
    // order and are not sorted by score.
    EXPECT_EQ(result->classes, (std::vector<std::string>{"1", "0"}));
    settings.isSoftmax = false;
    result = parsing::decodeClassificationSequence(floats({0.0f, std::log(3.0f)}, {1, 2}), settings, config);
    // Softmax runs over the classes of one step: 3 / (1 + 3) = 0.75.
    EXPECT_NEAR(result->scores.at(0), 0.75f, 1e-6);
    // A leading 2 cannot be dropped as a batch of one, so this shape is refused. The error has to
    // name the parser, the shape it got and a shape it accepts.
    vnt::testing::expectError([&] { parsing::decodeClassificationSequence(floats({1, 2, 3, 4}, {2, 1, 2, 1}), settings, config); },
                              {"ClassificationSequenceParser", "(2, 1, 2, 1)", "(sequenceLength, nClasses)"});
}

TEST(KeypointDecoding, CoordinatesScaledClippedAndLabelled) {
    KeypointParserProperties settings;
    settings.numKeypoints = 2;
    settings.scaleFactor = 100.0f;
    settings.labelNames = {"nose"};
    settings.edges = {{0, 1}};
    // Four values for two keypoints make (x, y) pairs. Divided by 100 they are (0.5, 0.25) and
    // (1.5, -0.1), and the second is clipped to (1, 0).
    auto result = parsing::decodeKeypoints(floats({50, 25, 150, -10}, {1, 4}), settings);
    auto keypoints = result->getKeypoints();
    ASSERT_EQ(keypoints.size(), 2u);
    EXPECT_FLOAT_EQ(keypoints[0].imageCoordinates.x, 0.5f);
    EXPECT_FLOAT_EQ(keypoints[0].imageCoordinates.y, 0.25f);
    EXPECT_FLOAT_EQ(keypoints[1].imageCoordinates.x, 1.0f);
    EXPECT_FLOAT_EQ(keypoints[1].imageCoordinates.y, 0.0f);
    // There may be fewer label names than keypoints: the second keypoint has none but still gets
    // its index as label.
    EXPECT_EQ(keypoints[0].labelName, "nose");
    EXPECT_EQ(keypoints[1].label, 1u);
    EXPECT_EQ(result->getEdges().size(), 1u);
    // Six values for the same two keypoints mean three coordinates each, so the last value, 60,
    // becomes the z of the second keypoint.
    result = parsing::decodeKeypoints(floats({10, 20, 30, 40, 50, 60}, {6}), settings);
    EXPECT_FLOAT_EQ(result->getKeypoints()[1].imageCoordinates.z, 0.6f);
    // Eight values would be four coordinates per keypoint, which is neither 2D nor 3D.
    vnt::testing::expectError([&] { parsing::decodeKeypoints(floats({1, 2, 3, 4, 5, 6, 7, 8}, {8}), settings); },
                              {"KeypointParser", "8 values, not 2 or 3 coordinates for each of 2 keypoints"});
}

TEST(ImageOutputDecoding, NormalizedChannelsSwappedFromRgb) {
    ImageOutputParserProperties settings;
    // CHW, 3 x 1 x 2: R = (0, 10), G = (20, 30), B = (40, 50), so 0..50 maps to 0..255.
    const auto frame = parsing::decodeImageOutput(floats({0, 10, 20, 30, 40, 50}, {1, 3, 1, 2}), settings, false);
    EXPECT_EQ(frame->getType(), ImgFrame::Type::BGR888i);
    EXPECT_EQ(frame->getWidth(), 2u);
    const auto bytes = frame->getData();
    // Scaling by 255 / 50 = 5.1 gives R = (0, 51), G = (102, 153), B = (204, 255). Interleaved as
    // B, G, R, the first pixel is 204, 102, 0 and the second 255, 153, 51.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), (std::vector<std::uint8_t>{204, 102, 0, 255, 153, 51}));
    // The channels now count as B, G, R already, so nothing is swapped. With the planar layout
    // asked for by the last argument, the bytes are the scaled input in its own order.
    settings.outputIsBGR = true;
    const auto planar = parsing::decodeImageOutput(floats({0, 10, 20, 30, 40, 50}, {3, 1, 2}), settings, true);
    EXPECT_EQ(planar->getType(), ImgFrame::Type::BGR888p);
    const auto planes = planar->getData();
    EXPECT_EQ(std::vector<std::uint8_t>(planes.begin(), planes.end()), (std::vector<std::uint8_t>{0, 51, 102, 153, 204, 255}));
    // Two dimensions leave no room for a channel axis, so the shape is refused.
    vnt::testing::expectError([&] { parsing::decodeImageOutput(floats({1, 2, 3, 4}, {2, 2}), settings, false); }, {"ImageOutputParser", "(2, 2)"});
}

TEST(LaneDecoding, ExpectationOverCellsOnTheRowAnchors) {
    LaneDetectionParserProperties settings;
    // Three cells across the image, plus one extra cell that means "no lane here", make the 4 in
    // the tensor's second dimension.
    settings.gridingNum = 3;
    settings.clsNumPerLane = 3;
    settings.rowAnchors = {11, 21, 31};
    settings.inputSize = std::make_pair(101u, 41u);
    // (1, 4, 3, 2): lane 0 sits in cell 1 (0-based) on every row with all its weight; lane 1 is absent (cell 3) on two rows.
    std::vector<float> values(4 * 3 * 2, -100.0f);
    // Row-major index into (cell, row, lane) of size 4 x 3 x 2. Cell 1, row 2, lane 0 is (1 * 3 +
    // 2) * 2 + 0 = 10.
    const auto at = [](std::size_t cell, std::size_t row, std::size_t lane) { return (cell * 3 + row) * 2 + lane; };
    // 100 against -100 elsewhere leaves practically the whole softmax weight on one cell, so the
    // expected column is a whole number.
    for(std::size_t row = 0; row < 3; ++row) values[at(1, row, 0)] = 100.0f;
    values[at(0, 0, 1)] = 100.0f;
    values[at(3, 1, 1)] = 100.0f;
    values[at(3, 2, 1)] = 100.0f;
    const auto result = parsing::decodeLanes(floats(values, {1, 4, 3, 2}), settings);
    ASSERT_EQ(result->clusters.size(), 2u);
    const auto& lane = result->clusters[0].points;
    ASSERT_EQ(lane.size(), 3u);
    // Column 2 (cell 1 counted from 1) times (101 - 1) / (3 - 1) = 100, minus 1, over 101; rows from the last anchor up.
    EXPECT_NEAR(lane[0].x, 99.0f / 101.0f, 1e-5);
    // The first point belongs to the last anchor: (31 - 1) / 41. The third belongs to the first
    // anchor: (11 - 1) / 41.
    EXPECT_NEAR(lane[0].y, 30.0f / 41.0f, 1e-5);
    EXPECT_NEAR(lane[2].y, 10.0f / 41.0f, 1e-5);
    // One row with a position is too little for a lane, so lane 1 has no points. Its cluster stays
    // in the result, which keeps labels in line with lane numbers.
    EXPECT_TRUE(result->clusters[1].points.empty());
    EXPECT_EQ(result->clusters[1].label, 1);
    // Four grid cells would need five entries in the second dimension, so the same tensor no
    // longer fits the settings.
    settings.gridingNum = 4;
    vnt::testing::expectError([&] { parsing::decodeLanes(floats(values, {1, 4, 3, 2}), settings); }, {"LaneDetectionParser", "(1, 4, 3, 2)"});
}
