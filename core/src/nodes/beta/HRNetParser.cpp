#include "vantrel/nodes/beta/HRNetParser.hpp"

#include <stdexcept>

namespace vnt::beta::node {

HRNetParser::~HRNetParser() = default;

std::shared_ptr<Keypoints> HRNetParser::decode(const NNData&) {
    throw std::runtime_error("HRNetParser: decoding is not written yet");
}

void HRNetParser::configureFromHead(const Head&) {
    throw std::runtime_error("HRNetParser: configuring from an archive head is not written yet");
}

void HRNetParser::checkSettings() const {
    refuseStart("its decoding is not written yet");
}

}  // namespace vnt::beta::node
