#pragma once

#include "vantrel/messages/beta/HRNetParserConfig.hpp"
#include "vantrel/messages/beta/Keypoints.hpp"
#include "vantrel/nodes/beta/BetaNode.hpp"

namespace vnt::beta {

/// Settings of HRNetParser.
struct HRNetParserProperties : PropertiesSerializable<Properties, HRNetParserProperties> {};

namespace node {

/// HRNetParser node. Its decoding is not written yet: a pipeline that holds it refuses to start, naming it.
class HRNetParser : public ConfigurableParserNode<HRNetParser, HRNetParserProperties, Keypoints, HRNetParserConfig> {
   public:
    static constexpr const char* NAME = "HRNetParser";
    using ConfigurableParserNode::ConfigurableParserNode;
    ~HRNetParser() override;

   protected:
    std::shared_ptr<Keypoints> decode(const NNData& data) override;
    void configureFromHead(const Head& head) override;
    void checkSettings() const override;
};

}  // namespace node
}  // namespace vnt::beta
