#include "vantrel/nodes/beta/YuNetParser.hpp"

#include <stdexcept>

namespace vnt::beta::node {

YuNetParser::~YuNetParser() = default;

std::shared_ptr<ImgDetections> YuNetParser::decode(const NNData&) {
    throw std::runtime_error("YuNetParser: decoding is not written yet");
}

void YuNetParser::configureFromHead(const Head&) {
    throw std::runtime_error("YuNetParser: configuring from an archive head is not written yet");
}

void YuNetParser::checkSettings() const {
    refuseStart("its decoding is not written yet");
}

}  // namespace vnt::beta::node
