#include "vantrel/nodes/beta/XFeatMonoParser.hpp"

#include <stdexcept>

namespace vnt::beta::node {

XFeatMonoParser::~XFeatMonoParser() = default;

std::shared_ptr<TrackedFeatures> XFeatMonoParser::decode(const NNData&) {
    throw std::runtime_error("XFeatMonoParser: decoding is not written yet");
}

void XFeatMonoParser::configureFromHead(const Head&) {
    throw std::runtime_error("XFeatMonoParser: configuring from an archive head is not written yet");
}

void XFeatMonoParser::checkSettings() const {
    refuseStart("its decoding is not written yet");
}

}  // namespace vnt::beta::node
