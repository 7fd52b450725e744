#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vantrel/messages/Buffer.hpp"

namespace vnt::beta {

/// Runtime configuration for MLSDParser.
class MLSDParserConfig : public Buffer {
   public:
    MLSDParserConfig() = default;
    ~MLSDParserConfig() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::MLSDParserConfig; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    /**
     * Sets the number of highest-scoring candidates retained for decoding.
     *
     * Parameter ``topK``:
     *     Positive candidate count
     */
    void setTopK(std::int32_t topK);
    /**
     * Gets the number of highest-scoring candidates retained for decoding.
     *
     * Returns:
     *     Candidate count
     */
    std::int32_t getTopK() const;
    /**
     * Sets the minimum candidate score.
     *
     * Parameter ``threshold``:
     *     Score threshold in the range [0, 1]
     */
    void setScoreThreshold(float threshold);
    /**
     * Gets the minimum candidate score.
     *
     * Returns:
     *     Score threshold
     */
    float getScoreThreshold() const;
    /**
     * Sets the distance threshold used while decoding line segments.
     *
     * Parameter ``threshold``:
     *     Nonnegative distance threshold
     */
    void setDistanceThreshold(float threshold);
    /**
     * Gets the distance threshold used while decoding line segments.
     *
     * Returns:
     *     Distance threshold
     */
    float getDistanceThreshold() const;
    /**
     * Validates this configuration.
     *
     * Returns:
     *     True when the candidate count is positive, the score threshold lies in
     *     [0, 1] and the distance threshold is nonnegative
     */
    bool validate() const;

    /// Text form: the class name and every field.
    std::string str() const;

    std::int32_t topK = 200;
    float scoreThreshold = 0.1f;
    float distanceThreshold = 20.0f;
};

}  // namespace vnt::beta
