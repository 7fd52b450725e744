// Segmentation parsing of hand-made network outputs: argmax, background class,
// threshold, step size, one layer of classes, and the node on the host.
#include <gtest/gtest.h>

#include "TestSupport.hpp"

#include <xtensor/xarray.hpp>

#include "vantrel/nodes/detection/SegmentationParser.hpp"
#include "vantrel/pipeline/InputQueue.hpp"
#include "vantrel/pipeline/Pipeline.hpp"

using namespace vnt;

namespace {

// Three classes over a 2 x 2 image: the winners are 0, 1 / 2, 1 with top scores 0.5, 0.9 / 0.6, 0.4.
NNData probabilities() {
    // The axes are batch, class, row and column, so a pixel's scores are read across the three
    // class planes: the top left pixel has 0.5, 0.3 and 0.2, and class 0 wins.
    xt::xarray<float> scores = {{{{0.5f, 0.05f}, {0.3f, 0.3f}}, {{0.3f, 0.9f}, {0.1f, 0.4f}}, {{0.2f, 0.05f}, {0.6f, 0.3f}}}};
    NNData data;
    // The storage order has to agree with the shape above, or the parser would take the wrong axis
    // for the classes.
    data.addTensor<float>("scores", scores, TensorInfo::DataType::FP32, TensorInfo::StorageOrder::NCHW);
    return data;
}

}  // namespace

TEST(SegmentationParsing, ArgmaxBackgroundAndThreshold) {
    SegmentationParserProperties properties;
    properties.labels = {"sky", "road", "car"};
    SegmentationParserConfig config;
    auto mask = segmentation::parse(probabilities(), properties, config);
    EXPECT_EQ(mask->getMaskData(), (std::vector<std::uint8_t>{0, 1, 2, 1}));
    EXPECT_EQ(mask->getWidth(), 2u);
    EXPECT_EQ(mask->getLabels().size(), 3u);
    // The background class is written as 255, the value for pixels without a class, and the other
    // indices are not shifted.
    properties.backgroundClass = true;
    EXPECT_EQ(segmentation::parse(probabilities(), properties, config)->getMaskData(), (std::vector<std::uint8_t>{255, 1, 2, 1}));
    // Switched off again so that the 255 in the first pixel can only come from the threshold: its
    // 0.5 and the last pixel's 0.4 are below 0.55, while 0.9 and 0.6 pass.
    properties.backgroundClass = false;
    config.confidenceThreshold = 0.55f;
    EXPECT_EQ(segmentation::parse(probabilities(), properties, config)->getMaskData(), (std::vector<std::uint8_t>{255, 1, 2, 255}));
    config.confidenceThreshold = -1.0f;
    // A step of 2 takes every second row and column, so of the 2 x 2 image only the top left pixel
    // remains and the mask shrinks to 1 x 1.
    config.stepSize = 2;
    mask = segmentation::parse(probabilities(), properties, config);
    EXPECT_EQ(mask->getMaskData(), (std::vector<std::uint8_t>{0}));
    EXPECT_EQ(mask->getHeight(), 1u);
}

TEST(SegmentationParsing, OneLayerOfClassIndices) {
    // With one layer the values are the class indices themselves. 300 and -1 cannot be stored as a
    // class in a byte mask and become 255.
    xt::xarray<float> classes = {{{3.0f, 0.0f, 7.0f}, {300.0f, -1.0f, 1.0f}}};
    NNData data;
    data.addTensor<float>("classes", classes, TensorInfo::DataType::FP32, TensorInfo::StorageOrder::CHW);
    SegmentationParserProperties properties;
    SegmentationParserConfig config;
    config.confidenceThreshold = 0.9f;  // no effect on a single layer
    const auto mask = segmentation::parse(data, properties, config);
    EXPECT_EQ(mask->getMaskData(), (std::vector<std::uint8_t>{3, 0, 7, 255, 255, 1}));
    // Asking for an output by a name the data lacks is an error; the parser does not fall back to
    // the tensor that is present.
    properties.networkOutputName = "missing";
    EXPECT_THROW(segmentation::parse(data, properties, config), std::runtime_error);
}

TEST(SegmentationParserNode, ParsesOnTheHost) {
    Pipeline pipeline(false);
    auto parser = pipeline.create<node::SegmentationParser>();
    parser->setBackgroundClass(true);
    // Lies between 0.4 and 0.5, so the two 255 values expected below have different causes: the
    // first pixel passes the threshold but is background, the last fails the threshold.
    parser->initialConfig->setConfidenceThreshold(0.45f);
    auto in = parser->input.createInputQueue(4, true);
    auto out = parser->out.createOutputQueue();
    pipeline.start();
    auto data = std::make_shared<NNData>(probabilities());
    data->setSequenceNum(4);
    in->send(data);
    const auto mask = vnt::testing::nextWithin<SegmentationMask>(*out);
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->getMaskData(), (std::vector<std::uint8_t>{255, 1, 2, 255}));
    // The mask takes over the sequence number of the network output, which lets a consumer pair it
    // with its source.
    EXPECT_EQ(mask->getSequenceNum(), 4);
    pipeline.stop();
}
