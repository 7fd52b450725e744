#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vantrel/messages/Buffer.hpp"

namespace vnt::beta {

/// Runtime configuration for YuNetParser.
class YuNetParserConfig : public Buffer {
   public:
    YuNetParserConfig() = default;
    ~YuNetParserConfig() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::YuNetParserConfig; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    /**
     * Set the minimum face detection confidence.
     *
     * Parameter ``threshold``:
     *     Confidence threshold in the inclusive range [0, 1]
     */
    void setConfidenceThreshold(float threshold);
    /**
     * Get the minimum face detection confidence.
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
     * Set the maximum number of detections to retain.
     *
     * Parameter ``maxDetections``:
     *     Maximum detection count; a value less than or equal to zero means
     *     unlimited
     */
    void setMaxDetections(std::int32_t maxDetections);
    /**
     * Get the maximum number of detections to retain.
     *
     * Returns:
     *     Maximum detection count; a value less than or equal to zero means
     *     unlimited
     */
    std::int32_t getMaxDetections() const;
    /**
     * Check whether all configuration values are valid.
     *
     * Returns:
     *     True when both thresholds lie in [0, 1]; any maximum detection count is
     *     valid
     */
    bool validate() const;

    /// Text form: the class name and every field.
    std::string str() const;

    float confidenceThreshold = 0.8f;
    float iouThreshold = 0.3f;
    std::int32_t maxDetections = 5000;
};

}  // namespace vnt::beta
