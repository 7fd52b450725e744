#pragma once

#include "vantrel/messages/beta/PPTextDetectionParserConfig.hpp"
#include "vantrel/messages/nn/ImgDetections.hpp"
#include "vantrel/nodes/beta/BetaNode.hpp"

namespace vnt::beta {

/// Settings of PPTextDetectionParser.
struct PPTextDetectionParserProperties : PropertiesSerializable<Properties, PPTextDetectionParserProperties> {};

namespace node {

/// PPTextDetectionParser node. Its decoding is not written yet: a pipeline that holds it refuses to start, naming it.
class PPTextDetectionParser : public ConfigurableParserNode<PPTextDetectionParser, PPTextDetectionParserProperties, ImgDetections, PPTextDetectionParserConfig> {
   public:
    static constexpr const char* NAME = "PPTextDetectionParser";
    using ConfigurableParserNode::ConfigurableParserNode;
    ~PPTextDetectionParser() override;

   protected:
    std::shared_ptr<ImgDetections> decode(const NNData& data) override;
    void configureFromHead(const Head& head) override;
    void checkSettings() const override;
};

}  // namespace node
}  // namespace vnt::beta
