#pragma once

#include <string>
#include <vector>

#include "vantrel/core/common/Point2f.hpp"
#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/Transformable.hpp"

namespace vnt::beta {

/// Detected line segment. The serialised value type held by the Lines message.
struct Line {
    /// Start point of the line with x and y coordinate.
    Point2f startPoint;
    /// End point of the line with x and y coordinate.
    Point2f endPoint;
    /// Confidence of the line, in [0, 1].
    float confidence = 0.0f;
};

/**
 * Lines message.
 *
 * Carries detected line segments, each with a start point, an end point and a
 * confidence score. Parsers emit line point image coordinates normalised to
 * [0, 1] and confidences clipped to [0, 1]; the message carries no lines when
 * nothing passes the detection thresholds.
 */
class Lines : public Buffer, public Transformable {
   public:
    Lines() = default;
    ~Lines() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::Lines; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    /**
     * A new message whose line point image coordinates are remapped from this
     * message's transformation into `target`.
     *
     * @throws std::runtime_error when this message carries no transformation
     */
    Lines transformTo(const ImgTransformation& target) const;
    void transformToInternal(const ImgTransformation& target) override;

    /// Annotations with each line drawn as a two-point line strip.
    VisualizationMessage getVisualizationMessage() const override;

    std::string str() const;

    /// Detected lines.
    std::vector<Line> lines;
};

}  // namespace vnt::beta
