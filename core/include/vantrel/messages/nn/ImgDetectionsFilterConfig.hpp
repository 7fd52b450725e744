#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "vantrel/core/SharedItems.hpp"
#include "vantrel/core/common/Rect.hpp"
#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/image/ImgTransformation.hpp"

namespace vnt {

/**
 * Configuration shared by all inputs of ImgDetectionsFilter. Runtime messages
 * replace the full configuration.
 */
class ImgDetectionsFilterConfig : public Buffer {
   public:
    /// Duplicate handling between different inputs with the same label.
    enum class OverlapMode : std::int32_t { OFF = 0,
                                            NMS = 1,
                                            AVERAGE = 2 };

    static constexpr float MAX_FLOAT = std::numeric_limits<float>::max();

    ImgDetectionsFilterConfig() = default;
    ImgDetectionsFilterConfig(const ImgDetectionsFilterConfig&) = default;
    ImgDetectionsFilterConfig& operator=(const ImgDetectionsFilterConfig&) = default;
    ~ImgDetectionsFilterConfig() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::ImgDetectionsFilterConfig; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;
    std::string str() const;

    /// Only these labels pass; an empty list keeps nothing.
    std::optional<std::vector<std::uint32_t>> labelsToKeep;
    /// These labels are rejected, including when labelsToKeep is set.
    std::optional<std::vector<std::uint32_t>> labelsToReject;
    /// Inclusive confidence range. Default endpoints impose no limit.
    float minConfidence = 0.0f;
    float maxConfidence = 1.0f;
    /// Inclusive area range in output pixels squared.
    float minArea = 0.0f;
    float maxArea = MAX_FLOAT;
    /// Inclusive width range in output pixels, measured in standard box form.
    float minWidth = 0.0f;
    float maxWidth = MAX_FLOAT;
    /// Inclusive height range in output pixels, measured in standard box form.
    float minHeight = 0.0f;
    float maxHeight = MAX_FLOAT;
    /// All four box corners must lie inside this rectangle in output pixels. Normalized rectangles are rejected.
    SharedOptional<Rect> regionOfInterest;
    /// Keep the highest confidence detections without changing their order. Zero keeps none.
    std::optional<std::uint32_t> maxDetections;
    /// Sort by descending confidence, preserving ties.
    bool sortByConfidence = false;
    /// Duplicate handling; has no effect with one input.
    OverlapMode overlapMode = OverlapMode::NMS;
    /// Finite nonnegative threshold; rotated rectangle IoU must be strictly greater. Values above 1 disable suppression.
    float overlapIouThreshold = 0.4f;
    /// Latched reference, superseded permanently by the first valid inputReference frame.
    SharedOptional<ImgTransformation> reference;

    /// Set the inclusive confidence range. Validation occurs at pipeline start or receipt.
    ImgDetectionsFilterConfig& setConfidenceRange(float min = 0.0f, float max = 1.0f);
    /// Set the inclusive box area range in output pixels squared.
    ImgDetectionsFilterConfig& setSizeRange(float min = 0.0f, float max = MAX_FLOAT);
    /// Set the inclusive box width range in output pixels.
    ImgDetectionsFilterConfig& setWidthRange(float min = 0.0f, float max = MAX_FLOAT);
    /// Set the inclusive box height range in output pixels.
    ImgDetectionsFilterConfig& setHeightRange(float min = 0.0f, float max = MAX_FLOAT);
    /// Validate ordered ranges, a finite nonnegative IoU threshold, and pixel ROI coordinates.
    bool validate() const;
    /// The reason validate() fails, empty when it passes.
    std::string validationError() const;
    /// Return whether any output pixel geometry limit is active.
    bool hasGeometryFilters() const;
};

}  // namespace vnt
