/*
 * Stores the settings of a detection node whose model gives score, bbox and kps layers, and
 * decodes network results with parsing::decodeSCRFD. Settings come from the setters or from a
 * model head or archive: layer names, labels, input size, strides and anchor count go to the
 * properties, thresholds and the detection limit to initialConfig. If no layer names are set,
 * decode takes them from the first result and keeps them for later ones.
 */
#include "vantrel/nodes/beta/SCRFDParser.hpp"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "nodes/beta/DecodingSupport.hpp"

namespace vnt::beta::node {

SCRFDParser::~SCRFDParser() = default;

void SCRFDParser::setOutputLayerNames(const std::vector<std::string>& outputLayerNames) {
    properties().outputLayerNames = outputLayerNames;
}

std::vector<std::string> SCRFDParser::getOutputLayerNames() const {
    return properties().outputLayerNames;
}

void SCRFDParser::setConfidenceThreshold(float threshold) {
    initialConfig->setConfidenceThreshold(threshold);
}

float SCRFDParser::getConfidenceThreshold() const {
    return initialConfig->getConfidenceThreshold();
}

void SCRFDParser::setIouThreshold(float threshold) {
    initialConfig->setIouThreshold(threshold);
}

float SCRFDParser::getIouThreshold() const {
    return initialConfig->getIouThreshold();
}

void SCRFDParser::setMaxDetections(int maxDetections) {
    initialConfig->setMaxDetections(maxDetections);
}

int SCRFDParser::getMaxDetections() const {
    return initialConfig->getMaxDetections();
}

void SCRFDParser::setInputSize(unsigned int width, unsigned int height) {
    parsing::support::checkInputSize(width, height, NAME);
    properties().inputSize = {width, height};
}

std::pair<unsigned int, unsigned int> SCRFDParser::getInputSize() const {
    return properties().inputSize;
}

// All strides are checked before the list is stored, so a refused call leaves the old list in
// place. An empty list passes.
void SCRFDParser::setFeatStrideFPN(const std::vector<std::int64_t>& featStrideFpn) {
    for(const auto stride : featStrideFpn) {
        if(stride <= 0) throw std::invalid_argument(fmt::format("{}: every feature stride must be greater than 0, got {}", NAME, stride));
    }
    properties().featStrideFpn = featStrideFpn;
}

std::vector<std::int64_t> SCRFDParser::getFeatStrideFPN() const {
    return properties().featStrideFpn;
}

void SCRFDParser::setNumAnchors(std::int64_t numAnchors) {
    properties().numAnchors = numAnchors;
}

std::int64_t SCRFDParser::getNumAnchors() const {
    return properties().numAnchors;
}

void SCRFDParser::setLabelNames(const std::vector<std::string>& labelNames) {
    properties().labelNames = labelNames;
}

std::vector<std::string> SCRFDParser::getLabelNames() const {
    return properties().labelNames;
}

std::shared_ptr<ImgDetections> SCRFDParser::decode(const NNData& data) {
    auto result = std::make_shared<ImgDetections>();
    // Configured names are looked at first on each call, so they win even after
    // firstMessageSettings has been filled.
    if(!settings().outputLayerNames.empty()) {
        result->detections = parsing::decodeSCRFD(data, settings(), config(), anchors);
        return result;
    }
    // Without names, the first message's layer names stand for every message.
    if(!firstMessageSettings) {
        // Copies the complete settings, not only the names, so messages decoded through this path
        // keep using the values present at the first one. The config is still fetched per message.
        firstMessageSettings = settings();
        firstMessageSettings->outputLayerNames = data.getAllLayerNames();
    }
    result->detections = parsing::decodeSCRFD(data, *firstMessageSettings, config(), anchors);
    return result;
}

// Layers are counted by a piece of their name, so three score, three bbox and three kps layers
// pass, while 3, 3 and 2 throw. A head without outputs counts 0, 0 and 0, passes too, and leaves
// the current layer names alone. The check comes before any change to the settings.
void SCRFDParser::configureFromHead(const Head& head) {
    const auto outputs = head.outputs.value_or(std::vector<std::string>{});
    const auto count = [&](const char* kind) {
        return std::count_if(outputs.begin(), outputs.end(), [&](const std::string& name) { return name.find(kind) != std::string::npos; });
    };
    const auto scores = count("score");
    const auto boxes = count("bbox");
    const auto keypoints = count("kps");
    if(scores != boxes || scores != keypoints) {
        throw std::invalid_argument(fmt::format("{}: the head must have as many score as bbox and kps layers, it has {}, {} and {}", NAME,
                                                scores, boxes, keypoints));
    }
    if(!outputs.empty()) properties().outputLayerNames = outputs;
    parsing::support::applyThresholdMetadata(head, *initialConfig);
}

// The size is read first and stored last: if singleInputSize or configureFromHead throws, the
// stored input size stays as it was.
void SCRFDParser::configureFromArchive(const NNArchive& archive, const Head& head) {
    const auto size = parsing::singleInputSize(archive, NAME);
    configureFromHead(head);
    properties().inputSize = size;
}

}  // namespace vnt::beta::node
