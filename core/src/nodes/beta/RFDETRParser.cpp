#include "vantrel/nodes/beta/RFDETRParser.hpp"

#include <stdexcept>

namespace vnt::beta::node {

RFDETRParser::~RFDETRParser() = default;

std::shared_ptr<ImgDetections> RFDETRParser::decode(const NNData&) {
    throw std::runtime_error("RFDETRParser: decoding is not written yet");
}

void RFDETRParser::configureFromHead(const Head&) {
    throw std::runtime_error("RFDETRParser: configuring from an archive head is not written yet");
}

void RFDETRParser::checkSettings() const {
    refuseStart("its decoding is not written yet");
}

}  // namespace vnt::beta::node
