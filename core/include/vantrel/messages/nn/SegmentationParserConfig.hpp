#pragma once

#include <cstdint>
#include <string>

#include "vantrel/messages/Buffer.hpp"

namespace vnt {

/// Run-time settings of segmentation parsing.
class SegmentationParserConfig : public Buffer {
   public:
    SegmentationParserConfig() = default;
    ~SegmentationParserConfig() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::SegmentationParserConfig; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;
    std::string str() const;

    /**
     * Sets the confidence threshold: pixels whose confidence is below it get the
     * background class 255. The default -1.0 means no thresholding. Applies only
     * when the output classes are not in a single layer.
     */
    void setConfidenceThreshold(float threshold);
    /// Get confidence threshold
    float getConfidenceThreshold() const;
    /**
     * Sets the step size: 1 processes every pixel, 2 every second pixel, and so
     * on, trading mask resolution for speed.
     */
    void setStepSize(std::uint32_t stepSize);
    /// Gets the step size for segmentation parsing.
    std::uint32_t getStepSize() const;

    float confidenceThreshold = -1.0f;
    std::uint32_t stepSize = 1;
};

}  // namespace vnt
