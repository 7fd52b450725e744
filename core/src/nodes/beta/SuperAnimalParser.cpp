/*
 * Range-checks and stores the settings of a keypoint parser node, then hands each message to
 * parsing::decodeSuperAnimal. Setters and configureFromHead write to properties(), while decode
 * reads through settings().
 */
#include "vantrel/nodes/beta/SuperAnimalParser.hpp"

#include <stdexcept>

#include <fmt/format.h>

namespace vnt::beta::node {

SuperAnimalParser::~SuperAnimalParser() = default;

void SuperAnimalParser::setScaleFactor(float scaleFactor) {
    // The negated comparison also rejects NaN, which `scaleFactor <= 0.0f` would let through.
    // Throwing before the assignment keeps the previous value.
    if(!(scaleFactor > 0.0f)) throw std::invalid_argument(fmt::format("{}: the scale factor must be greater than 0, not {}", NAME, scaleFactor));
    properties().scaleFactor = scaleFactor;
}

float SuperAnimalParser::getScaleFactor() const {
    return properties().scaleFactor;
}

void SuperAnimalParser::setNumKeypoints(std::int64_t nKeypoints) {
    if(nKeypoints <= 0) throw std::invalid_argument(fmt::format("{}: the number of keypoints must be greater than 0, not {}", NAME, nKeypoints));
    properties().nKeypoints = nKeypoints;
}

std::int64_t SuperAnimalParser::getNumKeypoints() const {
    return properties().nKeypoints;
}

std::shared_ptr<Keypoints> SuperAnimalParser::decode(const NNData& data) {
    return parsing::decodeSuperAnimal(data, decodingSettings(), settings().scaleFactor);
}

void SuperAnimalParser::configureFromHead(const Head& head) {
    HeatmapKeypointParser::configureFromHead(head);
    // Runs after the base class has configured itself; a missing or non-positive count in the
    // metadata leaves nKeypoints as it stands.
    if(head.metadata.nKeypoints && *head.metadata.nKeypoints > 0) properties().nKeypoints = *head.metadata.nKeypoints;
}

}  // namespace vnt::beta::node
