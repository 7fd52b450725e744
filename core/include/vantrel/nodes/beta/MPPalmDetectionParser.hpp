#pragma once

#include "vantrel/messages/beta/MPPalmDetectionParserConfig.hpp"
#include "vantrel/messages/nn/ImgDetections.hpp"
#include "vantrel/nodes/beta/BetaNode.hpp"

namespace vnt::beta {

/// Settings of MPPalmDetectionParser.
struct MPPalmDetectionParserProperties : PropertiesSerializable<Properties, MPPalmDetectionParserProperties> {};

namespace node {

/// MPPalmDetectionParser node. Its decoding is not written yet: a pipeline that holds it refuses to start, naming it.
class MPPalmDetectionParser : public ConfigurableParserNode<MPPalmDetectionParser, MPPalmDetectionParserProperties, ImgDetections, MPPalmDetectionParserConfig> {
   public:
    static constexpr const char* NAME = "MPPalmDetectionParser";
    using ConfigurableParserNode::ConfigurableParserNode;
    ~MPPalmDetectionParser() override;

   protected:
    std::shared_ptr<ImgDetections> decode(const NNData& data) override;
    void configureFromHead(const Head& head) override;
    void checkSettings() const override;
};

}  // namespace node
}  // namespace vnt::beta
