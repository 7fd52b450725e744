#pragma once

#include "vantrel/messages/beta/YuNetParserConfig.hpp"
#include "vantrel/messages/nn/ImgDetections.hpp"
#include "vantrel/nodes/beta/BetaNode.hpp"

namespace vnt::beta {

/// Settings of YuNetParser.
struct YuNetParserProperties : PropertiesSerializable<Properties, YuNetParserProperties> {};

namespace node {

/// YuNetParser node. Its decoding is not written yet: a pipeline that holds it refuses to start, naming it.
class YuNetParser : public ConfigurableParserNode<YuNetParser, YuNetParserProperties, ImgDetections, YuNetParserConfig> {
   public:
    static constexpr const char* NAME = "YuNetParser";
    using ConfigurableParserNode::ConfigurableParserNode;
    ~YuNetParser() override;

   protected:
    std::shared_ptr<ImgDetections> decode(const NNData& data) override;
    void configureFromHead(const Head& head) override;
    void checkSettings() const override;
};

}  // namespace node
}  // namespace vnt::beta
