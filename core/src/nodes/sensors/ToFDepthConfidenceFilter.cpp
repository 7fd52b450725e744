/*
 * Filters depth by a confidence computed from depth and amplitude frames of the same sequence
 * number. The loop waits on three inputs, holds at most one frame of each image stream, and sends
 * a filtered depth and a confidence image for each matched pair. The threshold starts from the
 * initial configuration and follows messages on `inputConfig`; nothing is sent while either image
 * stream is missing.
 */
#include "vantrel/nodes/sensors/ToFDepthConfidenceFilter.hpp"

#include <functional>

#include <nlohmann/json.hpp>

#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/nodes/sensors/DepthFilters.hpp"

namespace vnt {

ToFDepthConfidenceFilterConfig::~ToFDepthConfidenceFilterConfig() = default;

void ToFDepthConfidenceFilterConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        j["confidenceThreshold"] = confidenceThreshold;
    });
}

void ToFDepthConfidenceFilterConfig::setProfilePreset(ImageFiltersPresetMode presetMode) {
    const auto guard = lock();
    // The threshold halves with each step up in range: 0.2, 0.1, 0.05. A value outside these three
    // modes leaves it as it was.
    switch(presetMode) {
        case ImageFiltersPresetMode::TOF_LOW_RANGE:
            confidenceThreshold = 0.2f;
            break;
        case ImageFiltersPresetMode::TOF_MID_RANGE:
            confidenceThreshold = 0.1f;
            break;
        case ImageFiltersPresetMode::TOF_HIGH_RANGE:
            confidenceThreshold = 0.05f;
            break;
    }
}

namespace node {

ToFDepthConfidenceFilter::ToFDepthConfidenceFilter() = default;
ToFDepthConfidenceFilter::ToFDepthConfidenceFilter(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}
ToFDepthConfidenceFilter::~ToFDepthConfidenceFilter() = default;

ToFDepthConfidenceFilter& ToFDepthConfidenceFilter::build(Output& depthSource, Output& amplitudeSource, ImageFiltersPresetMode presetMode) {
    depthSource.link(depth);
    amplitudeSource.link(amplitude);
    return build(presetMode);
}

ToFDepthConfidenceFilter& ToFDepthConfidenceFilter::build(ImageFiltersPresetMode presetMode) {
    initialConfig->setProfilePreset(presetMode);
    return *this;
}

void ToFDepthConfidenceFilter::runHostImplementation() {
    float threshold = 0.0f;
    {
        const std::shared_ptr<ToFDepthConfidenceFilterConfig> initial = shareSetting(initialConfig);
        const auto& config = initial ? *initial : properties().initialConfig;
        const auto guard = config.lock();
        threshold = config.confidenceThreshold;
    }
    std::shared_ptr<ImgFrame> depthFrame, amplitudeFrame;
    while(mainLoop()) {
        std::vector<std::reference_wrapper<MessageQueue>> queues{inputConfig, depth, amplitude};
        // A wait that returns false is repeated while the node runs, and ends the loop once it
        // does not.
        if(!MessageQueue::waitAny(queues)) {
            if(!isRunning()) break;
            continue;
        }
        while(auto config = inputConfig.tryGet<ToFDepthConfidenceFilterConfig>()) {
            const auto guard = config->lock();
            threshold = config->confidenceThreshold;
        }
        // A held frame is kept until it is paired or dropped, so its queue is read only when the
        // slot is empty.
        if(!depthFrame) depthFrame = depth.tryGet<ImgFrame>();
        if(!amplitudeFrame) amplitudeFrame = amplitude.tryGet<ImgFrame>();
        if(!depthFrame || !amplitudeFrame) continue;
        // Pair by sequence number: the older of two unmatched frames has no partner coming.
        const auto depthSeq = depthFrame->getSequenceNum(), amplitudeSeq = amplitudeFrame->getSequenceNum();
        // Depth 7 against amplitude 5 drops the 5, then the 6, and pairs at 7. This needs sequence
        // numbers that rise within each stream.
        if(depthSeq != amplitudeSeq) {
            (depthSeq < amplitudeSeq ? depthFrame : amplitudeFrame).reset();
            continue;
        }
        const auto result = depthfilters::confidence(depthFrame->getFrame(true), amplitudeFrame->getFrame(true), threshold);
        auto filtered = std::make_shared<ImgFrame>();
        filtered->setMetadata(*depthFrame);
        filtered->setCvFrame(result.filteredDepth, ImgFrame::Type::RAW16);
        auto confidenceFrame = std::make_shared<ImgFrame>();
        confidenceFrame->setMetadata(*depthFrame);
        // The confidence goes out as RAW16 here, unlike the RAW8 confidence of ToFBase.
        confidenceFrame->setCvFrame(result.confidence, ImgFrame::Type::RAW16);
        // Both slots are emptied once the pair is used, so the next pass starts on new frames.
        depthFrame.reset();
        amplitudeFrame.reset();
        filteredDepth.send(filtered);
        confidence.send(confidenceFrame);
    }
}

}  // namespace node
}  // namespace vnt
