#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vantrel/messages/Buffer.hpp"

namespace vnt::beta {

/// Runtime configuration for FastSAMParser.
class FastSAMParserConfig : public Buffer {
   public:
    /// Prompt mode used to select emitted segmentation masks.
    enum class Prompt : std::int32_t {
        EVERYTHING = 0,    ///< Keep all detected instances.
        POINT = 1,         ///< Select instances using a point and point label.
        BOUNDING_BOX = 2,  ///< Select an instance using a bounding box.
    };

    FastSAMParserConfig() = default;
    ~FastSAMParserConfig() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::FastSAMParserConfig; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    void setConfidenceThreshold(float threshold);
    float getConfidenceThreshold() const;
    void setIouThreshold(float threshold);
    float getIouThreshold() const;
    void setMaskConfidence(float threshold);
    float getMaskConfidence() const;
    /// Sets the prompt mode; the point or bounding box the mode needs should be set first.
    void setPrompt(Prompt prompt);
    Prompt getPrompt() const;
    void setPoints(std::int32_t x, std::int32_t y);
    std::optional<std::pair<std::int32_t, std::int32_t>> getPoints() const;
    void setPointLabel(std::int32_t label);
    std::optional<std::int32_t> getPointLabel() const;
    void setBoundingBox(const std::array<std::int32_t, 4>& boundingBox);
    std::optional<std::array<std::int32_t, 4>> getBoundingBox() const;

    /// Thresholds in [0, 1]; the payload of the prompt mode present (a point and
    /// a label for POINT, a box for BOUNDING_BOX); a label of 0 or 1; a box with
    /// ordered coordinates and positive x2 and y2.
    bool validate() const;

    std::string str() const;

    float confidenceThreshold = 0.5f;
    float iouThreshold = 0.5f;
    float maskConfidence = 0.5f;
    Prompt prompt = Prompt::EVERYTHING;
    std::optional<std::pair<std::int32_t, std::int32_t>> points;  ///< one prompt point (x, y)
    std::optional<std::int32_t> pointLabel;
    std::optional<std::array<std::int32_t, 4>> boundingBox;  ///< x1, y1, x2, y2
};

}  // namespace vnt::beta
