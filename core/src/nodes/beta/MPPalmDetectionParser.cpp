/*
 * Keeps the settings of a palm detection parser and wraps the detections from parsing::decodePalms
 * in an ImgDetections message. Layer names, scale and label names are properties, while
 * confidence, IoU and the detection limit go through initialConfig. Configuring from a head fills
 * the two layer names and then applies the head's threshold metadata.
 */
#include "vantrel/nodes/beta/MPPalmDetectionParser.hpp"

#include <stdexcept>

#include <fmt/format.h>

#include "nodes/beta/DecodingSupport.hpp"

namespace vnt::beta::node {

MPPalmDetectionParser::~MPPalmDetectionParser() = default;

void MPPalmDetectionParser::setOutputLayerNames(const std::vector<std::string>& outputLayerNames) {
    // The same count of two is demanded in configureFromHead(), so neither path can store a list
    // of another length.
    if(outputLayerNames.size() != 2) {
        throw std::invalid_argument(fmt::format("{}: exactly two output layer names are required, got {}", NAME, outputLayerNames.size()));
    }
    properties().outputLayerNames = outputLayerNames;
}

std::vector<std::string> MPPalmDetectionParser::getOutputLayerNames() const {
    return properties().outputLayerNames;
}

void MPPalmDetectionParser::setConfidenceThreshold(float threshold) {
    initialConfig->setConfidenceThreshold(threshold);
}

float MPPalmDetectionParser::getConfidenceThreshold() const {
    return initialConfig->getConfidenceThreshold();
}

void MPPalmDetectionParser::setIouThreshold(float threshold) {
    initialConfig->setIouThreshold(threshold);
}

float MPPalmDetectionParser::getIouThreshold() const {
    return initialConfig->getIouThreshold();
}

void MPPalmDetectionParser::setMaxDetections(int maxDetections) {
    initialConfig->setMaxDetections(maxDetections);
}

int MPPalmDetectionParser::getMaxDetections() const {
    return initialConfig->getMaxDetections();
}

void MPPalmDetectionParser::setScale(int scale) {
    // Zero is refused along with negative values; the stored scale stays as it was.
    if(scale <= 0) throw std::invalid_argument(fmt::format("{}: the scale must be greater than 0, got {}", NAME, scale));
    properties().scale = scale;
}

int MPPalmDetectionParser::getScale() const {
    return properties().scale;
}

void MPPalmDetectionParser::setLabelNames(const std::vector<std::string>& labelNames) {
    properties().labelNames = labelNames;
}

std::vector<std::string> MPPalmDetectionParser::getLabelNames() const {
    return properties().labelNames;
}

std::shared_ptr<ImgDetections> MPPalmDetectionParser::decode(const NNData& data) {
    auto result = std::make_shared<ImgDetections>();
    result->detections = parsing::decodePalms(data, settings(), config());
    return result;
}

void MPPalmDetectionParser::configureFromHead(const Head& head) {
    // A missing outputs list is treated as zero layers and so throws before it is dereferenced.
    const std::size_t count = head.outputs ? head.outputs->size() : 0;
    if(count != 2) throw std::invalid_argument(fmt::format("{}: the head must have exactly two output layers, it has {}", NAME, count));
    // Both names are copied in the head's own order, without matching them by name.
    properties().outputLayerNames = *head.outputs;
    // This works on the same initialConfig the threshold setters write to, so a setter called
    // afterwards has the last word.
    parsing::support::applyThresholdMetadata(head, *initialConfig);
}

}  // namespace vnt::beta::node
