#include "vantrel/nodes/beta/SCRFDParser.hpp"

#include <stdexcept>

namespace vnt::beta::node {

SCRFDParser::~SCRFDParser() = default;

std::shared_ptr<ImgDetections> SCRFDParser::decode(const NNData&) {
    throw std::runtime_error("SCRFDParser: decoding is not written yet");
}

void SCRFDParser::configureFromHead(const Head&) {
    throw std::runtime_error("SCRFDParser: configuring from an archive head is not written yet");
}

void SCRFDParser::checkSettings() const {
    refuseStart("its decoding is not written yet");
}

}  // namespace vnt::beta::node
