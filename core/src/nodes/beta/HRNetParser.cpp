/*
 * Passes the incoming tensor data and the node's decoding settings on to decodeHRNet.
 */
#include "vantrel/nodes/beta/HRNetParser.hpp"

namespace vnt::beta::node {

HRNetParser::~HRNetParser() = default;

std::shared_ptr<Keypoints> HRNetParser::decode(const NNData& data) {
    return parsing::decodeHRNet(data, decodingSettings());
}

}  // namespace vnt::beta::node
