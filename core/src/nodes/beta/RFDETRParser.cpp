/*
 * Holds the settings of a detection node with optional instance segmentation and turns network
 * results into ImgDetections. Layer names, label names and input size go to the properties,
 * thresholds and the detection limit to initialConfig, either through the setters or from a model
 * head or archive. checkSettings refuses a start when three layers are named without an input
 * size, and decode passes settings and config to parsing::decodeRFDETR.
 */
#include "vantrel/nodes/beta/RFDETRParser.hpp"

#include <stdexcept>

#include <fmt/format.h>

#include "nodes/beta/DecodingSupport.hpp"

namespace vnt::beta::node {

RFDETRParser::~RFDETRParser() = default;

void RFDETRParser::setConfidenceThreshold(float threshold) {
    parsing::support::checkUnitInterval(threshold, NAME, "confidence threshold");
    initialConfig->setConfidenceThreshold(threshold);
}

float RFDETRParser::getConfidenceThreshold() const {
    return initialConfig->getConfidenceThreshold();
}

// decodeRFDETR treats a limit of 0 or less as no limit, a meaning this setter does not let
// through.
void RFDETRParser::setMaxDetections(int maxDetections) {
    if(maxDetections <= 0) {
        throw std::invalid_argument(
            fmt::format("{}: the maximum number of detections must be greater than 0, got {}", NAME, maxDetections));
    }
    initialConfig->setMaxDetections(maxDetections);
}

int RFDETRParser::getMaxDetections() const {
    return initialConfig->getMaxDetections();
}

void RFDETRParser::setLabelNames(const std::vector<std::string>& labelNames) {
    properties().labelNames = labelNames;
}

std::vector<std::string> RFDETRParser::getLabelNames() const {
    return properties().labelNames;
}

void RFDETRParser::setMaskConfidence(float maskConfidence) {
    parsing::support::checkUnitInterval(maskConfidence, NAME, "mask confidence");
    initialConfig->setMaskConfidence(maskConfidence);
}

float RFDETRParser::getMaskConfidence() const {
    return initialConfig->getMaskConfidence();
}

// An empty list is accepted and makes decodeRFDETR take the layer names from the result itself.
// Order matters, since the layers are told apart by position: boxes, class logits, then mask
// logits. Three names turn segmentation on.
void RFDETRParser::setOutputLayerNames(const std::vector<std::string>& outputLayerNames) {
    if(!outputLayerNames.empty() && outputLayerNames.size() != 2 && outputLayerNames.size() != 3) {
        throw std::invalid_argument(fmt::format("{}: 2 or 3 output layer names are required, got {}", NAME, outputLayerNames.size()));
    }
    properties().outputLayerNames = outputLayerNames;
}

std::vector<std::string> RFDETRParser::getOutputLayerNames() const {
    return properties().outputLayerNames;
}

void RFDETRParser::setInputSize(unsigned int width, unsigned int height) {
    parsing::support::checkInputSize(width, height, NAME);
    properties().inputSize = std::pair{width, height};
}

std::optional<std::pair<unsigned int, unsigned int>> RFDETRParser::getInputSize() const {
    return properties().inputSize;
}

std::shared_ptr<ImgDetections> RFDETRParser::decode(const NNData& data) {
    auto decoded = parsing::decodeRFDETR(data, settings(), config());
    auto result = std::make_shared<ImgDetections>();
    result->detections = std::move(decoded.detections);
    // Two-layer models leave the matrix empty and the message gets no mask. With three layers it
    // is set even when nothing was detected, filled with 255.
    if(!decoded.segmentation.empty()) result->setCvSegmentationMask(decoded.segmentation);
    return result;
}

void RFDETRParser::configureFromHead(const Head& head) {
    const std::size_t count = head.outputs ? head.outputs->size() : 0;
    // A head without outputs counts as 0 and is refused, which also makes the dereference of
    // head.outputs below valid.
    if(count != 2 && count != 3) {
        throw std::invalid_argument(
            fmt::format("{}: the head must have 2 output layers (boxes, class logits) or 3 (and mask logits), it has {}", NAME, count));
    }
    properties().outputLayerNames = *head.outputs;
    if(head.metadata.classes) properties().labelNames = *head.metadata.classes;
    if(head.metadata.confThreshold) initialConfig->setConfidenceThreshold(static_cast<float>(*head.metadata.confThreshold));
    // A limit outside 1 to 2147483647 is ignored and the current one stays, so the cast cannot
    // overflow.
    if(head.metadata.maxDet && *head.metadata.maxDet > 0 && *head.metadata.maxDet <= INT32_MAX) {
        initialConfig->setMaxDetections(static_cast<std::int32_t>(*head.metadata.maxDet));
    }
}

// The input size is taken only when the archive gives one with both sides above 0; otherwise the
// earlier value stays.
void RFDETRParser::configureFromArchive(const NNArchive& archive, const Head& head) {
    const auto size = archive.getInputSize(0);
    configureFromHead(head);
    if(size && size->first > 0 && size->second > 0) {
        properties().inputSize = std::pair{static_cast<unsigned int>(size->first), static_cast<unsigned int>(size->second)};
    }
}

// Only configured names can be judged here. With an empty list the layer count is known once a
// result arrives, so decodeRFDETR makes the same check again.
void RFDETRParser::checkSettings() const {
    if(properties().outputLayerNames.size() == 3 && !properties().inputSize) {
        refuseStart("segmentation needs the input size; set it with setInputSize() or from an archive");
    }
}

}  // namespace vnt::beta::node
