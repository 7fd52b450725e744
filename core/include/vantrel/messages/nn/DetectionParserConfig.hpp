#pragma once

#include <string>

#include "vantrel/messages/Buffer.hpp"

namespace vnt {

/**
 * Runtime thresholds for DetectionParser. Send to inputConfig to update subsequent
 * detections. Model layout, labels and decoding family remain configured on the
 * node.
 */
class DetectionParserConfig : public Buffer {
   public:
    DetectionParserConfig() = default;
    ~DetectionParserConfig() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::DetectionParserConfig; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    /// Text form: both thresholds.
    std::string str() const;

    /// Set the minimum detection confidence.
    void setConfidenceThreshold(float threshold) {
        const auto guard = lock();
        confidenceThreshold = threshold;
    }
    /// Get the minimum detection confidence.
    float getConfidenceThreshold() const { return lockedCopy(confidenceThreshold); }
    /// Set the IoU threshold for non-maximum suppression.
    void setIouThreshold(float threshold) {
        const auto guard = lock();
        iouThreshold = threshold;
    }
    /// Get the IoU threshold for non-maximum suppression.
    float getIouThreshold() const { return lockedCopy(iouThreshold); }

    /// Minimum detection confidence. Default matches DetectionParser's startup threshold.
    float confidenceThreshold = 0.0f;
    /// IoU threshold for YOLO non-maximum suppression. Not used by Mobilenet-SSD or end-to-end YOLO models.
    float iouThreshold = 0.0f;
};

}  // namespace vnt
