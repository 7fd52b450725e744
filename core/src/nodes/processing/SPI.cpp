/*
 * Stores the SPI nodes' settings in their properties and reads them back; a setter writes its
 * value unchanged, with no range check, and the getter of the same name returns that field, so no
 * other state is involved.
 */
#include "vantrel/nodes/processing/SPI.hpp"

namespace vnt {
namespace node {

SPIOut::~SPIOut() = default;
SPIIn::~SPIIn() = default;

void SPIIn::setStreamName(const std::string& name) {
    properties().streamName = name;
}

void SPIIn::setBusId(int id) {
    properties().busId = id;
}

void SPIIn::setMaxDataSize(std::uint32_t maxDataSize) {
    properties().maxDataSize = maxDataSize;
}

void SPIIn::setNumFrames(std::uint32_t numFrames) {
    properties().numFrames = numFrames;
}

std::string SPIIn::getStreamName() const {
    return properties().streamName;
}

int SPIIn::getBusId() const {
    return properties().busId;
}

std::uint32_t SPIIn::getMaxDataSize() const {
    return properties().maxDataSize;
}

std::uint32_t SPIIn::getNumFrames() const {
    return properties().numFrames;
}

}  // namespace node
}  // namespace vnt
