/*
 * Formats the sequence number, map dimensions, minX and minY as text, without the map's contents.
 */
#include "vantrel/messages/MapData.hpp"

#include <fmt/format.h>

namespace vnt {

MapData::~MapData() = default;

std::string MapData::str() const {
    return fmt::format("MapData(sequenceNum={}, map={}x{}, minX={}, minY={})", sequenceNum, map.getWidth(),
                       map.getHeight(), minX, minY);
}

}  // namespace vnt
