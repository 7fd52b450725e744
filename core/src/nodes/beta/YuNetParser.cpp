/*
 * Keeps the settings of a YuNet parser and turns each network message into image detections. Layer
 * names, input size and label names live in the properties, while the thresholds and the detection
 * limit live in the initial configuration. A head or an archive can fill in both, and the node
 * refuses to start until an input size is known.
 */
#include "vantrel/nodes/beta/YuNetParser.hpp"

#include <stdexcept>

#include <fmt/format.h>

#include "nodes/beta/DecodingSupport.hpp"

namespace vnt::beta::node {

YuNetParser::~YuNetParser() = default;

void YuNetParser::setOutputLayerLoc(const std::string& locOutputLayerName) {
    properties().locOutputLayerName = locOutputLayerName;
}

std::string YuNetParser::getOutputLayerLoc() const {
    return properties().locOutputLayerName;
}

void YuNetParser::setOutputLayerConf(const std::string& confOutputLayerName) {
    properties().confOutputLayerName = confOutputLayerName;
}

std::string YuNetParser::getOutputLayerConf() const {
    return properties().confOutputLayerName;
}

void YuNetParser::setOutputLayerIou(const std::string& iouOutputLayerName) {
    properties().iouOutputLayerName = iouOutputLayerName;
}

std::string YuNetParser::getOutputLayerIou() const {
    return properties().iouOutputLayerName;
}

void YuNetParser::setConfidenceThreshold(float threshold) {
    initialConfig->setConfidenceThreshold(threshold);
}

float YuNetParser::getConfidenceThreshold() const {
    return initialConfig->getConfidenceThreshold();
}

void YuNetParser::setIouThreshold(float threshold) {
    initialConfig->setIouThreshold(threshold);
}

float YuNetParser::getIouThreshold() const {
    return initialConfig->getIouThreshold();
}

void YuNetParser::setMaxDetections(int maxDetections) {
    initialConfig->setMaxDetections(maxDetections);
}

int YuNetParser::getMaxDetections() const {
    return initialConfig->getMaxDetections();
}

void YuNetParser::setInputSize(unsigned int width, unsigned int height) {
    // Checked before the write, so a size that makes the check throw leaves the earlier one in
    // place.
    parsing::support::checkInputSize(width, height, NAME);
    properties().inputSize = InputSize{width, height};
}

// Empty until a size is set here or read from an archive; checkSettings tests the same value.
std::optional<std::pair<unsigned int, unsigned int>> YuNetParser::getInputSize() const {
    return properties().inputSize;
}

void YuNetParser::setLabelNames(const std::vector<std::string>& labelNames) {
    properties().labelNames = labelNames;
}

std::vector<std::string> YuNetParser::getLabelNames() const {
    return properties().labelNames;
}

std::shared_ptr<ImgDetections> YuNetParser::decode(const NNData& data) {
    auto result = std::make_shared<ImgDetections>();
    // The anchors are a member, so they live on between messages rather than being local to one
    // call.
    result->detections = parsing::decodeYuNet(data, settings(), config(), anchors);
    return result;
}

// Names are collected first and stored after the loop, so an unknown output throws before any
// property has changed.
void YuNetParser::configureFromHead(const Head& head) {
    std::string loc, conf, iou;
    // A head without outputs skips the loop, and the layer names already set remain.
    for(const auto& name : head.outputs.value_or(std::vector<std::string>{})) {
        // The first match decides: a name holding both \"conf\" and \"iou\" is taken as the conf
        // layer. If two outputs match the same word, the later one is kept.
        if(name.find("loc") != std::string::npos) {
            loc = name;
        } else if(name.find("conf") != std::string::npos) {
            conf = name;
        } else if(name.find("iou") != std::string::npos) {
            iou = name;
        } else {
            throw std::invalid_argument(fmt::format("{}: the head's output '{}' names no loc, conf or iou layer", NAME, name));
        }
    }
    auto& p = properties();
    // Only layers the head names are replaced, so a head that lists just a loc layer keeps the
    // conf and iou names.
    if(!loc.empty()) p.locOutputLayerName = loc;
    if(!conf.empty()) p.confOutputLayerName = conf;
    if(!iou.empty()) p.iouOutputLayerName = iou;
    parsing::support::applyThresholdMetadata(head, *initialConfig);
}

void YuNetParser::configureFromArchive(const NNArchive& archive, const Head& head) {
    // Read before the head is applied, so that an archive without a usable input size fails with
    // the settings unchanged; the size is stored once the head has been accepted.
    const auto size = parsing::singleInputSize(archive, NAME);
    configureFromHead(head);
    properties().inputSize = size;
}

void YuNetParser::checkSettings() const {
    if(!properties().inputSize) refuseStart("the input size is not set; set it with setInputSize() or from an archive");
}

}  // namespace vnt::beta::node
