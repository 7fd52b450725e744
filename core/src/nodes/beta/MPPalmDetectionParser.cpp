#include "vantrel/nodes/beta/MPPalmDetectionParser.hpp"

#include <stdexcept>

namespace vnt::beta::node {

MPPalmDetectionParser::~MPPalmDetectionParser() = default;

std::shared_ptr<ImgDetections> MPPalmDetectionParser::decode(const NNData&) {
    throw std::runtime_error("MPPalmDetectionParser: decoding is not written yet");
}

void MPPalmDetectionParser::configureFromHead(const Head&) {
    throw std::runtime_error("MPPalmDetectionParser: configuring from an archive head is not written yet");
}

void MPPalmDetectionParser::checkSettings() const {
    refuseStart("its decoding is not written yet");
}

}  // namespace vnt::beta::node
