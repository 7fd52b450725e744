#pragma once

#include "vantrel/messages/beta/XFeatStereoParserConfig.hpp"
#include "vantrel/messages/other/TrackedFeatures.hpp"
#include "vantrel/nodes/beta/XFeatParserSettings.hpp"

namespace vnt::beta {

/// Settings of XFeatStereoParser.
struct XFeatStereoParserProperties : PropertiesSerializable<XFeatParserSettings, XFeatStereoParserProperties> {
    /// Startup configuration; the setters keep it equal to the node's initialConfig.
    XFeatStereoParserConfig initialConfig;
};

namespace node {

/**
 * XFeatStereoParser node. Decodes the XFeat outputs of two sources (a
 * reference, for example the left camera, and a target) with one shared
 * configuration and matches the reference keypoints to the target keypoints
 * by mutual nearest-neighbour cosine similarity. Each iteration reads one
 * message from referenceInput, then one from targetInput (two sequential
 * blocking reads, no other synchronization) and emits one TrackedFeatures
 * message with the reference's sequence number: per match i the reference
 * position (id i, age 0) and the target position (id i, age 1), with the
 * target's timestamps; empty, with the timestamps of the frame without
 * keypoint candidates, when either frame has none. A pair whose timestamps
 * differ by more than one frame period is logged as out of step
 * (parsing::StereoPairingMonitor).
 */
class XFeatStereoParser : public ParserBase<XFeatStereoParser, XFeatStereoParserProperties, TrackedFeatures>,
                          public XFeatSettingsMembers<XFeatStereoParser> {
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

    /// Links `reference` and `target` to the two inputs and configures the parser from the model's head.
    XFeatStereoParser& build(Node::Output& reference, Node::Output& target, const Model& model);
    /// Links both outputs and configures the parser from one archive head.
    XFeatStereoParser& build(Node::Output& reference, Node::Output& target, const Head& head);

   protected:
    Node::Input& dataInput() override { return referenceInput; }
    Node::Output& resultOutput() override { return out; }
    /// Not used: the node's own loop decodes pairs.
    std::shared_ptr<TrackedFeatures> decode(const NNData& data) override;
    void configureFromHead(const Head& head) override;
    void configureFromArchive(const NNArchive& archive, const Head& head) override;
    void checkSettings() const override;
    void runHostImplementation() override;

   private:
    /// The next message of `input`, or nothing once the node stops.
    std::shared_ptr<NNData> nextData(Node::Input& input);
};

}  // namespace node
}  // namespace vnt::beta
