/*
 * Connects the node's layer name and min-max scaling switch to parsing::decodeMap, which does the
 * work on each NNData.
 */
#include "vantrel/nodes/beta/MapOutputParser.hpp"

#include "vantrel/nodes/beta/MapDecoding.hpp"

namespace vnt::beta::node {

MapOutputParser::~MapOutputParser() = default;

void MapOutputParser::setOutputLayerName(const std::string& outputLayerName) {
    properties().outputLayerName = outputLayerName;
}

std::string MapOutputParser::getOutputLayerName() const {
    return properties().outputLayerName;
}

void MapOutputParser::setMinMaxScaling(bool minMaxScaling) {
    // Stored in initialConfig, which the getter reads, and in the properties' copy, so that the
    // two agree.
    initialConfig->setMinMaxScaling(minMaxScaling);
    properties().initialConfig.setMinMaxScaling(minMaxScaling);
}

bool MapOutputParser::getMinMaxScaling() const {
    return initialConfig->getMinMaxScaling();
}

std::shared_ptr<Map2D> MapOutputParser::decode(const NNData& data) {
    return parsing::decodeMap(data, settings().outputLayerName, config().minMaxScaling);
}

void MapOutputParser::configureFromHead(const Head& head) {
    // Replaces any layer name set earlier with the one singleOutput() takes from the head.
    properties().outputLayerName = parsing::singleOutput(head, NAME);
}

}  // namespace vnt::beta::node
