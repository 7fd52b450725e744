// HRNet and SuperAnimal heat-map decoding of hand-made network outputs.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include <xtensor/xarray.hpp>
#include <xtensor/xmanipulation.hpp>

#include "vantrel/nodes/beta/HeatmapKeypointDecoding.hpp"

using namespace vnt;
using namespace vnt::beta;
using namespace vnt::beta::parsing;
using Order = TensorInfo::StorageOrder;

namespace {

// Three 2 x 4 heat maps: keypoint 0 peaks 0.9 at (3, 1), keypoint 1 peaks 1.7 at
// (0, 0) (clipped to 1), keypoint 2 peaks 0.2 at (1, 0) and again at (2, 1).
xt::xarray<float> threeHeatmaps() {
    // The indexes are batch, keypoint, y, x, so the peak at (x 3, y 1) is written as (0, 0, 1, 3).
    xt::xarray<float> maps = xt::zeros<float>({1, 3, 2, 4});
    maps(0, 0, 1, 3) = 0.9f;
    // A lower peak that comes earlier in memory: a search that stopped at the first non-zero cell
    // would wrongly settle on it.
    maps(0, 0, 0, 0) = 0.4f;
    maps(0, 1, 0, 0) = 1.7f;
    maps(0, 2, 0, 1) = 0.2f;
    maps(0, 2, 1, 2) = 0.2f;
    return maps;
}

// The lists are uneven on purpose. There is no name for keypoint 2, so it must get an empty one;
// {0, 5} points past the last keypoint and {1, 1} joins a keypoint to itself, and neither may
// reach the result.
HeatmapKeypointSettings withEdges(float threshold) {
    HeatmapKeypointSettings s;
    s.scoreThreshold = threshold;
    s.labelNames = {"nose", "neck"};
    s.edges = {{0, 1}, {1, 2}, {2, 0}, {0, 5}, {1, 1}};
    return s;
}

struct Expected {
    float x, y, confidence;
    std::uint32_t label;
    std::string name;
};

// Edges are compared exactly, order included. The size check is an ASSERT because the loop indexes
// both lists; it leaves this helper but not the calling test.
void expectKeypoints(const Keypoints& got, const std::vector<Expected>& expected, const std::vector<Keypoints::Edge>& edges) {
    const auto keypoints = got.getKeypoints();
    ASSERT_EQ(keypoints.size(), expected.size());
    for(std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_FLOAT_EQ(keypoints[k].imageCoordinates.x, expected[k].x) << k;
        EXPECT_FLOAT_EQ(keypoints[k].imageCoordinates.y, expected[k].y) << k;
        EXPECT_EQ(keypoints[k].imageCoordinates.z, 0.0f);
        EXPECT_FLOAT_EQ(keypoints[k].confidence, expected[k].confidence) << k;
        EXPECT_EQ(keypoints[k].label, expected[k].label);
        EXPECT_EQ(keypoints[k].labelName, expected[k].name);
    }
    EXPECT_EQ(got.getEdges(), edges);
}

}  // namespace

TEST(HRNetDecoding, PeaksScoresThresholdAndEdges) {
    // The same maps are stored in three layouts, one of them without a batch axis. The decoder
    // must use the order tag to find the keypoint axis and give equal results.
    NNData nchw;
    nchw.addTensor<float>("heatmaps", threeHeatmaps(), TensorInfo::DataType::FP32, Order::NCHW);
    NNData nhwc;
    nhwc.addTensor<float>("heatmaps", xt::xarray<float>(xt::transpose(threeHeatmaps(), {0, 2, 3, 1})), TensorInfo::DataType::FP32, Order::NHWC);
    NNData chw;
    chw.addTensor<float>("heatmaps", xt::xarray<float>(xt::squeeze(threeHeatmaps(), 0)), TensorInfo::DataType::FP32, Order::CHW);
    for(const NNData* data : {&nchw, &nhwc, &chw}) {
        // Positions are the peak cell over the map size: 3 / 4 = 0.75 and 1 / 2 = 0.5. Keypoint 2
        // with 0.2 falls below the threshold, and the edges {1, 2} and {2, 0} go with it.
        expectKeypoints(*decodeHRNet(*data, withEdges(0.5f)), {{0.75f, 0.5f, 0.9f, 0, "nose"}, {0.0f, 0.0f, 1.0f, 1, "neck"}}, {{0, 1}});
        // The tie of keypoint 2 goes to the first peak in row-major order; the edge to keypoint 5 does not exist.
        expectKeypoints(*decodeHRNet(*data, withEdges(0.2f)),
                        {{0.75f, 0.5f, 0.9f, 0, "nose"}, {0.0f, 0.0f, 1.0f, 1, "neck"}, {0.25f, 0.0f, 0.2f, 2, ""}},
                        {{0, 1}, {1, 2}, {2, 0}});
    }
}

