#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vantrel/messages/Buffer.hpp"

namespace vnt::beta {

/// Runtime configuration for SCRFDParser.
class SCRFDParserConfig : public Buffer {
   public:
    SCRFDParserConfig() = default;
    ~SCRFDParserConfig() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::SCRFDParserConfig; }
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
     * Set the non-maximum suppression intersection-over-union threshold.
     *
     * Parameter ``threshold``:
     *     Intersection-over-union threshold in the inclusive range [0, 1]
     */
    void setIouThreshold(float threshold);
    /**
     * Get the non-maximum suppression intersection-over-union threshold.
     *
     * Returns:
     *     Intersection-over-union threshold in the inclusive range [0, 1]
     */
    float getIouThreshold() const;
    /**
     * Set the maximum number of post-suppression detections to retain.
     *
     * Parameter ``maxDetections``:
     *     Maximum detection count, which must be positive
     */
    void setMaxDetections(std::int32_t maxDetections);
    /**
     * Get the maximum number of post-suppression detections to retain.
     *
     * Returns:
     *     Maximum post-suppression detection count
     */
    std::int32_t getMaxDetections() const;
    /**
     * Check whether all configuration values are valid.
     *
     * Returns:
     *     True when both thresholds lie in [0, 1] and the maximum detection count
     *     is positive
     */
    bool validate() const;

    /// Text form: the class name and every field.
    std::string str() const;

    float confidenceThreshold = 0.5f;
    float iouThreshold = 0.5f;
    std::int32_t maxDetections = 100;
};

}  // namespace vnt::beta
