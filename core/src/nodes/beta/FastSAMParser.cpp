#include "vantrel/nodes/beta/FastSAMParser.hpp"

#include <stdexcept>

namespace vnt::beta::node {

FastSAMParser::~FastSAMParser() = default;

std::shared_ptr<SegmentationMask> FastSAMParser::decode(const NNData&) {
    throw std::runtime_error("FastSAMParser: decoding is not written yet");
}

void FastSAMParser::configureFromHead(const Head&) {
    throw std::runtime_error("FastSAMParser: configuring from an archive head is not written yet");
}

void FastSAMParser::checkSettings() const {
    refuseStart("its decoding is not written yet");
}

}  // namespace vnt::beta::node
