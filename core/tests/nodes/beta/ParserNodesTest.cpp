// The parser node shape: tensor selection, head checks, the run loop (metadata
// carried over, a tensor that does not fit stops the pipeline naming the node),
// and regression decoding.
#include <gtest/gtest.h>

#include "TestSupport.hpp"

#include <xtensor/xarray.hpp>

#include "vantrel/nodes/beta/RegressionParser.hpp"
#include "vantrel/pipeline/InputQueue.hpp"
#include "vantrel/pipeline/NodeError.hpp"
#include "vantrel/pipeline/Pipeline.hpp"

using namespace vnt;
using namespace vnt::beta;

namespace {

// Callers pass as many values as the product of the extents, so {1, 2, 3} goes with six floats and
// {1, 0} with none.
NNData tensorData(const std::string& name, const std::vector<float>& values, const std::vector<std::size_t>& shape) {
    NNData data;
    data.addTensor<float>(name, std::span<const float>(values), std::span<const std::size_t>(shape), TensorInfo::DataType::FP32,
                          TensorInfo::StorageOrder::C);
    return data;
}

std::vector<float> predictionsOf(const Predictions& predictions) {
    std::vector<float> values;
    for(const auto& p : predictions.predictions) values.push_back(p.prediction);
    return values;
}

// Sets just the two fields the head tests vary, the parser name and the output list; the rest of
// the head keeps its defaults.
nn_archive::v1::Head head(const std::string& parser, std::vector<std::string> outputs) {
    nn_archive::v1::Head h;
    h.parser = parser;
    h.outputs = std::move(outputs);
    return h;
}

}  // namespace

