#pragma once

#include "vantrel/messages/beta/Keypoints.hpp"
#include "vantrel/messages/beta/SuperAnimalParserConfig.hpp"
#include "vantrel/nodes/beta/BetaNode.hpp"

namespace vnt::beta {

/// Settings of SuperAnimalParser.
struct SuperAnimalParserProperties : PropertiesSerializable<Properties, SuperAnimalParserProperties> {};

namespace node {

/// SuperAnimalParser node. Its decoding is not written yet: a pipeline that holds it refuses to start, naming it.
class SuperAnimalParser : public ConfigurableParserNode<SuperAnimalParser, SuperAnimalParserProperties, Keypoints, SuperAnimalParserConfig> {
   public:
    static constexpr const char* NAME = "SuperAnimalParser";
    using ConfigurableParserNode::ConfigurableParserNode;
    ~SuperAnimalParser() override;

   protected:
    std::shared_ptr<Keypoints> decode(const NNData& data) override;
    void configureFromHead(const Head& head) override;
    void checkSettings() const override;
};

}  // namespace node
}  // namespace vnt::beta
