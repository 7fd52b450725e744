/*
 * Passes the network output on unchanged after looking up the configured layer in it.
 */
#include "vantrel/nodes/beta/EmbeddingsParser.hpp"

namespace vnt::beta::node {

EmbeddingsParser::~EmbeddingsParser() = default;

void EmbeddingsParser::setOutputLayerName(const std::string& outputLayerName) {
    properties().outputLayerName = outputLayerName;
}

std::string EmbeddingsParser::getOutputLayerName() const {
    return properties().outputLayerName;
}

// Returns a new message constructed from the input; the selected name is discarded, as the lookup
// serves as a check.
std::shared_ptr<NNData> EmbeddingsParser::decode(const NNData& data) {
    parsing::selectTensor(data, settings().outputLayerName, NAME);
    return std::make_shared<NNData>(data);
}

// Hands back the caller's own pointer, so unlike decode() it creates no new message.
std::shared_ptr<NNData> EmbeddingsParser::process(const std::shared_ptr<NNData>& data) {
    parsing::selectTensor(*data, settings().outputLayerName, NAME);
    return data;
}

void EmbeddingsParser::configureFromHead(const Head& head) {
    properties().outputLayerName = parsing::singleOutput(head, NAME);
}

}  // namespace vnt::beta::node
