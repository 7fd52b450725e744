/*
 * Decodes XFeat output from two inputs and sends the matches between them. The loop takes one
 * message from the reference input, then one from the target, decodes both with the same settings
 * and matches the two results. A null from nextData means that the node is stopping and ends the
 * loop.
 */
#include "vantrel/nodes/beta/XFeatStereoParser.hpp"

#include <chrono>
#include <functional>
#include <stdexcept>
#include <vector>

namespace vnt::beta::node {

XFeatStereoParser::~XFeatStereoParser() = default;

// The model is resolved before the links are made, so a failure there leaves both inputs unlinked.
XFeatStereoParser& XFeatStereoParser::build(Node::Output& reference, Node::Output& target, const Model& model) {
    setNNArchive(parsing::resolveModel(model, getDevice(), NAME));
    reference.link(referenceInput);
    target.link(targetInput);
    return *this;
}

XFeatStereoParser& XFeatStereoParser::build(Node::Output& reference, Node::Output& target, const Head& head) {
    setNNArchiveHead(head);
    reference.link(referenceInput);
    target.link(targetInput);
    return *this;
}

// One message alone has no partner to match, so the single-message path is closed with an
// exception.
std::shared_ptr<TrackedFeatures> XFeatStereoParser::decode(const NNData&) {
    throw std::logic_error("XFeatStereoParser decodes pairs of messages in its own loop");
}

void XFeatStereoParser::configureFromHead(const Head& head) {
    configureXFeat(head);
}

void XFeatStereoParser::configureFromArchive(const NNArchive& archive, const Head& head) {
    if(!configureXFeat(head)) properties().inputSize = parsing::singleInputSize(archive, NAME);
}

void XFeatStereoParser::checkSettings() const {
    if(!properties().originalSize) refuseStart(parsing::XFEAT_NO_ORIGINAL_SIZE);
}

// Waits in slices of 100 ms so that a stop is noticed even when no message comes; returns null
// only once the node no longer runs.
std::shared_ptr<NNData> XFeatStereoParser::nextData(Node::Input& input) {
    while(isRunning()) {
        std::vector<std::reference_wrapper<MessageQueue>> queues{input};
        if(!MessageQueue::waitAny(queues, std::chrono::milliseconds(100))) continue;
        if(auto data = input.tryGet<NNData>()) return data;
    }
    return nullptr;
}

void XFeatStereoParser::runHostImplementation() {
    // Copied once, so later changes to the properties do not reach this loop; the keypoint limit
    // is instead read from the configuration for each pair.
    const XFeatStereoParserProperties running = properties();
    RuntimeConfig<XFeatStereoParserConfig> configuration;
    configuration.start(*shareSetting(initialConfig));
    parsing::StereoPairingMonitor monitor;
    while(mainLoop()) {
        // The next message of one input is paired with the next of the other. Timestamps go to the
        // monitor but do not choose the partner.
        const auto reference = nextData(referenceInput);
        if(!reference) break;
        const auto target = nextData(targetInput);
        if(!target) break;
        configuration.update(
            inputConfig, [this] { return isRunning(); }, NAME);
        // The node may have stopped during the update, so the pair is dropped rather than decoded.
        if(!isRunning()) break;
        const auto decoding = parsing::xfeatDecodingSettings(running, configuration.get().maxKeypoints);
        const auto referenceFrame = parsing::decodeXFeat(*reference, decoding, NAME);
        const auto targetFrame = parsing::decodeXFeat(*target, decoding, NAME);
        monitor.check(reference->getTimestamp(), target->getTimestamp());
        out.send(parsing::matchStereoPair(*reference, referenceFrame, *target, targetFrame));
    }
}

}  // namespace vnt::beta::node
