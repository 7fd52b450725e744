#pragma once

#include <string>

#include "vantrel/messages/beta/Predictions.hpp"
#include "vantrel/nodes/beta/BetaNode.hpp"

namespace vnt::beta {

/// Settings of RegressionParser.
struct RegressionParserProperties : PropertiesSerializable<Properties, RegressionParserProperties> {
    /// The output layer to parse; empty: the single tensor of each message.
    std::string outputLayerName;
};

namespace parsing {
/**
 * The predictions of one regression tensor: dequantized, every dimension of
 * size 1 squeezed out, the values in the order the model emitted them. An
 * empty tensor gives no predictions.
 * @throws std::runtime_error when the tensor is missing or has more than one dimension larger than 1
 */
std::shared_ptr<Predictions> decodeRegression(const NNData& data, const RegressionParserProperties& settings);
}  // namespace parsing

namespace node {

/**
 * RegressionParser node. Turns the output of a model with regression output
 * (for example age and gender) into a Predictions message with the predicted
 * values in the order the model emitted them. It consumes a single output
 * tensor, selected automatically when the NNData holds exactly one tensor,
 * otherwise by the output layer name (set explicitly or from an archive head).
 * The tensor is dequantized and its dimensions of size 1 squeezed out, so any
 * tensor with at most one dimension larger than 1 is accepted: (1, 1, 1, 3),
 * (1, 1) and (1,) alike; an empty tensor yields no predictions.
 */
class RegressionParser : public ParserNode<RegressionParser, RegressionParserProperties, Predictions> {
   public:
    static constexpr const char* NAME = "RegressionParser";
    using ParserNode::ParserNode;
    ~RegressionParser() override;

    void setOutputLayerName(const std::string& outputLayerName);
    std::string getOutputLayerName() const;

   protected:
    std::shared_ptr<Predictions> decode(const NNData& data) override;
    void configureFromHead(const Head& head) override;
};

}  // namespace node
}  // namespace vnt::beta