struct RegressionCase {
    std::vector<std::size_t> shape;
    std::vector<float> values;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RegressionCase. Shape {4, 1} prints as shape_4_1, which identifies the failing case.
void PrintTo(const RegressionCase& c, std::ostream* os) {
    *os << "shape";
    for(const auto extent : c.shape) *os << '_' << extent;
}

class RegressionShapes : public ::testing::TestWithParam<RegressionCase> {};

TEST_P(RegressionShapes, SqueezeToTheValuesInOrder) {
    const auto& c = GetParam();
    // Default settings name no output layer. That is enough here because the data holds a single
    // tensor; with two, TensorSelection expects an empty name to be refused.
    const auto predictions = parsing::decodeRegression(tensorData("out", c.values, c.shape), {});
    EXPECT_EQ(predictionsOf(*predictions), c.values);
}

// At most one extent exceeds 1 in each shape, wherever it stands: last in {1, 1, 1, 3}, first in
// {4, 1}. {1, 0} has no elements and must give an empty result, not an error.
INSTANTIATE_TEST_SUITE_P(ParserNodes,
                         RegressionShapes,
                         ::testing::Values(RegressionCase{{1, 1, 1, 3}, {0.25f, 31.0f, -2.0f}},
                                           RegressionCase{{1, 1}, {7.5f}},
                                           RegressionCase{{1}, {3.0f}},
                                           RegressionCase{{4, 1}, {1.0f, 2.0f, 3.0f, 4.0f}},
                                           RegressionCase{{1, 0}, {}}));

// Shape (1, 2, 3) keeps two extents above 1 after the leading 1 is dropped, so it is no plain list
// of values. The expected fragments cover the parser, the tensor, its shape and the reason.
TEST(ParserNodes, RegressionRefusesAMatrixAndDequantizes) {
    vnt::testing::expectError([] { parsing::decodeRegression(tensorData("out", {1, 2, 3, 4, 5, 6}, {1, 2, 3}), {}); },
                              {"RegressionParser", "'out'", "(1, 2, 3)", "more than one dimension larger than 1"});
    // Quantized bytes come out as (q - zero point) * scale.
    const std::vector<std::uint8_t> bytes{10, 20};
    const std::vector<std::size_t> shape{1, 2};
    NNData data;
    data.addTensor<std::uint8_t>("q", std::span<const std::uint8_t>(bytes), std::span<const std::size_t>(shape), TensorInfo::DataType::U8F,
                                 TensorInfo::StorageOrder::NC);
    {
        // The tensor's description is edited in place under the data's lock, and the inner block
        // releases that lock before the decoding below.
        const auto guard = data.lock();
        auto& info = data.tensors.back();
        info.quantization = true;
        info.qpScale = 0.5f;
        info.qpZp = 10.0f;
    }
    // With zero point 10 and scale 0.5, byte 10 gives (10 - 10) * 0.5 = 0 and byte 20 gives (20 -
    // 10) * 0.5 = 5.
    EXPECT_EQ(predictionsOf(*parsing::decodeRegression(data, {})), (std::vector<float>{0.0f, 5.0f}));
}

TEST(ParserNodes, TensorSelection) {
    NNData two = tensorData("a", {1.0f}, {1});
    // The temporary vectors live until the end of this statement, so both spans stay valid for the
    // whole call.
    two.addTensor<float>("b", std::span<const float>(std::vector<float>{2.0f, 3.0f}), std::span<const std::size_t>(std::vector<std::size_t>{2}),
                         TensorInfo::DataType::FP32, TensorInfo::StorageOrder::C);
    vnt::testing::expectError([&] { parsing::selectTensor(two, "", "RegressionParser"); }, {"RegressionParser", "2 tensors", "output layer name"});
    vnt::testing::expectError([&] { parsing::selectTensor(two, "c", "RegressionParser"); }, {"no output layer 'c'"});
    EXPECT_EQ(parsing::selectTensor(two, "b", "RegressionParser"), "b");
    RegressionParserProperties settings;
    settings.outputLayerName = "b";
    // Decoding picks its tensor by the name in the settings: 2 and 3 come from "b", while "a", the
    // first tensor, would give 1.
    EXPECT_EQ(predictionsOf(*parsing::decodeRegression(two, settings)), (std::vector<float>{2.0f, 3.0f}));
}

TEST(ParserNodes, HeadsMustBeOfTheParsersKindWithOneOutput) {
    Pipeline pipeline(false);
    auto parser = pipeline.create<vnt::beta::node::RegressionParser>();
    EXPECT_THROW(parser->setNNArchiveHead(head("ClassificationParser", {"x"})), std::invalid_argument);
    EXPECT_THROW(parser->setNNArchiveHead(head("RegressionParser", {"x", "y"})), std::invalid_argument);
    EXPECT_THROW(parser->setNNArchiveHead(head("RegressionParser", {})), std::invalid_argument);
    // A refused head must leave the node as it was. The second one has the right parser name, so
    // this also shows that its "x" was not stored before the output count was checked.
    EXPECT_EQ(parser->getOutputLayerName(), "");
    // The parser name matches regardless of case.
    parser->setNNArchiveHead(head("regressionparser", {"age"}));
    EXPECT_EQ(parser->getOutputLayerName(), "age");
}

TEST(ParserNodes, ResultsCarryTheInputsMetadataOnTheHost) {
    Pipeline pipeline(false);
    auto parser = pipeline.create<vnt::beta::node::RegressionParser>();
    EXPECT_TRUE(parser->runOnHost());
    auto in = parser->input.createInputQueue(4, true);
    auto out = parser->out.createOutputQueue();
    pipeline.start();
    auto data = std::make_shared<NNData>(tensorData("out", {0.5f, 2.0f}, {1, 2}));
    data->setSequenceNum(12);
    // A fixed stamp, far from the current time, exposes a result stamped at decoding instead of
    // with the input's time.
    const auto stamp = Buffer::SteadyTimePoint(std::chrono::milliseconds(1234));
    data->setTimestamp(stamp);
    // The 5 ms offset keeps the two clocks apart, so copying one stamp into both fields fails the
    // test.
    data->setTimestampDevice(stamp + std::chrono::milliseconds(5));
    data->transformation = ImgTransformation(640, 480);
    in->send(data);
    const auto result = vnt::testing::nextWithin<Predictions>(*out);
    ASSERT_TRUE(result);
    EXPECT_EQ(predictionsOf(*result), (std::vector<float>{0.5f, 2.0f}));
    EXPECT_EQ(result->getSequenceNum(), 12);
    EXPECT_EQ(result->getTimestamp(), stamp);
    EXPECT_EQ(result->getTimestampDevice(), stamp + std::chrono::milliseconds(5));
    const auto transformation = result->getTransformation();
    ASSERT_TRUE(transformation);
    EXPECT_EQ(transformation->getSize(), (std::pair<std::size_t, std::size_t>(640, 480)));
    pipeline.stop();
}

TEST(ParserNodes, ATensorThatDoesNotFitStopsThePipelineNamingTheNode) {
    Pipeline pipeline(false);
    auto parser = pipeline.create<vnt::beta::node::RegressionParser>();
    auto in = parser->input.createInputQueue(4, true);
    pipeline.start();
    // Both extents of 2 x 2 exceed 1, so decoding fails inside the running node and not in this
    // call.
    in->send(std::make_shared<NNData>(tensorData("out", {1, 2, 3, 4}, {2, 2})));
    try {
        // The node's error surfaces here, in the waiting thread. FAIL is reached only if the wait
        // returns normally.
        pipeline.wait();
        FAIL() << "the pipeline went on after a tensor that does not fit";
    } catch(const NodeError& e) {
        EXPECT_EQ(e.getNodeName(), "RegressionParser");
        EXPECT_NE(std::string(e.what()).find("more than one dimension larger than 1"), std::string::npos) << e.what();
    }
}
