/*
 * Holds the settings of an MLSD line parser and gathers them for parsing::decodeMLSD, which does
 * the actual decoding. Layer names and input size live in the properties, while topK and the two
 * thresholds live in a config that decode() reads through config(). The names can be set by hand
 * or found from an archive head, and checkSettings() refuses the start while either is empty.
 * Setters validate before writing, so a rejected value leaves the earlier one in place.
 */
#include "vantrel/nodes/beta/MLSDParser.hpp"

#include <stdexcept>

#include <fmt/format.h>

#include "vantrel/nodes/beta/LineDecoding.hpp"

namespace vnt::beta::node {

MLSDParser::~MLSDParser() = default;

void MLSDParser::setOutputLayerTPMap(const std::string& outputLayerTPMap) {
    properties().outputLayerTPMap = outputLayerTPMap;
}

std::string MLSDParser::getOutputLayerTPMap() const {
    return properties().outputLayerTPMap;
}

void MLSDParser::setOutputLayerHeat(const std::string& outputLayerHeat) {
    properties().outputLayerHeat = outputLayerHeat;
}

std::string MLSDParser::getOutputLayerHeat() const {
    return properties().outputLayerHeat;
}

void MLSDParser::setTopK(int topK) {
    if(topK <= 0) throw std::invalid_argument(fmt::format("{}: topK must be positive, not {}", NAME, topK));
    initialConfig->setTopK(topK);
    // The value goes to both the live initialConfig, which the getter reads, and the copy in the
    // properties; updating one alone would let them disagree.
    properties().initialConfig.setTopK(topK);
}

int MLSDParser::getTopK() const {
    return initialConfig->getTopK();
}

void MLSDParser::setScoreThreshold(float scoreThreshold) {
    // Written as a negated range test so that NaN, which fails every comparison, is rejected too:
    // 0 and 1 pass, 1.2 and NaN throw.
    if(!(scoreThreshold >= 0.0f && scoreThreshold <= 1.0f)) {
        throw std::invalid_argument(fmt::format("{}: the score threshold must lie in [0, 1], not {}", NAME, scoreThreshold));
    }
    initialConfig->setScoreThreshold(scoreThreshold);
    properties().initialConfig.setScoreThreshold(scoreThreshold);
}

float MLSDParser::getScoreThreshold() const {
    return initialConfig->getScoreThreshold();
}

void MLSDParser::setDistanceThreshold(float distanceThreshold) {
    // Negated for NaN as well; there is no upper bound, so 0 and large values are accepted.
    if(!(distanceThreshold >= 0.0f)) {
        throw std::invalid_argument(fmt::format("{}: the distance threshold must not be negative, not {}", NAME, distanceThreshold));
    }
    initialConfig->setDistanceThreshold(distanceThreshold);
    properties().initialConfig.setDistanceThreshold(distanceThreshold);
}

float MLSDParser::getDistanceThreshold() const {
    return initialConfig->getDistanceThreshold();
}

void MLSDParser::setInputSize(unsigned int width, unsigned int height) {
    if(width == 0 || height == 0) throw std::invalid_argument(fmt::format("{}: the input width and height must be greater than 0", NAME));
    properties().inputSize = {width, height};
}

std::pair<unsigned int, unsigned int> MLSDParser::getInputSize() const {
    return properties().inputSize;
}

std::shared_ptr<Lines> MLSDParser::decode(const NNData& data) {
    const auto& s = settings();
    const auto& c = config();
    parsing::MLSDSettings decoding;
    decoding.outputLayerTPMap = s.outputLayerTPMap;
    decoding.outputLayerHeat = s.outputLayerHeat;
    decoding.topK = c.topK;
    decoding.scoreThreshold = c.scoreThreshold;
    decoding.distanceThreshold = c.distanceThreshold;
    decoding.inputWidth = s.inputSize.first;
    decoding.inputHeight = s.inputSize.second;
    return parsing::decodeMLSD(data, decoding);
}

void MLSDParser::configureFromHead(const Head& head) {
    // A head without an outputs list counts as 0, so the check below also protects the dereference
    // in the loop.
    const std::size_t count = head.outputs ? head.outputs->size() : 0;
    if(count != 2) throw std::invalid_argument(fmt::format("{}: the head must have exactly two output layers, it has {}", NAME, count));
    std::string tpMap, heat;
    for(const auto& name : *head.outputs) {
        // Matching is by case-sensitive substring, so the order of the layers is irrelevant. A
        // name holding both words counts as tpMap; two tpMap names leave heat empty and throw
        // below.
        if(name.find("tpMap") != std::string::npos) {
            tpMap = name;
        } else if(name.find("heat") != std::string::npos) {
            heat = name;
        }
    }
    if(tpMap.empty() || heat.empty()) {
        throw std::invalid_argument(fmt::format("{}: the head's output layers '{}' and '{}' must be one named *tpMap* and one named *heat*",
                                                NAME, head.outputs->front(), head.outputs->back()));
    }
    // Written only once both names are found, so a refused head changes nothing.
    properties().outputLayerTPMap = tpMap;
    properties().outputLayerHeat = heat;
}

void MLSDParser::configureFromArchive(const NNArchive& archive, const Head& head) {
    // Read before the head is applied: if this throws, the layer names are still untouched.
    const auto inputSize = parsing::singleInputSize(archive, NAME);
    configureFromHead(head);
    properties().inputSize = inputSize;
}

void MLSDParser::checkSettings() const {
    if(properties().outputLayerTPMap.empty() || properties().outputLayerHeat.empty()) {
        refuseStart("its tpMap and heat output layers are not configured (set them, or build from an archive head)");
    }
}

}  // namespace vnt::beta::node
