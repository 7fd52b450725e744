#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vantrel/messages/Buffer.hpp"

namespace vnt::beta {

/// Runtime configuration for PPTextDetectionParser.
class PPTextDetectionParserConfig : public Buffer {
   public:
    PPTextDetectionParserConfig() = default;
    ~PPTextDetectionParserConfig() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::PPTextDetectionParserConfig; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    /**
     * Sets the minimum detection confidence.
     *
     * Parameter ``threshold``:
     *     Confidence threshold in the range [0, 1]
     */
    void setConfidenceThreshold(float threshold);
    /**
     * Gets the minimum detection confidence.
     *
     * Returns:
     *     Confidence threshold
     */
    float getConfidenceThreshold() const;
    /**
     * Sets the threshold applied to the text probability mask.
     *
     * Parameter ``threshold``:
     *     Mask threshold in the range [0, 1]
     */
    void setMaskThreshold(float threshold);
    /**
     * Gets the threshold applied to the text probability mask.
     *
     * Returns:
     *     Mask threshold
     */
    float getMaskThreshold() const;
    /**
     * Sets the maximum number of emitted detections.
     *
     * Parameter ``maxDetections``:
     *     Positive maximum detection count
     */
    void setMaxDetections(std::int32_t maxDetections);
    /**
     * Gets the maximum number of emitted detections.
     *
     * Returns:
     *     Maximum detection count
     */
    std::int32_t getMaxDetections() const;
    /**
     * Validates this configuration.
     *
     * Returns:
     *     True when both thresholds lie in [0, 1] and the maximum detection count
     *     is positive
     */
    bool validate() const;

    /// Text form: the class name and every field.
    std::string str() const;

    float confidenceThreshold = 0.5f;
    float maskThreshold = 0.25f;
    std::int32_t maxDetections = 100;
};

}  // namespace vnt::beta
