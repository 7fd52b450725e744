#pragma once

#include "vantrel/messages/beta/SCRFDParserConfig.hpp"
#include "vantrel/messages/nn/ImgDetections.hpp"
#include "vantrel/nodes/beta/BetaNode.hpp"

namespace vnt::beta {

/// Settings of SCRFDParser.
struct SCRFDParserProperties : PropertiesSerializable<Properties, SCRFDParserProperties> {};

namespace node {

/// SCRFDParser node. Its decoding is not written yet: a pipeline that holds it refuses to start, naming it.
class SCRFDParser : public ConfigurableParserNode<SCRFDParser, SCRFDParserProperties, ImgDetections, SCRFDParserConfig> {
   public:
    static constexpr const char* NAME = "SCRFDParser";
    using ConfigurableParserNode::ConfigurableParserNode;
    ~SCRFDParser() override;

   protected:
    std::shared_ptr<ImgDetections> decode(const NNData& data) override;
    void configureFromHead(const Head& head) override;
    void checkSettings() const override;
};

}  // namespace node
}  // namespace vnt::beta
