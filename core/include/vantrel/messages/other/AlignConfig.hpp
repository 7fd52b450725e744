#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vantrel/messages/Buffer.hpp"

namespace vnt {

/// AlignConfig configuration structure
class AlignConfig : public Buffer {
   public:
    AlignConfig() = default;
    ~AlignConfig() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::AlignConfig; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;
    std::string str() const;

    /// Optional static depth plane to align to, in depth units, by default millimeters
    std::uint16_t staticDepthPlane = 0;
};

}  // namespace vnt
