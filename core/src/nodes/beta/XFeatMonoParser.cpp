/*
 * Decodes XFeat output one message at a time and hands each result to a matcher, which setTrigger
 * also reaches; the node refuses to start without an original size.
 */
#include "vantrel/nodes/beta/XFeatMonoParser.hpp"

namespace vnt::beta::node {

XFeatMonoParser::~XFeatMonoParser() = default;

void XFeatMonoParser::setTrigger() {
    matcher.trigger();
}

std::shared_ptr<TrackedFeatures> XFeatMonoParser::decode(const NNData& data) {
    return matcher.process(data, parsing::decodeXFeat(data, parsing::xfeatDecodingSettings(settings(), config().maxKeypoints), NAME));
}

void XFeatMonoParser::configureFromHead(const Head& head) {
    configureXFeat(head);
}

void XFeatMonoParser::configureFromArchive(const NNArchive& archive, const Head& head) {
    // The archive gives the input size only when configureXFeat returns false.
    if(!configureXFeat(head)) properties().inputSize = parsing::singleInputSize(archive, NAME);
}

void XFeatMonoParser::checkSettings() const {
    if(!properties().originalSize) refuseStart(parsing::XFEAT_NO_ORIGINAL_SIZE);
}

}  // namespace vnt::beta::node
