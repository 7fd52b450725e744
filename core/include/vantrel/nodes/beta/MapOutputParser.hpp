#pragma once

#include "vantrel/messages/beta/Map2D.hpp"
#include "vantrel/messages/beta/MapOutputParserConfig.hpp"
#include "vantrel/nodes/beta/BetaNode.hpp"

namespace vnt::beta {

/// Settings of MapOutputParser.
struct MapOutputParserProperties : PropertiesSerializable<Properties, MapOutputParserProperties> {};

namespace node {

/// MapOutputParser node. Its decoding is not written yet: a pipeline that holds it refuses to start, naming it.
class MapOutputParser : public ConfigurableParserNode<MapOutputParser, MapOutputParserProperties, Map2D, MapOutputParserConfig> {
   public:
    static constexpr const char* NAME = "MapOutputParser";
    using ConfigurableParserNode::ConfigurableParserNode;
    ~MapOutputParser() override;

   protected:
    std::shared_ptr<Map2D> decode(const NNData& data) override;
    void configureFromHead(const Head& head) override;
    void checkSettings() const override;
};

}  // namespace node
}  // namespace vnt::beta
