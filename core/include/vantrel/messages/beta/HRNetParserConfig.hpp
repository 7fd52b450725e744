#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vantrel/messages/Buffer.hpp"

namespace vnt::beta {

/// Runtime configuration for HRNetParser.
class HRNetParserConfig : public Buffer {
   public:
    HRNetParserConfig() = default;
    ~HRNetParserConfig() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::HRNetParserConfig; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    /**
     * Sets the minimum keypoint score.
     *
     * Parameter ``threshold``:
     *     Score threshold in the range [0, 1]
     */
    void setScoreThreshold(float threshold);
    /**
     * Gets the minimum keypoint score.
     *
     * Returns:
     *     Score threshold
     */
    float getScoreThreshold() const;
    /**
     * Validates this configuration.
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
