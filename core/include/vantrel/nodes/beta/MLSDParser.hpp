#pragma once

#include "vantrel/messages/beta/Lines.hpp"
#include "vantrel/messages/beta/MLSDParserConfig.hpp"
#include "vantrel/nodes/beta/BetaNode.hpp"

namespace vnt::beta {

/// Settings of MLSDParser.
struct MLSDParserProperties : PropertiesSerializable<Properties, MLSDParserProperties> {};

namespace node {

/// MLSDParser node. Its decoding is not written yet: a pipeline that holds it refuses to start, naming it.
class MLSDParser : public ConfigurableParserNode<MLSDParser, MLSDParserProperties, Lines, MLSDParserConfig> {
   public:
    static constexpr const char* NAME = "MLSDParser";
    using ConfigurableParserNode::ConfigurableParserNode;
    ~MLSDParser() override;

   protected:
    std::shared_ptr<Lines> decode(const NNData& data) override;
    void configureFromHead(const Head& head) override;
    void checkSettings() const override;
};

}  // namespace node
}  // namespace vnt::beta
