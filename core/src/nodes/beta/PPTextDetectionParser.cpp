#include "vantrel/nodes/beta/PPTextDetectionParser.hpp"

#include <stdexcept>

namespace vnt::beta::node {

PPTextDetectionParser::~PPTextDetectionParser() = default;

std::shared_ptr<ImgDetections> PPTextDetectionParser::decode(const NNData&) {
    throw std::runtime_error("PPTextDetectionParser: decoding is not written yet");
}

void PPTextDetectionParser::configureFromHead(const Head&) {
    throw std::runtime_error("PPTextDetectionParser: configuring from an archive head is not written yet");
}

void PPTextDetectionParser::checkSettings() const {
    refuseStart("its decoding is not written yet");
}

}  // namespace vnt::beta::node
