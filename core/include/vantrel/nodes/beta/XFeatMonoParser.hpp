#pragma once

#include "vantrel/messages/beta/XFeatMonoParserConfig.hpp"
#include "vantrel/messages/other/TrackedFeatures.hpp"
#include "vantrel/nodes/beta/BetaNode.hpp"

namespace vnt::beta {

/// Settings of XFeatMonoParser.
struct XFeatMonoParserProperties : PropertiesSerializable<Properties, XFeatMonoParserProperties> {};

namespace node {

/// XFeatMonoParser node. Its decoding is not written yet: a pipeline that holds it refuses to start, naming it.
class XFeatMonoParser : public ConfigurableParserNode<XFeatMonoParser, XFeatMonoParserProperties, TrackedFeatures, XFeatMonoParserConfig> {
   public:
    static constexpr const char* NAME = "XFeatMonoParser";
    using ConfigurableParserNode::ConfigurableParserNode;
    ~XFeatMonoParser() override;

   protected:
    std::shared_ptr<TrackedFeatures> decode(const NNData& data) override;
    void configureFromHead(const Head& head) override;
    void checkSettings() const override;
};

}  // namespace node
}  // namespace vnt::beta
