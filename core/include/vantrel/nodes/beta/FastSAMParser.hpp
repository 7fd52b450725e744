#pragma once

#include "vantrel/messages/beta/FastSAMParserConfig.hpp"
#include "vantrel/messages/nn/SegmentationMask.hpp"
#include "vantrel/nodes/beta/BetaNode.hpp"

namespace vnt::beta {

/// Settings of FastSAMParser.
struct FastSAMParserProperties : PropertiesSerializable<Properties, FastSAMParserProperties> {};

namespace node {

/// FastSAMParser node. Its decoding is not written yet: a pipeline that holds it refuses to start, naming it.
class FastSAMParser : public ConfigurableParserNode<FastSAMParser, FastSAMParserProperties, SegmentationMask, FastSAMParserConfig> {
   public:
    static constexpr const char* NAME = "FastSAMParser";
    using ConfigurableParserNode::ConfigurableParserNode;
    ~FastSAMParser() override;

   protected:
    std::shared_ptr<SegmentationMask> decode(const NNData& data) override;
    void configureFromHead(const Head& head) override;
    void checkSettings() const override;
};

}  // namespace node
}  // namespace vnt::beta
