#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vantrel/messages/Buffer.hpp"

namespace vnt::beta {

/// Runtime configuration for RFDETRParser.
class RFDETRParserConfig : public Buffer {
   public:
    RFDETRParserConfig() = default;
    ~RFDETRParserConfig() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::RFDETRParserConfig; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    /**
     * Set the minimum detection confidence.
     *
     * Parameter ``threshold``:
     *     Confidence threshold in the inclusive range [0, 1]
     */
    void setConfidenceThreshold(float threshold);
    /**
     * Get the minimum detection confidence.
     *
     * Returns:
     *     Confidence threshold in the inclusive range [0, 1]
     */
    float getConfidenceThreshold() const;
    /**
     * Set the maximum number of detections to retain.
     *
     * Parameter ``maxDetections``:
     *     Maximum detection count, which must be positive
     */
    void setMaxDetections(std::int32_t maxDetections);
    /**
     * Get the maximum number of detections to retain.
     *
     * Returns:
     *     Maximum detection count
     */
    std::int32_t getMaxDetections() const;
    /**
     * Set the minimum per-pixel confidence used when creating instance masks.
     *
     * Parameter ``threshold``:
     *     Mask confidence threshold in the inclusive range [0, 1]
     */
    void setMaskConfidence(float threshold);
    /**
     * Get the minimum per-pixel confidence used when creating instance masks.
     *
     * Returns:
     *     Mask confidence threshold in the inclusive range [0, 1]
     */
    float getMaskConfidence() const;
    /**
     * Check whether all configuration values are valid.
     *
     * Returns:
     *     True when both confidence thresholds lie in [0, 1] and the maximum
     *     detection count is positive
     */
    bool validate() const;

    /// Text form: the class name and every field.
    std::string str() const;

    float confidenceThreshold = 0.5f;
    std::int32_t maxDetections = 300;
    float maskConfidence = 0.5f;
};

}  // namespace vnt::beta
