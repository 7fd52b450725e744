#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vantrel/messages/Buffer.hpp"

namespace vnt::beta {

/// Runtime configuration for MapOutputParser.
class MapOutputParserConfig : public Buffer {
   public:
    MapOutputParserConfig() = default;
    ~MapOutputParserConfig() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::MapOutputParserConfig; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    /**
     * Sets whether output values are scaled using their minimum and maximum.
     *
     * Parameter ``enabled``:
     *     Whether min-max scaling is enabled
     */
    void setMinMaxScaling(bool enabled);
    /**
     * Gets whether output values are scaled using their minimum and maximum.
     *
     * Returns:
     *     Whether min-max scaling is enabled
     */
    bool getMinMaxScaling() const;
    /**
     * Validates this configuration.
     *
     * Returns:
     *     True because every value of the boolean option is valid
     */
    bool validate() const;

    /// Text form: the class name and every field.
    std::string str() const;

    bool minMaxScaling = false;
};

}  // namespace vnt::beta
