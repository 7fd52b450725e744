#pragma once

#include <string>

#include "vantrel/messages/beta/Map2D.hpp"
#include "vantrel/messages/beta/MapOutputParserConfig.hpp"
#include "vantrel/nodes/beta/BetaNode.hpp"

namespace vnt::beta {

/// Settings of MapOutputParser.
struct MapOutputParserProperties : PropertiesSerializable<Properties, MapOutputParserProperties> {
    /// The output layer to parse; empty: the single tensor of each message.
    std::string outputLayerName;
    /// Startup configuration; the setters keep it equal to the node's initialConfig.
    MapOutputParserConfig initialConfig;
};

namespace node {

/**
 * MapOutputParser node. Turns the single map-shaped output of a network (a
 * depth, density or heat map) into one Map2D per input, optionally min-max
 * scaled to [0, 1]. The decoding is parsing::decodeMap: the tensor is read in
 * its stored order, leading dimensions of 1 squeezed, and it must then be an
 * HW map or an HWN map with N = 1.
 */
class MapOutputParser : public ConfigurableParserNode<MapOutputParser, MapOutputParserProperties, Map2D, MapOutputParserConfig> {
   public:
    static constexpr const char* NAME = "MapOutputParser";
    using ConfigurableParserNode::ConfigurableParserNode;
    ~MapOutputParser() override;

    void setOutputLayerName(const std::string& outputLayerName);
    std::string getOutputLayerName() const;
    /// Startup behaviour; a running node takes MapOutputParserConfig messages on inputConfig.
    void setMinMaxScaling(bool minMaxScaling = true);
    bool getMinMaxScaling() const;

   protected:
    std::shared_ptr<Map2D> decode(const NNData& data) override;
    /// The head's one output layer.
    void configureFromHead(const Head& head) override;
};

}  // namespace node
}  // namespace vnt::beta
