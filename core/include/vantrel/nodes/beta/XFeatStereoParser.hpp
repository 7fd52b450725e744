#pragma once

#include "vantrel/messages/beta/XFeatStereoParserConfig.hpp"
#include "vantrel/messages/other/TrackedFeatures.hpp"
#include "vantrel/nodes/beta/BetaNode.hpp"

namespace vnt::beta {

/// Settings of XFeatStereoParser.
struct XFeatStereoParserProperties : PropertiesSerializable<Properties, XFeatStereoParserProperties> {};

namespace node {

/// XFeatStereoParser node. Its decoding is not written yet: a pipeline that holds it refuses to start, naming it.
class XFeatStereoParser : public ParserBase<XFeatStereoParser, XFeatStereoParserProperties, TrackedFeatures> {
   public:
    static constexpr const char* NAME = "XFeatStereoParser";
    using ParserBase::ParserBase;
    ~XFeatStereoParser() override;

    /// Configuration used until a message is received on inputConfig.
    std::shared_ptr<XFeatStereoParserConfig> initialConfig = std::make_shared<XFeatStereoParserConfig>();
    Node::Input inputConfig{*this, parserConfigInput(DatatypeEnum::XFeatStereoParserConfig)};
    Node::Input referenceInput{*this, parserDataInput("referenceInput")};
    Node::Input targetInput{*this, parserDataInput("targetInput")};
    Node::Output out{*this, parserOutput(DatatypeEnum::TrackedFeatures)};

   protected:
    Node::Input& dataInput() override { return referenceInput; }
    Node::Output& resultOutput() override { return out; }
    std::shared_ptr<TrackedFeatures> decode(const NNData& data) override;
    void configureFromHead(const Head& head) override;
    void checkSettings() const override;
};

}  // namespace node
}  // namespace vnt::beta
