#include "vantrel/nodes/beta/MapOutputParser.hpp"

#include <stdexcept>

namespace vnt::beta::node {

MapOutputParser::~MapOutputParser() = default;

std::shared_ptr<Map2D> MapOutputParser::decode(const NNData&) {
    throw std::runtime_error("MapOutputParser: decoding is not written yet");
}

void MapOutputParser::configureFromHead(const Head&) {
    throw std::runtime_error("MapOutputParser: configuring from an archive head is not written yet");
}

void MapOutputParser::checkSettings() const {
    refuseStart("its decoding is not written yet");
}

}  // namespace vnt::beta::node
