#include "vantrel/nodes/beta/XFeatStereoParser.hpp"

#include <stdexcept>

namespace vnt::beta::node {

XFeatStereoParser::~XFeatStereoParser() = default;

std::shared_ptr<TrackedFeatures> XFeatStereoParser::decode(const NNData&) {
    throw std::runtime_error("XFeatStereoParser: decoding is not written yet");
}

void XFeatStereoParser::configureFromHead(const Head&) {
    throw std::runtime_error("XFeatStereoParser: configuring from an archive head is not written yet");
}

void XFeatStereoParser::checkSettings() const {
    refuseStart("its decoding is not written yet");
}

}  // namespace vnt::beta::node
