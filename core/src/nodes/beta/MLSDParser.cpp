#include "vantrel/nodes/beta/MLSDParser.hpp"

#include <stdexcept>

namespace vnt::beta::node {

MLSDParser::~MLSDParser() = default;

std::shared_ptr<Lines> MLSDParser::decode(const NNData&) {
    throw std::runtime_error("MLSDParser: decoding is not written yet");
}

void MLSDParser::configureFromHead(const Head&) {
    throw std::runtime_error("MLSDParser: configuring from an archive head is not written yet");
}

void MLSDParser::checkSettings() const {
    refuseStart("its decoding is not written yet");
}

}  // namespace vnt::beta::node
