/*
 * Turns one output tensor of a network result into a Predictions message with one Prediction per
 * value. The node stores the layer name, set directly or taken from a model head through
 * singleOutput, and decode passes its settings to decodeRegression, which selects, reads and
 * checks the tensor.
 */
#include "vantrel/nodes/beta/RegressionParser.hpp"

#include <stdexcept>

#include <fmt/format.h>

namespace vnt::beta {
namespace parsing {

std::shared_ptr<Predictions> decodeRegression(const NNData& data, const RegressionParserProperties& settings) {
    const auto tensor = readTensor(data, selectTensor(data, settings.outputLayerName, "RegressionParser"));
    // Only a flat list of values is accepted: shape (1, 5) gives five predictions in tensor order,
    // while (2, 3) throws.
    if(tensor.squeezedShape().size() > 1) {
        throw std::runtime_error(fmt::format("RegressionParser: tensor '{}' of shape {} has more than one dimension larger than 1",
                                             tensor.name, tensor.shapeText()));
    }
    auto result = std::make_shared<Predictions>();
    result->predictions.reserve(tensor.values.size());
    for(const float value : tensor.values) result->predictions.push_back(Prediction{value});
    return result;
}

}  // namespace parsing

namespace node {

RegressionParser::~RegressionParser() = default;

void RegressionParser::setOutputLayerName(const std::string& outputLayerName) {
    properties().outputLayerName = outputLayerName;
}

std::string RegressionParser::getOutputLayerName() const {
    return properties().outputLayerName;
}

std::shared_ptr<Predictions> RegressionParser::decode(const NNData& data) {
    return parsing::decodeRegression(data, settings());
}

void RegressionParser::configureFromHead(const Head& head) {
    properties().outputLayerName = parsing::singleOutput(head, NAME);
}

}  // namespace node
}  // namespace vnt::beta
