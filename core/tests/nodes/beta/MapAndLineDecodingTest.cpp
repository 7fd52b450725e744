// Map-output and line-segment decoding of hand-made network outputs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include <xtensor/xadapt.hpp>
#include <xtensor/xarray.hpp>

#include "vantrel/nodes/beta/LineDecoding.hpp"
#include "vantrel/nodes/beta/MapDecoding.hpp"

using namespace vnt;
using namespace vnt::beta;
using namespace vnt::beta::parsing;
using Order = TensorInfo::StorageOrder;

namespace {

// xt::adapt refers to the storage of the local vector. Assigning to an xarray copies the values,
// so the returned array stays valid after the vector is gone.
xt::xarray<float> shaped(std::vector<float> values, std::vector<std::size_t> shape) {
    xt::xarray<float> a = xt::adapt(values, shape);
    return a;
}

NNData withTensor(const std::string& name, const xt::xarray<float>& values, Order order, TensorInfo::DataType type = TensorInfo::DataType::FP32) {
    NNData data;
    data.addTensor<float>(name, values, type, order);
    return data;
}

}  // namespace

// A tensor shape with its order tag, and the map size that should remain once the batch and
// channel axes are gone.
struct MapShapeCase {
    std::vector<std::size_t> shape;
    Order order;
    std::size_t width, height;
};

class MapShapes : public ::testing::TestWithParam<MapShapeCase> {};

TEST_P(MapShapes, SqueezeToHeightAndWidth) {
    const auto& c = GetParam();
    // Counting up from 0 gives each cell its own value, so a map with swapped rows and columns
    // would fail the comparison even where its size is right.
    std::vector<float> values(c.width * c.height);
    for(std::size_t k = 0; k < values.size(); ++k) values[k] = static_cast<float>(k);
    const auto map = decodeMap(withTensor("depth", shaped(values, c.shape), c.order), "", false);
    EXPECT_EQ(map->getWidth(), c.width);
    EXPECT_EQ(map->getHeight(), c.height);
    EXPECT_EQ(map->getMap(), values);
}

// The order tag decides which axes may go, not just their length. In {1, 1, 3, 1} as NHWC the
// second 1 is the height and must remain, giving 3 x 1; {1, 3} as NC is likewise one row of three.
INSTANTIATE_TEST_SUITE_P(MapDecoding,
                         MapShapes,
                         ::testing::Values(MapShapeCase{{2, 3}, Order::NC, 3, 2},
                                           MapShapeCase{{1, 1, 2, 3}, Order::NCHW, 3, 2},
                                           MapShapeCase{{1, 2, 3, 1}, Order::NHWC, 3, 2},
                                           MapShapeCase{{2, 3, 1}, Order::HWC, 3, 2},
                                           MapShapeCase{{1, 2, 3}, Order::CHW, 3, 2},
                                           MapShapeCase{{1, 1, 3, 1}, Order::NHWC, 3, 1},
                                           MapShapeCase{{1, 3}, Order::NC, 3, 1}));

TEST(MapDecoding, RefusesTensorsThatAreNotMaps) {
    // In turn: two channels, a batch of two, and five dimensions. None of them leaves a single
    // height x width map.
    for(const auto& shape : std::vector<std::vector<std::size_t>>{{2, 2, 2}, {2, 3, 2, 1}, {1, 1, 2, 2, 2}}) {
        std::size_t count = 1;
        for(auto d : shape) count *= d;
        const auto order = shape.size() == 3 ? Order::HWC : Order::NCHW;
        EXPECT_THROW(decodeMap(withTensor("m", shaped(std::vector<float>(count, 1.0f), shape), order), "", false), std::runtime_error);
    }
    // One dimension gives a length but no split into rows, so it is refused too.
    EXPECT_THROW(decodeMap(withTensor("m", shaped({1, 2, 3}, {3}), Order::C), "", false), std::runtime_error);
}