TEST(HRNetDecoding, RefusesOtherShapes) {
    // A batch of two has no single answer, so it is refused rather than cut to its first entry.
    NNData batch;
    batch.addTensor<float>("h", xt::xarray<float>(xt::zeros<float>({2, 3, 2, 2})), TensorInfo::DataType::FP32, Order::NCHW);
    EXPECT_THROW(decodeHRNet(batch, {}), std::runtime_error);
    NNData flat;
    flat.addTensor<float>("h", xt::xarray<float>(xt::zeros<float>({3, 4})), TensorInfo::DataType::FP32, Order::NC);
    EXPECT_THROW(decodeHRNet(flat, {}), std::runtime_error);
    // Two tensors and no layer name leave the choice open, which is an error. Naming "b" settles
    // it.
    NNData two;
    two.addTensor<float>("a", threeHeatmaps(), TensorInfo::DataType::FP32, Order::NCHW);
    two.addTensor<float>("b", threeHeatmaps(), TensorInfo::DataType::FP32, Order::NCHW);
    EXPECT_THROW(decodeHRNet(two, {}), std::runtime_error);
    HeatmapKeypointSettings named;
    named.outputLayerName = "b";
    // Default settings drop keypoint 2, whose peak is 0.2, so two of the three remain.
    EXPECT_EQ(decodeHRNet(two, named)->getKeypoints().size(), 2u);
}

TEST(HRNetDecoding, NanMapsAreDropped) {
    xt::xarray<float> maps = xt::zeros<float>({1, 1, 2, 2});
    maps.fill(std::numeric_limits<float>::quiet_NaN());
    NNData data;
    data.addTensor<float>("h", maps, TensorInfo::DataType::FP32, Order::NCHW);
    HeatmapKeypointSettings settings;
    // Even a threshold of 0 must not let the keypoint through. Comparisons with NaN are false, so
    // a test written as "drop if below" would keep it.
    settings.scoreThreshold = 0.0f;
    EXPECT_TRUE(decodeHRNet(data, settings)->getKeypoints().empty());
}

// SuperAnimal: (1, height 2, width 2, 2 keypoints). Keypoint 0 peaks 0.8 at (1, 0), keypoint 1 peaks 0.3 at (0, 1).
namespace {

NNData superAnimalData(float peak0 = 0.8f) {
    xt::xarray<float> maps = xt::zeros<float>({1, 2, 2, 2});
    // In NHWC the indexes are batch, y, x, keypoint: the peak of keypoint 0 is in row 0, column 1.
    maps(0, 0, 1, 0) = peak0;
    maps(0, 1, 0, 1) = 0.3f;
    NNData data;
    data.addTensor<float>("heatmaps", maps, TensorInfo::DataType::FP32, Order::NHWC);
    return data;
}

}  // namespace

TEST(SuperAnimalDecoding, CentreOffsetScaleFactorAndInputSize) {
    // The low threshold keeps the 0.3 peak. The expected positions use the centre of the cell:
    // column 1 of 128-pixel cells is at 1.5 * 128 = 192 pixels, which is 0.75 after division by
    // 256.
    HeatmapKeypointSettings settings = withEdges(0.25f);
    // Without a transformation the input is a square of the scale factor: cells of 128 pixels.
    expectKeypoints(*decodeSuperAnimal(superAnimalData(), settings, 256.0f),
                    {{1.5f * 128 / 256, 0.5f * 128 / 256, 0.8f, 0, "nose"}, {0.5f * 128 / 256, 1.5f * 128 / 256, 0.3f, 1, "neck"}},
                    {{0, 1}});
    // With the input image 512 x 256 the cells are 256 x 128 pixels; the result is not clipped.
    auto data = superAnimalData();
    // The image size now sets the cells while the scale factor still divides, so x = 1.5 * 256 /
    // 256 = 1.5 lies beyond 1 and has to stay that way.
    data.transformation = ImgTransformation(512, 256);
    expectKeypoints(*decodeSuperAnimal(data, settings, 256.0f),
                    {{1.5f * 256 / 256, 0.5f * 128 / 256, 0.8f, 0, "nose"}, {0.5f * 256 / 256, 1.5f * 128 / 256, 0.3f, 1, "neck"}},
                    {{0, 1}});
    // Without a transformation the scale factor is also the input size, so it cancels out.
    settings.scoreThreshold = 0.5f;
    // The cells are 64 pixels and 1.5 * 64 / 128 = 0.75, as with 256. Keypoint 1 with 0.3 is now
    // below the threshold, which also removes the edge to it.
    expectKeypoints(*decodeSuperAnimal(superAnimalData(), settings, 128.0f), {{0.75f, 0.25f, 0.8f, 0, "nose"}}, {});
}

TEST(SuperAnimalDecoding, RefusesBadInput) {
    // The scale factor is a divisor, so 0 is an invalid argument, while faults in the tensors are
    // runtime errors.
    EXPECT_THROW(decodeSuperAnimal(superAnimalData(), {}, 0.0f), std::invalid_argument);
    // A peak above 1 is refused here, whereas decodeHRNet clips it to 1.
    EXPECT_THROW(decodeSuperAnimal(superAnimalData(1.5f), {}, 256.0f), std::runtime_error);
    NNData batch;
    batch.addTensor<float>("h", xt::xarray<float>(xt::zeros<float>({2, 2, 2, 2})), TensorInfo::DataType::FP32, Order::NHWC);
    EXPECT_THROW(decodeSuperAnimal(batch, {}, 256.0f), std::runtime_error);
    // The batch axis is required here: a three-dimensional tensor is refused, although decodeHRNet
    // accepts one.
    NNData three;
    three.addTensor<float>("h", xt::xarray<float>(xt::zeros<float>({2, 2, 2})), TensorInfo::DataType::FP32, Order::HWC);
    EXPECT_THROW(decodeSuperAnimal(three, {}, 256.0f), std::runtime_error);
}
