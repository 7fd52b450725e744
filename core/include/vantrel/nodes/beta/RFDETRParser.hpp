#pragma once

#include "vantrel/messages/beta/RFDETRParserConfig.hpp"
#include "vantrel/messages/nn/ImgDetections.hpp"
#include "vantrel/nodes/beta/BetaNode.hpp"

namespace vnt::beta {

/// Settings of RFDETRParser.
struct RFDETRParserProperties : PropertiesSerializable<Properties, RFDETRParserProperties> {};

namespace node {

/// RFDETRParser node. Its decoding is not written yet: a pipeline that holds it refuses to start, naming it.
class RFDETRParser : public ConfigurableParserNode<RFDETRParser, RFDETRParserProperties, ImgDetections, RFDETRParserConfig> {
   public:
    static constexpr const char* NAME = "RFDETRParser";
    using ConfigurableParserNode::ConfigurableParserNode;
    ~RFDETRParser() override;

   protected:
    std::shared_ptr<ImgDetections> decode(const NNData& data) override;
    void configureFromHead(const Head& head) override;
    void checkSettings() const override;
};

}  // namespace node
}  // namespace vnt::beta
