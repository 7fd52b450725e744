#include "vantrel/nodes/beta/SuperAnimalParser.hpp"

#include <stdexcept>

namespace vnt::beta::node {

SuperAnimalParser::~SuperAnimalParser() = default;

std::shared_ptr<Keypoints> SuperAnimalParser::decode(const NNData&) {
    throw std::runtime_error("SuperAnimalParser: decoding is not written yet");
}

void SuperAnimalParser::configureFromHead(const Head&) {
    throw std::runtime_error("SuperAnimalParser: configuring from an archive head is not written yet");
}

void SuperAnimalParser::checkSettings() const {
    refuseStart("its decoding is not written yet");
}

}  // namespace vnt::beta::node
