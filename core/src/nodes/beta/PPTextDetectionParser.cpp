/*
 * Configures a text detection node and turns a network result into an ImgDetections message. The
 * output layer name is kept in the properties, while both thresholds and the detection limit are
 * kept in initialConfig. decode hands the settings and the config to parsing::decodeTextRegions
 * and wraps the detections it returns.
 */
#include "vantrel/nodes/beta/PPTextDetectionParser.hpp"

#include <stdexcept>

#include <fmt/format.h>

#include "nodes/beta/DecodingSupport.hpp"

namespace vnt::beta::node {

PPTextDetectionParser::~PPTextDetectionParser() = default;

void PPTextDetectionParser::setOutputLayerName(const std::string& outputLayerName) {
    properties().outputLayerName = outputLayerName;
}

std::string PPTextDetectionParser::getOutputLayerName() const {
    return properties().outputLayerName;
}

void PPTextDetectionParser::setConfidenceThreshold(float threshold) {
    initialConfig->setConfidenceThreshold(threshold);
}

float PPTextDetectionParser::getConfidenceThreshold() const {
    return initialConfig->getConfidenceThreshold();
}

void PPTextDetectionParser::setMaskThreshold(float maskThreshold) {
    initialConfig->setMaskThreshold(maskThreshold);
}

float PPTextDetectionParser::getMaskThreshold() const {
    return initialConfig->getMaskThreshold();
}

void PPTextDetectionParser::setMaxDetections(int maxDetections) {
    initialConfig->setMaxDetections(maxDetections);
}

int PPTextDetectionParser::getMaxDetections() const {
    return initialConfig->getMaxDetections();
}

std::shared_ptr<ImgDetections> PPTextDetectionParser::decode(const NNData& data) {
    auto result = std::make_shared<ImgDetections>();
    result->detections = parsing::decodeTextRegions(data, settings(), config());
    return result;
}

// Values missing from the head leave the current ones alone. mask_threshold is checked before the
// first setter runs, so a head with a non-numeric value throws without changing initialConfig.
void PPTextDetectionParser::configureFromHead(const Head& head) {
    const auto& m = head.metadata;
    std::optional<float> maskThreshold;
    if(m.extraParams.is_object() && m.extraParams.contains("mask_threshold")) {
        const auto& value = m.extraParams.at("mask_threshold");
        if(!value.is_number()) throw std::invalid_argument(fmt::format("{}: the head's mask_threshold is not a number", NAME));
        maskThreshold = value.get<float>();
    }
    if(m.confThreshold) initialConfig->setConfidenceThreshold(static_cast<float>(*m.confThreshold));
    if(maskThreshold) initialConfig->setMaskThreshold(*maskThreshold);
    // Clamping comes before the narrowing cast, so a limit of 5000000000 becomes 2147483647 and
    // not an unrelated wrapped number.
    if(m.maxDet) initialConfig->setMaxDetections(static_cast<std::int32_t>(std::clamp<std::int64_t>(*m.maxDet, INT32_MIN, INT32_MAX)));
}

}  // namespace vnt::beta::node
