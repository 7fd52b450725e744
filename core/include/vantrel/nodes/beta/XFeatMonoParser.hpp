#pragma once

#include "vantrel/messages/beta/XFeatMonoParserConfig.hpp"
#include "vantrel/messages/other/TrackedFeatures.hpp"
#include "vantrel/nodes/beta/XFeatParserSettings.hpp"

namespace vnt::beta {

/// Settings of XFeatMonoParser.
struct XFeatMonoParserProperties : PropertiesSerializable<XFeatParserSettings, XFeatMonoParserProperties> {
    /// Startup configuration; the setters keep it equal to the node's initialConfig.
    XFeatMonoParserConfig initialConfig;
};

namespace node {

/**
 * XFeatMonoParser node. Decodes the XFeat model's feature map, keypoint
 * logits and reliability heat map of one source into keypoints with
 * descriptors (parsing::decodeXFeat) and matches each frame against a stored
 * reference frame by mutual nearest-neighbour cosine similarity. Every input
 * yields one TrackedFeatures message: empty until a reference is stored, then
 * per match i the reference position (id i, age 0) and the current position
 * (id i, age 1). setTrigger() makes the next frame with keypoint candidates
 * the reference, after its own message (parsing::XFeatReferenceMatcher).
 */
class XFeatMonoParser : public ConfigurableParserNode<XFeatMonoParser, XFeatMonoParserProperties, TrackedFeatures, XFeatMonoParserConfig>,
                        public XFeatSettingsMembers<XFeatMonoParser> {
   public:
    static constexpr const char* NAME = "XFeatMonoParser";
    using ConfigurableParserNode::ConfigurableParserNode;
    ~XFeatMonoParser() override;

    /// Requests the reference frame update; safe from any thread while the node runs.
    void setTrigger();

   protected:
    std::shared_ptr<TrackedFeatures> decode(const NNData& data) override;
    void configureFromHead(const Head& head) override;
    /// The head's settings; without an input size in the head, the archive's model input gives it.
    void configureFromArchive(const NNArchive& archive, const Head& head) override;
    void checkSettings() const override;

   private:
    parsing::XFeatReferenceMatcher matcher;
};

}  // namespace node
}  // namespace vnt::beta
