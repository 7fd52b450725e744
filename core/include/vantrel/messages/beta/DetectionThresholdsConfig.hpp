#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/messages/Buffer.hpp"

namespace vnt::beta {

/**
 * What the runtime configurations of the face and palm detection parsers
 * share: a confidence threshold, a non-maximum suppression IoU threshold and
 * a detection limit, with their accessors and metadata form. Each parser's
 * configuration derives from it, names its datatype and text form, and says
 * which values are valid.
 */
class DetectionThresholdsConfig : public Buffer {
   public:
    ~DetectionThresholdsConfig() override;

    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    /// Sets the minimum detection confidence.
    void setConfidenceThreshold(float threshold);
    /// The minimum detection confidence.
    float getConfidenceThreshold() const;
    /// Sets the non-maximum suppression intersection-over-union threshold.
    void setIouThreshold(float threshold);
    /// The non-maximum suppression intersection-over-union threshold.
    float getIouThreshold() const;
    /// Sets the maximum number of detections to retain.
    void setMaxDetections(std::int32_t maxDetections);
    /// The maximum number of detections to retain.
    std::int32_t getMaxDetections() const;

    float confidenceThreshold;
    float iouThreshold;
    std::int32_t maxDetections;

   protected:
    DetectionThresholdsConfig(float confidenceThreshold, float iouThreshold, std::int32_t maxDetections)
        : confidenceThreshold(confidenceThreshold), iouThreshold(iouThreshold), maxDetections(maxDetections) {}

    /// Whether both thresholds lie in [0, 1] (false for NaN). Lock held.
    bool thresholdsInUnitRange() const;
    /// "<className>(confidenceThreshold=…, iouThreshold=…, maxDetections=…)".
    std::string fieldsText(std::string_view className) const;
};

}  // namespace vnt::beta
