#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vantrel/messages/Buffer.hpp"

namespace vnt::beta {

/// Runtime configuration for SuperAnimalParser.
class SuperAnimalParserConfig : public Buffer {
   public:
    SuperAnimalParserConfig() = default;
    ~SuperAnimalParserConfig() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::SuperAnimalParserConfig; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    /**
     * Set the minimum keypoint score.
     *
     * Parameter ``threshold``:
     *     Score threshold in the inclusive range [0, 1]
     */
    void setScoreThreshold(float threshold);
    /**
     * Get the minimum keypoint score.
     *
     * Returns:
     *     Score threshold in the inclusive range [0, 1]
     */
    float getScoreThreshold() const;
    /**
     * Check whether all configuration values are valid.
     *
     * Returns:
     *     True when the score threshold lies in [0, 1]
     */
    bool validate() const;

    /// Text form: the class name and every field.
    std::string str() const;

    float scoreThreshold = 0.5f;
};

}  // namespace vnt::beta