TEST(MapDecoding, MinMaxScaling) {
    const auto data = withTensor("m", shaped({2, 4, 6, 10}, {2, 2}), Order::NC);
    // Scaling is (v - min) / (max - min): for 4 it is (4 - 2) / (10 - 2) = 0.25.
    EXPECT_EQ(decodeMap(data, "", true)->getMap(), (std::vector<float>{0.0f, 0.25f, 0.5f, 1.0f}));
    EXPECT_EQ(decodeMap(data, "", false)->getMap(), (std::vector<float>{2, 4, 6, 10}));
    const auto constant = withTensor("m", shaped({3, 3, 3, 3}, {2, 2}), Order::NC);
    // Here max - min is 0 and scaling would divide by it, so a constant map comes back as it went
    // in.
    EXPECT_EQ(decodeMap(constant, "", true)->getMap(), (std::vector<float>{3, 3, 3, 3}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN takes no part in finding the range: it runs from 1 to 5, and 3 becomes 2 / 4 = 0.5. The
    // NaN keeps its place, and needs a check of its own as it does not equal itself.
    const auto withNan = decodeMap(withTensor("m", shaped({nan, 1, 3, 5}, {2, 2}), Order::NC), "", true)->getMap();
    EXPECT_TRUE(std::isnan(withNan[0]));
    EXPECT_EQ(std::vector<float>(withNan.begin() + 1, withNan.end()), (std::vector<float>{0.0f, 0.5f, 1.0f}));
}

TEST(MapDecoding, LayerSelectionAndQuantization) {
    NNData data;
    data.addTensor<float>("a", shaped({1, 2}, {1, 2}), TensorInfo::DataType::FP32, Order::NC);
    data.addTensor<float>("b", shaped({10, 14}, {1, 2}), TensorInfo::DataType::U8F, Order::NC);
    // back() is "b" because it was added last, so the quantization fields have to be set after
    // that call and before any further tensor is added.
    data.tensors.back().quantization = true;
    data.tensors.back().qpScale = 0.5f;
    data.tensors.back().qpZp = 10.0f;
    // An empty name works with a single tensor, but with two it is ambiguous. A name that no
    // tensor has is an error as well, not a reason to take another one.
    EXPECT_THROW(decodeMap(data, "", false), std::runtime_error);
    EXPECT_THROW(decodeMap(data, "c", false), std::runtime_error);
    const auto map = decodeMap(data, "b", false);
    // Values are dequantized as (raw - zero point) * scale: (10 - 10) * 0.5 = 0 and (14 - 10) *
    // 0.5 = 2.
    EXPECT_EQ(map->getMap(), (std::vector<float>{0.0f, 2.0f}));
}

TEST(MapDecoding, RecordBeyondTheDataIsRefused) {
    auto data = withTensor("m", shaped({1, 2, 3, 4}, {2, 2}), Order::NC);
    // The record now claims 200 rows of 800 bytes, 160000 in all, over a buffer of four floats.
    // The decoder has to compare the claim with the data before it reads.
    data.tensors[0].dims = {200, 200};
    data.tensors[0].strides = {800, 4};
    EXPECT_THROW(decodeMap(data, "", false), std::runtime_error);
}

// M-LSD: a 2 x 3 grid. Heat (row-major): 0.9 0.05 0.5 / 0.5 0.95 0.2.
// Cell 4 (x 1, y 1): (0, 0) to (31, 1), length 31.02. Cell 0: (0, 0) to (10, 0), length 10.
// Cell 2 (x 2, y 0): (0, 0) to (22, 1), length 22.02. Cell 3 (x 0, y 1): (0, 1) to (25, 1), length 25.
namespace {

xt::xarray<float> mlsdTpMap() {
    xt::xarray<float> tp = xt::zeros<float>({1, 5, 2, 3});
    // Channels 1 to 4 hold the start and end points as offsets from the cell, not as positions.
    // Cell 4 is at (1, 1), so (-1, -1) and (30, 0) give a line from (0, 0) to (31, 1). Channel 0
    // stays zero.
    auto set = [&](std::size_t cell, float xs, float ys, float xe, float ye) {
        const std::size_t y = cell / 3, x = cell % 3;
        tp(0, 1, y, x) = xs;
        tp(0, 2, y, x) = ys;
        tp(0, 3, y, x) = xe;
        tp(0, 4, y, x) = ye;
    };
    set(4, -1, -1, 30, 0);
    set(0, 0, 0, 10, 0);
    set(2, -2, 0, 20, 1);
    set(3, 0, 0, 25, 0);
    return tp;
}

// tpOrder changes the layout of the tpMap tensor alone; the heat tensor is NCHW either way. Both
// describe the same 2 x 3 grid.
NNData mlsdData(const std::vector<float>& heat, Order tpOrder = Order::NCHW) {
    NNData data;
    auto tp = mlsdTpMap();
    if(tpOrder == Order::NHWC) {
        xt::xarray<float> nhwc = xt::transpose(tp, {0, 2, 3, 1});
        data.addTensor<float>("tpMap", nhwc, TensorInfo::DataType::FP32, Order::NHWC);
    } else {
        data.addTensor<float>("tpMap", tp, TensorInfo::DataType::FP32, Order::NCHW);
    }
    data.addTensor<float>("heat", shaped(heat, {1, 1, 2, 3}), TensorInfo::DataType::FP32, Order::NCHW);
    return data;
}

// The input size serves to normalise the result: with the stride of 2, a grid x of 31 becomes 31 *
// 2 / 64.
MLSDSettings mlsdSettings(std::int32_t topK, float score, float distance) {
    MLSDSettings s;
    s.outputLayerTPMap = "tpMap";
    s.outputLayerHeat = "heat";
    s.topK = topK;
    s.scoreThreshold = score;
    s.distanceThreshold = distance;
    s.inputWidth = 64;
    s.inputHeight = 32;
    return s;
}

}  // namespace

struct LineCase {
    std::int32_t topK;
    float score, distance;
    std::vector<float> expected;  // per line: x0, y0, x1, y1, confidence (normalised by 64 x 32 after the stride of 2)
};

class MLSDCases : public ::testing::TestWithParam<LineCase> {};

TEST_P(MLSDCases, CandidatesThresholdsAndOrder) {
    const auto& c = GetParam();
    // Each case runs with both layouts of the offsets and must give the same lines.
    for(const auto order : {Order::NCHW, Order::NHWC}) {
        const auto lines = decodeMLSD(mlsdData({0.9f, 0.05f, 0.5f, 0.5f, 0.95f, 0.2f}, order), mlsdSettings(c.topK, c.score, c.distance));
        std::vector<float> got;
        for(const auto& line : lines->lines) {
            got.insert(got.end(), {line.startPoint.x, line.startPoint.y, line.endPoint.x, line.endPoint.y, line.confidence});
            EXPECT_TRUE(line.startPoint.isNormalized());
        }
        // Compared before the loop, which indexes both lists; a missing or extra line shows up
        // here as a difference of five values.
        ASSERT_EQ(got.size(), c.expected.size());
        for(std::size_t k = 0; k < got.size(); ++k) EXPECT_FLOAT_EQ(got[k], c.expected[k]) << k;
    }
}

// topK picks candidates by heat before the thresholds apply. With 3, cells 4, 0 and 2 are taken,
// and cell 0 is then dropped for its length of 10, so two lines remain; cell 3 does not move up.
// With 100 the six cells of the grid are taken, but cells 1 and 5 have zero offsets, hence length
// 0, and fail the distance threshold. When no score is high enough the result is empty and not an
// error.
INSTANTIATE_TEST_SUITE_P(
    LineDecoding,
    MLSDCases,
    ::testing::Values(
        // Cells 4, 0 then the tie 2/3 broken by grid position: 2 comes in, 3 does not.
        LineCase{3, 0.1f, 20.0f, {0, 0, 62.0f / 64, 2.0f / 32, 0.95f, 0, 0, 44.0f / 64, 2.0f / 32, 0.5f}},
        LineCase{4, 0.1f, 20.0f, {0, 0, 62.0f / 64, 2.0f / 32, 0.95f, 0, 0, 44.0f / 64, 2.0f / 32, 0.5f, 0, 2.0f / 32, 50.0f / 64, 2.0f / 32, 0.5f}},
        // Strictly above the score threshold: 0.5 is not.
        LineCase{6, 0.5f, 20.0f, {0, 0, 62.0f / 64, 2.0f / 32, 0.95f}},
        // Strictly above the distance threshold; topK beyond the grid is capped.
        LineCase{100, 0.0f, 5.0f, {0, 0, 62.0f / 64, 2.0f / 32, 0.95f, 0, 0, 20.0f / 64, 0, 0.9f, 0, 0, 44.0f / 64, 2.0f / 32, 0.5f, 0, 2.0f / 32, 50.0f / 64, 2.0f / 32, 0.5f}},
        LineCase{1, 0.96f, 0.0f, {}}));

TEST(LineDecoding, ConfidenceIsClippedAndInputsAreChecked) {
    // Heat 1.5 sits on cell 4, whose line is long enough to pass. The score is clipped to 1
    // instead of being refused.
    auto lines = decodeMLSD(mlsdData({0, 0, 0, 0, 1.5f, 0}), mlsdSettings(1, 0.1f, 20.0f));
    ASSERT_EQ(lines->lines.size(), 1u);
    EXPECT_EQ(lines->lines[0].confidence, 1.0f);

    // A valid input with one clear peak, so each throw below comes from the one setting that was
    // changed.
    const auto data = mlsdData({0, 0, 0, 0, 1, 0});
    EXPECT_THROW(decodeMLSD(data, mlsdSettings(0, 0.1f, 20.0f)), std::invalid_argument);
    auto unnamed = mlsdSettings(1, 0.1f, 20.0f);
    unnamed.outputLayerHeat.clear();
    EXPECT_THROW(decodeMLSD(data, unnamed), std::runtime_error);
    auto noInput = mlsdSettings(1, 0.1f, 20.0f);
    // The width is a divisor when points are normalised, so 0 has to be caught beforehand.
    noInput.inputWidth = 0;
    EXPECT_THROW(decodeMLSD(data, noInput), std::invalid_argument);

    NNData shortHeat;
    shortHeat.addTensor<float>("tpMap", mlsdTpMap(), TensorInfo::DataType::FP32, Order::NCHW);
    // Five heat values cannot cover the six cells of the offset grid.
    shortHeat.addTensor<float>("heat", shaped({1, 2, 3, 4, 5}, {5}), TensorInfo::DataType::FP32, Order::C);
    EXPECT_THROW(decodeMLSD(shortHeat, mlsdSettings(1, 0.1f, 20.0f)), std::runtime_error);

    NNData fewChannels;
    // With four channels the y offset of the end point, channel 4, does not exist. The flat heat
    // tensor beside it is acceptable, so the channel count is the reason for the refusal.
    fewChannels.addTensor<float>("tpMap", xt::xarray<float>(xt::zeros<float>({1, 4, 2, 3})), TensorInfo::DataType::FP32, Order::NCHW);
    fewChannels.addTensor<float>("heat", shaped({0, 0, 0, 0, 1, 0}, {6}), TensorInfo::DataType::FP32, Order::C);
    EXPECT_THROW(decodeMLSD(fewChannels, mlsdSettings(1, 0.1f, 20.0f)), std::runtime_error);

    // A flat heat tensor of the grid's size is read as the grid.
    NNData flat;
    flat.addTensor<float>("tpMap", mlsdTpMap(), TensorInfo::DataType::FP32, Order::NCHW);
    flat.addTensor<float>("heat", shaped({0, 0, 0, 0, 1, 0}, {6}), TensorInfo::DataType::FP32, Order::C);
    EXPECT_EQ(decodeMLSD(flat, mlsdSettings(1, 0.1f, 20.0f))->lines.size(), 1u);
}
