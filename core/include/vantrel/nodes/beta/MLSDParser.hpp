#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "vantrel/messages/beta/Lines.hpp"
#include "vantrel/messages/beta/MLSDParserConfig.hpp"
#include "vantrel/nodes/beta/BetaNode.hpp"

namespace vnt::beta {

/// Settings of MLSDParser.
struct MLSDParserProperties : PropertiesSerializable<Properties, MLSDParserProperties> {
    /// The output layer holding the tpMap tensor.
    std::string outputLayerTPMap;
    /// The output layer holding the heat tensor.
    std::string outputLayerHeat;
    /// Startup configuration; the setters keep it equal to the node's initialConfig.
    MLSDParserConfig initialConfig;
    /// Model input size (width, height) by which line coordinates are normalized.
    std::pair<std::uint32_t, std::uint32_t> inputSize{512, 512};
};

namespace node {

/**
 * MLSDParser node. Turns the two outputs of the M-LSD line-segment network
 * (tpMap and heat) into one Lines message per input: the topK best grid
 * positions by heat score become candidate segments, and those scoring
 * strictly above the score threshold and longer, in grid units, than the
 * distance threshold are emitted by descending score with coordinates
 * normalized by the model input size. The decoding is parsing::decodeMLSD.
 */
class MLSDParser : public ConfigurableParserNode<MLSDParser, MLSDParserProperties, Lines, MLSDParserConfig> {
   public:
    static constexpr const char* NAME = "MLSDParser";
    using ConfigurableParserNode::ConfigurableParserNode;
    ~MLSDParser() override;

    void setOutputLayerTPMap(const std::string& outputLayerTPMap);
    std::string getOutputLayerTPMap() const;
    void setOutputLayerHeat(const std::string& outputLayerHeat);
    std::string getOutputLayerHeat() const;
    /// @throws std::invalid_argument unless positive
    void setTopK(int topK);
    int getTopK() const;
    /// @throws std::invalid_argument outside [0, 1]
    void setScoreThreshold(float scoreThreshold);
    float getScoreThreshold() const;
    /// @throws std::invalid_argument when negative (or NaN)
    void setDistanceThreshold(float distanceThreshold);
    float getDistanceThreshold() const;
    /// @throws std::invalid_argument unless both are greater than 0
    void setInputSize(unsigned int width, unsigned int height);
    std::pair<unsigned int, unsigned int> getInputSize() const;

   protected:
    std::shared_ptr<Lines> decode(const NNData& data) override;
    /// The layer names: the one output whose name contains "tpMap" and the one containing "heat".
    void configureFromHead(const Head& head) override;
    /// The head's layers and the input size of the archive's model input.
    void configureFromArchive(const NNArchive& archive, const Head& head) override;
    void checkSettings() const override;
};

}  // namespace node
}  // namespace vnt::beta
